// A file dialog shown over the folder that holds the SQLite database must not
// cost the program its locks on that file: another program on the same file
// would then take itself for the last one, empty the log and remove it, and
// every later save of this program would go to a log no one else reads.
#include "platform/filedialog.h"
#include "platform/unit_of_work.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString databaseFile(const QString& conn)
{
    for (const QString& part : conn.split(u';'))
        if (part.startsWith(QLatin1String("Database="), Qt::CaseInsensitive))
            return part.mid(9);
    return {};
}

// Another program reads the file and goes away, as a second operator's does.
QString otherProgram(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 3000"), db, sql});
    if (!p.waitForFinished(10000))
        return QStringLiteral("(sqlite3 did not finish)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(FileDialogOverTheDatabase, KeepsTheProgramsLocksSoItsSavesReachOtherPrograms)
{
    pf::Transaction t;
    ts::connectFresh(t);
    const QString db = databaseFile(ts::lastConnectString());
    ASSERT_FALSE(db.isEmpty());
    ASSERT_TRUE(t.selectRow(QStringLiteral("select count(*) from zwb")).has_value()) << t.SQLErrText.toStdString();
    ASSERT_TRUE(QFileInfo::exists(db + QStringLiteral("-wal")));

    // The dialog opens where the operator works: the folder of the database.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QFileInfo(db).absolutePath());
    pf::FileDialogScript::enable(false);
    QTimer::singleShot(1500, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                d->reject();
    });
    const pf::FileChoice choice = pf::getFileOpenName(QStringLiteral("请选择需要导入的文件"), QStringLiteral("dbf"),
                                                      QStringLiteral("Dbase Files (*.dbf), *.dbf,Text Files (*.txt),*.txt"));
    QDir::setCurrent(before);
    EXPECT_EQ(choice.result, 0);

    EXPECT_EQ(otherProgram(db, QStringLiteral("select count(*) from zwb")), QStringLiteral("0"));
    const pf::ColumnValues row{{QStringLiteral("id"), QStringLiteral("Q1")}, {QStringLiteral("zw"), QStringLiteral("科长")}};
    ASSERT_TRUE(pf::unitOfWork(t, [&] { return t.insertRow(QStringLiteral("zwb"), row); })) << t.SQLErrText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral("-wal")));
    EXPECT_EQ(otherProgram(db, QStringLiteral("select count(*) from zwb where id = 'Q1'")), QStringLiteral("1"));
    t.disconnect();
}
