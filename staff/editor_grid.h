#pragma once
// The grid editor: one grid bound to sqlca, its buttons and an optional note
// line. Every list and leave-rule editor is this window with its own config
// (staff/editor_windows.cpp): w_setup_bm, w_setup_zw, w_setup_cj, w_setup_hj,
// w_setup_tqj, w_setup_nxj, w_setup_nxj_sj, w_setup_nxj_bj, w_setup_sangj.
#include "platform/dataviews.h"
#include "platform/messagebox.h"
#include "platform/windows.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;

namespace staff {

enum class EditorAction { Add, Delete, Save, Exit };

struct EditorButton {
    QString name; // cb_1 ...
    QString text;
    EditorAction action;
    QRect place;  // layout units
};

struct EditorBox {
    QString title;
    QString text;
    pf::Icon icon;
};

struct EditorConfig {
    QString window;
    QString title;
    QSize size;          // layout units
    QString gridDef;     // see editorDef()
    QRect grid;
    bool tintedHeader = false;
    QString note;        // empty: no note line
    QRect notePlace;
    QString nameColumn;  // the column a delete confirmation names
    QList<EditorButton> buttons;
    EditorBox saved;
    EditorBox notSaved;
};

class GridEditor : public pf::Window {
    Q_OBJECT
public:
    explicit GridEditor(const EditorConfig& config, QWidget* parent = nullptr);
    void onOpen() override;

    pf::GridView* grid() const { return dw_1; }
    const EditorConfig& config() const { return m_config; }

private:
    void addButton(const EditorButton& b);
    void run(EditorAction action);
    void addRow();
    void deleteRow();
    void save();
    bool write();
    void moveTo(int row);
    void tintHeader();

    EditorConfig m_config;
    pf::GridView* dw_1 = nullptr;
    QLabel* st_1 = nullptr;
};

} // namespace staff
