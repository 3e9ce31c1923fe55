#pragma once
// One way to end an event's writes and to report a failed read.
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
