/*
 * Keeps rows in memory for a definition held as data, fills them from a select or from appended
 * blocks, and writes edits back by key. Fetched values stay in shared read-only blocks that rows
 * point to by index, and a row gets value lists of its own on its first edit. Reads prefer those
 * lists and fall back to the block, while separate original values let a write find a row whose
 * key was edited. Saving checks keys, deletes, writes the remaining rows in order and then clears
 * the change marks, with a snapshot put back if the open transaction rolls back. A transaction
 * must be set before reading or saving.
 */
#include "platform/datastore.h"
#include "platform/datastore_fetch.h"
#include "platform/text.h"
#include "platform/transaction.h"

#include <QVarLengthArray>
#include <cmath>

namespace pf {

int DataDef::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {
// Built on the first call, so a definition added while other files' statics are still being set up
// finds the table ready.
QHash<QString, DataDef>& defs()
{
    static QHash<QString, DataDef> d;
    return d;
}

// ":name" outside quotes becomes "?"; the names in order of appearance.
QString positional(const QString& sql, QStringList* names)
{
    // For "a = :id and b = ':x'" the result is "a = ? and b = ':x'" with names {id}. A name used
    // twice is listed twice, one entry for each "?".
    QString out;
    bool quoted = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote inside a literal flips the flag twice, so the text after it still counts
        // as quoted.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            // The loop's own ++i then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Powers outside 0 to 22 come from std::pow and may not be exact; plainNumber divides by 10^15 at
// most, so it stays within the table.
double powerOfTen(int n)
{
    return n >= 0 && n < int(std::size(kExactPowers)) ? kExactPowers[n] : std::pow(10.0, n);
}

double roundTo(double v, int decimals)
{
    const double f = powerOfTen(decimals);
    return std::round(v * f) / f;
}

// A plain number ("-12", "3000.25") read without the locale's machinery, for
// the many values of an import; false for any other form, which the full
// conversion reads. At most 15 digits are exact in a double, and one
// division by an exact power of ten rounds as the full conversion does.
bool plainNumber(QStringView t, bool integer, double* real, qlonglong* whole)
{
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (negative)
        ++i;
    qint64 digits = 0;
    // fraction is -1 until a point is seen, 0 right after it, then the number of decimals read.
    // "-12.50" ends with digits 1250 and fraction 2, giving -1250 / 100 = -12.5.
    int count = 0, fraction = -1;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.' && fraction < 0 && !integer) {
            fraction = 0;
            continue;
        }
        // Leading zeros count towards the 15 digits too, so a long zero-padded number goes to the
        // full conversion. The limit also keeps digits far from overflowing.
        if (c < u'0' || c > u'9' || ++count > 15)
            return false;
        digits = digits * 10 + (c - u'0');
        if (fraction >= 0)
            ++fraction;
    }
    // An empty text, a lone "-" and "12." are left to the full conversion; ".5" has one digit and
    // one decimal and is read here.
    if (count == 0 || fraction == 0)
        return false;
    if (integer)
        *whole = negative ? -digits : digits;
    else
        *real = (negative ? -double(digits) : double(digits)) / powerOfTen(qMax(fraction, 0));
    return true;
}

bool changedAt(const QList<bool>& modified, int col)
{
    return col < modified.size() && modified[col];
}

// Rows a statement of a batch writes or deletes. The engines take many more
// bound values than 500 rows of any table here have (SQLite 32766).
constexpr int kBatchRows = 500;
constexpr int kMostBinds = 32766;

} // namespace

void DataDefs::add(const DataDef& def)
{
    // A definition added under a name already present replaces the earlier one.
    defs().insert(def.name, def);
}

const DataDef* DataDefs::find(const QString& name)
{
    // The pointer refers into the table itself, so use it before the next add(), which may move or
    // replace the entry.
    auto it = defs().constFind(name);
    return it == defs().constEnd() ? nullptr : &*it;
}

bool listItems(const Column& c, Transaction* t, QList<CodeItem>* items)
{
    *items = c.codeTable;
    // A code table takes precedence over a drop-down definition. A column with neither, an unknown
    // definition name or a null transaction also returns true, so true does not mean that the
    // database was read.
    if (!c.codeTable.isEmpty() || c.dropDown.isEmpty())
        return true;
    const DataDef* def = DataDefs::find(c.dropDown);
    if (!def || !t)
        return true;
    DataStore child(*def);
    child.setTransObject(t);
    if (child.retrieve() < 0)
        return false;
    for (int r = 1; r <= child.rowCount(); ++r) {
        // Label and value are both the display text, even when the listed column is a number
        // column.
        const QString v = child.itemString(r, def->columns.value(0).name);
        items->append({v, v});
    }
    return true;
}

QColor alternateRowColour(int row)
{
    return row % 2 == 0 ? QColor(255, 255, 255) : QColor(240, 255, 240);
}

DataStore::DataStore(DataDef def) : m_def(std::move(def)) {}

void DataStore::setDef(DataDef def)
{
    // Sent while the old definition and rows are still in place. The rows must go with the
    // definition, because stored cells are found by column position.
    notifyBefore(Change::Reset);
    m_def = std::move(def);
    clearRows();
    notify();
}

int DataStore::addObserver(Observer after, Observer before)
{
    // Ids start at 1 and a removed id is not handed out again.
    m_observers.insert(m_nextObserver, {std::move(after), std::move(before)});
    return m_nextObserver++;
}

void DataStore::removeObserver(int id)
{
    m_observers.remove(id);
}

void DataStore::notify(Change what, int row, int col)
{
    // Iterating over a copy lets an observer add or remove observers during the call; one removed
    // meanwhile still hears this change. The hash gives no fixed order among observers.
    const auto observers = m_observers;
    for (const Observers& o : observers)
        if (o.after)
            o.after(what, row, col);
}

void DataStore::notifyBefore(Change what, int row, int col)
{
    const auto observers = m_observers;
    for (const Observers& o : observers)
        if (o.before)
            o.before(what, row, col);
}

// Rows and deleted rows hold indexes into m_blocks, so the three are emptied together. Nothing is
// announced here; callers notify before and after.
void DataStore::clearRows()
{
    m_rows.clear();
    m_deleted.clear();
    m_blocks.clear();
}

void DataStore::reset()
{
    notifyBefore(Change::Reset);
    clearRows();
    notify();
}

// In place: most values already come as the column holds them.
void DataStore::fromDatabase(const Column& c, QVariant& v)
{
    // A typed null becomes an invalid QVariant, so NULL has a single form in the buffer.
    if (v.isNull()) {
        if (v.isValid())
            v = QVariant();
        return;
    }
    switch (c.type) {
    case ColType::Text:
        if (v.typeId() != QMetaType::QString)
            v = v.toString();
        return;
    case ColType::Long:
        if (v.typeId() != QMetaType::LongLong)
            v = v.toLongLong();
        return;
    // Rounded even when it is already a double, so that stored values compare equal to typed ones,
    // which numberToValue rounds the same way.
    case ColType::Decimal:
        v = roundTo(v.toDouble(), c.decimals);
        return;
    }
}

int DataStore::retrieve(const QVariantList& args)
{
    m_error.clear();
    Transaction* t = m_trans;
    // Leaves before anything is cleared, so without a transaction the rows held stay as they are.
    if (!t) {
        m_error = QStringLiteral("No transaction object.");
        return -1;
    }
    QStringList names;
    const QString sql = positional(m_def.select, &names);
    Binds binds;
    for (const QString& n : names) {
        // Looked up by name, so an argument used twice in the select gets the same value in both
        // places. A name not declared, or one beyond the arguments passed, is bound as an empty
        // QVariant.
        const int i = m_def.arguments.indexOf(n);
        binds << (i >= 0 && i < args.size() ? args[i] : QVariant());
    }
    // The rows held go first, as they go whatever the read brings: the read
    // reuses their memory instead of holding both at once.
    notifyBefore(Change::Reset);
    clearRows();
    auto fetched = std::make_shared<FetchedRows>();
    if (fetchInBlocks(*t, sql, binds, fetched.get()) == BlockFetch::NotOffered) {
        const QList<pf::Row> rows = t->selectAll(sql, binds);
        *fetched = compact(rows, rows.isEmpty() ? 0 : int(rows.first().size()));
    }
    // The old rows are already gone here, so after a failed read the store is empty and the views
    // must still be told.
    if (t->SQLCode == -1) {
        m_error = t->SQLErrText;
        notify();
        return -1;
    }
    // The rows keep their default block index 0, which is right because clearRows() emptied
    // m_blocks and this block becomes its first entry.
    m_rows.resize(fetched->rowCount());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].fetched = i;
    m_blocks.push_back(std::move(fetched));
    notify();
    return m_rows.size();
}

QVariant DataStore::retrieved(const Row& r, int col) const
{
    // An inserted row has fetched -1 and therefore reads as NULL in all its columns.
    if (r.fetched < 0 || r.block >= int(m_blocks.size()))
        return {};
    QVariant v = m_blocks[size_t(r.block)]->value(r.fetched, col);
    fromDatabase(m_def.columns[col], v);
    return v;
}

QVariant DataStore::valueOf(const Row& r, int col) const
{
    return r.edits && !r.edits->values.isEmpty() ? r.edits->values[col] : retrieved(r, col);
}

// After a first edit, values is filled but original stays empty, so the original still comes from
// the block. resetUpdate() fills original once an edited value counts as written.
QVariant DataStore::originalOf(const Row& r, int col) const
{
    return r.edits && !r.edits->original.isEmpty() ? r.edits->original[col] : retrieved(r, col);
}

DataStore::Edits& DataStore::edits(Row& r)
{
    if (!r.edits)
        r.edits = std::make_unique<Edits>();
    return *r.edits;
}

// An imported row has no flag list at first; its non-null values count as changed. That must be
// written out before one flag is set, since an existing list overrides the imported mark: (7,
// NULL, "a") starts as true, false, true.
QList<bool>& DataStore::modifiedFlags(Row& r)
{
    Edits& e = edits(r);
    if (e.modified.isEmpty()) {
        e.modified = QList<bool>(m_def.columns.size(), false);
        if (r.imported)
            for (int c = 0; c < m_def.columns.size(); ++c)
                e.modified[c] = !retrieved(r, c).isNull();
    }
    return e.modified;
}

bool DataStore::changed(const Row& r) const
{
    if (r.edits && !r.edits->modified.isEmpty())
        return r.edits->modified.contains(true);
    return r.imported;
}

QVariant DataStore::item(int row, int col) const
{
    // Rows count from 1 and columns from 0. The check also catches the -1 that columnIndex() gives
    // for an unknown name.
    if (row < 1 || row > m_rows.size() || col < 0 || col >= m_def.columns.size())
        return {};
    return valueOf(m_rows[row - 1], col);
}

QVariant DataStore::item(int row, const QString& column) const
{
    return item(row, m_def.columnIndex(column));
}

QString DataStore::itemString(int row, const QString& column) const
{
    const int c = m_def.columnIndex(column);
    if (c < 0)
        return {};
    return valueToText(m_def.columns[c], item(row, c));
}

// A Text column takes the text as it is, with its blanks and even when empty; turning blank text
// into NULL happens for number columns alone.
bool DataStore::textToValue(const Column& c, const QString& text, QVariant* out)
{
    if (c.type == ColType::Text) {
        *out = text;
        return true;
    }
    return numberToValue(c, text, out);
}

bool DataStore::numberToValue(const Column& c, QStringView text, QVariant* out)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    // With the commas dropped, "1,234.50" is read as 1234.5; their positions are not checked.
    QVarLengthArray<QChar, 64> plain; // "####,###.00" shows group separators
    for (QChar ch : t)
        if (ch != u',')
            plain.append(ch);
    const QStringView number(plain.data(), plain.size());
    bool ok = false;
    double real = 0;
    qlonglong whole = 0;
    const bool plainForm = plainNumber(number, c.type == ColType::Long, &real, &whole);
    if (c.type == ColType::Long) {
        const qlonglong v = plainForm ? whole : number.toLongLong(&ok);
        ok = ok || plainForm;
        // Long means 32 bits here although the value is kept in a qlonglong: 2147483647 is
        // accepted and 2147483648 refused.
        if (!ok || v < INT32_MIN || v > INT32_MAX)
            return false;
        *out = v;
        return true;
    }
    const double v = plainForm ? real : number.toDouble(&ok);
    ok = ok || plainForm;
    if (!ok || !std::isfinite(v))
        return false;
    *out = roundTo(v, c.decimals);
    return true;
}

// Checks the form first and then hands over to numberToValue(). For a Decimal column "1,234" and
// "1e5" are refused here, where numberToValue() would read 1234 and 100000.
bool DataStore::plainNumberToValue(const Column& c, QStringView text, QVariant* out)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    const bool sign = t[0] == u'-' || t[0] == u'+';
    int digits = 0, points = 0;
    for (QChar ch : t.mid(sign ? 1 : 0)) {
        if (ch == u'.')
            ++points;
        else if (ch >= u'0' && ch <= u'9')
            ++digits;
        else
            return false;
    }
    // A sign or a point without digits is no number. A Long column allows no point at all, so
    // "3.0" is refused for it.
    if (digits == 0 || points > (c.type == ColType::Decimal ? 1 : 0))
        return false;
    return numberToValue(c, t[0] == u'+' ? t.mid(1) : t, out);
}

QString DataStore::valueToText(const Column& c, const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (c.type) {
    case ColType::Text:
        return v.toString();
    case ColType::Long:
        return QString::number(v.toLongLong());
    case ColType::Decimal:
        return numberText(v.toDouble());
    }
    return v.toString();
}

bool DataStore::setItem(int row, int col, const QVariant& value)
{
    if (row < 1 || row > m_rows.size() || col < 0 || col >= m_def.columns.size())
        return false;
    const Column& c = m_def.columns[col];
    QVariant v;
    if (value.isNull())
        v = QVariant();
    else if (value.typeId() == QMetaType::QString) {
        if (!textToValue(c, value.toString(), &v))
            return false;
    } else {
        // Other types go through their text as well, so the same range and form checks apply: for
        // a Long column the double 3.0 becomes "3" and passes, while 3.5 is refused.
        if (!textToValue(c, value.toString(), &v))
            return false;
        if (c.type == ColType::Text)
            v = value.toString();
    }
    Row& r = m_rows[row - 1];
    const QVariant current = valueOf(r, col);
    // Setting the value already held creates no edit lists, sets no flag and tells no observer.
    // The null states are compared as well, so a change between NULL and a value is not lost.
    if (current == v && current.isNull() == v.isNull())
        return true;
    Edits& e = edits(r);
    // The list is either empty or holds all columns, because readers index it by column without a
    // size check. The first edit therefore copies the whole row out of its block.
    if (e.values.isEmpty()) {
        e.values.reserve(m_def.columns.size());
        for (int i = 0; i < m_def.columns.size(); ++i)
            e.values.append(retrieved(r, i));
    }
    modifiedFlags(r)[col] = true;
    e.values[col] = v;
    notify(Change::Item, row, col);
    return true;
}

bool DataStore::setItem(int row, const QString& column, const QVariant& value)
{
    return setItem(row, m_def.columnIndex(column), value);
}

bool DataStore::setItemModified(int row, const QString& column)
{
    const int col = m_def.columnIndex(column);
    if (row < 1 || row > m_rows.size() || col < 0)
        return false;
    // Sets the flag without filling values, so the row still reads from its block. Observers are
    // not told, as no value shown has changed.
    modifiedFlags(m_rows[row - 1])[col] = true;
    return true;
}

int DataStore::insertRow(int before)
{
    Row r; // no block: every value NULL until one is set
    r.isNew = true;
    // With 3 rows, before = 2 gives index 1 and the new row is number 2; before = 0 or 4 gives
    // index 3 and row number 4.
    const int at = (before < 1 || before > m_rows.size()) ? m_rows.size() : before - 1;
    notifyBefore(Change::RowInserted, at + 1);
    m_rows.insert(at, std::move(r));
    notify(Change::RowInserted, at + 1);
    return at + 1;
}

bool DataStore::deleteRow(int row)
{
    if (row < 1 || row > m_rows.size())
        return false;
    notifyBefore(Change::RowDeleted, row);
    Row r = m_rows.takeAt(row - 1);
    // A new row has nothing in the table to delete and is simply dropped. Others move over with
    // their edits and block index, which keyValues() still needs to find the original key.
    if (!r.isNew)
        m_deleted << std::move(r);
    notify(Change::RowDeleted, row);
    return true;
}

bool DataStore::deleteRows(int first, int last)
{
    if (first < 1 || last > m_rows.size() || first > last)
        return false;
    // One change for the views, not one per row: a grid told of each of
    // thousands of removals spends its time moving its own sections.
    notifyBefore(Change::Reset);
    // Moved rows leave empty shells behind until remove() takes the whole range, so the indexes
    // stay valid during the loop.
    for (int i = first - 1; i < last; ++i)
        if (!m_rows[i].isNew)
            m_deleted << std::move(m_rows[i]);
    m_rows.remove(first - 1, last - first + 1);
    notify();
    return true;
}

int DataStore::appendRows(FetchedRows&& rows)
{
    const int first = m_rows.size() + 1;
    const int n = rows.rowCount();
    // Without rows nothing is announced, and the number returned is the one the next appended row
    // would have.
    if (n == 0)
        return first;
    auto block = std::make_shared<const FetchedRows>(std::move(rows));
    const int last = first + n - 1;
    notifyBefore(Change::RowsInserted, first, last);
    const int b = int(m_blocks.size());
    m_rows.reserve(m_rows.size() + n);
    for (int i = 0; i < n; ++i) {
        Row r;
        r.fetched = i;
        r.block = b;
        r.isNew = true;
        // A row of NULLs only is new and still empty, as an inserted row.
        for (int c = 0; c < m_def.columns.size() && !r.imported; ++c)
            r.imported = !block->isNull(i, c);
        m_rows.append(std::move(r));
    }
    // Must come before the notification: until the block is in the list, the new rows point past
    // its end and read as NULL.
    m_blocks.push_back(std::move(block));
    notify(Change::RowsInserted, first, last);
    return first;
}

int DataStore::find(const std::function<bool(int)>& pred, int start) const
{
    for (int i = qMax(1, start); i <= m_rows.size(); ++i)
        if (pred(i))
            return i;
    return 0;
}

// The row must lie between 1 and rowCount(); unlike item(), this does no range check of its own.
RowStatus DataStore::rowStatus(int row) const
{
    const Row& r = m_rows.at(row - 1);
    const bool c = changed(r);
    if (r.isNew)
        return c ? RowStatus::NewModified : RowStatus::New;
    return c ? RowStatus::DataModified : RowStatus::NotModified;
}

bool DataStore::isModified(int row, int col) const
{
    if (row < 1 || row > m_rows.size() || col < 0 || col >= m_def.columns.size())
        return false;
    return columnChanged(m_rows[row - 1], col);
}

// Gives the answer modifiedFlags() would store, without building the list. The two must agree on
// what an imported row counts as changed.
bool DataStore::columnChanged(const Row& r, int col) const
{
    if (r.edits && !r.edits->modified.isEmpty())
        return changedAt(r.edits->modified, col);
    return r.imported && r.block < int(m_blocks.size()) && !m_blocks[size_t(r.block)]->isNull(r.fetched, col);
}

// An inserted row with nothing set has status New and does not count as pending; update() skips it
// for the same reason.
bool DataStore::hasPendingChanges() const
{
    if (!m_deleted.isEmpty())
        return true;
    for (int i = 1; i <= m_rows.size(); ++i) {
        const RowStatus s = rowStatus(i);
        if (s == RowStatus::NewModified || s == RowStatus::DataModified)
            return true;
    }
    return false;
}

// Uses the original values, so a key edited from 5 to 8 is written as 8 where the key is still 5.
ColumnValues DataStore::keyValues(const Row& r) const
{
    ColumnValues where;
    for (const QString& k : m_def.keys) {
        const int c = m_def.columnIndex(k);
        where.append({k, c >= 0 ? originalOf(r, c) : QVariant()});
    }
    return where;
}

// A write by key must change exactly the row retrieved.
bool DataStore::deleteFromTable(const Row& r)
{
    return m_trans->deleteOneRow(m_def.updateTable, keyValues(r));
}

// The value a write binds for a column of the row as it stands, or as it
// was retrieved: read where the row's block holds it when the row has no
// values of its own, so that many rows written make no object a value. A
// value converted on the way is kept in `keep` until the statement has run.
BoundValue DataStore::bindingOf(const Row& r, int col, bool original, QVariantList* keep) const
{
    const Column& c = m_def.columns[col];
    BoundValue b;
    // Starts as a NULL of the column's own kind, so the early returns below still bind a typed
    // NULL.
    b.kind = c.type == ColType::Long      ? BoundValue::NullInteger
             : c.type == ColType::Decimal ? BoundValue::NullReal
                                          : BoundValue::NullText;
    // A row can have edits with this list still empty, for instance after setItemModified(); it
    // then falls through to the block.
    if (r.edits) {
        const QVariantList& own = original ? r.edits->original : r.edits->values;
        if (!own.isEmpty())
            return own[col].isNull() ? b : boundValue(own[col], keep);
    }
    if (r.fetched < 0 || r.block >= int(m_blocks.size()))
        return b;
    const FetchedRows::Cell cell = m_blocks[size_t(r.block)]->cell(r.fetched, col);
    // A cell is bound directly when its stored form matches the column type. An Integer cell in a
    // Decimal column leaves the switch and is converted by retrieved(), so 5 is bound as 5.0.
    switch (cell.tag) {
    case FetchedRows::Null:
        return b;
    case FetchedRows::Utf8:
    case FetchedRows::Utf16:
        if (c.type == ColType::Text)
            return BoundValue::ofText(cell);
        break;
    case FetchedRows::Integer:
        if (c.type == ColType::Long) {
            b.kind = BoundValue::Integer;
            b.integer = cell.integer;
            return b;
        }
        break;
    case FetchedRows::Real:
        if (c.type == ColType::Decimal) {
            b.kind = BoundValue::Real;
            // Rounded as fromDatabase() does, so the value written equals the one item() shows.
            b.real = roundTo(cell.real, c.decimals);
            return b;
        }
        break;
    }
    // Held in a form its column does not take: as the column takes it.
    keep->append(retrieved(r, col));
    return boundValue(keep->constLast(), keep);
}

BoundValue DataStore::heldItem(int row, int col, QVariantList* keep) const
{
    if (row < 1 || row > m_rows.size() || col < 0 || col >= m_def.columns.size())
        return {};
    return bindingOf(m_rows[row - 1], col, false, keep);
}

// Follows the same choice as valueOf() but asks the block for nullness alone, so checking the keys
// of many rows makes no values.
bool DataStore::isNullAt(const Row& r, int col) const
{
    if (r.edits && !r.edits->values.isEmpty())
        return r.edits->values[col].isNull();
    return r.fetched < 0 || r.block >= int(m_blocks.size()) || m_blocks[size_t(r.block)]->isNull(r.fetched, col);
}

// The rows' keys many to a statement, each of which must remove exactly that
// many rows: a row changed or gone meanwhile fails it, as one statement a row
// would.
bool DataStore::deleteBatch(const QList<const Row*>& rows)
{
    const QString& key = m_def.keys.first();
    const int c = m_def.columnIndex(key);
    // For n = 3 this gives "in (?, ?, ?)": one mark in the pattern and n - 1 repeated. 1200 rows
    // run as 500, 500 and 200, where the first two share the prepared statement.
    const auto statement = [&](int n) {
        return QStringLiteral("delete from %1 where %2 in (?%3)")
            .arg(m_def.updateTable, key, QStringLiteral(", ?").repeated(n - 1));
    };
    std::unique_ptr<PreparedStatement> full; // every full batch, compiled once
    BoundValues binds;
    QVariantList keep;
    for (int from = 0; from < rows.size(); from += kBatchRows) {
        const int n = qMin<int>(kBatchRows, int(rows.size()) - from);
        // The bindings may refer to values in keep, so both are emptied together, and not before
        // the previous statement has run.
        binds.clear();
        keep.clear();
        for (int i = from; i < from + n; ++i)
            binds.push_back(bindingOf(*rows[i], c, true, &keep));
        bool deleted;
        if (n == kBatchRows) {
            if (!full)
                full = std::make_unique<PreparedStatement>(*m_trans, statement(n));
            deleted = full->execute(binds);
        } else {
            deleted = executeOnConnection(*m_trans, statement(n), binds);
        }
        // Batches that ran before the failure are not undone here; the caller has to roll back.
        if (!deleted || !m_trans->changedRows(n))
            return false;
    }
    return true;
}

// Every updatable column of each new row, many rows a statement.
bool DataStore::insertBatch(const QList<const Row*>& rows)
{
    QStringList names;
    QList<int> cols, widths;
    for (int c = 0; c < m_def.columns.size(); ++c) {
        const Column& col = m_def.columns[c];
        if (!col.updatable)
            continue;
        const QString name = col.dbName.isEmpty() ? col.name : col.dbName;
        names << name;
        cols << c;
        // A width of 0 switches the length check off for the column.
        widths << (col.type == ColType::Text ? m_trans->widths().width(m_def.updateTable, name) : 0);
    }
    // Without updatable columns there is no tuple to build, and the division and repeat count
    // below need at least one column.
    if (cols.isEmpty()) {
        for (const Row* r : rows)
            if (!writeRow(*r))
                return false;
        return true;
    }
    // Both limits apply: 10 columns allow 3276 rows by bindings and are capped at 500, while 100
    // columns allow 327 rows, which makes 32700 bindings.
    const int perStatement = qMax(1, qMin<int>(kBatchRows, kMostBinds / int(cols.size())));
    const QString tuple = u'(' + QStringLiteral("?, ").repeated(cols.size() - 1) + QStringLiteral("?)");
    const QString head =
        QStringLiteral("insert into %1 (%2) values ").arg(m_def.updateTable, names.join(QStringLiteral(", ")));
    // Every full batch runs the one statement, compiled once.
    std::unique_ptr<PreparedStatement> full;
    BoundValues binds;
    QVariantList keep;
    for (int from = 0; from < rows.size(); from += perStatement) {
        const int n = qMin<int>(perStatement, int(rows.size()) - from);
        binds.clear();
        keep.clear();
        binds.reserve(size_t(n) * size_t(cols.size()));
        for (int i = from; i < from + n; ++i) {
            for (int k = 0; k < cols.size(); ++k) {
                const BoundValue v = bindingOf(*rows[i], cols[k], false, &keep);
                // Length is measured by gbkBytes(), not in characters. A text that does not fit
                // stops the insert before this batch's statement is run.
                if (widths[k] > 0 && v.isText()
                    && !m_trans->fitsWidth(m_def.updateTable, names[k], gbkBytes(v), widths[k]))
                    return false;
                binds.push_back(v);
            }
        }
        // Built on demand, so full batches after the first reuse the prepared statement without
        // assembling the long text again.
        const auto statement = [&] {
            QString sql = head;
            sql.reserve(head.size() + n * (tuple.size() + 2));
            sql += tuple;
            for (int i = 1; i < n; ++i)
                sql += QStringLiteral(", ") + tuple;
            return sql;
        };
        bool written;
        if (n == perStatement) {
            if (!full)
                full = std::make_unique<PreparedStatement>(*m_trans, statement());
            written = full->execute(binds);
        } else {
            written = executeOnConnection(*m_trans, statement(), binds);
        }
        if (!written || !m_trans->changedRows(n))
            return false;
    }
    return true;
}

bool DataStore::writeRow(const Row& r)
{
    ColumnValues values;
    for (int c = 0; c < m_def.columns.size(); ++c) {
        const Column& col = m_def.columns[c];
        if (!col.updatable)
            continue;
        // A new row writes all its updatable columns, NULLs included; an existing row writes just
        // the changed ones, leaving the other columns in the table untouched.
        if (r.isNew || columnChanged(r, c))
            values.append({col.dbName.isEmpty() ? col.name : col.dbName, valueOf(r, c)});
    }
    if (r.isNew)
        return m_trans->insertRow(m_def.updateTable, values);
    // Happens when the changed columns are all non-updatable; there is nothing to send, and that
    // counts as success.
    if (values.isEmpty())
        return true;
    return m_trans->updateOneRow(m_def.updateTable, values, keyValues(r));
}

int DataStore::update()
{
    m_error.clear();
    // Must come first, since taking the value still being typed can change the rows checked and
    // written below.
    if (!acceptText()) {
        m_error = QStringLiteral("A value typed does not fit its column.");
        return -1;
    }
    if (!m_trans || m_def.updateTable.isEmpty() || m_def.keys.isEmpty()) {
        m_error = QStringLiteral("Not updatable.");
        return -1;
    }
    // Some engines take a NULL key despite a unique index; such a row could
    // never be found again, so it is refused as a server would.
    QList<int> keyCols;
    // A key name that matches no column gives -1, and the loop below then refuses the first
    // changed row.
    for (const QString& k : m_def.keys)
        keyCols << m_def.columnIndex(k);
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        if (!changed(r))
            continue;
        for (int k = 0; k < keyCols.size(); ++k)
            if (keyCols[k] < 0 || isNullAt(r, keyCols[k])) {
                m_error = QStringLiteral("Row %1 has no value for its key %2.").arg(i + 1).arg(m_def.keys[k]);
                return -1;
            }
    }
    const auto failed = [this] {
        m_error = m_trans->SQLErrText;
        return -1;
    };
    // Deletions first, so rows that bring back the keys of rows taken out
    // save. A key of one column is deleted in batches; a NULL key or a key of
    // several columns row by row.
    const int keyCol = keyCols.size() == 1 ? keyCols.first() : -1;
    QList<const Row*> batch;
    // The batch holds pointers into m_deleted, and later into m_rows, so neither list may change
    // until the batch has run. std::as_const keeps the loop from detaching the list.
    for (const Row& r : std::as_const(m_deleted)) {
        if (keyCol >= 0 && !originalOf(r, keyCol).isNull())
            batch << &r;
        else if (!deleteFromTable(r))
            return failed();
    }
    if (!batch.isEmpty() && !deleteBatch(batch))
        return failed();
    batch.clear();
    // Rows in their order: new rows gathered into batches, a changed row
    // written by its key once the new rows before it are.
    for (const Row& r : std::as_const(m_rows)) {
        if (!changed(r))
            continue;
        if (r.isNew) {
            batch << &r;
            continue;
        }
        // Keeps the statement order equal to the row order: new, new, changed, new becomes an
        // insert of two rows, an update, then an insert of one.
        if (!batch.isEmpty() && !insertBatch(batch))
            return failed();
        batch.clear();
        if (!writeRow(r))
            return failed();
    }
    if (!batch.isEmpty() && !insertBatch(batch))
        return failed();
    // The snapshot has to be taken before resetUpdate(), which wipes the flags and deleted rows
    // that a rollback must bring back.
    if (m_trans->inTransaction())
        keepPendingUntilCommit();
    resetUpdate();
    return 1;
}

// Blocks are shared by pointer and the row lists by Qt's copy-on-write, so this is cheap until the
// buffer changes; a copied row then gets its own copy of its edits.
DataStore::Snapshot DataStore::snapshot() const
{
    Snapshot s;
    s.blocks = m_blocks;
    s.rows = m_rows;
    s.deleted = m_deleted;
    return s;
}

// Replaces the whole buffer, including anything changed since the snapshot, so views get a Reset.
void DataStore::restore(const Snapshot& s)
{
    notifyBefore(Change::Reset);
    m_blocks = s.blocks;
    m_rows = s.rows;
    m_deleted = s.deleted;
    notify();
}

void DataStore::keepPendingUntilCommit()
{
    // The rows count as written once the transaction commits; a rollback,
    // or a COMMIT that fails, makes them pending again for the next save.
    auto before = std::make_shared<Snapshot>(snapshot());
    // The callback checks this token before it touches the store, because the transaction may run
    // it after the store is destroyed. The callback itself owns the snapshot and keeps it alive.
    std::weak_ptr<char> alive = m_alive.token;
    m_trans->onRollback([this, alive, before] {
        if (!alive.expired())
            restore(*before);
    });
}

void DataStore::resetUpdate()
{
    m_deleted.clear();
    for (Row& r : m_rows) {
        if (r.edits) {
            // What was written becomes the new original, so after a key is saved as 8 the next
            // write looks for 8. A row that was flagged but never given values keeps its original
            // source.
            if (!r.edits->values.isEmpty())
                r.edits->original = r.edits->values;
            r.edits->modified.clear();
        }
        r.isNew = false;
        r.imported = false;
    }
}

} // namespace pf
