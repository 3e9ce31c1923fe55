// A file dialog shown over the folder that holds the SQLite database must not
// cost the program its locks on that file: another program on the same file
// would then take itself for the last one, empty the log and remove it, and
// every later save of this program would go to a log no one else reads.
// The dialogs are the real ones, shown until they have listed the folder.
#include "platform/filedialog.h"
#include "platform/report.h"
#include "platform/unit_of_work.h"
#include "support/openwatch.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kProbe = QStringLiteral("probe.dbf");

// Another program reads the file and goes away, as a second operator's does.
QString otherProgram(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 3000"), db, sql});
    if (!p.waitForFinished(10000))
        return QStringLiteral("(sqlite3 did not finish)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A model under `root` that has listed `folder` with every file's type:
// the probe file stands there beside the database, listed in the same
// batch, so once it is typed the database's files have been looked at too.
// Its row is looked for, not its path, which the model would look up itself.
bool listed(QObject* root, const QString& folder)
{
    for (QFileSystemModel* m : root->findChildren<QFileSystemModel*>()) {
        const QModelIndex dir = m->index(folder);
        for (int row = 0; row < m->rowCount(dir); ++row) {
            const QModelIndex file = m->index(row, 0, dir);
            if (m->fileName(file) == kProbe && !m->type(file).isEmpty())
                return true;
        }
    }
    return false;
}

template <typename Dialog>
Dialog* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Runs `step` every few milliseconds while `show` runs its dialog, until the
// step says it is done or ten seconds have passed; false on the timeout.
bool whileShown(const std::function<void()>& show, const std::function<bool()>& step)
{
    bool done = false, timedOut = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done)
            done = step();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        timedOut = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    });
    poll.start();
    limit.start(10000);
    show();
    return !timedOut;
}

// Closes the file dialog once it has listed `folder`.
std::function<bool()> rejectOnceListed(const QString& folder)
{
    return [folder] {
        QFileDialog* d = shownDialog<QFileDialog>();
        if (!d || !listed(d, folder))
            return false;
        d->reject();
        return true;
    };
}

class FileDialogOverTheDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectFresh(t);
        db = pf::sqliteDatabaseFile(ts::lastConnectString());
        ASSERT_FALSE(db.isEmpty());
        ASSERT_TRUE(t.selectRow(QStringLiteral("select count(*) from zwb")).has_value()) << t.SQLErrText.toStdString();
        ASSERT_TRUE(QFileInfo::exists(db + QStringLiteral("-wal")));
        folder = QFileInfo(db).absolutePath();
        QFile probe(QDir(folder).filePath(kProbe));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        probe.close();
        // The dialogs open where the operator works: the folder of the database.
        before = QDir::currentPath();
        QDir::setCurrent(folder);
        scripted = pf::FileDialogScript::enabled();
        pf::FileDialogScript::enable(false);
    }

    void TearDown() override
    {
        pf::FileDialogScript::enable(scripted);
        QDir::setCurrent(before);
        QFile::remove(QDir(folder).filePath(kProbe));
        if (t.isConnected())
            t.disconnect();
    }

    // What the program saves after the dialog reaches another program.
    void expectLocksKept()
    {
        EXPECT_EQ(otherProgram(db, QStringLiteral("select count(*) from zwb")), QStringLiteral("0"));
        const pf::ColumnValues row{{QStringLiteral("id"), QStringLiteral("Q1")},
                                   {QStringLiteral("zw"), QStringLiteral("科长")}};
        ASSERT_TRUE(pf::unitOfWork(t, [&] { return t.insertRow(QStringLiteral("zwb"), row); }))
            << t.SQLErrText.toStdString();
        EXPECT_TRUE(QFileInfo::exists(db + QStringLiteral("-wal")));
        EXPECT_EQ(otherProgram(db, QStringLiteral("select count(*) from zwb where id = 'Q1'")), QStringLiteral("1"));
    }

    pf::Transaction t;
    QString db, folder, before;
    bool scripted = false;
};

const QString kFilters = QStringLiteral("Dbase Files (*.dbf), *.dbf,Text Files (*.txt),*.txt");

TEST_F(FileDialogOverTheDatabase, TheOpenAndSaveDialogsListTheFolderWithoutOpeningTheDatabase)
{
    using Ask = pf::FileChoice (*)(const QString&, const QString&, const QString&);
    const QList<std::pair<const char*, Ask>> dialogs = {{"open", pf::getFileOpenName}, {"save", pf::getFileSaveName}};
    for (const auto& [label, ask] : dialogs) {
        ts::OpenWatch watch(ts::sqliteFiles());
        ASSERT_TRUE(watch.watching());
        pf::FileChoice choice;
        const auto show = [&, ask = ask] { choice = ask(QStringLiteral("请选择文件"), QStringLiteral("dbf"), kFilters); };
        EXPECT_TRUE(whileShown(show, rejectOnceListed(folder))) << label;
        EXPECT_EQ(choice.result, 0) << label;
        EXPECT_EQ(watch.opened(), QStringList()) << label;
    }
    expectLocksKept();
}

// The print setup's file field completes names from a list of the home
// folder, and its browse button opens a file dialog of Qt's own.
TEST_F(FileDialogOverTheDatabase, ThePrintSetupsFileFieldAndBrowseDialogLeaveTheDatabaseClosed)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder));
    ts::OpenWatch watch(ts::sqliteFiles());
    ASSERT_TRUE(watch.watching());
    enum { Completer, Browse, Closing } stage = Completer;
    const bool ran = whileShown([] { pf::printSetup(); }, [&] {
        QPrintDialog* print = shownDialog<QPrintDialog>();
        if (!print)
            return false;
        if (stage == Completer && listed(print, folder)) {
            auto* browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
            if (!browse || !browse->isEnabled()) {
                ADD_FAILURE() << "the print setup shows no browse button for a file";
                print->reject();
                return true;
            }
            stage = Browse;
            QMetaObject::invokeMethod(browse, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (stage == Browse && rejectOnceListed(folder)()) {
            stage = Closing;
        } else if (stage == Closing && !shownDialog<QFileDialog>()) {
            print->reject();
            return true;
        }
        return false;
    });
    qputenv("HOME", home);
    EXPECT_TRUE(ran);
    EXPECT_EQ(stage, Closing);
    EXPECT_EQ(watch.opened(), QStringList());
    expectLocksKept();
}

} // namespace
