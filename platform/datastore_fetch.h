#pragma once
// A retrieve's rows read in blocks from the ODBC driver: bound columns and
// row arrays on the connection's own handle, where Qt's driver asks for every
// value with a call of its own. Every row is read and the statement freed
// before it returns, so no cursor outlives the event.
#include "platform/transaction.h"

#include <vector>

namespace pf {

// Rows as the database gave them, held compactly: a value becomes a QVariant
// only when it is read, so a retrieve of many rows makes no object per value.
// Rows and columns count from 0.
class FetchedRows {
public:
    explicit FetchedRows(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    // As Qt's driver types it: integers as qlonglong, decimals as double,
    // texts as QString, NULL as an invalid QVariant.
    QVariant value(int row, int col) const;

    // Filling, row by row and in column order.
    void addNull();
    void addInteger(qint64 v);
    void addReal(double v);
    void addUtf8(const char* text, qsizetype bytes);
    void addUtf16(const char* text, qsizetype units);
    void addValue(const QVariant& v); // a value Qt's driver read
    void endRow() { ++m_rows; }
    void clear();

private:
    enum class Kind : quint32 { Null, Integer, Real, Utf8, Utf16 };
    struct Cell {
        Kind kind = Kind::Null;
        quint32 length = 0; // bytes of UTF-8, units of UTF-16
        union {
            qint64 integer;
            double real;
            quint64 offset; // into m_text
        };
    };
    void addText(Kind kind, const char* text, qsizetype bytes, quint32 length);

    int m_columns = 0;
    int m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<char> m_text;
};

enum class BlockFetch {
    Done,      // rows read; SQLCode 0, or 100 when there is none
    Failed,    // SQLCode -1 and SQLErrText the database's text
    NotOffered // not an ODBC connection, or a value this path does not take
               // (a type it does not read, a text longer than its buffer):
               // read the rows through Transaction::selectAll instead
};

// The rows of `sql` with its "?" values bound.
BlockFetch fetchInBlocks(Transaction& t, const QString& sql, const Binds& binds, FetchedRows* rows);

// Rows Transaction::selectAll read, in the compact form.
FetchedRows compact(const QList<Row>& rows, int columns);

} // namespace pf
