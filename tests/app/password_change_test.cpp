/*
 * Tests the dialog that changes the administrator's password: the order of its checks, what
 * remains in the boxes after a refusal, and what ends up in the database. Each test starts with
 * the dialog open, fills its three boxes, clicks and reads the one message box that results. A
 * success closes the dialog, so a further change has to open it again, while a refusal or failure
 * leaves it open for another try. Stored passwords are read back from the database and checked as
 * digests, and once through a real login.
 */
#include "app_fixture.h"
#include "app/passwordcheck.h"
#include "app/ww_login.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/password.h"

using namespace apptest;

namespace {

class PasswordChangeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openDialog();
    }
    void openDialog()
    {
        // Lets a dialog that has just been closed go away first, so that the registry opens a new
        // one. All box pointers are then fetched again, because those of the former dialog no
        // longer apply.
        settle();
        dialog = qobject_cast<pf::Window*>(pf::WindowRegistry::open(QStringLiteral("w_mm"), pf::OpenAs::Modal));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ts::showActive(dialog));
        oldBox = dialog->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1"));
        newBox = dialog->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_2"));
        repeatBox = dialog->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_3"));
        change = dialog->findChild<QPushButton*>(QStringLiteral("cb_1"));
        ASSERT_TRUE(oldBox && newBox && repeatBox && change);
    }
    void fill(const QString& oldText, const QString& newText, const QString& repeatText)
    {
        const QList<std::pair<pf::SingleLineEdit*, QString>> boxes{{oldBox, oldText}, {newBox, newText}, {repeatBox, repeatText}};
        for (const auto& [box, text] : boxes) {
            // Each box gets the focus before its text is replaced, in the order a user would go
            // through them. Text left from an earlier try is overwritten.
            box->setFocus();
            ts::retype(box, text);
        }
    }
    // The one box the click showed.
    pf::BoxRecord onlyBox()
    {
        // take() hands over the recorded boxes and empties the record, so each click is judged by
        // itself.
        const auto boxes = pf::MessageBoxScript::take();
        EXPECT_EQ(boxes.size(), 1);
        // A missing box yields an empty record, so the caller's comparisons fail normally instead
        // of reading past the list.
        return boxes.isEmpty() ? pf::BoxRecord{} : boxes.front();
    }
    bool dialogOpen()
    {
        settle();
        return pf::WindowRegistry::find(QStringLiteral("w_mm")) != nullptr;
    }

    QPointer<pf::Window> dialog;
    pf::SingleLineEdit* oldBox = nullptr;
    pf::SingleLineEdit* newBox = nullptr;
    pf::SingleLineEdit* repeatBox = nullptr;
    QPushButton* change = nullptr;
};

TEST_F(PasswordChangeTest, DialogAndControls)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("管理员密码修改"));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->size(), QSize(pf::ux(1691), pf::uy(1044)));
    for (auto* b : {oldBox, newBox, repeatBox})
        EXPECT_EQ(b->echoMode(), QLineEdit::Password);
    EXPECT_EQ(oldBox->accessibleName(), QStringLiteral("原密码"));
    EXPECT_EQ(newBox->accessibleName(), QStringLiteral("新密码"));
    EXPECT_EQ(repeatBox->accessibleName(), QStringLiteral("重复新密码"));
    EXPECT_EQ(change->text(), QStringLiteral("修改"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("cb_2"))->text(), QStringLiteral("放弃"));
}

TEST_F(PasswordChangeTest, ChecksInTheirOrder)
{
    const QString before = storedPassword(data::kAdminCode);
    // The flags tell what stays in the boxes after the message. newKept covers the new password
    // and its repetition, which are kept or emptied together.
    struct Case {
        QString oldText, newText, repeatText, message;
        bool oldKept, newKept;
    };
    // Each case fails one check while an earlier or later one could also speak. A wrong old
    // password is reported even if the new ones are empty. " admin " passes after trimming, so the
    // blank new password is reported next, and "n1" against "n2" is reached last.
    const QList<Case> cases{
        {QStringLiteral("wrong"), QString(), QString(), QStringLiteral("原密码不对！"), false, true},
        {QStringLiteral("   "), QStringLiteral("n1"), QStringLiteral("n1"), QStringLiteral("原密码不对！"), false, true},
        {QStringLiteral(" admin "), QStringLiteral("   "), QStringLiteral("n1"), QStringLiteral("密码不能为空！"), true, true},
        {QStringLiteral("admin"), QStringLiteral("n1"), QString(), QStringLiteral("密码不能为空！"), true, true},
        {QStringLiteral("admin"), QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("两次新密码不一致，请重新输入！"),
         true, false},
    };
    for (const Case& c : cases) {
        fill(c.oldText, c.newText, c.repeatText);
        ts::click(change);
        const pf::BoxRecord box = onlyBox();
        EXPECT_EQ(box.title, QStringLiteral("提示"));
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.icon, pf::Icon::Information);
        // A box that is kept holds the text exactly as typed, with its blanks: " admin " stays "
        // admin ".
        EXPECT_EQ(oldBox->text(), c.oldKept ? c.oldText : QString()) << c.message.toStdString();
        EXPECT_EQ(newBox->text(), c.newKept ? c.newText : QString());
        EXPECT_EQ(repeatBox->text(), c.newKept ? c.repeatText : QString());
        EXPECT_TRUE(dialogOpen());
    }
    // None of the five refusals may have touched the stored value.
    EXPECT_EQ(storedPassword(data::kAdminCode), before);
}

TEST_F(PasswordChangeTest, NewPasswordIsStoredAsDigestAndNeededAtTheNextLogin)
{
    // Blanks around the new password are trimmed before comparing and storing, so " new1 " equals
    // "new1" and the digest is made from "new1".
    fill(QStringLiteral("admin"), QStringLiteral(" new1 "), QStringLiteral("new1"));
    ts::click(change);
    const pf::BoxRecord box = onlyBox();
    EXPECT_EQ(box.title, QStringLiteral("提示"));
    EXPECT_EQ(box.text, QStringLiteral("密码修改成功！"));
    EXPECT_FALSE(dialogOpen());
    const QString stored = storedPassword(data::kAdminCode);
    EXPECT_TRUE(pf::isPasswordDigest(stored));
    // The digest is tested through the check function instead of against a fixed value.
    EXPECT_TRUE(app::passwordPasses(QStringLiteral("new1"), stored));
    EXPECT_FALSE(app::passwordPasses(QStringLiteral("admin"), stored));
    // Committed: a rollback keeps it.
    pf::sqlca().rollback();
    EXPECT_EQ(storedPassword(data::kAdminCode), stored);

    // The login reads the new value.
    auto* login = qobject_cast<app::ww_login*>(pf::WindowRegistry::open(QStringLiteral("ww_login"), pf::OpenAs::TopLevel));
    ASSERT_TRUE(ts::showActive(login));
    auto* code = login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1"));
    auto* password = login->findChild<pf::SingleLineEdit*>(QStringLiteral("sle_2"));
    ts::retype(code, data::kAdminCode);
    ts::pressEnter(code);
    ts::retype(password, QStringLiteral("admin"));
    ts::pressEnter(password);
    // The old password is refused with one box. That is the first attempt, so the login is still
    // open for the new one.
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
    ts::retype(password, QStringLiteral("new1"));
    ts::pressEnter(password);
    EXPECT_NE(pf::WindowRegistry::find(QStringLiteral("w_vadu_main")), nullptr);
}

TEST_F(PasswordChangeTest, TwoChangesAndAPlainTextStart)
{
    // Puts a plain text in the administrator's row, which must be accepted as the old password
    // once. The change replaces it with a digest.
    ASSERT_TRUE(pf::sqlca().updateRows(QStringLiteral("ryb"), {{QStringLiteral("password"), QStringLiteral("plain8046")}},
                                       {{QStringLiteral("code"), data::kAdminCode}}));
    ASSERT_EQ(pf::sqlca().commit(), 0);
    fill(QStringLiteral("plain8046"), QStringLiteral("second"), QStringLiteral("second"));
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("密码修改成功！"));
    EXPECT_TRUE(pf::isPasswordDigest(storedPassword(data::kAdminCode)));

    // The success closed the first dialog. In the new one the former plain text is refused, and
    // "second" then passes without reopening.
    openDialog();
    fill(QStringLiteral("plain8046"), QStringLiteral("third"), QStringLiteral("third"));
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("原密码不对！"));
    fill(QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("third"));
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("密码修改成功！"));
    EXPECT_TRUE(app::passwordPasses(QStringLiteral("third"), storedPassword(data::kAdminCode)));
}

TEST_F(PasswordChangeTest, MissingOrNullAdministratorRowLetsNothingPass)
{
    // The row is changed after SetUp opened the dialog, so the click itself has to read it. A NULL
    // password and a missing row both end in the message for a wrong old password, not in a
    // database error.
    ts::exec(QStringLiteral("update ryb set password = null where code = '8046'"));
    fill(QStringLiteral("admin"), QStringLiteral("x"), QStringLiteral("x"));
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("原密码不对！"));
    ts::exec(QStringLiteral("delete from ryb where code = '8046'"));
    fill(QStringLiteral("admin"), QStringLiteral("x"), QStringLiteral("x"));
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("原密码不对！"));
}

TEST_F(PasswordChangeTest, FailedOrEmptyUpdateRollsBackAndKeepsTheBoxes)
{
    const QString before = storedPassword(data::kAdminCode);
    // The two triggers make the update fail in different ways. raise(abort) ends it with an error,
    // while raise(ignore) skips the row silently, so the statement succeeds with no row changed.
    // Both must count as a failure.
    for (const QString& trigger :
         {QStringLiteral("create trigger ryb_no before update on ryb begin select raise(abort, 'refused'); end"),
          QStringLiteral("create trigger ryb_no before update on ryb begin select raise(ignore); end")}) {
        ts::exec(trigger);
        fill(QStringLiteral("admin"), QStringLiteral("new2"), QStringLiteral("new2"));
        ts::click(change);
        const pf::BoxRecord box = onlyBox();
        EXPECT_EQ(box.title, QStringLiteral("错误"));
        EXPECT_EQ(box.text, QStringLiteral("密码修改失败！"));
        EXPECT_TRUE(dialogOpen());
        // Unlike a wrong entry, a failed write keeps all three boxes, so the user can simply press
        // again.
        EXPECT_EQ(oldBox->text(), QStringLiteral("admin"));
        EXPECT_EQ(newBox->text(), QStringLiteral("new2"));
        EXPECT_EQ(repeatBox->text(), QStringLiteral("new2"));
        EXPECT_EQ(storedPassword(data::kAdminCode), before);
        // Frees the name for the next round and, after the last one, lets the update through.
        ts::exec(QStringLiteral("drop trigger ryb_no"));
    }
    // Pressing again repeats everything and now succeeds.
    ts::click(change);
    EXPECT_EQ(onlyBox().text, QStringLiteral("密码修改成功！"));
    EXPECT_TRUE(app::passwordPasses(QStringLiteral("new2"), storedPassword(data::kAdminCode)));
}

TEST_F(PasswordChangeTest, GiveUpWritesNothing)
{
    const QString before = storedPassword(data::kAdminCode);
    // The entries are valid and would be accepted, so the unchanged row is due to the button
    // alone.
    fill(QStringLiteral("admin"), QStringLiteral("n"), QStringLiteral("n"));
    ts::click(dialog->findChild<QPushButton*>(QStringLiteral("cb_2")));
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    EXPECT_EQ(storedPassword(data::kAdminCode), before);
}

} // namespace
