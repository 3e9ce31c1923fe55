// The data initialisation as an administrator uses it: from the menu while
// the program folder's flag is "0", a button per table, the flag written.
#include "records/files_fixture.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/readers/file_bytes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

using ft::Box;
using ft::boxes;
using ts::rowsIn;
using ft::exec;
using ts::bytesOf;
using ts::writeBytes;

namespace {

// The order matters: counts() returns its numbers in this sequence, and the expected lists in the
// tests are written to match.
const QStringList kTables = {QStringLiteral("bmb"), QStringLiteral("zwb"), QStringLiteral("main"), QStringLiteral("xjxxb")};

// Sets up a settings file whose flag is 0 and two rows in each of the four tables. The tests press
// the window's buttons and then compare three things: the boxes shown, the rows left per table and
// the flag in the file. The last one goes through the menu instead of open(), since it is the menu
// that looks at the flag.
class CshTest : public ft::RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        if (IsSkipped())
            return;
        // The second csh key and the keep entry are there as bait: a write that hits the wrong
        // section or rebuilds the file would change them.
        writeBytes(ini(), "[DataBase]\r\ncsh=0\r\nkeep=this\r\n[Other]\r\ncsh=0\r\n");
        for (const QString& id : {QStringLiteral("1"), QStringLiteral("2")}) {
            ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("bmb"), {{"id", id}, {"bm", QStringLiteral("办公室") + id}}));
            ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("zwb"), {{"id", id}, {"zw", QStringLiteral("科员") + id}}));
            ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("main"), {{"id", QStringLiteral("Y") + id}, {"bm", "办公室1"}}));
            ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("xjxxb"), {{"id", QStringLiteral("J") + id}, {"xlh", "Y1"}}));
        }
        // Committed so that a rollback by the window undoes its own deletion and not these rows.
        ASSERT_EQ(pf::sqlca().commit(), 0);
    }
    void TearDown() override
    {
        // One test makes the file read-only. The right to write is restored first, because the
        // base may have to remove the file and some platforms refuse that for read-only files.
        QFile(ini()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        RecordsTest::TearDown();
    }
    QString ini() const { return inFolder(QStringLiteral("vadu.ini")); }
    QString flag() const { return pf::profileString(ini(), QStringLiteral("DataBase"), QStringLiteral("csh"), QString()); }
    QList<int> counts() const
    {
        QList<int> out;
        for (const QString& t : kTables)
            out << rowsIn(t);
        return out;
    }
    QWidget* open()
    {
        QWidget* w = pf::WindowRegistry::open(QStringLiteral("w_csh"), pf::OpenAs::Modal);
        // EXPECT instead of ASSERT, because gtest's fatal assertions need a function that returns
        // nothing. The caller checks the pointer itself.
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(ts::showActive(w));
        }
        return w;
    }
};

// Builds the success box for one table from its noun; the rest of the wording is the same for all
// four.
Box done(const char* noun)
{
    return {QStringLiteral("提示"), QString::fromUtf8(noun) + QStringLiteral("初始化成功！"), pf::Icon::Information};
}

TEST_P(CshTest, OpensAsAModalDialogWithItsOneWarning)
{
    QWidget* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("系统初始化"));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(child<QLabel>(w, "st_1")->text(), QStringLiteral("系统数据初始化"));
    EXPECT_EQ(child<QLabel>(w, "st_2")->text(),
              QStringLiteral("提示：数据初始化工作仅可在正式运行前运行一次，而且删除的数据无法恢复，请谨慎操作！"));
    const QStringList captions = {"初始化部门表", "初始化职务表", "初始化员工表", "初始化休假表", "退出"};
    // Starts at the first button and follows the focus chain, so captions, object names and tab
    // order are checked in one pass.
    QWidget* at = child<QPushButton>(w, "cb_1");
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = child<QPushButton>(w, QStringLiteral("cb_%1").arg(i + 1).toLatin1().constData());
        EXPECT_EQ(b->text(), captions[i]);
        EXPECT_EQ(at, b) << "tab order at " << i;
        at = at->nextInFocusChain();
        // The chain also contains widgets that Tab does not stop at, such as labels, and these are
        // passed over.
        while (at && !(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
    }
    EXPECT_EQ(boxes(), QList<Box>());
    EXPECT_EQ(counts(), (QList<int>{2, 2, 2, 2}));
}

TEST_P(CshTest, EachButtonEmptiesItsOwnTableAndMarksTheFolder)
{
    QWidget* w = open();
    // The counts add up from press to press: after cb_1 and cb_3 the first and third tables are
    // empty. The buttons are pressed out of their tab order, to show that none depends on another.
    const QList<std::tuple<const char*, const char*, QList<int>>> presses = {
        {"cb_1", "部门表", {0, 2, 2, 2}},
        {"cb_3", "员工表", {0, 2, 0, 2}}, // the leave records stay
        {"cb_2", "职务表", {0, 0, 0, 2}},
        {"cb_4", "休假表", {0, 0, 0, 0}},
    };
    for (const auto& [button, noun, after] : presses) {
        press(w, button);
        EXPECT_EQ(boxes(), QList<Box>{done(noun)}) << button;
        EXPECT_EQ(counts(), after) << button;
        // The flag is 1 from the first press on, yet the remaining buttons go on working. It bars
        // opening the window from the menu, not its use.
        EXPECT_EQ(flag(), QStringLiteral("1")) << button;
    }
    // Only the flag changed in the settings file.
    EXPECT_EQ(bytesOf(ini()), QByteArray("[DataBase]\r\ncsh=1\r\nkeep=this\r\n[Other]\r\ncsh=0\r\n"));
    // An empty table emptied again has been initialised.
    press(w, "cb_1");
    EXPECT_EQ(boxes(), QList<Box>{done("部门表")});
    EXPECT_TRUE(w->isVisible());
}

TEST_P(CshTest, AFailedDeletionRollsBackAndStillMarksTheFolder)
{
    // Without its table the deletion is bound to fail, on either engine. From here on counts()
    // can't be used, as it would query the missing table too.
    exec(QStringLiteral("drop table zwb"));
    QWidget* w = open();
    press(w, "cb_2");
    EXPECT_EQ(boxes(), (QList<Box>{{QStringLiteral("错误"), QStringLiteral("职务表初始化失败！"), pf::Icon::Information}}));
    // The flag is set even though nothing was deleted, so it records an attempt and not a success.
    EXPECT_EQ(flag(), QStringLiteral("1"));
    EXPECT_EQ(rowsIn(QStringLiteral("bmb")), 2);
    // The failure ended its transaction: the next button works.
    press(w, "cb_1");
    EXPECT_EQ(boxes(), QList<Box>{done("部门表")});
    EXPECT_EQ(rowsIn(QStringLiteral("bmb")), 0);
}

TEST_P(CshTest, AReadOnlySettingsFileKeepsItsFlagAndSaysSo)
{
    const QByteArray before = bytesOf(ini());
    ASSERT_TRUE(QFile(ini()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QWidget* w = open();
    press(w, "cb_4");
    // The two outcomes are reported separately, first the deletion and then the flag. A failure to
    // write the file does not take the deletion back.
    EXPECT_EQ(boxes(), (QList<Box>{done("休假表"),
                                   {QStringLiteral("失败"), QStringLiteral("设置初始化标志失败！"), pf::Icon::Information}}));
    // the deletion stays committed; the flag stays "0"
    EXPECT_EQ(rowsIn(QStringLiteral("xjxxb")), 0);
    EXPECT_EQ(bytesOf(ini()), before);
    EXPECT_EQ(flag(), QStringLiteral("0"));
}

TEST_P(CshTest, TheMenuOpensItWhileTheFlagIsZeroAndRefusesOnceItIsOne)
{
    QMainWindow* frame = openFrame();
    ASSERT_TRUE(frame);
    QAction* item = frame->findChild<QAction*>(QStringLiteral("m_010211"));
    ASSERT_TRUE(item);
    item->trigger();
    QWidget* w = pf::WindowRegistry::find(QStringLiteral("w_csh"));
    ASSERT_TRUE(w);
    press(w, "cb_5"); // closed without an initialisation: the flag is still "0"
    // Lets the closed window go completely, so that the lookup after the next trigger can't find
    // the old one.
    ft::settle();
    item->trigger();
    w = pf::WindowRegistry::find(QStringLiteral("w_csh"));
    ASSERT_TRUE(w);
    press(w, "cb_4");
    press(w, "cb_5");
    ft::settle();
    EXPECT_EQ(boxes(), QList<Box>{done("休假表")});
    // The item was still enabled up to this click, as a disabled action would have shown no box.
    // The refusal itself disables it.
    item->trigger();
    EXPECT_EQ(boxes(), (QList<Box>{{QStringLiteral("提示"), QStringLiteral("已经做过初始化操作了！"), pf::Icon::Information}}));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_csh")), nullptr);
}

// Runs every test of this fixture once per engine, as the deletions and rollbacks have to behave
// alike on each.
INSTANTIATE_TEST_SUITE_P(Engines, CshTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
