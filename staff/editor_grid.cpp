/*
 * Runs one grid whose table, layout, buttons and messages come from an EditorConfig. Each button
 * carries an action that run() passes to the matching method: adding and deleting work on the rows
 * in the grid's store, and saving writes the store to the database in a unit of work. Text being
 * typed is not in the store until acceptText() takes it, so adding, deleting and writing each
 * begin with that call.
 */
#include "staff/editor_grid.h"
#include "platform/unit_of_work.h"
#include "staff/editor_defs.h"

#include "platform/controls.h"
#include "platform/transaction.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace staff {

GridEditor::GridEditor(const EditorConfig& config, QWidget* parent)
    : pf::Window(config.window, config.title, pf::WindowKind::Dialog, config.size.width(), config.size.height(), parent),
      m_config(config)
{
    pf::formLook(this);

    dw_1 = new pf::GridView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(editorDef(config.gridDef));
    dw_1->setFrameShadow(QFrame::Sunken);
    pf::place(dw_1, config.grid.x(), config.grid.y(), config.grid.width(), config.grid.height());
    if (config.tintedHeader)
        tintHeader();

    // Without a note st_1 stays null, which onOpen() has to test before it sets the text.
    if (!config.note.isEmpty())
        st_1 = pf::staticText(this, QStringLiteral("st_1"), QString(), config.notePlace.x(), config.notePlace.y(),
                              config.notePlace.width(), config.notePlace.height(), QColor(0, 0, 255));
    for (const EditorButton& b : config.buttons)
        addButton(b);
}

void GridEditor::tintHeader()
{
    QHeaderView* h = dw_1->horizontalHeader();
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(166,202,240); border: 2px outset rgb(166,202,240); }"));
}

void GridEditor::addButton(const EditorButton& b)
{
    QPushButton* cb = pf::button(this, b.name, b.text, b.place.x(), b.place.y(), b.place.width(), b.place.height());
    // A click must not take the focus from the cell being typed in: the
    // save takes that text itself, and refuses it when it is no value.
    cb->setFocusPolicy(Qt::TabFocus);
    // Copied because b belongs to the configuration passed to the constructor, which may be gone
    // by the time of a click.
    const EditorAction action = b.action;
    connect(cb, &QPushButton::clicked, this, [this, action] { run(action); });
}

void GridEditor::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    if (dw_1->retrieve() < 0)
        pf::readErrorBox();
    if (st_1)
        st_1->setText(m_config.note);
}

void GridEditor::run(EditorAction action)
{
    switch (action) {
    case EditorAction::Add:
        addRow();
        break;
    case EditorAction::Delete:
        deleteRow();
        break;
    case EditorAction::Save:
        save();
        break;
    case EditorAction::Exit:
        closeWindow();
        break;
    }
}

void GridEditor::addRow()
{
    // what is being typed goes in before the current row moves
    dw_1->acceptText();
    // Rows count from 1, so the new one goes to the end: with 3 rows it is inserted as row 4.
    const int row = dw_1->store().insertRow(dw_1->store().rowCount() + 1);
    moveTo(row);
    dw_1->scrollTo(dw_1->currentIndex());
}

void GridEditor::moveTo(int row)
{
    // only the current row moves: no cell opens and the focus stays put
    const auto triggers = dw_1->editTriggers();
    // An edit trigger such as CurrentChanged would open a cell during the move. The grid's own
    // triggers are put back afterwards.
    dw_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dw_1->setRow(row);
    dw_1->setEditTriggers(triggers);
}

void GridEditor::deleteRow()
{
    dw_1->acceptText();
    const int row = dw_1->getRow();
    if (row < 1)
        return; // no current row: nothing to name or remove
    // Read while the row still exists; a null name is shown as a word, so the question never has a
    // gap.
    const QVariant name = dw_1->store().item(row, m_config.nameColumn);
    const QString shown = name.isNull() ? QStringLiteral("空") : name.toString();
    const QString question = QStringLiteral("确实删除*") + shown + QStringLiteral("*吗?");
    // Only answer 1, the OK button, goes on to the deletion.
    if (pf::messageBox(QStringLiteral("删除！"), question, pf::Icon::Exclamation, pf::Buttons::OKCancel, 2) != 1)
        return;
    dw_1->store().deleteRow(row);
    // The row that moved up becomes current, or the new last row: deleting row 2 of 5 selects row
    // 2, deleting row 5 of 5 selects row 4. After the only row is deleted the result is 0, below
    // the first row.
    moveTo(qMin(row, dw_1->store().rowCount()));
}

bool GridEditor::write()
{
    // A refused cell text ends the save before update() runs, so changes in other rows are not
    // written either.
    if (!dw_1->acceptText())
        return false;
    return dw_1->store().update() == 1;
}

void GridEditor::save()
{
    // A refused cell and a failed update both return false from write() and lead to the same
    // notSaved box.
    if (pf::unitOfWork([this] { return write(); })) {
        pf::messageBox(m_config.saved.title, m_config.saved.text, m_config.saved.icon);
        return;
    }
    pf::messageBox(m_config.notSaved.title, m_config.notSaved.text, m_config.notSaved.icon);
}

} // namespace staff
