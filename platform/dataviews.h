#pragma once
// Views over a DataStore: the grid, the free-form view and the drop-down
// lists their columns use. Each view owns its data object, like the controls
// the windows place.
#include "platform/datastore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <memory>

namespace pf {

class GridModel;

// The width in GBK bytes the database gives a text column of the store (the
// update table's column on the store's transaction); 0 where none is known.
int textColumnWidth(const DataStore& store, int col);
// The store a view's fields ask for their width limit, emptied when the view
// goes: a field that loses the focus while Qt deletes it still asks.
using LiveStore = std::shared_ptr<const DataStore*>;
std::function<int()> columnWidthLimit(const LiveStore& live, int col);
// What a number field of the column takes: digits and, for a decimal, a
// point with at most the column's places.
QValidator* numberValidator(const Column& c, QObject* parent);

// Rows 1..n of a definition's shown columns.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr, const QString& name = {});
    ~GridView() override;

    // Both read the drop-down lists of the shown columns when a transaction
    // is bound, never while a cell is painted. 1, or -1 when a list could
    // not be read: the transaction then holds the error (t.failed()) and the
    // host shows pf::readErrorBox().
    int setDataObject(const DataDef& def);
    int setTransObject(Transaction* t);
    int retrieve(const QVariantList& args = {});
    // Shows the rows another store of the same definition holds, as a
    // retrieve that read them would, without reading them again.
    void showRowsOf(const DataStore& other);
    DataStore& store() { return m_store; }

    // The current row (1-based), 0 when there is none.
    int getRow() const;
    void setRow(int row);
    // Takes a value still being typed into the buffer; false when the text
    // cannot be a value of its column.
    bool acceptText();
    // Model column of a shown column name, -1 when not shown.
    int viewColumn(const QString& column) const;
    // Starts editing a cell as a click and typing would (tests and windows).
    void editCell(int row, const QString& column);
    using QTableView::edit;
    // A list shown over the window's other controls (a pick list): it may
    // widen over them, up to the window's edge, so its values show whole.
    void setFloating(bool on) { m_floating = on; }

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fitColumns();
    void fitLater();
    int widthBound() const;
    int cellWidth(const QString& text, Qt::Alignment alignment) const;
    int figureWidth(int viewCol) const;
    int widestWidth(int viewCol) const;
    QModelIndex typingCell(const QModelIndex& from, bool forward) const;
    QModelIndex firstCell() const;
    void tabOn(bool forward, bool leave);

    DataStore m_store;
    LiveStore m_live = std::make_shared<const DataStore*>(&m_store);
    std::unique_ptr<GridModel> m_model;
    bool m_floating = false;
    bool m_fitting = false;
    int m_placedWidth = 0; // the width the window gave the view
    QSize m_fittedSize; // the size fitColumns left it
    bool m_fitPending = false;
    // The headings as last measured, their sizes, and what each column's
    // type needs (figureWidth, widestWidth).
    QStringList m_headings;
    QList<int> m_headingWidths;
    QList<int> m_figureWidths;
    QList<int> m_widestWidths;
    int m_headingHeight = 0;
};

// One row shown as captioned fields at fixed places.
class FormView : public QWidget {
    Q_OBJECT
public:
    explicit FormView(QWidget* parent = nullptr, const QString& name = {});
    ~FormView() override;

    void setDataObject(const DataDef& def);
    // Fills the drop-down fields from their lists. 1, or -1 when a list could
    // not be read: the transaction then holds the error and the host shows
    // pf::readErrorBox().
    int setTransObject(Transaction* t);
    int retrieve(const QVariantList& args = {});
    DataStore& store() { return m_store; }

    // A field for a column (layout units); returns its editor, named after
    // the column. Code tables and drop-downs get a list, others a line edit;
    // a drop-down added once bound reads its list then (t.failed() tells).
    QWidget* addField(const QString& column, int x, int y, int w, int h);
    // A caption at a fixed place, buddy of the column's field when given.
    void addCaption(const QString& text, int x, int y, int w, int h, const QString& column = {});
    QWidget* field(const QString& column) const;

    bool acceptText();

private:
    void refresh();
    void refreshField(int col);
    void commitField(int col);
    bool fillDropDown(int col, QComboBox* box);

    DataStore m_store;
    LiveStore m_live = std::make_shared<const DataStore*>(&m_store);
    QHash<int, QPointer<QWidget>> m_fields;
    int m_observer = 0;
    bool m_refreshing = false;
};

} // namespace pf
