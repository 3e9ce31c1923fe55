// A read that fails is reported as the database's error, never taken as
// "no such operator" or as a wrong password, and grants nothing.
#include "app_fixture.h"
#include "app/passwordcheck.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/faults.h"

using namespace apptest;

namespace {

// Each test arms pf::FaultScript so that a chosen read fails, drives a window as an operator
// would, and then checks both the box shown and the state left behind.
class ReadErrorTest : public AppTest {
protected:
    void TearDown() override
    {
        // The armed failure is static state rather than part of the fixture, so a test that stops
        // early would hand it on to whatever reads next. It is cleared before the base class tears
        // down.
        pf::FaultScript::clear();
        AppTest::TearDown();
    }
    pf::Window* open(const char* name, pf::OpenAs as)
    {
        // The cast gives null when the registry returns no window or one that isn't a pf::Window.
        // EXPECT is used because ASSERT can't be used in a function that returns a value.
        auto* w = qobject_cast<pf::Window*>(pf::WindowRegistry::open(QString::fromLatin1(name), as));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(ts::showActive(w));
        }
        return w;
    }
    static pf::SingleLineEdit* box(QWidget* w, const char* name)
    {
        return w->findChild<pf::SingleLineEdit*>(QString::fromLatin1(name));
    }
    // The one box shown, which must be the database's error.
    static void expectReadErrorBox() { EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text()); }
};

TEST_F(ReadErrorTest, TheLoginLookupSelectsNobodyAndCountsNoAttempt)
{
    pf::Window* login = open("ww_login", pf::OpenAs::TopLevel);
    pf::SingleLineEdit* code = box(login, "sle_1");
    // Four failed lookups, either of its two reads: four attempts would end
    // the login at the next confirmation.
    for (int read : {1, 2, 1, 2}) {
        // The count starts afresh here: 1 fails the first read of the next lookup, 2 lets that one
        // pass and fails the second. It must be armed before Enter, which starts the lookup.
        pf::FaultScript::failRead(read);
        ts::retype(code, data::kAdminCode);
        ts::pressEnter(code);
        expectReadErrorBox();
        EXPECT_TRUE(vadu::g_operater.isEmpty());
        EXPECT_TRUE(vadu::g_password.isEmpty());
        EXPECT_TRUE(code->text().isEmpty());
    }
    // No failure is armed now, so this fifth lookup succeeds and the name replaces the code in the
    // box. Had the four failures counted as attempts, the confirmation below would end the login
    // instead of opening w_vadu_main.
    ts::retype(code, data::kAdminCode);
    ts::pressEnter(code);
    EXPECT_EQ(code->text(), QStringLiteral("管理员"));
    ts::retype(box(login, "sle_2"), ts::kTestAdminPassword);
    ts::pressEnter(box(login, "sle_2"));
    settle();
    EXPECT_NE(pf::WindowRegistry::find(QStringLiteral("w_vadu_main")), nullptr);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ReadErrorTest, ThePasswordCheckThatCannotReadChangesNothing)
{
    pf::Window* dialog = open("w_mm", pf::OpenAs::Modal);
    // Taken before the failure is armed, so that the failure falls on the dialog's own check and
    // not on this lookup.
    const QString before = storedPassword(data::kAdminCode);
    for (const char* name : {"sle_1", "sle_2", "sle_3"})
        ts::retype(box(dialog, name), QString::fromLatin1(name) == u"sle_1" ? ts::kTestAdminPassword
                                                                             : QStringLiteral("new-pw"));
    pf::FaultScript::failRead(1);
    ts::click(dialog->findChild<QPushButton*>(QStringLiteral("cb_1")));
    expectReadErrorBox();
    EXPECT_EQ(storedPassword(data::kAdminCode), before);
    EXPECT_EQ(box(dialog, "sle_1")->text(), ts::kTestAdminPassword);
    EXPECT_EQ(box(dialog, "sle_2")->text(), QStringLiteral("new-pw"));

    // The same click again, with nothing retyped: the boxes kept their texts and the failure is
    // used up, so the change now goes through.
    ts::click(dialog->findChild<QPushButton*>(QStringLiteral("cb_1")));
    EXPECT_EQ(pf::MessageBoxScript::take().value(0).text, QStringLiteral("密码修改成功！"));
    // Compared through passwordPasses because the stored form is a digest, not the typed text.
    EXPECT_TRUE(app::passwordPasses(QStringLiteral("new-pw"), storedPassword(data::kAdminCode)));
}

} // namespace
