/*
 * Runs a database connection through commits, failures, locks and reconnects, first on each engine
 * that ts::engines() returns, then on SQLite files, ODBC settings and a PostgreSQL server alone.
 * The engine tests work on the fixture's connection t and often open a second one to the same
 * database, to check what another program would see. Calls answer with a return value and leave
 * the details in SQLCode, SQLNRows and SQLErrText, so a test has to read those before the next
 * call on the same connection. Injected faults live in FaultScript, outside any connection, and
 * the tests that arm them clear them before they end.
 */
#include "platform/faults.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "support/fixture.h"
#include "support/openwatch.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>

using namespace pf;
using ts::Engine;

class TransactionTest : public ts::DatabaseTest {
protected:
    // Counts on the test's own connection, so inside a transaction it includes rows not yet
    // committed. A failed select gives -99, which no real count can equal, so a failure can't pass
    // for an empty table. The condition is pasted straight after the table name and must bring its
    // own leading space.
    long count(const QString& where = {})
    {
        auto r = t.selectRow(QStringLiteral("select count(*) from bmb") + where);
        return r ? r->at(0).toLongLong() : -99;
    }
};

TEST_P(TransactionTest, CommitKeepsAndRollbackLeavesNothingWritten)
{
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("01")},
                                                    {QStringLiteral("bm"), QStringLiteral("财务科")}}));
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_EQ(t.SQLNRows, 1);
    EXPECT_EQ(t.commit(), 0);

    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("02")},
                                                    {QStringLiteral("bm"), QStringLiteral("人事科")}}));
    ASSERT_TRUE(t.updateRows(QStringLiteral("bmb"), {{QStringLiteral("bm"), QStringLiteral("改")}},
                             {{QStringLiteral("id"), QStringLiteral("01")}}));
    // The connection sees its own uncommitted insert, hence 2 here; the rollback takes back both
    // the insert and the update, which leaves 1 row with its old name.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(t.rollback(), 0);
    EXPECT_EQ(count(), 1);
    auto r = t.selectRow(QStringLiteral("select bm from bmb where id = ?"), {QStringLiteral("01")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toString(), QStringLiteral("财务科"));

    // a second connection sees only what was committed
    Transaction other;
    ts::connectAgain(other);
    ASSERT_TRUE(other.isConnected());
    auto o = other.selectRow(QStringLiteral("select count(*) from bmb"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->at(0).toInt(), 1);
}

TEST_P(TransactionTest, DuplicateKeyIsReportedThroughSqlCode)
{
    const ColumnValues row{{QStringLiteral("id"), QStringLiteral("J080315143005")},
                           {QStringLiteral("xm"), QStringLiteral("张三")}};
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("xjxxb"), row));
    EXPECT_FALSE(t.insertRow(QStringLiteral("xjxxb"), row));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    // The first insert succeeded and is still pending, so the rollback has to remove it for the
    // count to be 0. It also has to come before the next select, because PostgreSQL refuses
    // further statements in a transaction where one has failed.
    t.rollback();
    auto r = t.selectRow(QStringLiteral("select count(*) from xjxxb"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toInt(), 0);
}

TEST_P(TransactionTest, SelectsReportNoRowWith100)
{
    auto r = t.selectRow(QStringLiteral("select name from ryb where code = ?"), {QStringLiteral("nobody")});
    EXPECT_FALSE(r);
    // An empty result alone doesn't say why there is no row. SQLCode does: 100 means the select
    // ran and found nothing, while the missing table below gives -1.
    EXPECT_EQ(t.SQLCode, 100);
    auto all = t.selectAll(QStringLiteral("select code from ryb where code = ?"), {QStringLiteral("8046")});
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_EQ(all.size(), 1);
    EXPECT_FALSE(t.execute(QStringLiteral("select * from no_such_table")));
    EXPECT_EQ(t.SQLCode, -1);
    t.rollback();
}

TEST_P(TransactionTest, BoundValuesAreNeverSql)
{
    // Pasted into an insert, this text would close the string and the value list, and the delete
    // would then run as a statement of its own. As a bound value it must come back character for
    // character, with the row in ryb still there.
    const QString evil = QStringLiteral("x'); delete from ryb; --");
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("9")},
                                                    {QStringLiteral("bm"), evil}}));
    t.commit();
    auto r = t.selectRow(QStringLiteral("select bm from bmb where bm = ?"), {evil});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toString(), evil);
    EXPECT_EQ(t.selectAll(QStringLiteral("select * from ryb")).size(), 1);
}

TEST_P(TransactionTest, TextsLongerThanTheirColumnInGbkBytesAreRefused)
{
    // bmb.bm is 30 bytes: 15 Chinese characters fit, 16 do not
    const QString fits(15, QChar(0x5F20));
    const QString tooLong(16, QChar(0x5F20));
    EXPECT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")},
                                                    {QStringLiteral("bm"), fits}}));
    EXPECT_FALSE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("2")},
                                                     {QStringLiteral("bm"), tooLong}}));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("bmb.bm")));
    // Updates go through the same length check. The row with id 1 was inserted above, so the
    // refusal can't come from a missing row.
    EXPECT_FALSE(t.updateRows(QStringLiteral("bmb"), {{QStringLiteral("bm"), tooLong}},
                              {{QStringLiteral("id"), QStringLiteral("1")}}));
    t.rollback();
}

TEST_P(TransactionTest, AutoCommitWritesAtOnce)
{
    t.disconnect();
    // The flag is changed while disconnected, so that the new connection starts out with it.
    t.AutoCommit = true;
    ASSERT_EQ(t.connect(), 0);
    ASSERT_TRUE(t.insertRow(QStringLiteral("zwb"), {{QStringLiteral("id"), QStringLiteral("1")},
                                                    {QStringLiteral("zw"), QStringLiteral("科长")}}));
    EXPECT_EQ(t.rollback(), 0); // nothing to roll back
    auto r = t.selectRow(QStringLiteral("select count(*) from zwb"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toInt(), 1);
}

TEST_P(TransactionTest, BatchStopsAtTheFirstFailure)
{
    // The third row repeats the id of the first. The two rows before it may already be in the open
    // transaction when the batch fails, so it takes the rollback to bring the count to 0.
    QList<Binds> rows{{QStringLiteral("1"), QStringLiteral("a")},
                      {QStringLiteral("2"), QStringLiteral("b")},
                      {QStringLiteral("1"), QStringLiteral("c")}};
    ASSERT_TRUE(t.begin());
    EXPECT_FALSE(t.executeBatch(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), rows));
    EXPECT_EQ(t.SQLCode, -1);
    t.rollback();
    EXPECT_EQ(count(), 0);
}

// Gives a bmb row that depends on nothing but its id. Two calls with the same id make the
// duplicate key that several tests use to get a failing insert.
static ColumnValues department(const char* id)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("bm"), QStringLiteral("科")}};
}

TEST_P(TransactionTest, ACommitTheEngineRefusesEndsTheTransactionWithNothingWritten)
{
    // A deferred key is checked only by the COMMIT.
    if (GetParam() == Engine::SQLite) {
        ASSERT_TRUE(t.execute(QStringLiteral("PRAGMA foreign_keys = ON")));
    }
    ASSERT_TRUE(t.execute(QStringLiteral("create table fk_p (id integer primary key)")));
    ASSERT_TRUE(t.execute(QStringLiteral(
        "create table fk_c (pid integer references fk_p (id) deferrable initially deferred)")));
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), department("01")));
    // fk_p is empty, so 7 refers to no row. The insert still succeeds because the check is
    // deferred, and the error first shows in commit().
    ASSERT_TRUE(t.execute(QStringLiteral("insert into fk_c (pid) values (7)")));
    EXPECT_EQ(t.commit(), -1);
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    // The engines differ here: PostgreSQL rolls back by itself when such a COMMIT fails, while
    // SQLite leaves the transaction open. Callers must find the same state on both, with no
    // transaction open and the bmb row gone too.
    EXPECT_FALSE(t.inTransaction());
    EXPECT_EQ(count(), 0);

    // The connection is back to single statements: another program sees the
    // next write at once and can write itself.
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), department("02")));
    Transaction other;
    ts::connectAgain(other);
    EXPECT_TRUE(unitOfWork(other, [&] { return other.insertRow(QStringLiteral("bmb"), department("03")); }))
        << other.SQLErrText.toStdString();
    auto r = other.selectRow(QStringLiteral("select count(*) from bmb"));
    ASSERT_TRUE(r);
    // Rows 02 and 03; row 01 went with the refused commit.
    EXPECT_EQ(r->at(0).toInt(), 2);
}

TEST_P(TransactionTest, TheFaultSeamFailsTheStatementOrCommitItIsToldOf)
{
    FaultScript::clear();
    // Arms a fault for the second statement run inside a transaction. The select outside doesn't
    // use it up, the first insert passes, and the second fails and takes the first with it.
    FaultScript::failStatement(2);
    EXPECT_TRUE(t.selectRow(QStringLiteral("select count(*) from bmb"))); // outside: not counted
    EXPECT_FALSE(unitOfWork(t, [&] {
        return t.insertRow(QStringLiteral("bmb"), department("01")) && t.insertRow(QStringLiteral("bmb"), department("02"));
    }));
    EXPECT_EQ(t.SQLErrText, FaultScript::text());
    EXPECT_FALSE(FaultScript::pending());
    // The failed insert is counted as well, and the unit's own begin and rollback are not, which
    // is what makes it possible to aim a fault by counting the statements in a body.
    EXPECT_EQ(FaultScript::statementsInTransaction(), 2);
    EXPECT_EQ(count(), 0);

    // The body succeeds this time and only the commit fails, so unitOfWork must return false
    // although its body returned true.
    FaultScript::failCommit();
    EXPECT_FALSE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_FALSE(t.inTransaction());
    EXPECT_EQ(count(), 0);

    // A read fault strikes outside a transaction too. It is spent after one read, so the same
    // select works the second time.
    FaultScript::failRead(1);
    EXPECT_FALSE(t.selectRow(QStringLiteral("select count(*) from bmb")));
    EXPECT_TRUE(t.failed());
    EXPECT_TRUE(t.selectRow(QStringLiteral("select count(*) from bmb")));

    EXPECT_TRUE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }));
    EXPECT_EQ(count(), 1);
    FaultScript::clear();
}

TEST_P(TransactionTest, AUnitOfWorkIsAllOrNothingWhateverAutoCommitSays)
{
    t.disconnect();
    t.AutoCommit = true;
    ASSERT_EQ(t.connect(), 0);
    // Under AutoCommit a lone insert is written at once. The unit has to hold both inserts in one
    // transaction all the same, or the first would stay behind when the second fails on the same
    // id.
    EXPECT_FALSE(unitOfWork(t, [&] {
        return t.insertRow(QStringLiteral("bmb"), department("01")) && t.insertRow(QStringLiteral("bmb"), department("01"));
    }));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_EQ(count(), 0);
}

TEST_P(TransactionTest, OnlyTheOutermostUnitEndsTheTransaction)
{
    // An inner unit that fails fails the outer one, though the outer body
    // carries on.
    EXPECT_FALSE(unitOfWork(t, [&] {
        t.insertRow(QStringLiteral("bmb"), department("01"));
        // The inner insert fails on the duplicate id and its result is dropped here. Whatever the
        // last insert returns, the failed inner unit alone must make the outer one return false
        // and write nothing.
        unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); });
        return t.insertRow(QStringLiteral("bmb"), department("02"));
    }));
    EXPECT_EQ(count(), 0);

    // COMMIT and ROLLBACK by hand inside a unit are refused; the unit decides.
    EXPECT_TRUE(unitOfWork(t, [&] {
        // Both calls are refused without touching the transaction: it is still open afterwards,
        // and the inserts that follow belong to it. A commit that got through would split the unit
        // in two.
        EXPECT_EQ(t.commit(), -1);
        EXPECT_EQ(t.rollback(), -1);
        EXPECT_TRUE(t.inTransaction());
        return t.insertRow(QStringLiteral("bmb"), department("01"))
            && unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("02")); });
    }));
    EXPECT_FALSE(t.inTransaction());
    EXPECT_EQ(count(), 2);

    // A body that throws leaves nothing behind and no transaction open.
    EXPECT_THROW(unitOfWork(t, [&]() -> bool {
                     t.insertRow(QStringLiteral("bmb"), department("03"));
                     throw std::runtime_error("body");
                 }),
                 std::runtime_error);
    EXPECT_FALSE(t.inTransaction());
    EXPECT_EQ(count(), 2);
}

TEST_P(TransactionTest, ALockedRowKeepsOtherWritersOutUntilItsTransactionEnds)
{
    const ColumnValues key{{QStringLiteral("id"), QStringLiteral("01")}};
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), department("01")));
    // A row lock lasts until its transaction ends. With no transaction it would be gone as soon as
    // the statement finished, so the call fails instead of promising a lock that isn't held.
    EXPECT_FALSE(t.lockOneRow(QStringLiteral("bmb"), key)) << "outside a transaction";
    ASSERT_TRUE(t.begin());
    EXPECT_FALSE(t.lockOneRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("99")}}));
    // Locking a row that doesn't exist counts as an error, -1, and not as the 100 that a select
    // without a result gives.
    EXPECT_EQ(t.SQLCode, -1);
    t.rollback();

    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.lockOneRow(QStringLiteral("bmb"), key)) << t.SQLErrText.toStdString();
    Transaction other;
    ts::connectAgain(other);
    // Locks the row and then changes it, in one unit on the second connection. It runs twice: it
    // must fail while t holds the row and succeed once t has committed.
    const auto rename = [&] {
        return unitOfWork(other, [&] {
            return other.lockOneRow(QStringLiteral("bmb"), key)
                && other.updateOneRow(QStringLiteral("bmb"), {{QStringLiteral("bm"), QStringLiteral("改")}}, key);
        });
    };
    // Readers still read; a writer fails after the short lock wait.
    EXPECT_TRUE(other.selectRow(QStringLiteral("select bm from bmb where id = '01'")));
    QElapsedTimer waited;
    waited.start();
    // Both connections are used from this one thread, and t commits only after rename() has
    // returned. The wait therefore has to end by itself; a writer that waited for the lock without
    // limit would hang the test.
    EXPECT_FALSE(rename());
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_EQ(t.commit(), 0);
    EXPECT_TRUE(rename()) << other.SQLErrText.toStdString();
    const auto r = t.selectRow(QStringLiteral("select bm from bmb where id = '01'"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toString(), QStringLiteral("改"));
}

TEST_P(TransactionTest, ASelectRunAgainReadsWhatWasCommittedSinceAndKeepsNoReadOpen)
{
    const QString names = QStringLiteral("select id from bmb where id >= ? order by id");
    // Uses the same SQL text and the same value on each run, so that anything the connection keeps
    // from an earlier run of this select is put to use again. The results below must still follow
    // the table as it is now.
    const auto read = [&](Transaction& on) {
        QStringList out;
        for (const Row& r : on.selectAll(names, {QStringLiteral("0")}))
            out << r.at(0).toString();
        return out;
    };
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), department("01")));
    EXPECT_EQ(read(t), QStringList{QStringLiteral("01")});

    // Another program writes between two runs of the same select: nothing
    // this connection read stands in its way, and the next run sees it.
    Transaction other;
    ts::connectAgain(other);
    EXPECT_TRUE(unitOfWork(other, [&] { return other.insertRow(QStringLiteral("bmb"), department("02")); }))
        << other.SQLErrText.toStdString();
    EXPECT_EQ(read(t), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_TRUE(unitOfWork(other, [&] {
        return other.deleteOneRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("01")}});
    })) << other.SQLErrText.toStdString();
    EXPECT_EQ(read(t), QStringList{QStringLiteral("02")});

    // The table made anew with other columns: the select reads the new one.
    ASSERT_TRUE(t.execute(QStringLiteral("drop table bmb")));
    // nr stands between the two other columns, so a row read by an outdated column list would
    // show. The select of id works on both shapes of the table, and select * must now give 3
    // values.
    ASSERT_TRUE(t.execute(QStringLiteral("create table bmb (id varchar(8) not null primary key, nr integer, bm varchar(30))")));
    ASSERT_TRUE(t.execute(QStringLiteral("insert into bmb (id, nr, bm) values ('03', 3, '教务处')")));
    EXPECT_EQ(read(t), QStringList{QStringLiteral("03")});
    const auto all = t.selectAll(QStringLiteral("select * from bmb"));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().size(), 3);

    // Connected again, the select is prepared on the new connection.
    ASSERT_EQ(t.disconnect(), 0);
    ts::connectAgain(t);
    EXPECT_EQ(read(t), QStringList{QStringLiteral("03")});
    EXPECT_FALSE(t.failed()) << t.SQLErrText.toStdString();
}

namespace {

// A Qt message handler is a plain function and can carry no state of its own, so the texts are
// collected here. The test has to empty the list before it installs the handler.
QStringList g_warnings;

// Takes messages of every type, since the type is ignored, and passes none of them on. While it is
// installed, Qt's messages don't reach the usual output.
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_warnings << text;
}

} // namespace

TEST_P(TransactionTest, ACommitThatMeetsAFullDiskLeavesNoConnectionOpenBehindIt)
{
    // Empty when the connection is not to an SQLite file; the checks on open descriptors are then
    // skipped.
    const QString file = sqliteDatabaseFile(ts::lastConnectString());
    // Identifies the connection behind t. On PostgreSQL this is the id of the server process,
    // which would change if t had quietly connected again. SQLite has no server process, so it
    // gives 1 each time and the descriptor count does that job. A failed select gives -1.
    const auto backend = [&] {
        const auto r = t.selectRow(GetParam() == Engine::SQLite ? QStringLiteral("select 1")
                                                                : QStringLiteral("select pg_backend_pid()"));
        return r ? r->at(0).toLongLong() : -1;
    };
    const int opened = ts::openDescriptors(file);
    if (!file.isEmpty()) {
        // With nothing counted at the start, the comparisons in the loop could pass without having
        // measured anything.
        ASSERT_GT(opened, 0);
    }
    const qint64 connection = backend();
    g_warnings.clear();
    // From here to the second qInstallMessageHandler call, Qt's messages land in g_warnings. The
    // loop uses EXPECT checks alone, because a failing ASSERT would return from the test and leave
    // this handler installed for the ones after it.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        // One fault serves one commit, so it is armed again in each round. Three rounds would show
        // a descriptor left open per failed commit as a count that grows: opened + 1, + 2, + 3.
        FaultScript::failCommitAsOnAFullDisk();
        EXPECT_FALSE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }));
        EXPECT_FALSE(FaultScript::pending());
        EXPECT_FALSE(t.inTransaction());
        EXPECT_FALSE(t.connectionLost());
        EXPECT_EQ(count(), 0);
        if (!file.isEmpty()) {
            EXPECT_EQ(ts::openDescriptors(file), opened);
        }
        EXPECT_EQ(backend(), connection);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings, QStringList());
    FaultScript::clear();
    EXPECT_TRUE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }))
        << t.SQLErrText.toStdString();
    EXPECT_EQ(count(), 1);
}

// Runs each TEST_P above once per engine. The plain tests below choose their own database.
INSTANTIATE_TEST_SUITE_P(Engines, TransactionTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

TEST(Transaction, ConnectionFailuresCarryTheDatabaseText)
{
    Transaction t;
    // A known DBMS with a data source that doesn't exist: the connect fails and must leave an
    // error text. The O73 case below fails as well, and its text has to name the DBMS.
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=no_such_source_here;UID=dba'");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    EXPECT_FALSE(t.isConnected());

    t.DBMS = QStringLiteral("O73");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("O73")));

    // Without a connection a statement fails through the return value and SQLCode like any other
    // error, and disconnect() itself answers -1.
    EXPECT_FALSE(t.execute(QStringLiteral("select 1")));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_EQ(t.disconnect(), -1);
}

TEST(Transaction, ThePasswordNeverShowsInTheConnectionError)
{
    Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=no_such_source_here'");
    // The password is given apart from DBParm. The connect is made to fail so that there is an
    // error text to search, and connectString() is held to the same rule.
    t.DBPass = QStringLiteral("s3cr3t-pw");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_FALSE(t.SQLErrText.contains(QStringLiteral("s3cr3t-pw")));
    EXPECT_FALSE(t.connectString().contains(QStringLiteral("s3cr3t-pw")));
}

TEST(Transaction, ADataSourceNamedByTheConnectString)
{
    // The default settings name a data source: "DSN=vac;UID=dba".
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dsn.db"));
    {
        // The block ends the life of this connection before the file is opened again through the
        // data source.
        Transaction make;
        ASSERT_TRUE(ts::connectSqliteFile(make, db));
        ASSERT_TRUE(make.execute(QStringLiteral("create table t (a integer)")));
        make.commit();
    }
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[vac_test]\nDriver=SQLite3\nDatabase=%1\n").arg(db).toUtf8());
    ini.close();
    // unixODBC takes the path of the user's data source file from this variable, so it must be set
    // before connect(). It is unset at the end because the file goes with the temporary folder,
    // and later tests would otherwise look for it there.
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());

    // The keyword is accepted in either case, with or without a user after it.
    for (const char* parm : {"ConnectString='DSN=vac_test;UID=dba'", "ConnectString='dsn=vac_test'"}) {
        Transaction t;
        t.DBMS = QStringLiteral("ODBC");
        t.DBParm = QString::fromLatin1(parm);
        EXPECT_EQ(t.connect(), 0) << parm << " " << t.SQLErrText.toStdString();
        EXPECT_EQ(t.selectAll(QStringLiteral("select a from t")).size(), 0);
        // The table exists and is empty, so 100 shows that the right database was opened; with any
        // other file the select would fail for want of the table, with -1.
        EXPECT_EQ(t.SQLCode, 100);
    }
    qunsetenv("ODBCINI");
}

TEST(Transaction, AnSQLiteDatabaseRunsInWalModeOnceAsked)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("plain.db"));
    {
        Transaction make;
        ASSERT_TRUE(ts::connectSqliteFile(make, db));
        EXPECT_EQ(make.dbmsName(), QStringLiteral("SQLite"));
        // WAL mode is stored in the database file and would carry over to the next connection.
        // Setting DELETE first gives a known start, whatever the helper's connect did.
        ASSERT_TRUE(make.execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
    Transaction t;
    ASSERT_TRUE(ts::connectSqliteFile(t, db));
    auto mode = t.selectRow(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->at(0).toString(), QStringLiteral("delete")); // a connect alone writes nothing
    EXPECT_TRUE(t.useWriteAheadLog());
    mode = t.selectRow(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->at(0).toString(), QStringLiteral("wal"));
}

TEST(Transaction, ALockHeldElsewhereFailsAStatementRatherThanFreezingIt)
{
    // No Timeout in the connect string: the driver alone would wait 100 s.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("locked.db"));
    const QString conn = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1'").arg(db);
    Transaction holder, t;
    for (Transaction* c : {&holder, &t}) {
        c->DBMS = QStringLiteral("ODBC");
        c->DBParm = conn;
        ASSERT_EQ(c->connect(), 0) << c->SQLErrText.toStdString();
    }
    ASSERT_TRUE(holder.execute(QStringLiteral("create table t (a integer)")));
    ASSERT_TRUE(holder.begin());
    // SQLite locks the whole file for writing, so this pending insert blocks any other writer,
    // even one that adds a different row.
    ASSERT_TRUE(holder.execute(QStringLiteral("insert into t values (1)")));
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(unitOfWork(t, [&] { return t.execute(QStringLiteral("insert into t values (2)")); }));
    // Not a speed figure: a few seconds against the driver's own 100.
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("locked"))) << t.SQLErrText.toStdString();
    holder.rollback();
    EXPECT_TRUE(unitOfWork(t, [&] { return t.execute(QStringLiteral("insert into t values (2)")); }));
}

TEST(Transaction, TheSqliteFileOfAConnectStringOrADataSource)
{
    // Keywords are matched without regard to case, and braces around a value are removed while the
    // blank inside it stays. For PostgreSQL, Database is a name on the server and not a file, so
    // the result is empty.
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("DRIVER=SQLite3;Database=/a/b.db;Timeout=5")), QStringLiteral("/a/b.db"));
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("driver={SQLite3};database={/a/b c.db}")), QStringLiteral("/a/b c.db"));
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("DRIVER=PostgreSQL Unicode;Server=h;Database=vadu")), QString());
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[lite]\nDriver=SQLite3\nDatabase=/x/y.db\n[pg]\nDriver=PostgreSQL Unicode\nDatabase=vadu\n");
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("DSN=lite;UID=dba")), QStringLiteral("/x/y.db"));
    // A string with no keyword at all is taken as the name of a data source. A source of another
    // driver and an unknown source both give an empty string.
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("lite")), QStringLiteral("/x/y.db"));
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("DSN=pg")), QString());
    EXPECT_EQ(sqliteDatabaseFile(QStringLiteral("DSN=none_such")), QString());
    qunsetenv("ODBCINI");
}

TEST(Transaction, ConnectStringFromDbParm)
{
    EXPECT_EQ(connectStringFromDbParm(QStringLiteral("ConnectString='DSN=vac;UID=dba'")), QStringLiteral("DSN=vac;UID=dba"));
    // The parameter is found after another one, in lower case and with blanks around the equals
    // sign. The quotes are dropped, and a semicolon between them belongs to the value, as in the
    // line above.
    EXPECT_EQ(connectStringFromDbParm(QStringLiteral("DisableBind=1,connectstring = 'DSN=x'")), QStringLiteral("DSN=x"));
    EXPECT_EQ(connectStringFromDbParm(QString()), QString());
}

namespace {

// The starting values mark options that could not be read. The getsockopt results are not checked,
// so a failed call leaves -1 or 0, which none of the expected values match.
struct TcpOptions {
    int keepalive = -1, idle = -1, interval = -1, count = -1;
    unsigned userTimeout = 0;
};

// The socket options of the connection `c` holds to its server, found by
// the port the server sees it come from.
std::optional<TcpOptions> tcpOptionsOf(Transaction& c)
{
    // For a connection over a Unix socket the server reports port -1. No descriptor matches that,
    // and the result is empty.
    const auto port = c.selectRow(QStringLiteral("select client_port from pg_stat_activity where pid = pg_backend_pid()"));
    if (!port)
        return std::nullopt;
    // Tries each descriptor number below 1024. getsockname fails on numbers not in use and on
    // plain files, which skips them. IPv4 alone is accepted, so a connection over IPv6 is not
    // found.
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in local{};
        socklen_t len = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != port->at(0).toInt())
            continue;
        TcpOptions o;
        // getsockopt writes the length it used back into n, so n is set again before each call.
        socklen_t n = sizeof(int);
        getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &o.keepalive, &n);
        n = sizeof(int);
        getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &o.idle, &n);
        n = sizeof(int);
        getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &o.interval, &n);
        n = sizeof(int);
        getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &o.count, &n);
        n = sizeof(unsigned);
        getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &o.userTimeout, &n);
        return o;
    }
    return std::nullopt;
}

// Asks the server itself, so the answer is the value in force and not the one requested. It comes
// as text with a unit, such as 1min for 60 seconds; a failed select gives a question mark.
QString setting(Transaction& c, const char* name)
{
    const auto r = c.selectRow(QStringLiteral("select current_setting(?)"), {QString::fromLatin1(name)});
    return r ? r->at(0).toString() : QStringLiteral("?");
}

} // namespace

TEST(ServerConnection, ALockHeldElsewhereFailsAStatementAfterAFewSeconds)
{
    if (!ts::available(Engine::PostgreSQL))
        GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
    Transaction t, holder;
    ts::connectFresh(t, Engine::PostgreSQL);
    EXPECT_EQ(setting(t, "lock_timeout"), QStringLiteral("2s"));
    EXPECT_EQ(setting(t, "statement_timeout"), QStringLiteral("1min"));
    ts::connectAgain(holder);
    ASSERT_TRUE(holder.begin());
    // This mode conflicts with the lock an insert takes on the table, so t has to wait although no
    // row is shared. Its wait is bounded by the lock_timeout of 2 s checked above.
    ASSERT_TRUE(holder.execute(QStringLiteral("lock table bmb in exclusive mode")));
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }));
    // Not a speed figure: seconds, where the server alone would wait for ever.
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("lock timeout"))) << t.SQLErrText.toStdString();
    EXPECT_EQ(holder.rollback(), 0);
    EXPECT_TRUE(unitOfWork(t, [&] { return t.insertRow(QStringLiteral("bmb"), department("01")); }));

    // A wait the connect string sets is kept.
    Transaction own;
    // The lock wait given here replaces the 2 s, while the statement timeout, which it doesn't
    // mention, still gets its 1 minute.
    ts::connectAgain(own, QStringLiteral(";pqopt={options=-clock_timeout=7s}"));
    EXPECT_EQ(setting(own, "lock_timeout"), QStringLiteral("7s"));
    EXPECT_EQ(setting(own, "statement_timeout"), QStringLiteral("1min"));
}

TEST(ServerConnection, ItsSocketGivesUpOnAPeerThatStopsAnswering)
{
    if (!ts::available(Engine::PostgreSQL))
        GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
    Transaction t;
    ts::connectFresh(t, Engine::PostgreSQL);
    const auto o = tcpOptionsOf(t);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->keepalive, 1);
    // Probes start after 5 idle seconds and repeat every 2 seconds. The user timeout is in
    // milliseconds: sent data left unacknowledged for 10 s ends the connection.
    EXPECT_EQ(o->idle, 5);
    EXPECT_EQ(o->interval, 2);
    EXPECT_EQ(o->count, 3);
    EXPECT_EQ(o->userTimeout, 10000u);

    // What the connect string gives of its own is kept, the rest added.
    Transaction own;
    // Settings are merged one by one: idle becomes 7 and the user timeout 3000, while interval and
    // count keep 2 and 3.
    ts::connectAgain(own, QStringLiteral(";KeepaliveTime=7;pqopt={tcp_user_timeout=3000}"));
    const auto kept = tcpOptionsOf(own);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->idle, 7);
    EXPECT_EQ(kept->interval, 2);
    EXPECT_EQ(kept->count, 3);
    EXPECT_EQ(kept->userTimeout, 3000u);
}
