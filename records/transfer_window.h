#pragma once
// The import and export windows w_yg_drdc (main, dw_drdc_ry) and w_xj_drdc
// (xjxxb, dw_drdc_xj): one design over a table, its import page
// (the rows read at open, imports appended, old rows taken out, one save)
// and its export page (the rows read at open, written to a file).
#include "platform/datastore.h"
#include "platform/datastore_files.h"
#include "platform/dataviews.h"
#include "platform/windows.h"

#include <QSize>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace records {

struct TransferConfig {
    QString window;
    QString title;
    QSize size; // layout units
    pf::DataDef def;
};

class TransferWindow : public pf::Window {
    Q_OBJECT
public:
    explicit TransferWindow(const TransferConfig& config, QWidget* parent = nullptr);
    void onOpen() override;

    pf::GridView* importGrid() const { return dw_1; }
    pf::GridView* exportGrid() const { return dw_2; }

private:
    QWidget* importPage(const pf::DataDef& def);
    QWidget* exportPage(const pf::DataDef& def);
    void import();
    void deleteOldRecords();
    void save();
    void exportFile();
    void showRowCount(QLabel* line, pf::GridView* grid);

    QTabWidget* tab_1 = nullptr;
    pf::GridView* dw_1 = nullptr;
    pf::GridView* dw_2 = nullptr;
    QLabel* st_1 = nullptr;
    QLabel* st_2 = nullptr;
    QPushButton *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr, *cb_5 = nullptr;
};

// The text the import's message adds for a result below 1.
QString importErrorText(int result);

// The export's format by the file name alone, tested case by case in this
// order: ".dbf", ".txt", ".xls" anywhere in it; none when none is there.
std::optional<pf::SaveAsType> exportFormat(const QString& fileName);

} // namespace records
