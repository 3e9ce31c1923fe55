#pragma once
// w_cha_all "查休假情况": one employee's leave records for a year or all
// years and a leave type or all types, with their total. It only reads.
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QPushButton>

namespace staff {
class EmployeeSearch;
}

namespace records {

class w_cha_all : public pf::Window {
    Q_OBJECT
public:
    w_cha_all();
    void onOpen() override;
    // "查询"
    void query();

    staff::EmployeeSearch* search() const { return m_search; }
    pf::GridView* grid() const { return dw_1; }
    // The current employee: main.id and name, empty until one is found.
    QString employeeId() const { return m_id; }

private:
    void load(const QString& column, const QString& text);
    void take(const QString& id, const QString& name);

    staff::EmployeeSearch* m_search;
    pf::SingleLineEdit* sle_2;
    QComboBox *ddlb_1, *ddlb_2;
    QPushButton *cb_1, *cb_2;
    pf::GridView* dw_1;
    QString m_id;
};

} // namespace records
