/*
 * Tests several small platform services. Message boxes and program starts are not carried out for
 * real but noted in static scripts, which a test fills beforehand, reads afterwards and clears so
 * that nothing reaches the next one. The edit control and the window registry run on real widgets,
 * so those tests depend on focus, on posted events and on giving back shared state at the end.
 */
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/password.h"
#include "platform/programs.h"
#include "platform/windows.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

TEST(MessageBoxes, ScriptedAnswersAndTheRecord)
{
    MessageBoxScript::clear();
    // Prepared answers are used up in order. This one serves the first box and wins over its
    // default of 2; the boxes after it find none.
    MessageBoxScript::answer(1);
    EXPECT_EQ(messageBox(QStringLiteral("打印"), QStringLiteral("是否打印请假条？"), Icon::Question, Buttons::YesNo, 2), 1);
    // no answer left: the default button
    EXPECT_EQ(messageBox(QStringLiteral("删除！"), QStringLiteral("确认删除？"), Icon::Exclamation, Buttons::OKCancel, 2), 2);
    EXPECT_EQ(messageBox(QStringLiteral("提示"), QStringLiteral("数据保存成功！")), 1);
    beep(10);
    beep(10);

    // take() hands over the record and empties it, which is why boxes() is empty below, while the
    // beeps stay until clear().
    const auto boxes = MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].title, QStringLiteral("打印"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("是否打印请假条？"));
    EXPECT_EQ(boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_EQ(boxes[0].answer, 1);
    EXPECT_EQ(boxes[1].answer, 2);
    EXPECT_EQ(boxes[2].icon, Icon::Information);
    EXPECT_EQ(boxes[2].buttons, Buttons::OK);
    EXPECT_EQ(MessageBoxScript::beeps(), (QList<int>{10, 10}));
    EXPECT_TRUE(MessageBoxScript::boxes().isEmpty());
    MessageBoxScript::clear();
}

TEST(Passwords, DigestsMarkThemselvesAndVerify)
{
    const QString d = passwordDigest(QStringLiteral("密码123"));
    ASSERT_FALSE(d.isEmpty());
    EXPECT_TRUE(isPasswordDigest(d));
    // The same password gives a different digest each time, so digests cannot be compared with
    // each other; a check has to go through verifyPasswordDigest().
    EXPECT_NE(d, passwordDigest(QStringLiteral("密码123"))); // salted
    EXPECT_TRUE(verifyPasswordDigest(d, QStringLiteral("密码123")));
    EXPECT_FALSE(verifyPasswordDigest(d, QStringLiteral("密码124")));
    EXPECT_FALSE(isPasswordDigest(QStringLiteral("8046")));
    // A stored text that is not a digest never verifies, even against the identical password;
    // plain values need a comparison of their own.
    EXPECT_FALSE(verifyPasswordDigest(QStringLiteral("8046"), QStringLiteral("8046")));
}

TEST(Programs, HelpViewerStartIsRecordedInTests)
{
    ProgramScript::clear();
    EXPECT_EQ(runProgram(QStringLiteral("hh.exe hp.chm")), 1);
    EXPECT_EQ(ProgramScript::started(), QStringList{QStringLiteral("hh.exe hp.chm")});
    ProgramScript::clear();
}

TEST(Controls, ModifiedOnlyAfterAnOperatorChangeAndEnterOrLeaving)
{
    QWidget host;
    auto* e = new SingleLineEdit(&host);
    auto* other = new QLineEdit(&host);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QSignalSpy modified(e, &SingleLineEdit::modified);
    QSignalSpy lost(e, &SingleLineEdit::losefocus);

    // Text set by code is not an operator's change, so Enter after it must stay silent.
    e->setText(QStringLiteral("set by a handler"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 0);

    QTest::keyClicks(e, QStringLiteral("8046"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 1);
    QTest::keyClick(e, Qt::Key_Return); // unchanged since
    EXPECT_EQ(modified.count(), 1);

    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("1"));
    // Taking the focus away reports the typed 1 just as Enter would, bringing the count from 1 to
    // 2.
    other->setFocus();
    EXPECT_EQ(modified.count(), 2);
    EXPECT_GE(lost.count(), 1);
}

namespace {
// Counts onOpen() calls over all Probe windows. It is global because the registry creates the
// windows itself, and the test sets it to 0 before the first open.
int g_opens = 0;
class Probe : public Window {
public:
    Probe(WindowKind k) : Window(QStringLiteral("w_probe"), QStringLiteral("探针"), k, 1000, 800) {}
    void onOpen() override { ++g_opens; }
};
} // namespace

TEST(WindowRegistry, OneInstancePerNameAndOpenRunsOnce)
{
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    frame.show();
    WindowRegistry::setSheetArea(area);
    WindowRegistry::registerWindow(QStringLiteral("w_probe"), [] { return new Probe(WindowKind::Main); });
    // A second name for the same class, so the dialog is a separate window with an open of its
    // own.
    WindowRegistry::registerWindow(QStringLiteral("w_probe_dlg"), [] { return new Probe(WindowKind::Dialog); });
    g_opens = 0;

    EXPECT_EQ(WindowRegistry::open(QStringLiteral("w_unknown"), OpenAs::Sheet), nullptr);
    QWidget* a = WindowRegistry::open(QStringLiteral("w_probe"), OpenAs::Sheet);
    ASSERT_NE(a, nullptr);
    QWidget* b = WindowRegistry::open(QStringLiteral("w_probe"), OpenAs::Sheet);
    // The second open returns the existing sheet: no new window in the area and no second
    // onOpen().
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->activeSubWindow()->widget(), a);

    QWidget* m = WindowRegistry::open(QStringLiteral("w_probe_dlg"), OpenAs::Modal);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isWindow());
    EXPECT_EQ(m->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(g_opens, 2);

    static_cast<Window*>(a)->closeWindow();
    // No event loop runs here, so deletions posted by the close are carried out by hand before the
    // registry is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("w_probe")), nullptr);
    EXPECT_NE(WindowRegistry::open(QStringLiteral("w_probe"), OpenAs::Sheet), nullptr);
    EXPECT_EQ(g_opens, 3);
    WindowRegistry::closeAll();
    // The area dies with the frame at the end of the test, so the registry must not keep a pointer
    // to it.
    WindowRegistry::setSheetArea(nullptr);
}

TEST(Layout, UnitsToPixels)
{
    // The scales differ by direction: 3200 units are 700 pixels across (7/32 each) but 800 down
    // (1/4 each).
    EXPECT_EQ(ux(3200), 700);
    EXPECT_EQ(uy(3200), 800);
    EXPECT_DOUBLE_EQ(pxToUnitsX(700), 3200);
}
