// The program folder, the database and the settings files are their owner's
// only: the database holds ID-card numbers and salaries. The data source the
// preparation registers makes no file and waits only briefly for a lock.
#include "app/connectservice.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/transaction.h"
#include "support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The six permission bits of group and others, without the owner's. A result other than zero from
// permissions() & kOthers means that another account has some access.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every file and folder below `dir` (and itself) that another account may use.
QStringList openToOthers(const QString& dir)
{
    QStringList out;
    if (QFileInfo(dir).permissions() & kOthers)
        out << dir;
    // The iterator does not return the folder it starts from, hence the separate check above.
    // Hidden entries are included, and leaving out the dot entries keeps the parent folder from
    // being judged.
    for (QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (QFileInfo(path).permissions() & kOthers)
            out << path;
    }
    return out;
}

// Gives -1 when the program cannot be started or runs longer than three minutes. Any other code
// but 0 also records a failure with the program's error output, so a caller's check on 0 comes
// with the reason.
int run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(180000))
        return -1;
    if (p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.exitCode();
}

// Returns an empty string when the connection or the query fails, which no comparison with a
// mode's name will match. NoCreat=1 keeps the look itself from making a missing database.
QString journalMode(const QString& db)
{
    pf::Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1;NoCreat=1'").arg(db);
    if (t.connect() != 0)
        return {};
    const auto row = t.selectRow(QStringLiteral("PRAGMA journal_mode"));
    return row ? row->value(0).toString() : QString();
}

TEST(PrivateFiles, TheProgramFolderIsItsOwners)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("program"));
    ASSERT_EQ(run(QStringLiteral(VADU_PREPARE), {home}), 0);
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/vadu.ini")));
    EXPECT_EQ(openToOthers(home), QStringList());

    // A folder an older version left open is closed; its files stay as they are.
    ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::Permissions(0x7755)));
    ASSERT_EQ(run(QStringLiteral(VADU_PREPARE), {home}), 0);
    // Looks at the folder alone and not at what is below it, since the second run leaves the
    // files' own permissions untouched.
    EXPECT_FALSE(QFileInfo(home).permissions() & kOthers);
}

TEST(PrivateFiles, TheDatabaseIsItsOwnersAndInWalMode)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("vadu.db"));
    ASSERT_EQ(run(QStringLiteral(VADU_DBINIT), {QStringLiteral("DRIVER=SQLite3;Database=%1").arg(db)}), 0);
    // The filter matches part of a path, so the -wal and -shm files that SQLite puts beside
    // vadu.db are covered too.
    EXPECT_EQ(openToOthers(dir.path()).filter(QStringLiteral("vadu.db")), QStringList());
    EXPECT_EQ(journalMode(db), QStringLiteral("wal"));
}

TEST(PrivateFiles, ThePreparationMakesAPrivateFolderAndADataSourceThatCreatesNothing)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("program"));
    const QString odbcIni = dir.filePath(QStringLiteral("odbc.ini"));
    // These variables reach the child process only. The test's own environment is changed further
    // down, when it connects by itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VADU_HOME"), home);
    env.insert(QStringLiteral("VADU_BUILD_DIR"), QStringLiteral(VADU_BUILD_DIR));
    env.insert(QStringLiteral("ODBCINI"), odbcIni);
    ASSERT_EQ(run(QStringLiteral(VADU_SOURCE_DIR "/scripts/prepare"), {}, env), 0);
    EXPECT_EQ(openToOthers(home), QStringList());
    EXPECT_FALSE(QFileInfo(odbcIni).permissions() & kOthers);
    EXPECT_EQ(journalMode(home + QStringLiteral("/vadu.db")), QStringLiteral("wal"));

    // A run again keeps the database and the data source as they are.
    ASSERT_EQ(run(QStringLiteral(VADU_SOURCE_DIR "/scripts/prepare"), {}, env), 0);
    // The driver manager now works inside this process and needs the same odbc.ini. It must be set
    // before the data source's name is resolved to a file or connected to.
    qputenv("ODBCINI", odbcIni.toLocal8Bit());
    pf::Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=vac;UID=dba'");
    EXPECT_EQ(pf::sqliteDatabaseFile(t.connectString()), home + QStringLiteral("/vadu.db"));
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    // The row is read after the second run, which shows that the database still has its contents
    // and was not replaced by an empty one.
    EXPECT_TRUE(t.selectRow(QStringLiteral("select code from ryb where code = '8046'")));
    t.disconnect();

    // Its options: no file made for a missing database, a short lock wait.
    QFile ini(odbcIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString settings = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(settings.contains(QStringLiteral("NoCreat=1"))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("Timeout=2000"))) << settings.toStdString();
    // The connection is closed by now, so the file can go. Connecting again through the same data
    // source must then fail and leave no new file, which tests the option's effect and not just
    // its text.
    ASSERT_TRUE(QFile::remove(home + QStringLiteral("/vadu.db")));
    EXPECT_NE(t.connect(), 0);
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/vadu.db")));
    // The odbc.ini named there vanishes with the temporary folder, so later tests in this process
    // must not be sent to it.
    qunsetenv("ODBCINI");
}

TEST(PrivateFiles, AnOlderProgramFolderIsClosedByThePreparation)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("program"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VADU_HOME"), home);
    env.insert(QStringLiteral("VADU_BUILD_DIR"), QStringLiteral(VADU_BUILD_DIR));
    env.insert(QStringLiteral("ODBCINI"), dir.filePath(QStringLiteral("odbc.ini")));
    QDir().mkpath(home);
    // An empty file stands in for the database of an earlier installation, so the preparation
    // meets both a folder and a file that are already there.
    QFile old(home + QStringLiteral("/vadu.db"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // Qt's permissions have one hex digit each for owner, current user, group and others. 0x6644
    // lets group and others read the file; 0x7755 lets them read and enter the folder.
    ASSERT_TRUE(old.setPermissions(QFileDevice::Permissions(0x6644)));
    ASSERT_TRUE(QFile::setPermissions(home, QFileDevice::Permissions(0x7755)));
    ASSERT_EQ(run(QStringLiteral(VADU_SOURCE_DIR "/scripts/prepare"), {}, env), 0);
    // Checks the whole tree, so the database file that was already there has to be closed along
    // with the folder.
    EXPECT_EQ(openToOthers(home), QStringList());
}

// The umask a running process has, as the system reports it; -1 when it
// cannot be read.
int umaskOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Umask:"))
            return line.mid(6).trimmed().toInt(nullptr, 8);
    return -1;
}

// Whatever starts the program, what it writes, Qt's own settings included,
// is its owner's only.
TEST(PrivateFiles, TheProgramRunsWithAnOwnerOnlyUmask)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("VADU_HOME"), dir.filePath(QStringLiteral("program")));
    env.insert(QStringLiteral("VADU_DRIVE_ROOT"), dir.filePath(QStringLiteral("drives")));
    env.insert(QStringLiteral("ODBCINI"), dir.filePath(QStringLiteral("odbc.ini")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    const mode_t before = ::umask(022);
    program.start(QStringLiteral(VADU_PROGRAM), {});
    ::umask(before);
    ASSERT_TRUE(program.waitForStarted());
    // It stops at its box: without a data source there is no database.
    int seen = -1;
    for (int i = 0; i < 100 && seen != 077; ++i) {
        QTest::qWait(100);
        seen = umaskOf(program.processId());
    }
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(seen, 077);
}

} // namespace
