// The annual-leave window's dates, special days and the slip's buttons as an
// operator uses them: clicks from field to field, typed digits, boxes that
// take the focus while they are shown.
#include "leave_window_driver.h"

#include <QLineEdit>
#include <QMdiArea>

using namespace leavetest;

namespace {

class ControlsInUse : public LeaveWindowTest {
protected:
    // A click into a field, where its text begins.
    static void clickInto(QWidget* field)
    {
        QWidget* target = field->findChild<QLineEdit*>() ? field->findChild<QLineEdit*>() : field;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
    }
};

TEST_P(ControlsInUse, TheDateWarningShowsOnceMovingFromStartToEndAndBack)
{
    openWindow("w_nxj");
    auto* em1 = em("em_1");
    auto* em2 = em("em_2");
    // Before any lookup the allowance is 0: every day count is too many.
    clickInto(em1);
    MessageBoxScript::clear();
    clickInto(em2);
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_TRUE(em2->hasFocus());
    clickInto(em1);
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_TRUE(em1->hasFocus());
    clickInto(em2);
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_EQ(text("sle_14"), QStringLiteral("1"));

    // A date typed over the one shown, then back to the start date.
    QTest::keyClick(em2, Qt::Key_Home);
    QTest::keyClicks(em2, QStringLiteral("20250620"));
    EXPECT_EQ(em2->text(), QStringLiteral("2025/06/20"));
    clickInto(em1);
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_EQ(text("sle_14"), QStringLiteral("5"));
    EXPECT_TRUE(em1->hasFocus());
}

TEST_P(ControlsInUse, TheSpecialDaysShowTheTextsTheyAreGivenAndReadAsTheNumber)
{
    openWindow("w_nxj");
    auto* em3 = em_3();
    EXPECT_EQ(em3->text(), QStringLiteral("0"));
    EXPECT_EQ(em3->value(), 0.0);

    MessageBoxScript::answer(2);
    ts::retype(em3, QStringLiteral("2"));
    ts::pressEnter(em3);
    EXPECT_EQ(boxes(), QStringList{extraDaysQuestion("特殊", "2")});
    EXPECT_EQ(em3->text(), QStringLiteral("0."));
    EXPECT_EQ(em3->value(), 0.0);
    EXPECT_TRUE(em3->isEnabled());
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    // Refused: Enter again asks nothing, the text is no change of the operator's.
    ts::pressEnter(em3);
    EXPECT_TRUE(boxes().isEmpty());

    press("cb_2");
    EXPECT_EQ(em3->text(), QStringLiteral("0"));
}

TEST_P(ControlsInUse, TheSlipsPreviewButtonIsReadAsItsCaption)
{
    openWindow("w_xjd", {}, pf::OpenAs::Modal);
    auto* cb3 = get<QPushButton>("cb_3");
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("预览"));
    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("关闭"));
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("关闭"));
    ts::click(cb3);
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("预览"));
}

TEST_P(ControlsInUse, EveryLeaveWindowOpensReadyForACodeAndEnter)
{
    const char* const windows[] = {"w_nxj", "w_bsj", "w_hj",  "w_sangj",  "w_cj",
                                   "w_cj_2t", "w_lcj", "w_cj_qt", "w_tqj_po", "w_tqj_fm"};
    // a married woman, whom every window loads
    freshDatabase({{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}});
    if (IsSkipped() || HasFatalFailure())
        return;
    QMdiArea frame;
    frame.resize(1400, 900);
    for (pf::OpenAs how : {pf::OpenAs::TopLevel, pf::OpenAs::Sheet}) {
        const char* as = how == pf::OpenAs::Sheet ? " as a sheet" : " on its own";
        pf::WindowRegistry::setSheetArea(how == pf::OpenAs::Sheet ? &frame : nullptr);
        if (how == pf::OpenAs::Sheet) {
            ASSERT_TRUE(ts::showActive(&frame));
        }
        for (const char* name : windows) {
            ts::closeWindows();
            w = pf::WindowRegistry::open(QString::fromLatin1(name), how);
            ASSERT_TRUE(w) << name;
            QWidget* top = how == pf::OpenAs::Sheet ? static_cast<QWidget*>(&frame) : w;
            ASSERT_TRUE(QTest::qWaitForWindowActive(top)) << name << as;
            QApplication::processEvents();
            QWidget* typedInto = QApplication::focusWidget();
            EXPECT_EQ(typedInto, get("sle_1")) << name << as;
            if (!typedInto)
                continue;
            QTest::keyClicks(typedInto, QStringLiteral("001"));
            QTest::keyClick(typedInto, Qt::Key_Return);
            EXPECT_TRUE(boxes().isEmpty()) << name << as;
            EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y1")) << name << as;
            EXPECT_EQ(text("sle_2"), QStringLiteral("张三")) << name << as;
            MessageBoxScript::clear();
        }
    }
    ts::closeWindows();
    pf::WindowRegistry::setSheetArea(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, ControlsInUse, ::testing::ValuesIn(ts::engines()), engineParam);

} // namespace
