// The database is what the settings say: a missing SQLite file, a file that
// is no database and a database without the system's tables each stop the
// start with "Cannot Connect to Database" and a text that says what is
// wrong; no file is made on the way.
#include "app/shell.h"
#include "data/database.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Runs app::startUp() against settings made for the test. A test puts its database files in
// m_files, names them in a connect string through useConnectString(), and then starts the program
// directly or through refusedStart(). The outcome is read from the scripted message boxes, the
// transaction pf::sqlca() and the window registry. These belong to the whole process, so SetUp and
// TearDown reset them around a test. Settings live apart in m_drives, which lets filesMade() show
// just what stands beside the database.
class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::registerOnce<app::registerWindows>();
        ASSERT_TRUE(m_drives.isValid() && m_files.isValid());
        pf::setDriveRoot(m_drives.path());
        pf::MessageBoxScript::clear();
        // The transaction outlives a test, and refusedStart() expects it to be disconnected after
        // a refusal, so no connection may be carried over.
        if (pf::sqlca().isConnected())
            pf::sqlca().disconnect();
    }
    void TearDown() override
    {
        pf::WindowRegistry::closeAll();
        pf::setDriveRoot({});
        pf::MessageBoxScript::clear();
        // The environment also outlives the test; left set, the variable would point later
        // connections at an odbc.ini in a deleted folder.
        qunsetenv("ODBCINI");
    }

    // Must run before the start. WriteOnly truncates, so a second call in a loop replaces the
    // first settings, and the file is flushed when f goes out of scope. The string lands between
    // single quotes and so must hold none: DSN=vac_gone;UID=dba becomes
    // DBParm=ConnectString='DSN=vac_gone;UID=dba'.
    void useConnectString(const QString& conn)
    {
        QDir().mkpath(m_drives.path() + QStringLiteral("/f/vacation"));
        QFile f(m_drives.path() + QStringLiteral("/f/vacation/vadu.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Database]\r\nDBMS=ODBC\r\nDBParm=ConnectString='%1'\r\n").arg(conn).toUtf8());
    }
    // The start refused with one box; its text for the checks.
    QString refusedStart()
    {
        EXPECT_FALSE(app::startUp());
        const auto boxes = pf::MessageBoxScript::take();
        EXPECT_EQ(boxes.size(), 1);
        // The size check above does not stop the function, so an empty list has to leave here
        // before boxes[0] is read.
        if (boxes.isEmpty())
            return {};
        EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Connect to Database"));
        EXPECT_EQ(boxes[0].text, pf::sqlca().SQLErrText);
        EXPECT_FALSE(pf::sqlca().isConnected());
        EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("ww_login")), nullptr);
        return boxes[0].text;
    }
    QString file(const char* name) const { return m_files.filePath(QString::fromLatin1(name)); }
    // Bare names of the plain files, without folders. A journal or log that a driver left beside
    // the database would show up here as well.
    QStringList filesMade() const { return QDir(m_files.path()).entryList(QDir::Files); }

    QTemporaryDir m_drives, m_files;
};

TEST_F(StartTest, AMissingFileIsReportedAndNotMade)
{
    // Named straight, the driver would make it; through the data source the
    // driver's no-create option refuses it too.
    QFile ini(file("odbc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[vac_gone]\nDriver=SQLite3\nDatabase=%1\nNoCreat=1\n").arg(file("gone.db")).toUtf8());
    // Closing flushes the text; the driver manager reads the file by name during the starts below.
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    for (const QString& conn : {QStringLiteral("DRIVER=SQLite3;Database=%1").arg(file("gone.db")),
                                QStringLiteral("DSN=vac_gone;UID=dba")}) {
        useConnectString(conn);
        const QString text = refusedStart();
        EXPECT_TRUE(text.contains(QStringLiteral("does not exist"))) << text.toStdString();
        // The second connect string holds just the data source's name, so for it the path in the
        // message has to come from odbc.ini.
        EXPECT_TRUE(text.contains(file("gone.db"))) << text.toStdString();
        EXPECT_EQ(filesMade(), QStringList{"odbc.ini"});
    }
    // Connects without startUp(), so that the refusal comes from the data source's own NoCreat=1
    // and not from a check made by the start.
    pf::Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=vac_gone'");
    EXPECT_NE(t.connect(), 0);
    EXPECT_EQ(filesMade(), QStringList{"odbc.ini"});
}

TEST_F(StartTest, AFileThatIsNoDatabaseIsReportedAndLeftAsItIs)
{
    // A fixed pattern that repeats after 251 bytes and begins 7, 138, 18. A SQLite file begins
    // with the text "SQLite format 3", so the driver cannot take this for a database.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    QFile f(file("garbage.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
    f.close();
    useConnectString(QStringLiteral("DRIVER=SQLite3;Database=%1;%2").arg(file("garbage.db"), ts::kSqliteOptions));
    const QString text = refusedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be read"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("not a database"))) << text.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
    EXPECT_EQ(filesMade(), QStringList{"garbage.db"});
}

TEST_F(StartTest, ADatabaseWithoutTheSystemsTablesIsRefusedAndLeftAsItIs)
{
    {
        // The block ends this transaction's life before the start opens the same file.
        pf::Transaction make;
        ASSERT_TRUE(ts::connectSqliteFile(make, file("other.db")));
        ASSERT_TRUE(make.execute(QStringLiteral("create table notes (a integer)")));
        // WAL mode is recorded in the database file itself. Beginning from DELETE, a start that
        // switched the mode would be seen by the later connection as "wal".
        ASSERT_TRUE(make.execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
    }
    useConnectString(QStringLiteral("DRIVER=SQLite3;Database=%1;%2").arg(file("other.db"), ts::kSqliteOptions));
    const QString text = refusedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("none of its tables"))) << text.toStdString();
    // Another program's database keeps its journal mode.
    pf::Transaction look;
    ASSERT_TRUE(ts::connectSqliteFile(look, file("other.db")));
    const auto mode = look.selectRow(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->at(0).toString(), QStringLiteral("delete"));
}

TEST_F(StartTest, AnEmptyFileIsRefusedAndStaysEmpty)
{
    // Opening for writing and closing again leaves a file of zero bytes. SQLite accepts that as an
    // empty database, so the refusal has to come from the look for tables, not from a read error.
    QFile f(file("empty.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    useConnectString(QStringLiteral("DRIVER=SQLite3;Database=%1;%2").arg(file("empty.db"), ts::kSqliteOptions));
    const QString text = refusedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("none of its tables"))) << text.toStdString();
    EXPECT_EQ(QFileInfo(file("empty.db")).size(), 0);
}

TEST_F(StartTest, ADatabaseLackingOneTableIsRefusedByName)
{
    for (ts::Engine e : ts::engines()) {
        if (!ts::available(e))
            continue;
        SCOPED_TRACE(ts::engineName(e));
        pf::Transaction t;
        ts::connectFresh(t, e);
        // One table is dropped and one merely renamed: a similar name such as ryb_old must not
        // pass for ryb. The message may list the two in either order.
        ASSERT_TRUE(t.execute(QStringLiteral("drop table wjb")));
        ASSERT_TRUE(t.execute(QStringLiteral("alter table ryb rename to ryb_old")));
        // The test's own connection is gone before the start opens the database. The connect
        // string is that of the latest connectFresh(), so it is fetched within the same round.
        t.disconnect();
        useConnectString(ts::lastConnectString());
        const QString text = refusedStart();
        EXPECT_TRUE(text.contains(QStringLiteral("ryb, wjb")) || text.contains(QStringLiteral("wjb, ryb")))
            << text.toStdString();
    }
}

TEST_F(StartTest, AnEmptyServerDatabaseIsRefused)
{
    if (!ts::available(ts::Engine::PostgreSQL))
        GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
    const QString server = qEnvironmentVariable("VADU_TEST_PG");
    // Twelve hex digits of a fresh UUID keep runs on one server apart, and without hyphens the
    // name needs no quotes in the SQL.
    const QString name = QStringLiteral("vadu_empty_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    pf::Transaction admin;
    admin.DBMS = QStringLiteral("ODBC");
    admin.DBParm = QStringLiteral("ConnectString='%1'").arg(server);
    ASSERT_EQ(admin.connect(), 0) << admin.SQLErrText.toStdString();
    ASSERT_TRUE(admin.execute(QStringLiteral("create database %1").arg(name))) << admin.SQLErrText.toStdString();
    // The variable must contain exactly Database=postgres, case included, for the new name to take
    // its place; the rest of the server's connect string is kept.
    QString conn = server;
    conn.replace(QStringLiteral("Database=postgres"), QStringLiteral("Database=") + name);
    useConnectString(conn);
    const QString text = refusedStart();
    EXPECT_TRUE(text.contains(QStringLiteral("none of its tables"))) << text.toStdString();
}

TEST_F(StartTest, TheSystemsOwnDatabaseStartsTheLogin)
{
    pf::Transaction t;
    ts::connectFresh(t);
    t.disconnect();
    useConnectString(ts::lastConnectString());
    // The counterpart to the refusals: with a complete database the same path shows no box, leaves
    // SQLCode at 0 and has the login window open.
    EXPECT_TRUE(app::startUp());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    EXPECT_EQ(pf::sqlca().SQLCode, 0);
    EXPECT_NE(pf::WindowRegistry::find(QStringLiteral("ww_login")), nullptr);
    app::shutDown();
}

} // namespace
