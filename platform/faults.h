#pragma once
// Test seam: the database fails on cue, so every save can be shown to leave
// the database as it was and every read error to be reported. Nothing fails
// unless a test arms it.
#include <QString>

namespace pf {

class FaultScript {
public:
    // The n-th statement run inside a transaction from now on fails (1: the
    // next one); statements outside a transaction are not counted.
    static void failStatement(int n);
    // The n-th statement run outside a transaction from now on fails: a read
    // of an event, as no write runs outside a unit of work.
    static void failRead(int n);
    // The next COMMIT fails; what the transaction wrote is rolled back.
    static void failCommit();
    // The next COMMIT finds that the engine has ended its transaction, as a
    // COMMIT on a full disk does on SQLite: nothing is written, and a driver
    // that still counts the transaction open refuses the ROLLBACK after it.
    static void failCommitAsOnAFullDisk();
    // A fault armed has not been met yet.
    static bool pending();
    // Statements run inside a transaction since the last clear().
    static int statementsInTransaction();
    static void clear();

    // For the transaction: true when the statement about to run is to fail.
    static bool takeStatement(bool inTransaction);
    static bool takeCommit();
    static bool takeEndedCommit();
    static QString text();
};

} // namespace pf
