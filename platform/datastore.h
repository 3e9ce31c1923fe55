#pragma once
// The data-presentation engine: a definition held as data (columns, select
// with named arguments, update table and key) and a row buffer with item
// status. Grids, forms and drop-down lists are views over one DataStore.
//
// Rows are numbered from 1, as the windows count them.
#include "platform/transaction.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace pf {

class FetchedRows;
struct BoundValue;

enum class ColType { Text, Long, Decimal };

struct CodeItem {
    QString label;
    QVariant value;
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    QString heading;       // grid heading or form caption
    int displayWidth = 0;  // grid column width in layout units; 0 = not shown
    bool readOnly = false; // display only: no focus, no change
    bool updatable = true; // written back by update()
    int decimals = 2;      // for Decimal
    int digits = 0;        // for Decimal: all its digits, as numeric(digits, decimals); 0 unknown
    QList<CodeItem> codeTable;
    QString dropDown; // name of a one-column definition that lists the values
    QString editMask; // e.g. "yyyy/mm/dd", "####,###.00"
    QString dbName;   // the table column update() writes; empty: name

    bool shown() const { return displayWidth > 0; }
};

// One cell of a grid's total line after the last row: a fixed text, or the
// sum of a column over all rows retrieved shown with `decimals` places.
struct SummaryItem {
    QString column; // the shown column the cell stands under
    QString text;
    QString sumOf;
    int decimals = 1;
};

struct DataDef {
    QString name;
    QString select;         // named arguments as ":name"
    QStringList arguments;  // in the order a caller passes them
    QList<Column> columns;  // in the select's order
    QStringList shownOrder; // grid column order when it differs from the select's
    QString updateTable;    // empty: display only
    QStringList keys;
    bool alternateRows = false; // "if (mod(getrow(),2)=0,rgb(255,255,255),rgb(240,255,240))"
    QColor headingColour;       // invalid: the platform's
    QList<SummaryItem> summary; // empty: no total line

    int columnIndex(const QString& column) const;
};

// Definitions by name, so views can find the drop-downs their columns name.
class DataDefs {
public:
    static void add(const DataDef& def);
    static const DataDef* find(const QString& name);
};

// Values a column may take from a list: its code table, or the first column
// of the one-column definition it names, read now through `t`. False when
// that read failed; the transaction then holds the database's error.
bool listItems(const Column& c, Transaction* t, QList<CodeItem>* items);

// Row colour of the alternating expression: odd rows pale green, even white.
QColor alternateRowColour(int row);

enum class RowStatus { New, NewModified, NotModified, DataModified };

class DataStore {
public:
    explicit DataStore(DataDef def = {});

    const DataDef& def() const { return m_def; }
    void setDef(DataDef def);

    // The transaction retrieves and updates run on.
    void setTransObject(Transaction* t) { m_trans = t; }
    Transaction* transObject() const { return m_trans; }

    // Replaces the rows; returns the row count, -1 on a database error.
    int retrieve(const QVariantList& args = {});
    int rowCount() const { return m_rows.size(); }
    int deletedCount() const { return m_deleted.size(); }
    void reset(); // no rows, nothing pending

    QVariant item(int row, int col) const;
    QVariant item(int row, const QString& column) const;
    QString itemString(int row, const QString& column) const;
    // The value as the row holds it, in its column's form, for the many
    // values of a file written: read where the compact rows hold it, so no
    // object is made of it. A text points into the rows or into `keep`,
    // which must outlive its use.
    BoundValue heldItem(int row, int col, QVariantList* keep) const;
    // Sets a value converted to the column's type; false when it cannot be one.
    bool setItem(int row, int col, const QVariant& value);
    bool setItem(int row, const QString& column, const QVariant& value);
    // The next update writes this column of the row even when its value is
    // the one retrieved (a write that must reach the row whatever it holds).
    bool setItemModified(int row, const QString& column);
    // Converts operator text to the column's value; an empty text is NULL.
    static bool textToValue(const Column& c, const QString& text, QVariant* out);
    // The same for a number column, from a text held anywhere.
    static bool numberToValue(const Column& c, QStringView text, QVariant* out);
    // The same for a number a file holds, which is a number only in the
    // plain form (a sign, digits, for a decimal one point) between blanks: a
    // group separator or an exponent would read as another number.
    static bool plainNumberToValue(const Column& c, QStringView text, QVariant* out);
    static QString valueToText(const Column& c, const QVariant& v);

    // Inserts an empty row before `before` (0 or past the end: at the end).
    int insertRow(int before = 0);
    bool deleteRow(int row);
    // Rows first to last (from 1) into the delete buffer at once; the views
    // show the rest afresh.
    bool deleteRows(int first, int last);
    // Appends `rows` (the definition's columns in its order, values as the
    // columns hold them) as new rows, kept in that compact form; the views
    // hear of them once. Returns the first row appended.
    int appendRows(FetchedRows&& rows);
    // First row from `start` for which `pred` holds, 0 when none.
    int find(const std::function<bool(int row)>& pred, int start = 1) const;

    // The buffer as it stands (rows, their status, the delete buffer), to be
    // put back when an event's writes fail and the operator's edits must stay.
    class Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot& s);

    RowStatus rowStatus(int row) const;
    bool isModified(int row, int col) const;
    bool hasPendingChanges() const;

    // Writes deletions, changes and new rows by key in the current
    // transaction; the caller commits or rolls back. Returns 1 or -1. On
    // success every row is marked unchanged and removed rows are forgotten;
    // on failure everything stays pending.
    int update();
    QString lastError() const { return m_error; }
    void resetUpdate();

    // Views register this so a value still being typed is taken first.
    void setAcceptText(std::function<bool()> accept) { m_accept = std::move(accept); }
    bool acceptText() { return !m_accept || m_accept(); }

    // Change notifications for views. `after` hears of every change once it
    // is made; `before`, when given, hears of a Reset, RowInserted (at `row`),
    // RowsInserted (rows `row` to `col`) or RowDeleted (of `row`) while the
    // buffer still holds the old rows, as Qt's models announce them
    // (beginInsertRows ... endInsertRows).
    enum class Change { Reset, Item, RowInserted, RowDeleted, RowsInserted };
    using Observer = std::function<void(Change, int row, int col)>;
    int addObserver(Observer after, Observer before = {});
    void removeObserver(int id);

private:
    // A row reads its values from its block of compact rows (a retrieve's, or
    // an import's) until one changes; only then does it hold values of its own.
    struct Edits {
        QVariantList values;   // empty: the values of the block
        QVariantList original; // empty: the values of the block
        QList<bool> modified;  // empty until a value changes
    };
    struct Row {
        int fetched = -1; // its row in its block; -1 for an inserted row
        int block = 0;    // in m_blocks
        bool isNew = false;
        bool imported = false; // new, and every value it holds counts as set
        std::unique_ptr<Edits> edits;

        Row() = default;
        Row(Row&&) = default;
        Row& operator=(Row&&) = default;
        Row(const Row& o) { *this = o; }
        Row& operator=(const Row& o)
        {
            fetched = o.fetched;
            block = o.block;
            isNew = o.isNew;
            imported = o.imported;
            edits = o.edits ? std::make_unique<Edits>(*o.edits) : nullptr;
            return *this;
        }
    };
    struct Observers {
        Observer after;
        Observer before;
    };
    static void fromDatabase(const Column& c, QVariant& v);
    QVariant retrieved(const Row& r, int col) const;
    QVariant valueOf(const Row& r, int col) const;
    QVariant originalOf(const Row& r, int col) const;
    void notifyBefore(Change what, int row = 0, int col = -1);
    void clearRows();
    Edits& edits(Row& r);
    QList<bool>& modifiedFlags(Row& r);
    bool changed(const Row& r) const;
    bool columnChanged(const Row& r, int col) const;
    BoundValue bindingOf(const Row& r, int col, bool original, QVariantList* keep) const;
    bool isNullAt(const Row& r, int col) const;
    bool writeRow(const Row& r);
    bool deleteFromTable(const Row& r);
    bool deleteBatch(const QList<const Row*>& rows);
    bool insertBatch(const QList<const Row*>& rows);
    void keepPendingUntilCommit();
    ColumnValues keyValues(const Row& r) const;
    void notify(Change what = Change::Reset, int row = 0, int col = -1);

    // Tells a rollback that runs after this store is gone to leave it be; a
    // copy is a store of its own.
    struct Alive {
        std::shared_ptr<char> token = std::make_shared<char>();
        Alive() = default;
        Alive(const Alive&) : token(std::make_shared<char>()) {}
        Alive& operator=(const Alive&) { return *this; }
    };

    DataDef m_def;
    Alive m_alive;
    Transaction* m_trans = nullptr;
    std::vector<std::shared_ptr<const FetchedRows>> m_blocks;
    QList<Row> m_rows;
    QList<Row> m_deleted;
    QString m_error;
    std::function<bool()> m_accept;
    QHash<int, Observers> m_observers;
    int m_nextObserver = 1;
};

class DataStore::Snapshot {
    friend class DataStore;
    std::vector<std::shared_ptr<const FetchedRows>> blocks;
    QList<Row> rows, deleted;
};

} // namespace pf
