#pragma once
// One way to end an event's writes and to report a failed read.
//
// The life of one save (a leave window's 确定, a grid's save button):
//   1. The window checks its input and calls unitOfWork(body), which begins
//      the transaction (Transaction::begin, connecting again first when the
//      connection was lost).
//   2. Every statement of the body (execute, insertRow, lockOneRow, a
//      DataStore::update) reports in sqlca's SQLCode (0, 100 no row, -1
//      error) and SQLErrText; the body returns false at the first failure.
//   3. A DataStore::update inside the unit resets its rows as written and
//      leaves a Transaction::onRollback callback that makes them pending again.
//   4. The body true: COMMIT. Once it has succeeded the callbacks are dropped
//      and the store's rows count as written. Otherwise ROLLBACK, the
//      callbacks run, and SQLCode/SQLErrText keep the failure that ended it.
//   5. unitOfWork returns, the transaction and its locks ended; only then
//      the window shows its box: the success box on true, its failure box on false.
#include "platform/transaction.h"

#include <functional>

namespace pf {

// Runs `body`'s statements in one transaction, then COMMITs. When the body
// returns false or the COMMIT fails, everything is rolled back. True only
// after a COMMIT that succeeded: the caller shows its success box then, and
// its failure box otherwise. A failed statement's text stays in SQLErrText.
// A lost connection is made again before the transaction begins. A unit run
// inside another joins it: only the outer one ends the transaction, and a
// failure of the inner one fails both.
bool unitOfWork(Transaction& t, const std::function<bool()>& body);
inline bool unitOfWork(const std::function<bool()>& body) { return unitOfWork(sqlca(), body); }

// The one box for a read that failed (not "no row"): "错误" with the
// database's text. The step that needed the read then grants and writes nothing.
void readErrorBox(const Transaction& t);
inline void readErrorBox() { readErrorBox(sqlca()); }

} // namespace pf
