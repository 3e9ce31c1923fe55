#include "platform/dataviews.h"
#include "platform/controls.h"
#include "platform/windows.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace pf {

namespace {

bool hasList(const Column& c)
{
    return !c.codeTable.isEmpty() || !c.dropDown.isEmpty();
}


QString labelOf(const QList<CodeItem>& items, const QVariant& v, const Column& c)
{
    for (const CodeItem& i : items)
        if (i.value.toString() == DataStore::valueToText(c, v))
            return i.label;
    return DataStore::valueToText(c, v);
}

} // namespace

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DataStore& s) : m_store(s)
    {
        m_observer = m_store.addObserver([this](DataStore::Change what, int row, int col) { changed(what, row, col); },
                                         [this](DataStore::Change what, int row, int last) { changing(what, row, last); });
        rebuild();
    }
    ~GridModel() override { m_store.removeObserver(m_observer); }

    void rebuild()
    {
        m_cols.clear();
        const DataDef& def = m_store.def();
        if (!def.shownOrder.isEmpty()) {
            for (const QString& name : def.shownOrder) {
                const int i = def.columnIndex(name);
                if (i >= 0 && def.columns[i].shown())
                    m_cols << i;
            }
            return;
        }
        for (int i = 0; i < def.columns.size(); ++i)
            if (def.columns[i].shown())
                m_cols << i;
    }
    // The lists of the shown columns, read now so no cell waits on the
    // database while it is painted. False at the first read that failed.
    bool loadLists(Transaction* t)
    {
        m_items.clear();
        for (int vc = 0; vc < m_cols.size(); ++vc) {
            QList<CodeItem> items;
            if (!listItems(column(vc), t, &items))
                return false;
            m_items.insert(m_cols[vc], items);
        }
        return true;
    }
    int storeColumn(int viewCol) const { return m_cols.value(viewCol, -1); }
    int viewColumn(int storeCol) const { return m_cols.indexOf(storeCol); }
    const Column& column(int viewCol) const { return m_store.def().columns[m_cols[viewCol]]; }
    QList<CodeItem> items(int viewCol) const
    {
        const Column& c = column(viewCol);
        return c.codeTable.isEmpty() ? m_items.value(m_cols[viewCol]) : c.codeTable;
    }
    bool hasList(int viewCol) const { return pf::hasList(column(viewCol)); }

    bool hasSummary() const { return !m_store.def().summary.isEmpty(); }
    bool isSummaryRow(int modelRow) const { return hasSummary() && modelRow == m_store.rowCount(); }
    QString summaryText(int viewCol) const
    {
        const Column& c = column(viewCol);
        for (const SummaryItem& s : m_store.def().summary) {
            if (s.column.compare(c.name, Qt::CaseInsensitive) != 0)
                continue;
            if (s.sumOf.isEmpty())
                return s.text;
            const int sc = m_store.def().columnIndex(s.sumOf);
            qint64 scaled = 0; // summed in fixed point, as the column holds it
            const double f = std::pow(10.0, s.decimals);
            for (int r = 1; r <= m_store.rowCount(); ++r)
                scaled += std::llround(m_store.item(r, sc).toDouble() * f);
            return QString::number(scaled / f, 'f', s.decimals);
        }
        return {};
    }

    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : m_store.rowCount() + (hasSummary() ? 1 : 0);
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_cols.size(); }

    QVariant data(const QModelIndex& idx, int role) const override
    {
        const int row = idx.row() + 1;
        const int col = m_cols.value(idx.column(), -1);
        if (col < 0)
            return {};
        const Column& c = m_store.def().columns[col];
        if (isSummaryRow(idx.row())) {
            if (role == Qt::DisplayRole)
                return summaryText(idx.column());
            if (role == Qt::TextAlignmentRole)
                return c.type == ColType::Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = m_store.item(row, col);
            if (hasList(idx.column()))
                return labelOf(items(idx.column()), v, c);
            return DataStore::valueToText(c, v);
        }
        case Qt::EditRole:
            return DataStore::valueToText(c, m_store.item(row, col));
        case Qt::BackgroundRole:
            if (m_store.def().alternateRows)
                return alternateRowColour(row);
            return {};
        case Qt::TextAlignmentRole:
            return c.type == ColType::Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::BackgroundRole && o == Qt::Horizontal && m_store.def().headingColour.isValid())
            return m_store.def().headingColour;
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Vertical)
            return section + 1;
        const Column& c = m_store.def().columns[m_cols.value(section)];
        return c.heading.isEmpty() ? c.name : c.heading;
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        if (isSummaryRow(idx.row()))
            return Qt::ItemIsEnabled;
        const Column& c = column(idx.column());
        if (c.readOnly || m_store.def().updateTable.isEmpty())
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& idx, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        return m_store.setItem(idx.row() + 1, m_cols.value(idx.column(), -1), value.toString());
    }

private:
    // Before the buffer changes: Qt's views keep their current cell and
    // selection across an insert or a removal announced this way.
    void changing(DataStore::Change what, int row, int last)
    {
        switch (what) {
        case DataStore::Change::RowsInserted:
            beginInsertRows({}, row - 1, last - 1);
            break;
        case DataStore::Change::Reset:
            beginResetModel();
            break;
        case DataStore::Change::RowInserted:
            beginInsertRows({}, row - 1, row - 1);
            break;
        case DataStore::Change::RowDeleted:
            beginRemoveRows({}, row - 1, row - 1);
            break;
        case DataStore::Change::Item:
            break;
        }
    }

    void changed(DataStore::Change what, int row, int col)
    {
        switch (what) {
        case DataStore::Change::Reset:
            rebuild();
            endResetModel();
            return;
        case DataStore::Change::Item: {
            const int vc = viewColumn(col);
            if (vc >= 0)
                emit dataChanged(index(row - 1, vc), index(row - 1, vc));
            break;
        }
        case DataStore::Change::RowInserted:
        case DataStore::Change::RowsInserted:
            endInsertRows();
            break;
        case DataStore::Change::RowDeleted:
            endRemoveRows();
            break;
        }
        if (hasSummary())
            emit dataChanged(index(m_store.rowCount(), 0), index(m_store.rowCount(), columnCount() - 1));
    }

    DataStore& m_store;
    QList<int> m_cols;
    QHash<int, QList<CodeItem>> m_items; // by store column
    int m_observer = 0;
};

namespace {

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override
    {
        QWidget* editor = nullptr;
        if (m_model->hasList(idx.column())) {
            auto* box = new QComboBox(parent);
            for (const CodeItem& i : m_model->items(idx.column()))
                box->addItem(i.label, i.value);
            editor = box;
        } else {
            editor = new QLineEdit(parent);
        }
        editor->setFont(songti());
        m_editor = editor;
        m_invalid = false;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& idx) const override
    {
        const QString v = idx.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findData(v));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(v);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override
    {
        QString text;
        m_invalid = false;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() < 0)
                return;
            text = box->currentData().toString();
            if (text == idx.data(Qt::EditRole).toString())
                return;
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Passing through a cell changes nothing: a NULL stays NULL.
            if (!line->isModified())
                return;
            text = line->text();
        }
        m_invalid = !model->setData(idx, text, Qt::EditRole);
    }

    QWidget* openEditor() const { return m_editor.data(); }
    bool lastInvalid() const { return m_invalid; }

private:
    GridModel* m_model;
    mutable QPointer<QWidget> m_editor;
    mutable bool m_invalid = false;
};

} // namespace

GridView::GridView(QWidget* parent, const QString& name) : QTableView(parent)
{
    setObjectName(name);
    setFont(songti());
    m_model = std::make_unique<GridModel>(m_store);
    setModel(m_model.get());
    setItemDelegate(new GridDelegate(m_model.get(), this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(uy(76));
    verticalHeader()->hide();
    m_store.setAcceptText([this] { return acceptText(); });
}

GridView::~GridView()
{
    setModel(nullptr);
}

int GridView::setDataObject(const DataDef& def)
{
    m_store.setDef(def);
    for (int vc = 0; vc < m_model->columnCount(); ++vc)
        setColumnWidth(vc, ux(m_model->column(vc).displayWidth));
    horizontalHeader()->setStyleSheet(
        def.headingColour.isValid()
            ? QStringLiteral("QHeaderView::section { background-color: %1; }").arg(def.headingColour.name())
            : QString());
    return m_model->loadLists(m_store.transObject()) ? 1 : -1;
}

int GridView::setTransObject(Transaction* t)
{
    m_store.setTransObject(t);
    return m_model->loadLists(t) ? 1 : -1;
}

int GridView::retrieve(const QVariantList& args)
{
    const int n = m_store.retrieve(args);
    if (n > 0)
        setCurrentIndex(m_model->index(0, 0));
    fitColumns();
    return n;
}

void GridView::showRowsOf(const DataStore& other)
{
    m_store.restore(other.snapshot());
    if (m_store.rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    fitColumns();
}

void GridView::fitColumns()
{
    // The layout's widths were made for another font; never narrower than them.
    for (int vc = 0; vc < m_model->columnCount(); ++vc) {
        const Column& c = m_model->column(vc);
        if (c.fitsContents)
            setColumnWidth(vc, std::max({ux(c.displayWidth), sizeHintForColumn(vc),
                                         horizontalHeader()->sectionSizeHint(vc)}));
    }
}

int GridView::getRow() const
{
    const QModelIndex i = currentIndex();
    // the total line is no row of the data
    return i.isValid() && i.row() < m_store.rowCount() ? i.row() + 1 : 0;
}

void GridView::setRow(int row)
{
    if (row < 1 || row > m_store.rowCount())
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row - 1, col));
}

int GridView::viewColumn(const QString& column) const
{
    return m_model->viewColumn(m_store.def().columnIndex(column));
}

void GridView::editCell(int row, const QString& column)
{
    const QModelIndex idx = m_model->index(row - 1, viewColumn(column));
    setCurrentIndex(idx);
    if (state() != QAbstractItemView::EditingState)
        edit(idx);
}

bool GridView::acceptText()
{
    auto* d = static_cast<GridDelegate*>(itemDelegate());
    QWidget* editor = d->openEditor();
    if (state() != QAbstractItemView::EditingState || !editor)
        return true;
    commitData(editor);
    const bool ok = !d->lastInvalid();
    if (ok)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return ok;
}

void GridView::mousePressEvent(QMouseEvent* e)
{
    QTableView::mousePressEvent(e);
    emit rowClicked(getRow());
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // a double-click off the rows still picks the current row
    emit rowDoubleClicked(getRow());
}

// ---- free form ----

FormView::FormView(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFont(songti());
    m_observer = m_store.addObserver([this](DataStore::Change what, int row, int col) {
        if (what == DataStore::Change::Item && row == 1)
            refreshField(col);
        else
            refresh();
    });
    m_store.setAcceptText([this] { return acceptText(); });
}

FormView::~FormView()
{
    m_store.removeObserver(m_observer);
    // A field that loses the focus while Qt deletes it would still report
    // its edit to this half-destroyed form.
    for (const QPointer<QWidget>& f : std::as_const(m_fields))
        if (f)
            f->disconnect(this);
}

void FormView::setDataObject(const DataDef& def)
{
    m_store.setDef(def);
}

int FormView::setTransObject(Transaction* t)
{
    m_store.setTransObject(t);
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        if (auto* box = qobject_cast<QComboBox*>(it.value().data()))
            if (!fillDropDown(it.key(), box))
                return -1;
    return 1;
}

int FormView::retrieve(const QVariantList& args)
{
    return m_store.retrieve(args);
}

bool FormView::fillDropDown(int col, QComboBox* box)
{
    QList<CodeItem> items;
    const bool read = listItems(m_store.def().columns[col], m_store.transObject(), &items);
    m_refreshing = true;
    box->clear();
    for (const CodeItem& i : items)
        box->addItem(i.label, i.value);
    m_refreshing = false;
    refreshField(col);
    return read;
}

QWidget* FormView::addField(const QString& column, int x, int y, int w, int h)
{
    const int col = m_store.def().columnIndex(column);
    if (col < 0)
        return nullptr;
    const Column& c = m_store.def().columns[col];
    QWidget* editor = nullptr;
    if (hasList(c)) {
        auto* box = new QComboBox(this);
        connect(box, &QComboBox::activated, this, [this, col] { commitField(col); });
        editor = box;
        if (!c.codeTable.isEmpty() || m_store.transObject())
            fillDropDown(col, box);
    } else {
        auto* line = new QLineEdit(this);
        line->setReadOnly(c.readOnly);
        connect(line, &QLineEdit::editingFinished, this, [this, col] { commitField(col); });
        editor = line;
    }
    editor->setObjectName(column);
    editor->setFont(songti());
    editor->setAccessibleName(c.heading);
    if (c.readOnly) {
        editor->setFocusPolicy(Qt::NoFocus);
        editor->setEnabled(qobject_cast<QLineEdit*>(editor) != nullptr);
    }
    place(editor, x, y, w, h);
    m_fields.insert(col, editor);
    refreshField(col);
    return editor;
}

void FormView::addCaption(const QString& text, int x, int y, int w, int h, const QString& column)
{
    auto* l = new QLabel(text, this);
    l->setFont(songti());
    place(l, x, y, w, h);
    if (QWidget* f = field(column))
        l->setBuddy(f);
}

QWidget* FormView::field(const QString& column) const
{
    return m_fields.value(m_store.def().columnIndex(column)).data();
}

void FormView::refresh()
{
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        refreshField(it.key());
}

void FormView::refreshField(int col)
{
    QWidget* w = m_fields.value(col).data();
    if (!w)
        return;
    m_refreshing = true;
    const Column& c = m_store.def().columns[col];
    const QString text = m_store.rowCount() > 0 ? DataStore::valueToText(c, m_store.item(1, col)) : QString();
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        int i = box->findData(text);
        if (i < 0 && !text.isEmpty()) { // a stored value the list does not hold is still shown
            box->addItem(text, text);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
    }
    m_refreshing = false;
}

void FormView::commitField(int col)
{
    if (m_refreshing || m_store.rowCount() < 1)
        return;
    QWidget* w = m_fields.value(col).data();
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        if (box->currentIndex() < 0)
            return;
        text = box->currentData().toString();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        text = line->text();
    }
    const Column& c = m_store.def().columns[col];
    if (text == DataStore::valueToText(c, m_store.item(1, col)))
        return;
    if (!m_store.setItem(1, col, text))
        refreshField(col);
}

bool FormView::acceptText()
{
    QWidget* focus = focusWidget();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (it.value() != focus)
            continue;
        auto* line = qobject_cast<QLineEdit*>(focus);
        if (!line)
            return true;
        const Column& c = m_store.def().columns[it.key()];
        QVariant v;
        if (!DataStore::textToValue(c, line->text(), &v))
            return false;
        commitField(it.key());
        return true;
    }
    return true;
}

} // namespace pf
