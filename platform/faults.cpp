/*
 * Holds faults in file-wide state: a test arms them, and the take functions use each one up as
 * they report it. Statements inside and outside a transaction run down separate counters, so
 * arming one leaves the other alone.
 */
#include "platform/faults.h"

#include <utility>

namespace pf {

namespace {
int g_statementAt = 0; // countdown; 0: not armed
int g_readAt = 0;
bool g_commit = false;
bool g_endedCommit = false;
int g_inTransaction = 0;
} // namespace

void FaultScript::failStatement(int n) { g_statementAt = qMax(n, 0); }
void FaultScript::failRead(int n) { g_readAt = qMax(n, 0); }
void FaultScript::failCommit() { g_commit = true; }
void FaultScript::failCommitAsOnAFullDisk() { g_endedCommit = true; }
bool FaultScript::pending() { return g_statementAt > 0 || g_readAt > 0 || g_commit || g_endedCommit; }
int FaultScript::statementsInTransaction() { return g_inTransaction; }

void FaultScript::clear()
{
    g_statementAt = 0;
    g_readAt = 0;
    g_commit = false;
    g_endedCommit = false;
    g_inTransaction = 0;
}

bool FaultScript::takeStatement(bool inTransaction)
{
    int& countdown = inTransaction ? g_statementAt : g_readAt;
    if (inTransaction)
        ++g_inTransaction;
    // Armed with 2, the first call leaves 1 and returns false, the second reaches 0 and returns
    // true. At 0 the test stops before the decrement, so a spent fault stays spent.
    return countdown > 0 && --countdown == 0;
}

bool FaultScript::takeCommit()
{
    const bool fail = g_commit;
    g_commit = false;
    return fail;
}

bool FaultScript::takeEndedCommit()
{
    return std::exchange(g_endedCommit, false);
}

QString FaultScript::text()
{
    return QStringLiteral("Statement failed on purpose (test fault).");
}

} // namespace pf
