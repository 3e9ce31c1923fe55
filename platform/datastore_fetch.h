#pragma once
// A retrieve's rows read in blocks from the ODBC driver: bound columns and
// row arrays on the connection's own handle, where Qt's driver asks for every
// value with a call of its own. Every row is read and the cursor closed
// before it returns, so no read outlives the event; on SQLite a select stays
// prepared for its next run.
#include "platform/transaction.h"

#include <memory>
#include <string>
#include <vector>

namespace pf {

// Rows as the database gave them, held compactly: each row one run of bytes
// (a tag a value, then its integer, number or text), so a table of many rows
// makes no object per value and a NULL costs one byte; a value becomes a
// QVariant only when it is read. Rows and columns count from 0.
class FetchedRows {
public:
    explicit FetchedRows(int columns = 0) : m_columns(columns) {}
    FetchedRows(FetchedRows&&) = default;
    FetchedRows& operator=(FetchedRows&&) = default;

    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_rowStart.size()); }
    // As Qt's driver types it: integers as qlonglong, decimals as double,
    // texts as QString, NULL as an invalid QVariant.
    QVariant value(int row, int col) const;
    bool isNull(int row, int col) const;

    enum Tag : quint8 { Null, Integer, Real, Utf8, Utf16 };
    // A value as it is held, read without making an object of it. A text
    // points into the rows: UTF-8 bytes, or UTF-16 units at any address (so
    // copied before they are read as characters).
    struct Cell {
        Tag tag = Null;
        qint64 integer = 0;
        double real = 0;
        const char* text = nullptr;
        qsizetype length = 0; // bytes, or UTF-16 units
    };
    Cell cell(int row, int col) const;

    // Filling, row by row and in column order.
    void addNull();
    void addInteger(qint64 v);
    void addReal(double v);
    void addUtf8(const char* text, qsizetype bytes);
    void addUtf16(const char* text, qsizetype units);
    void addValue(const QVariant& v); // a value Qt's driver read
    void endRow();
    void clear();

private:
    void addText(Tag tag, const char* text, size_t bytes, quint64 length);
    // Room for `n` more bytes of the row being filled, in the chunk it stays in.
    char* room(size_t n)
    {
        if (m_chunks.empty() || m_chunkSize - m_chunkUsed - m_rowLength < n)
            return moreRoom(n);
        char* at = m_chunks.back().get() + m_chunkUsed + m_rowLength;
        m_rowLength += n;
        return at;
    }
    char* moreRoom(size_t n);
    const char* cellAt(int row, int col) const;

    int m_columns = 0;
    size_t m_rowLength = 0; // bytes of the row being filled, after m_chunkUsed
    // Rows live in chunks that never move, so a row is found by its address.
    std::vector<std::unique_ptr<char[]>> m_chunks; // the last is being filled
    size_t m_chunkUsed = 0, m_chunkSize = 0;
    std::vector<const char*> m_rowStart;
    // Where the last value read ended: a row's values are mostly read in
    // column order (a grid line painted, a row written to a file).
    mutable int m_lastRow = -1, m_lastCol = 0;
    mutable const char* m_lastEnd = nullptr;
};

// A value to bind as it is held, so that many values bound make no object
// each: a number, or a text's bytes, which must live until the statement has
// run. A NULL carries the type it is bound with.
struct BoundValue {
    enum Kind : quint8 { NullText, NullInteger, NullReal, Integer32, Integer, Real, Bit, Utf8, Utf16 };
    Kind kind = NullText;
    qint64 integer = 0;
    double real = 0;
    const char* text = nullptr;
    qsizetype length = 0; // bytes, or UTF-16 units at any address

    bool isText() const { return kind == Utf8 || kind == Utf16; }
    // A text of the compact rows as it is held.
    static BoundValue ofText(const FetchedRows::Cell& c);
};
using BoundValues = std::vector<BoundValue>;

// `v` as Qt's driver would bind it. A value bound as a text that holds no
// string is converted into `keep`, which must outlive the run.
BoundValue boundValue(const QVariant& v, QVariantList* keep);

// The GBK bytes of a text value (0 for any other).
int gbkBytes(const BoundValue& v);

enum class BlockFetch {
    Done,      // rows read; SQLCode 0, or 100 when there is none
    Failed,    // SQLCode -1 and SQLErrText the database's text
    NotOffered // not an ODBC connection, or a value this path does not take
               // (a type it does not read, a text longer than its buffer):
               // read the rows through Transaction::selectAll instead
};

// The rows of `sql` with its "?" values bound.
BlockFetch fetchInBlocks(Transaction& t, const QString& sql, const Binds& binds, FetchedRows* rows);

// A statement of bound values run on the connection's own handle (Qt's
// driver makes an object a value and copies each again), compiled once and
// run with one set of values after another; each run is a statement of the
// transaction of its own, and SQLNRows holds the rows it changed. Without an
// ODBC handle, each run goes through Transaction::execute.
class PreparedStatement {
public:
    PreparedStatement(Transaction& t, QString sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    bool execute(const Binds& binds);
    bool execute(const BoundValues& values);

private:
    struct Handle;
    Transaction& m_t;
    QString m_sql;
    std::unique_ptr<Handle> m_handle;
};

// One run of a statement of bound values, as PreparedStatement runs it.
bool executeOnConnection(Transaction& t, const QString& sql, const Binds& binds);
bool executeOnConnection(Transaction& t, const QString& sql, const BoundValues& values);

// Rows Transaction::selectAll read, in the compact form.
FetchedRows compact(const QList<Row>& rows, int columns);

} // namespace pf
