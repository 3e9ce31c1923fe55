#pragma once
// A retrieve's rows read in blocks from the ODBC driver: bound columns and
// row arrays on the connection's own handle, where Qt's driver asks for every
// value with a call of its own. Every row is read and the statement freed
// before it returns, so no cursor outlives the event.
#include "platform/transaction.h"

namespace pf {

enum class BlockFetch {
    Done,      // rows read; SQLCode 0, or 100 when there is none
    Failed,    // SQLCode -1 and SQLErrText the database's text
    NotOffered // not an ODBC connection, or a value this path does not take
               // (a type it does not read, a text longer than its buffer):
               // read the rows through Transaction::selectAll instead
};

// The rows of `sql` with its "?" values bound, each value as Qt's ODBC driver
// gives it (integers as qlonglong, decimals as double, texts as QString, NULL
// as an invalid QVariant).
BlockFetch fetchInBlocks(Transaction& t, const QString& sql, const Binds& binds, QList<Row>* rows);

} // namespace pf
