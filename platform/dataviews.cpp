#include "platform/dataviews.h"
#include "platform/controls.h"
#include "platform/windows.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace pf {

// The width in GBK bytes an editor may hold, or 0 for no limit: a column that is not text, an
// index out of range or a store without a transaction. The database's own column name is used
// where the definition gives one, else the column's name.
int textColumnWidth(const DataStore& store, int col)
{
    const DataDef& def = store.def();
    if (col < 0 || col >= def.columns.size() || def.columns[col].type != ColType::Text || !store.transObject())
        return 0;
    const Column& c = def.columns[col];
    return store.transObject()->widths().width(def.updateTable, c.dbName.isEmpty() ? c.name : c.dbName);
}

std::function<int()> columnWidthLimit(const LiveStore& live, int col)
{
    // The function keeps its own copy of the live handle, through which a destroyed view sets the
    // store pointer to null; asked after that, it answers 0. The width is looked up at each call,
    // so a transaction set after the editor was made still counts.
    return [live, col] { return *live ? textColumnWidth(**live, col) : 0; };
}

QValidator* numberValidator(const Column& c, QObject* parent)
{
    return numberTextValidator(c.type == ColType::Decimal ? c.decimals : 0, parent);
}

namespace {

bool hasList(const Column& c)
{
    return !c.codeTable.isEmpty() || !c.dropDown.isEmpty();
}

// The widest text a figure column's type holds: the sign, every digit the
// widest the font draws, and the point; none for a column of labels or
// texts, or a decimal whose digits are not known.
QString widestFigure(const Column& c, const QFont& font)
{
    if (hasList(c))
        return {};
    int digits = 0;
    int places = 0;
    if (c.type == ColType::Long) {
        digits = 10; // 32 bits
    } else if (c.type == ColType::Decimal) {
        digits = c.digits;
        places = std::clamp(c.decimals, 0, digits);
    }
    if (digits <= 0)
        return {};
    // Digits drawn as wide on whole pixels can differ in their fractions,
    // which add up along a figure.
    const QFontMetricsF exact(font);
    QChar widest = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (exact.horizontalAdvance(QChar(d)) > exact.horizontalAdvance(widest))
            widest = QChar(d);
    QString text = u'-' + QString(digits - places, widest);
    if (places > 0)
        text += u'.' + QString(places, widest);
    return text;
}

// The table a list's columns are read from: the one it updates, else the
// first its select names.
QString readTable(const DataDef& def)
{
    if (!def.updateTable.isEmpty())
        return def.updateTable;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return from.match(def.select).captured(1);
}

// Codes are compared as text, so a number in the column matches a list entry that holds the same
// code as a string. A value the list does not hold is shown as its own text.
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
        // A shown order lists the columns by name, and names that are unknown or not shown are
        // passed over. Without one, the shown columns keep the definition's order.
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
        // After a failed read the lists loaded so far stay, and the columns without one display
        // their plain values. The key is the store's column, not its place in the view.
        m_items.clear();
        for (int vc = 0; vc < m_cols.size(); ++vc) {
            QList<CodeItem> items;
            if (!listItems(column(vc), t, &items))
                return false;
            m_items.insert(m_cols[vc], items);
        }
        return true;
    }
    const DataStore& store() const { return m_store; }
    int storeColumn(int viewCol) const { return m_cols.value(viewCol, -1); }
    int viewColumn(int storeCol) const { return m_cols.indexOf(storeCol); }
    const Column& column(int viewCol) const { return m_store.def().columns[m_cols[viewCol]]; }
    QList<CodeItem> items(int viewCol) const
    {
        const Column& c = column(viewCol);
        // A code table in the definition goes before a list read by loadLists().
        return c.codeTable.isEmpty() ? m_items.value(m_cols[viewCol]) : c.codeTable;
    }
    bool hasList(int viewCol) const { return pf::hasList(column(viewCol)); }

    bool hasSummary() const { return !m_store.def().summary.isEmpty(); }
    bool isSummaryRow(int modelRow) const { return hasSummary() && modelRow == m_store.rowCount(); }
    // A total is read every time its line is painted or fitted: it is
    // worked out once after each change of the rows.
    QString summaryText(int viewCol) const
    {
        if (!m_totalsValid) {
            m_totals.clear();
            for (int vc = 0; vc < columnCount(); ++vc)
                m_totals << totalOf(vc);
            m_totalsValid = true;
        }
        return m_totals.value(viewCol);
    }
    QString totalOf(int viewCol) const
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
        // The display role gives the label of a code and the edit role the code itself, which is
        // what the delegate looks up in its combo box and compares a choice with.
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

    // Whether the cells of a column take typing: the column's alone, the
    // same on every row but the total line.
    bool takesTyping(int viewCol) const
    {
        return !column(viewCol).readOnly && !m_store.def().updateTable.isEmpty();
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        if (isSummaryRow(idx.row()))
            return Qt::ItemIsEnabled;
        if (!takesTyping(idx.column()))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& idx, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        // A refusal by the store comes back as false, which the delegate keeps so that
        // acceptText() can report it.
        return m_store.setItem(idx.row() + 1, m_cols.value(idx.column(), -1), value.toString());
    }

private:
    // Before the buffer changes: Qt's views keep their current cell and
    // selection across an insert or a removal announced this way.
    void changing(DataStore::Change what, int row, int last)
    {
        m_totalsValid = false;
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
        m_totalsValid = false;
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
    mutable QStringList m_totals; // by view column, while m_totalsValid
    mutable bool m_totalsValid = false;
};

namespace {

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, LiveStore live, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_live(std::move(live))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override
    {
        QWidget* editor = nullptr;
        if (m_model->hasList(idx.column())) {
            auto* box = new QComboBox(parent);
            for (const CodeItem& i : m_model->items(idx.column()))
                box->addItem(i.label, i.value);
            editor = box;
        } else {
            auto* line = new QLineEdit(parent);
            const int col = m_model->storeColumn(idx.column());
            limitWidth(line, columnWidthLimit(m_live, col));
            editor = line;
        }
        editor->setFont(songti());
        m_editor = editor;
        m_invalid = false;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& idx) const override
    {
        const QString v = idx.data(Qt::EditRole).toString();
        // A code the list lacks selects nothing, and setModelData() writes nothing for a box
        // without a selection, so the stored value survives a visit to the cell.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findData(v));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(v);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& idx) const override
    {
        QString text;
        // Cleared first, so each early return below counts as accepted: nothing was changed, hence
        // nothing could be refused.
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

    void destroyEditor(QWidget* editor, const QModelIndex& idx) const override
    {
        // The view may have opened the next editor before it destroys this one; only the
        // remembered editor is forgotten.
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, idx);
    }

    // A value its column cuts shows whole in its tooltip.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& idx) override
    {
        if (e->type() != QEvent::ToolTip || !idx.isValid())
            return QStyledItemDelegate::helpEvent(e, view, option, idx);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, idx);
        // Cut as the cell is drawn: the text laid out in fractions of a
        // pixel, not rounded to whole ones.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        if (QFontMetricsF(opt.font).horizontalAdvance(opt.text) > opt.rect.width() - 2 * margin)
            QToolTip::showText(e->globalPos(), opt.text, view->viewport(), opt.rect);
        else
            QToolTip::hideText();
        return true;
    }

    // The editor the view has open, until the view lets it go.
    QWidget* openEditor() const { return m_editor.data(); }
    bool lastInvalid() const { return m_invalid; }

private:
    GridModel* m_model;
    LiveStore m_live;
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
    setItemDelegate(new GridDelegate(m_model.get(), m_live, this));
    // A cell opens its editor as soon as it becomes current, which editCell() has to allow for.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A scroll bar only where something is hidden.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(uy(76));
    verticalHeader()->hide();
    // Lets the store have the open edit committed; false means that the value was refused.
    m_store.setAcceptText([this] { return acceptText(); });
    // More rows may need the vertical scroll bar, fewer give its room back.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model.get(), signal, this, &GridView::fitLater);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &GridView::fitLater);
}

GridView::~GridView()
{
    *m_live = nullptr;
    // The view lets go of the model while it still exists: m_model is destroyed after this body
    // but before the QTableView part.
    setModel(nullptr);
}

int GridView::setDataObject(const DataDef& def)
{
    m_store.setDef(def);
    fitColumns();
    horizontalHeader()->setStyleSheet(
        def.headingColour.isValid()
            ? QStringLiteral("QHeaderView::section { background-color: %1; }").arg(def.headingColour.name())
            : QString());
    m_headings.clear(); // measured again in the headings' style
    // The definition stays set even when a list could not be read; -1 reports only the lists.
    return m_model->loadLists(m_store.transObject()) ? 1 : -1;
}

int GridView::setTransObject(Transaction* t)
{
    m_store.setTransObject(t);
    m_headings.clear(); // the columns' widths and lists come with it
    return m_model->loadLists(t) ? 1 : -1;
}

int GridView::retrieve(const QVariantList& args)
{
    const int n = m_store.retrieve(args);
    if (n > 0)
        setCurrentIndex(firstCell());
    fitColumns();
    return n;
}

void GridView::showRowsOf(const DataStore& other)
{
    m_store.restore(other.snapshot());
    if (m_store.rowCount() > 0)
        setCurrentIndex(firstCell());
    fitColumns();
}

// Every column at its layout width at least, and wide enough for its
// heading, its total and the widest figure its type holds; the view widens,
// within its window, until all of them are in view. Room left over goes to
// the columns whose type holds wider values (the longest text, the widest
// label of a list), the narrowest need first; a value still cut shows in its
// tooltip. No value is measured: the widths follow from the definition, so a
// fit costs the same for three rows as for a million.
void GridView::fitColumns()
{
    const int n = m_model->columnCount();
    if (m_fitting || n == 0)
        return;
    m_fitting = true;
    m_fitPending = false; // this fit is the one a change asked for
    if (width() != m_fittedSize.width())
        m_placedWidth = width();
    // The headings' and the types' sizes change with the definition, the
    // lists and the fonts only, not with the rows.
    QStringList texts;
    texts.reserve(n);
    for (int vc = 0; vc < n; ++vc)
        texts << m_model->headerData(vc, Qt::Horizontal, Qt::DisplayRole).toString();
    if (texts != m_headings) {
        m_headingWidths.resize(n);
        m_figureWidths.resize(n);
        m_widestWidths.resize(n);
        for (int vc = 0; vc < n; ++vc) {
            m_headingWidths[vc] = horizontalHeader()->sectionSizeHint(vc);
            m_figureWidths[vc] = figureWidth(vc);
            m_widestWidths[vc] = widestWidth(vc);
        }
        m_headingHeight = horizontalHeader()->sizeHint().height();
        m_headings = texts;
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int headings = horizontalHeader()->isHidden() ? 0 : m_headingHeight;
    const int rowsRoom =
        height() - 2 * frameWidth() - headings - (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? bar : 0);
    const int line = showGrid() ? 1 : 0;
    QList<int> need(n), want(n);
    for (int vc = 0; vc < n; ++vc) {
        int w = std::max({ux(m_model->column(vc).displayWidth), m_headingWidths[vc], m_figureWidths[vc] + line});
        if (m_model->hasSummary())
            w = std::max(w, sizeHintForIndex(m_model->index(m_store.rowCount(), vc)).width() + line);
        need[vc] = w;
        want[vc] = std::max(w, m_widestWidths[vc] + line);
    }
    // Room for the vertical scroll bar where it is shown or the rows will
    // need it.
    const bool scrolls = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                         (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && verticalHeader()->length() > rowsRoom);
    const int chrome =
        2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width()) + (scrolls ? bar : 0);
    const int needed = std::accumulate(need.cbegin(), need.cend(), 0);
    const int target = chrome + (m_floating ? std::accumulate(want.cbegin(), want.cend(), 0) : needed);
    const int w = std::clamp(target, m_placedWidth, std::max(m_placedWidth, widthBound()));
    m_fittedSize = QSize(w, height());
    if (w != width())
        resize(w, height());

    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return want[a] - need[a] < want[b] - need[b]; });
    int spare = w - chrome - needed;
    for (int vc : std::as_const(order)) {
        const int more = std::clamp(want[vc] - need[vc], 0, std::max(spare, 0));
        need[vc] += more;
        spare -= more;
    }
    for (int vc = 0; vc < n; ++vc)
        setColumnWidth(vc, need[vc]);
    m_fitting = false;
}

// What a cell needs for `text`, aligned as its column aligns it.
int GridView::cellWidth(const QString& text, Qt::Alignment alignment) const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.text = text;
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.displayAlignment = alignment | Qt::AlignVCenter;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this).width();
}

// What a cell needs for the widest value its column's type holds, 0 for a
// column that holds no figures.
int GridView::figureWidth(int viewCol) const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QString widest = widestFigure(m_model->column(viewCol), opt.font);
    return widest.isEmpty() ? 0 : cellWidth(widest, Qt::AlignRight);
}

// What a cell of a text or list column needs for the widest value the
// column holds: the widest label of its list, or as many Chinese characters
// as its width in GBK bytes holds; 0 where that is not known.
int GridView::widestWidth(int viewCol) const
{
    const Column& c = m_model->column(viewCol);
    const Qt::Alignment alignment = c.type == ColType::Text ? Qt::AlignLeft : Qt::AlignRight;
    if (m_model->hasList(viewCol)) {
        int widest = 0;
        for (const CodeItem& i : m_model->items(viewCol))
            widest = std::max(widest, cellWidth(i.label, alignment));
        return widest;
    }
    Transaction* t = m_store.transObject();
    const QString table = readTable(m_store.def());
    const int bytes = c.type == ColType::Text && t && !table.isEmpty()
                          ? t->widths().width(table, c.dbName.isEmpty() ? c.name : c.dbName)
                          : 0;
    if (bytes <= 0)
        return 0;
    return cellWidth(QString(bytes / 2, QChar(u'中')) + QString(bytes % 2, QChar(u'W')), alignment);
}

// How wide the view may grow to its right: to the window's edge, and for a
// view among the controls to the first control beside it.
int GridView::widthBound() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return QWIDGETSIZE_MAX;
    int bound = parent->width() - x();
    if (m_floating)
        return bound;
    // Measured from the placed width, not the present one, so a view that has already grown still
    // finds the neighbour that limits it. Controls that start left of this edge do not count.
    const int right = x() + m_placedWidth;
    for (const QObject* o : parent->children()) {
        const auto* sib = qobject_cast<const QWidget*>(o);
        if (!sib || sib == this || sib->isHidden() || sib->isWindow() || sib->x() < right)
            continue;
        // Only a control that shares some height with the view stands in its way. With the view at
        // x 10 and such a control at x 500, the bound is 490.
        if (sib->y() < y() + height() && y() < sib->y() + sib->height())
            bound = std::min(bound, sib->x() - x());
    }
    return bound;
}

void GridView::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    fitColumns();
}

void GridView::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Emptied headings differ from the real ones, which makes the next fit measure them again.
        m_headings.clear();
        fitLater();
    }
}

void GridView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    if (e->size() != m_fittedSize)
        fitLater();
}

// Once the event at hand is through: a view resized while it handles its
// own resize keeps stale scroll ranges, and rows added one by one are
// fitted once.
void GridView::fitLater()
{
    // The first request queues the call and later ones find the flag set, so a burst of inserted
    // rows costs one fit. fitColumns() clears the flag itself, and a call still queued then does
    // nothing.
    if (std::exchange(m_fitPending, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        // None when a fit since the request has done it.
        if (std::exchange(m_fitPending, false))
            fitColumns();
    }, Qt::QueuedConnection);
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
    // The current column is kept, so moving by row does not shift the view sideways.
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
    // Making the cell current has usually opened its editor already, and asking again while the
    // view is editing would fail.
    if (state() != QAbstractItemView::EditingState)
        edit(idx);
}

bool GridView::acceptText()
{
    auto* d = static_cast<GridDelegate*>(itemDelegate());
    // Not the view's state: a removal of rows opens an editor on the row that
    // takes the current place and then leaves the view in no editing state.
    QWidget* editor = d->openEditor();
    if (!editor)
        return true;
    // The delegate's setModelData() runs within this call, so its verdict can be read on the next
    // line. A refused value leaves the editor open with its text, for the user to correct.
    commitData(editor);
    const bool ok = !d->lastInvalid();
    if (ok)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return ok;
}

// Tab in a grid that keeps it for its cells (tabKeyNavigation, see
// setTabValues) goes from one cell that takes typing to the next and, past
// the last (before the first), on to the window's next (previous) control;
// Ctrl+Tab leaves at once. A grid with no such cell is one stop.
QModelIndex GridView::typingCell(const QModelIndex& from, bool forward) const
{
    // A cell takes typing by its column, so the columns tell where the next
    // such cell is without a look at any row.
    QList<int> typing;
    for (int vc = 0; vc < m_model->columnCount(); ++vc)
        if (m_model->takesTyping(vc))
            typing << vc;
    const int rows = m_store.rowCount(); // the total line takes no typing
    if (typing.isEmpty() || rows == 0)
        return {};
    if (!from.isValid())
        return forward ? m_model->index(0, typing.first()) : m_model->index(rows - 1, typing.last());
    int row = from.row();
    if (forward) {
        if (row >= rows)
            return {};
        const auto next = std::upper_bound(typing.cbegin(), typing.cend(), from.column());
        if (next != typing.cend())
            return m_model->index(row, *next);
        return ++row < rows ? m_model->index(row, typing.first()) : QModelIndex();
    }
    if (row >= rows) // from the total line back to the last row
        return m_model->index(rows - 1, typing.last());
    const auto before = std::lower_bound(typing.cbegin(), typing.cend(), from.column());
    if (before != typing.cbegin())
        return m_model->index(row, *std::prev(before));
    return --row >= 0 ? m_model->index(row, typing.last()) : QModelIndex();
}

// The cell a grid opens on: the first that takes typing, if any does.
QModelIndex GridView::firstCell() const
{
    const QModelIndex typing = typingCell({}, true);
    return typing.isValid() ? typing : m_model->index(0, 0);
}

void GridView::tabOn(bool forward, bool leave)
{
    const QModelIndex to = leave ? QModelIndex() : typingCell(currentIndex(), forward);
    if (!to.isValid()) {
        QWidget::focusNextPrevChild(forward);
        return;
    }
    setCurrentIndex(to);
    if (!(editTriggers() & QAbstractItemView::CurrentChanged))
        edit(to);
}

bool GridView::focusNextPrevChild(bool next)
{
    if (!tabKeyNavigation() || !isVisible() || !isEnabled())
        return QTableView::focusNextPrevChild(next);
    tabOn(next, false);
    return true;
}

namespace {

// The direction of a Tab key, Shift+Tab arriving as Backtab or as Tab with
// Shift; none for any other key.
std::optional<bool> tabForward(const QKeyEvent* k)
{
    if (k->key() == Qt::Key_Backtab)
        return false;
    if (k->key() == Qt::Key_Tab)
        return !(k->modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

} // namespace

void GridView::keyPressEvent(QKeyEvent* e)
{
    const std::optional<bool> forward = tabForward(e);
    if (forward && tabKeyNavigation() && e->modifiers().testFlag(Qt::ControlModifier)) {
        e->accept();
        tabOn(*forward, true);
        return;
    }
    QTableView::keyPressEvent(e);
}

// Coming in by Tab the first cell takes typing, by Shift+Tab the last.
void GridView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (!tabKeyNavigation() || (e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason))
        return;
    const QModelIndex to = typingCell({}, e->reason() == Qt::TabFocusReason);
    if (to.isValid() && to != currentIndex())
        setCurrentIndex(to);
}

// An open cell hears of Tab before the item delegate does, which would take
// Ctrl+Tab and Shift+Tab for another cell.
bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (QWidget* editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

bool GridView::eventFilter(QObject* watched, QEvent* e)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (e->type() != QEvent::KeyPress || !editor || editor->parentWidget() != viewport() || !tabKeyNavigation())
        return QTableView::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const std::optional<bool> forward = tabForward(k);
    if (!forward)
        return QTableView::eventFilter(watched, e);
    // What is typed goes in as the delegate would take it, then the cell
    // closes and the focus moves on.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    tabOn(*forward, k->modifiers().testFlag(Qt::ControlModifier));
    return true;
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
    // The form shows row 1 only. A change to one of its items refreshes that field; any other
    // change may put a different row first, so all fields are read again.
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
    *m_live = nullptr;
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
    // Lists read from the database depend on the transaction, so the boxes made before it was set
    // are filled now. The first failed read ends the loop, and the boxes after it keep the entries
    // they had.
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
    // While the flag is set commitField() returns at once, so rebuilding the list cannot be taken
    // for an edit. Clearing the box loses its selection, which refreshField() then restores from
    // the store.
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
        showFromStart(line);
        line->setReadOnly(c.readOnly);
        if (c.type == ColType::Text)
            limitWidth(line, columnWidthLimit(m_live, col));
        else
            line->setValidator(numberValidator(c, line));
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
    // The caption is tied to its field only if the field was added first.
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
    // A form without rows shows empty fields, and commitField() ignores what is typed into them.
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
    // Commits nothing while the form itself is writing to its fields, or when there is no row to
    // take the value.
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
    // A text equal to the stored value's is not written, so passing through a field does not mark
    // the row as changed. When the store refuses a new one, the field goes back to the stored
    // value.
    if (text == DataStore::valueToText(c, m_store.item(1, col)))
        return;
    if (!m_store.setItem(1, col, text))
        refreshField(col);
}

bool FormView::acceptText()
{
    // Only the field with the focus can hold text not yet committed: a line edit commits when it
    // is left, and a combo box as soon as an entry is chosen.
    QWidget* focus = focusWidget();
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (it.value() != focus)
            continue;
        auto* line = qobject_cast<QLineEdit*>(focus);
        if (!line)
            return true;
        const Column& c = m_store.def().columns[it.key()];
        QVariant v;
        // Tested before the commit because commitField() would replace a refused text with the
        // stored value; returning here leaves what was typed in place to be corrected.
        if (!DataStore::textToValue(c, line->text(), &v))
            return false;
        commitField(it.key());
        return true;
    }
    return true;
}

} // namespace pf
