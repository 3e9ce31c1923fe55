/*
 * Drives the login window by typing, Enter, Tab, Esc and clicks, then checks the message boxes,
 * beeps, focus, shared vadu globals and open windows that result. Each test starts from five added
 * operator rows and a newly opened window. A code entered in the first box selects an operator,
 * and a confirmation in the second box opens the main frame or is refused. The code has to come
 * first, because its lookup sets the operator the confirmation works with. Failed lookups and
 * failed confirmations add to one attempt count that can close the window.
 */
#include "app_fixture.h"
#include "app/ww_login.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/password.h"

using namespace apptest;

namespace {

// The refusal text goes with the title "错误 ", which ends in a blank; the wrong-code text goes with
// "错误" without one. Both are compared exactly, so the blanks matter.
const QString kRefused = QStringLiteral("密码错，您没有权利使用本系统 !");
const QString kWrongCode = QStringLiteral("用户工号输入错误!");

class LoginTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, and the rows are added before the window opens. Between
        // them they cover a plain-text password (1001), a digest (1002), SQL NULL (1003), an
        // operator without a name (1004) and an empty password (1005).
        AppTest::SetUp();
        addOperator(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("abc"));
        addOperator(QStringLiteral("1002"), QStringLiteral("李四"), pf::passwordDigest(QStringLiteral("s3cret")));
        // A default QVariant stores NULL, which is a different case from the empty string of 1005.
        addOperator(QStringLiteral("1003"), QStringLiteral("王五"), QVariant());
        addOperator(QStringLiteral("1004"), QStringLiteral(""), QStringLiteral("abc"));
        addOperator(QStringLiteral("1005"), QStringLiteral("赵六"), QStringLiteral(""));
        login = qobject_cast<app::ww_login*>(pf::WindowRegistry::open(QStringLiteral("ww_login"), pf::OpenAs::TopLevel));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window and its controls without null checks.
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(ts::showActive(login));
        code = login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1"));
        password = login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_2"));
        ok = login->findChild<QPushButton*>(QStringLiteral("cb_1"));
        cancel = login->findChild<QPushButton*>(QStringLiteral("cb_2"));
        ASSERT_TRUE(code && password && ok && cancel);
        code->setFocus();
    }

    void enterCode(const QString& text)
    {
        // Replaces whatever the box holds. That matters after a successful lookup, when the box
        // shows the operator's name instead of the code.
        ts::retype(code, text);
        ts::pressEnter(code);
    }
    // Typing and Enter in the password box confirms.
    void enterPassword(const QString& text)
    {
        ts::retype(password, text);
        ts::pressEnter(password);
    }
    bool loginOpen()
    {
        // Pending events are processed before the registry is asked; frameOpen() asks it at once.
        settle();
        return pf::WindowRegistry::find(QStringLiteral("ww_login")) != nullptr;
    }
    bool frameOpen() { return pf::WindowRegistry::find(QStringLiteral("w_vadu_main")) != nullptr; }

    // Turns null when the window is destroyed. The raw pointers below do not, and they belong to
    // the window opened in SetUp, so a test that reopens the login must fetch its controls again.
    QPointer<app::ww_login> login;
    pf::SingleLineEdit* code = nullptr;
    pf::SingleLineEdit* password = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(LoginTest, WindowAndControls)
{
    EXPECT_EQ(login->windowTitle(), QStringLiteral("用户登陆"));
    // Without a close button or system menu, the user leaves through Cancel, Esc or a
    // confirmation.
    EXPECT_FALSE(login->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(login->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(login->size(), QSize(pf::ux(2171), pf::uy(876)));
    EXPECT_EQ(code->geometry(), QRect(pf::ux(731), pf::uy(256), pf::ux(457), pf::uy(92)));
    EXPECT_EQ(password->geometry(), QRect(pf::ux(731), pf::uy(480), pf::ux(457), pf::uy(92)));
    EXPECT_EQ(ok->geometry(), QRect(pf::ux(1353), pf::uy(256), pf::ux(457), pf::uy(92)));
    EXPECT_EQ(cancel->geometry(), QRect(pf::ux(1353), pf::uy(448), pf::ux(457), pf::uy(92)));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(code->accessibleName(), QStringLiteral("请输入工号"));
    EXPECT_EQ(password->accessibleName(), QStringLiteral("请输入密码"));
    EXPECT_EQ(ok->text(), QStringLiteral("确认"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    // Enter in the password box confirms by itself, so the button does not have to be the default
    // one.
    EXPECT_FALSE(ok->isDefault());
    auto* hint = login->findChild<QLabel*>(QStringLiteral("st_3"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("默认管理员工号为8046，请登陆后修改"));
    for (const char* name : {"p_1", "p_2", "p_3", "st_1", "st_2"})
        EXPECT_NE(login->findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(login->attempts(), 0);
}

TEST_F(LoginTest, PlainTextRowWithBlanksAroundThePassword)
{
    enterCode(QStringLiteral(" 1001 "));
    // The lookup trims the code: " 1001 " selects 1001. The box then shows the name in place of
    // the code, and the focus moves on to the password.
    EXPECT_EQ(vadu::bh_str, QStringLiteral("1001"));
    EXPECT_EQ(vadu::g_operater, QStringLiteral("张三"));
    EXPECT_EQ(vadu::g_password, QStringLiteral("abc"));
    EXPECT_EQ(code->text(), QStringLiteral("张三"));
    EXPECT_TRUE(password->hasFocus());
    // Blanks are trimmed here too, so "  abc  " matches the stored "abc".
    enterPassword(QStringLiteral("  abc  "));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    EXPECT_TRUE(frameOpen());
    EXPECT_FALSE(loginOpen());
    EXPECT_EQ(vadu::g_operater, QStringLiteral("张三"));
}

TEST_F(LoginTest, TabLeavesTheCodeBoxAndLooksItUp)
{
    ts::type(code, QStringLiteral("1001"));
    // Leaving the box by Tab has to run the same lookup as Enter, and the focus must end in the
    // password box, not beyond it.
    ts::pressTab(code);
    EXPECT_EQ(code->text(), QStringLiteral("张三"));
    EXPECT_TRUE(password->hasFocus());
    ts::type(password, QStringLiteral("abc"));
    ts::pressEnter(password);
    EXPECT_TRUE(frameOpen());
}

TEST_F(LoginTest, DigestRowNeedsThePasswordItWasMadeFrom)
{
    enterCode(QStringLiteral("1002"));
    EXPECT_TRUE(pf::isPasswordDigest(vadu::g_password));
    // One letter short of "s3cret". A check that failed is marked by two beeps of 10 as well as
    // the box; refusals made without a check are silent.
    enterPassword(QStringLiteral("s3cre"));
    EXPECT_EQ(pf::MessageBoxScript::beeps(), (QList<int>{10, 10}));
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误 "));
    EXPECT_EQ(boxes[0].text, kRefused);
    EXPECT_EQ(boxes[0].icon, pf::Icon::StopSign);
    // The refusal empties the box and returns the focus, so the next try can be typed straight
    // away. Its leading blank is trimmed before the digest is compared.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(password->hasFocus());
    EXPECT_FALSE(frameOpen());
    enterPassword(QStringLiteral(" s3cret"));
    EXPECT_TRUE(frameOpen());
    EXPECT_FALSE(loginOpen());
}

TEST_F(LoginTest, TheAdministratorsDigestLetsHimIn)
{
    // LoginTest adds no row for this code; the test relies on the administrator being there once
    // the base SetUp has run.
    enterCode(data::kAdminCode);
    EXPECT_EQ(code->text(), QStringLiteral("管理员"));
    enterPassword(ts::kTestAdminPassword);
    EXPECT_TRUE(frameOpen());
}

TEST_F(LoginTest, NullOrEmptyStoredPasswordLetsNothingPass)
{
    for (const QString& c : {QStringLiteral("1003"), QStringLiteral("1005")}) {
        enterCode(c);
        // Shows that the row was found, so the refusal below comes from the stored password and
        // not from the code.
        EXPECT_FALSE(vadu::g_operater.isEmpty());
        // A trimmed blank is an empty string, which would equal the stored password of 1005 in a
        // plain comparison. It must be refused all the same.
        enterPassword(QStringLiteral(" "));
        EXPECT_FALSE(frameOpen()) << c.toStdString();
        EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
        code->setFocus();
    }
}

TEST_F(LoginTest, CodeNotFoundOrWithoutNameCounts)
{
    // 9999 has no row, while 1004 has one with an empty name. Both get the same message, empty the
    // box, keep the focus there and count as an attempt, which gives 2 at the end.
    for (const QString& c : {QStringLiteral("9999"), QStringLiteral("1004")}) {
        enterCode(c);
        auto boxes = pf::MessageBoxScript::take();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].title, QStringLiteral("错误"));
        EXPECT_EQ(boxes[0].text, kWrongCode);
        EXPECT_EQ(boxes[0].icon, pf::Icon::StopSign);
        EXPECT_TRUE(code->text().isEmpty());
        EXPECT_TRUE(code->hasFocus());
        EXPECT_TRUE(vadu::g_operater.isEmpty());
    }
    EXPECT_EQ(login->attempts(), 2);
}

TEST_F(LoginTest, BlankCodeIsNoAttemptAndSelectsNobody)
{
    enterCode(QStringLiteral("1001"));
    // An operator is already selected at this point, so the blank entry must also clear
    // g_operater. Unlike an unknown code, it stays in the box and leaves the count at 0.
    ts::retype(code, QStringLiteral("   "));
    ts::pressEnter(code);
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kWrongCode);
    EXPECT_EQ(login->attempts(), 0);
    EXPECT_TRUE(vadu::g_operater.isEmpty());
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(code->text(), QStringLiteral("   "));
    // The box is not empty, so the confirmation checks, and finds nobody.
    password->setFocus();
    enterPassword(QStringLiteral("abc"));
    EXPECT_EQ(pf::MessageBoxScript::beeps(), (QList<int>{10, 10}));
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(login->attempts(), 1);
}

TEST_F(LoginTest, FoundThenNotFoundSelectsNobody)
{
    enterCode(QStringLiteral("1001"));
    code->setFocus();
    // The failed lookup drops 张三, empties the code box and counts 1. The silent refusal below
    // makes it 2.
    enterCode(QStringLiteral("8888"));
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
    EXPECT_TRUE(vadu::g_operater.isEmpty());
    password->setFocus();
    enterPassword(QStringLiteral("abc")); // code box empty: refused without a check
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kRefused);
    EXPECT_TRUE(pf::MessageBoxScript::beeps().isEmpty());
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(login->attempts(), 2);
}

TEST_F(LoginTest, FourthConfirmationClosesWithoutChecking)
{
    enterCode(QStringLiteral("1001"));
    // Three wrong passwords bring the count to 3 and leave the window open. The fourth
    // confirmation closes it although "abc" is right.
    for (int i = 0; i < 3; ++i)
        enterPassword(QStringLiteral("wrong"));
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 3);
    EXPECT_TRUE(loginOpen());
    // Drops the beeps of the three failed checks, so the empty beep list below speaks for the
    // fourth confirmation alone.
    pf::MessageBoxScript::clear();
    enterPassword(QStringLiteral("abc"));
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误 "));
    EXPECT_EQ(boxes[0].text, kRefused);
    EXPECT_TRUE(pf::MessageBoxScript::beeps().isEmpty());
    EXPECT_FALSE(loginOpen());
    EXPECT_FALSE(frameOpen());
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(LoginTest, CodesNotFoundCountTowardsTheLimit)
{
    // Two unknown codes count 1 and 2, and the wrong password makes 3. The limit is therefore
    // shared, not kept for each box.
    enterCode(QStringLiteral("7001"));
    enterCode(QStringLiteral("7002"));
    enterCode(QStringLiteral("1001"));
    enterPassword(QStringLiteral("bad")); // third attempt
    EXPECT_TRUE(loginOpen());
    enterPassword(QStringLiteral("abc")); // fourth: closes
    EXPECT_FALSE(loginOpen());
    EXPECT_FALSE(frameOpen());
}

TEST_F(LoginTest, EmptyPasswordCountsButNeverClosesByItself)
{
    enterCode(QStringLiteral("1001"));
    // Five empty confirmations take the count to 5, past the limit of 3, yet the window stays.
    // Only the next confirmation with text in the box closes it, again without accepting the right
    // password.
    for (int i = 0; i < 5; ++i)
        ts::click(ok);
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 5);
    for (const auto& b : boxes)
        EXPECT_EQ(b.text, kRefused);
    EXPECT_TRUE(pf::MessageBoxScript::beeps().isEmpty());
    EXPECT_TRUE(loginOpen());
    EXPECT_EQ(login->attempts(), 5);
    enterPassword(QStringLiteral("abc"));
    EXPECT_FALSE(loginOpen());
    EXPECT_FALSE(frameOpen());
}

TEST_F(LoginTest, AClickConfirmsOnce)
{
    enterCode(QStringLiteral("1001"));
    ts::type(password, QStringLiteral("nope"));
    // The click also takes the focus from a box with changed text. If leaving the box confirmed as
    // well, there would be two message boxes and two attempts.
    ts::click(ok);
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
    EXPECT_EQ(login->attempts(), 1);
    ts::type(password, QStringLiteral("abc"));
    ts::click(ok);
    EXPECT_TRUE(frameOpen());
}

TEST_F(LoginTest, ErasingThePasswordAndClickingShowsOneBoxAndCountsOnce)
{
    enterCode(QStringLiteral("1001"));
    ts::type(password, QStringLiteral("abc"));
    // Three Backspaces for three letters leave a box that was edited but is empty, a state that
    // differs from one never touched. It must still give one refusal.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(password, Qt::Key_Backspace);
    ASSERT_TRUE(password->text().isEmpty());
    ts::click(ok);
    auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误 "));
    EXPECT_EQ(boxes[0].text, kRefused);
    EXPECT_EQ(login->attempts(), 1);
    // The box gave the focus back; the password typed next confirms once.
    EXPECT_TRUE(password->hasFocus());
    ts::type(password, QStringLiteral("abc"));
    ts::pressEnter(password);
    EXPECT_TRUE(frameOpen());
}

TEST_F(LoginTest, CancelAndEscCloseWithoutTheFrame)
{
    ts::click(cancel);
    EXPECT_FALSE(loginOpen());
    EXPECT_FALSE(frameOpen());
    login = qobject_cast<app::ww_login*>(pf::WindowRegistry::open(QStringLiteral("ww_login"), pf::OpenAs::TopLevel));
    ASSERT_TRUE(ts::showActive(login));
    // The members code and password still refer to the first window, so the boxes of the reopened
    // one are looked up by name.
    login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1"))->setFocus();
    ts::pressEsc(login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1")));
    EXPECT_FALSE(loginOpen());
    EXPECT_FALSE(frameOpen());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

} // namespace
