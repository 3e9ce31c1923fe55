// The joining date of the employee entry as an operator enters it: digits
// typed over "0000/00/00", an impossible date refused, the spin buttons.
#include "employee_fixture.h"
#include "platform/controls.h"
#include "staff/w_input.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with the employee entry open and its code, name and ID-card number typed in, so
// the cases differ only in what happens to the date in em_2.
class JoiningDate : public et::WindowTest {
protected:
    void SetUp() override
    {
        et::WindowTest::SetUp();
        // Set after the base SetUp and before the window opens, so the spin test can count from
        // 2008/03/15 whatever day it runs.
        pf::Clock::set(QDateTime(QDate(2008, 3, 15), QTime(14, 30, 5)));
        w = open<staff::w_input>("w_input");
        ASSERT_TRUE(w);
        date = child<pf::DateMask>(w, "em_2");
        ASSERT_TRUE(date);
        ts::retype(child<QLineEdit>(w, "sle_2"), QStringLiteral("A100"));
        ts::retype(child<QLineEdit>(w, "sle_3"), QStringLiteral("王五"));
        ts::retype(child<QLineEdit>(w, "sle_5"), QStringLiteral("110101198002291234"));
    }
    // Into the field from the ID-card number, as Tab goes, then the keys.
    void typeDate(const QString& keys)
    {
        // The key goes to sle_5, so this also requires em_2 to follow it in the tab order. A
        // failed ASSERT leaves only this helper; the test goes on.
        ts::pressTab(child<QLineEdit>(w, "sle_5"));
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClicks(date, keys);
    }
    QString saved()
    {
        // Drops the boxes recorded so far, so the comparison below sees just those the save
        // raises.
        pf::MessageBoxScript::take();
        ts::click(child<QPushButton>(w, "cb_2"));
        EXPECT_EQ(ts::boxTexts(), QStringList{QStringLiteral("提示|数据保存成功!")});
        const auto row = pf::sqlca().selectRow(QStringLiteral("select times from main where code = 'A100'"));
        // The text keeps a missing row distinct from a row with an empty date.
        return row ? row->first().toString() : QStringLiteral("no row");
    }

    staff::w_input* w = nullptr;
    pf::DateMask* date = nullptr;
};

TEST_F(JoiningDate, DigitsTypedOverTheEmptyDateMakeTheDate)
{
    EXPECT_EQ(date->text(), QStringLiteral("0000/00/00"));
    typeDate(QStringLiteral("2001"));
    EXPECT_EQ(date->text(), QStringLiteral("2001/00/00"));
    // The four digits carry on at the month: the caret passes the slash without one being typed.
    QTest::keyClicks(date, QStringLiteral("0901"));
    EXPECT_EQ(date->text(), QStringLiteral("2001/09/01"));
    ts::pressTab(date);
    EXPECT_TRUE(pf::MessageBoxScript::beeps().isEmpty());
    EXPECT_EQ(saved(), QStringLiteral("2001/09/01"));
}

TEST_F(JoiningDate, AnImpossibleDateIsRefusedAndNoDateStays)
{
    // February 2001 has 28 days, so the 30th cannot stand. The refusal is checked after Tab has
    // left the field.
    typeDate(QStringLiteral("20010230"));
    ts::pressTab(date);
    EXPECT_EQ(pf::MessageBoxScript::beeps(), QList<int>{1});
    EXPECT_EQ(date->text(), QStringLiteral("0000/00/00"));
    EXPECT_EQ(saved(), QStringLiteral("0000/00/00"));
}

TEST_F(JoiningDate, TheSpinButtonsStartFromToday)
{
    // No keys: the focus arrives and the field keeps 0000/00/00, so the first Up gives today and
    // not the day after.
    typeDate({});
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->text(), QStringLiteral("2008/03/15"));
    QTest::keyClick(date, Qt::Key_Up); // a day: Tab selected the whole date
    EXPECT_EQ(date->text(), QStringLiteral("2008/03/16"));
    QTest::keyClick(date, Qt::Key_Home); // into the year
    QTest::keyClick(date, Qt::Key_Down);
    EXPECT_EQ(date->text(), QStringLiteral("2007/03/16"));
    ts::pressTab(date);
    EXPECT_EQ(saved(), QStringLiteral("2007/03/16"));
    // 新增 shows no date again.
    ts::click(child<QPushButton>(w, "cb_1"));
    EXPECT_EQ(date->text(), QStringLiteral("0000/00/00"));
}

} // namespace
