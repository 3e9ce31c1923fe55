// The funeral leave window driven as an operator: the lookup with the count
// of earlier funeral leave and the sangjb rule by age, the travel days, the
// save with check A, the clear and the history.
#include "leave_window_driver.h"

using namespace leavetest;

namespace {

// Drives one window through lookup, dates, travel days and save, and after each step compares the
// field texts, the message boxes and the stored rows. SetUp opens the window, so a test body
// starts by adding employees, earlier leave or rule rows and then looks somebody up. The lookup
// leaves an allowance behind, and the save weighs the charged days against it, so dates and travel
// days are entered after the lookup. A record's id comes from the clock's second, so a second
// record needs later(1) first.
class FuneralLeave : public LeaveWindowTest {
protected:
    void SetUp() override { openWindow("w_sangj"); }
};

} // namespace

TEST_P(FuneralLeave, Opening)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("请丧假"));
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    auto* types = get<QComboBox>("ddlb_2");
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), QStringLiteral("丧假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("丧假"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_EQ(em_3()->maximum(), 10.0);
    EXPECT_EQ(get("sle_16")->accessibleName(), QStringLiteral("本单位记录休丧假"));
    EXPECT_EQ(line("st_29"), QStringLiteral("次"));
    EXPECT_FALSE(red("st_28"));
    EXPECT_FALSE(red("st_10"));
    EXPECT_FALSE(red("st_20"));
    EXPECT_EQ(text("sle_14"), QString());
    // With nobody loaded the save stops at the employee check: one box, and no word about days or
    // allowance.
    EXPECT_EQ(save(), QStringList{kNoEmployee});
}

TEST_P(FuneralLeave, TheLookupCountsEarlierFuneralLeaveAndGrantsTheRuleDays)
{
    // The count takes records, not days, and is not bound to the year shown. J1, J2 and J3 make 3
    // although their days add up to 6 and two lie in earlier years; J4 has status 2 and is left
    // out. J5 is another type and goes into the sum in sle_5 instead.
    addLeave(QStringLiteral("J1"), QStringLiteral("丧假"), 3, QStringLiteral("1"), QStringLiteral("2019"));
    addLeave(QStringLiteral("J2"), QStringLiteral("丧假"), 1, QStringLiteral("0"));
    addLeave(QStringLiteral("J3"), QStringLiteral("丧假"), 2, QStringLiteral("3"), QStringLiteral("2024"));
    addLeave(QStringLiteral("J4"), QStringLiteral("丧假"), 3, QStringLiteral("2"));
    addLeave(QStringLiteral("J5"), QStringLiteral("事假"), 1.5, QStringLiteral("0"));
    find(QStringLiteral("001"));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(text("sle_16"), QStringLiteral("3"));
    EXPECT_EQ(text("sle_5"), QStringLiteral("1.5"));
    EXPECT_EQ(line("st_10"), QStringLiteral("张三可休丧假3天。"));
    EXPECT_EQ(line("st_20"), QString());
    // the funeral-leave flag plays no part
    person(2, {{"sangj", QStringLiteral("0")}});
    find(QStringLiteral("002"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("0"));
    EXPECT_EQ(line("st_10"), QStringLiteral("员工2可休丧假3天。"));
}

TEST_P(FuneralLeave, AStatusOtherThanInServiceGetsNoneAndNoStatusIsInService)
{
    // A null status and an empty one are different cases: null passes as in service, an empty text
    // is refused like any other status. The saving case stands last, so the refused ones before it
    // can ask for an empty record list.
    const struct Case {
        const char* what;
        QVariant zt;
        bool refused;
    } cases[] = {{"retired", QStringLiteral("退休"), true},
                 {"an empty status", QStringLiteral(""), true},
                 {"no status", QVariant(), false}};
    int n = 1;
    for (const Case& c : cases) {
        person(++n, {{"name", QStringLiteral("王芳")}, {"zt", c.zt}});
        press("cb_2");
        // 张三 is looked up first so that his line and his 3 days are there to be left behind;
        // without him the checks on the next employee would pass on a blank window.
        find(QStringLiteral("001"));
        find(QStringLiteral("00%1").arg(n));
        EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y%1").arg(n)) << c.what;
        if (c.refused) {
            EXPECT_EQ(line("st_20"), QStringLiteral("原因：不在职不享受。")) << c.what;
            EXPECT_EQ(line("st_10"), QString()) << c.what; // none of 张三's left beside her
            // One day against an allowance of 0 is over it. With the end before the start, 07/02
            // to 07/01, the count is 0, and then the missing days are told instead of the
            // allowance.
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
            EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.what;
            dates(QStringLiteral("2025/07/02"), QStringLiteral("2025/07/01"));
            EXPECT_EQ(save(), QStringList{kNoDays}) << c.what;
            EXPECT_TRUE(records().isEmpty()) << c.what;
        } else {
            EXPECT_EQ(line("st_20"), QString()) << c.what;
            EXPECT_EQ(line("st_10"), QStringLiteral("王芳可休丧假3天。")) << c.what;
            // The allowance is held in tenths of a day, so 30 stands for the 3 days of the line.
            EXPECT_EQ(entry()->allowanceTenths(), 30) << c.what;
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
            EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << c.what;
            ASSERT_EQ(records().size(), 1) << c.what;
            EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QStringLiteral("Y%1").arg(n)) << c.what;
            EXPECT_EQ(records()[0].value(QStringLiteral("day")).toDouble(), 3.0) << c.what;
        }
    }
}

TEST_P(FuneralLeave, TheRuleRangeHoldsTheAgeAtBothBounds)
{
    // The update has no condition and closes the existing range at 59. The new row begins at 60,
    // so the two ranges touch without overlapping and the days, 3 or 5, tell which one was read.
    exec(QStringLiteral("update sangjb set gl2 = 59"));
    exec(QStringLiteral("insert into sangjb (id, dw, gl1, gl2, y_day, k_day, ok) values ('2', '2', 60, 150, 5, 0, '0')"));
    const struct Case {
        QString sfz;
        const char* line;
    } cases[] = {
        {idOfAge(59), "可休丧假3天。"},
        {idNumber(kToday.addDays(-365 * 60 + 1)), "可休丧假3天。"}, // a day short of 60
        {idOfAge(60), "可休丧假5天。"},                            // ok "0" grants all the same
        {QStringLiteral("1234567890123456"), "可休丧假3天。"},     // wrong length: age 0
    };
    int n = 1;
    for (const Case& c : cases) {
        person(++n, {{"sfz", c.sfz}});
        find(QStringLiteral("00%1").arg(n));
        EXPECT_EQ(line("st_10"), QStringLiteral("员工%1").arg(n) + QString::fromUtf8(c.line)) << c.sfz.toStdString();
    }
    // The 16-digit number comes last and brings the notice about the identity number. The lookup
    // goes on after it with age 0, which the first row holds.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("提示|身份证号码不符|i|OK|1")});

    // no row holds the age: nothing, not the days of before
    exec(QStringLiteral("delete from sangjb"));
    // The same employee had 3 days a moment ago. With no row left the line is still written, now
    // with 0, and one day is already too many.
    find(QStringLiteral("002"));
    EXPECT_EQ(line("st_10"), QStringLiteral("员工2可休丧假0天。"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});
}

TEST_P(FuneralLeave, TravelDaysAndTheSave)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    // The last argument is the answer to the question: 2 turns the travel days down, 1 accepts
    // them. Turned down, the field goes back to 0 while the dates and the count of 3 stay.
    travel(QStringLiteral("2"), 2);
    EXPECT_EQ(boxes(), QStringList{travelQuestion("2")});
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_EQ(text("sle_14"), QStringLiteral("3"));
    EXPECT_FALSE(locked());
    travel(QStringLiteral("2"), 1);
    // Two travel days move the end from 07/03 to 07/05 and the count from 3 to 5. The period now
    // exceeds the 3 days granted, yet it can be saved, because travel days are not charged: 5 - 2
    // = 3.
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/07/05"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("5"));
    EXPECT_TRUE(locked());
    find(QStringLiteral("001"));
    EXPECT_TRUE(locked());

    EXPECT_EQ(save(true), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增路程假"));
    EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
    const auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    expectRecord(rs[0], recordOf({{"type", QStringLiteral("丧假")}, {"liy", QStringLiteral("丧假")},
                                  {"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/05")},
                                  {"day", 3.0}, {"int1", 2.0}}));
}

TEST_P(FuneralLeave, ChargedDaysAgainstTheAllowance)
{
    find(QStringLiteral("001"));
    // 4 of 3 before 3 of 3; a failed insert leaves the form as it was
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/04"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    // Somebody else's record takes the id this second would give, so the insert fails on the key
    // although every check has passed. One second later the id is free and the same form,
    // untouched, is saved.
    ts::addLeaveRecord({{"id", QStringLiteral("J250616100000")}, {"xlh", QStringLiteral("Y9")}});
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    EXPECT_EQ(save(), QStringList{kSaveFailed});
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    later(1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().size(), 2);
}

TEST_P(FuneralLeave, TheClearEmptiesTheCountAndGoesBackToTheCode)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("丧假"), 3, QStringLiteral("1"));
    // Searching by name moves the mode off rb_1, so that the check after the clear shows it was
    // set back.
    find(QStringLiteral("张三"), "rb_2");
    ASSERT_EQ(text("sle_16"), QStringLiteral("1"));
    ts::retype(get("sle_15"), QStringLiteral("祖父去世"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    travel(QStringLiteral("1"), 1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    press("cb_2");
    EXPECT_TRUE(get<QRadioButton>("rb_1")->isChecked());
    for (const char* f : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9", "sle_10",
                          "sle_11", "sle_12", "sle_13", "sle_14", "sle_16"})
        EXPECT_EQ(text(f), QString()) << f;
    // The reason typed by the operator outlives the clear, while the count of earlier leave in
    // sle_16 is emptied with the other fields.
    EXPECT_EQ(text("sle_15"), QStringLiteral("祖父去世"));
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
    later(1);
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_EQ(records().size(), 2); // J1 and the one saved
}

TEST_P(FuneralLeave, TheBackgroundLeavesThePickListShown)
{
    // The second name contains the first, so a search for their common character finds two
    // employees and the list opens instead of loading one.
    ts::addEmployee({{"id", QStringLiteral("Y2")}, {"code", QStringLiteral("002")}, {"name", QStringLiteral("张三丰")}});
    find(QStringLiteral("张"), "rb_2");
    auto* list = get<pf::GridView>("dw_1");
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() - 5));
    EXPECT_TRUE(list->isVisible());
}

TEST_P(FuneralLeave, TheHistoryHandsOverFuneralLeave)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("丧假"), 3, QStringLiteral("1"));
    find(QStringLiteral("001"));
    press("cb_4");
    EXPECT_EQ(handedOver(), QStringLiteral("Y1|2025|丧假"));
    EXPECT_EQ(historyIds(), QStringList{"J1"});
}

TEST_P(FuneralLeave, AnUnreadableRuleTableGrantsNothing)
{
    find(QStringLiteral("001"));
    ASSERT_EQ(line("st_10"), QStringLiteral("张三可休丧假3天。"));
    // Renaming the table makes the read of the rule fail while the leave records stay readable.
    // The first lookup has granted 3 days, so the refused save at the end shows that the failed
    // one took them back.
    exec(QStringLiteral("alter table sangjb rename to sangjb_away"));
    MessageBoxScript::clear();
    find(QStringLiteral("001"));
    expectReadError();
    EXPECT_EQ(text("sle_16"), QStringLiteral("0")); // the count was read; the rule was not
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    EXPECT_TRUE(records().isEmpty());
}

// The TEST_P bodies above are patterns; this line turns each of them into one test per engine that
// ts::engines() returns, with engineParam forming the name.
INSTANTIATE_TEST_SUITE_P(Engines, FuneralLeave, ::testing::ValuesIn(ts::engines()), engineParam);
