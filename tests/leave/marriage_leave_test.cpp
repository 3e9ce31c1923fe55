// The marriage leave window driven as an operator: the lookup with its
// refusals and the hjb rule, the travel days and their lock, the save that
// marks the employee married, the clear and the history.
#include "leave_window_driver.h"
#include "platform/faults.h"

#include <atomic>
#include <thread>

using namespace leavetest;

namespace {

// The exact text the `hun` column holds for a married employee. The tests use it both as an input
// that makes a lookup refuse and as the value a successful save has to leave behind.
const QString kMarried = QStringLiteral("已婚");

// Each test starts on a database of its own with Y1 (code 001) in it and the window open, but with
// nobody loaded. A test has to call find() before the panel, the allowance or a save mean anything
// for an employee.
class MarriageLeave : public LeaveWindowTest {
protected:
    // This replaces the base SetUp without calling it. The skip for an engine that is not
    // available still happens, because openWindow goes through freshDatabase, and a skip raised
    // within SetUp keeps the test body from running.
    void SetUp() override { openWindow("w_hj"); }
    // The full text of st_10 after a lookup that grants or computes days. `days` is compared as
    // text, so a whole number has to be shown as "10", not "10.0".
    QString entitlement(const QString& name, const char* days)
    {
        return name + QStringLiteral(" 可休婚假 ") + QString::fromLatin1(days) + QStringLiteral(" 天。");
    }
    // Makes every update of a row in `main` fail while reads and inserts there go on working. A
    // save can then insert its leave record and fail only at the change of `hun`, which is the
    // step in between that the test needs to break.
    void makeStatusChangesFail()
    {
        if (GetParam() == ts::Engine::SQLite) {
            // In SQLite raise(abort) undoes only the failing statement and leaves the transaction
            // open, so the leave record inserted before it disappears only if the save rolls back.
            exec(QStringLiteral("create trigger main_kept before update on main begin "
                               "select raise(abort, 'main is kept'); end"));
        } else {
            // PostgreSQL takes the trigger's body from a function, which has to exist before the
            // trigger names it. The body needs no return because it always raises.
            exec(QStringLiteral("create function main_kept() returns trigger as $$ begin "
                               "raise exception 'main is kept'; end $$ language plpgsql"));
            exec(QStringLiteral("create trigger main_kept before update on main for each row "
                               "execute function main_kept()"));
        }
    }
};

} // namespace

// Pins the state of the window before the operator does anything. Dates and year follow the pinned
// clock, so they are fixed texts here.
TEST_P(MarriageLeave, Opening)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("请婚假"));
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    EXPECT_TRUE(get<QComboBox>("ddlb_1")->isEnabled());
    auto* types = get<QComboBox>("ddlb_2");
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), QStringLiteral("婚假"));
    EXPECT_FALSE(types->isEditable());
    EXPECT_EQ(text("sle_15"), QStringLiteral("婚假"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_EQ(em_3()->maximum(), 10.0);
    EXPECT_EQ(em_3()->accessibleName(), QStringLiteral("路程"));
    EXPECT_EQ(line("st_27"), QStringLiteral("路程"));
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(text("sle_14"), QString());
    EXPECT_EQ(text("sle_16"), QString());
    EXPECT_EQ(get("sle_16")->accessibleName(), QStringLiteral("本单位曾休婚假"));
    EXPECT_TRUE(get("sle_16")->isReadOnly());
    EXPECT_EQ(line("st_29"), QStringLiteral("日"));
    EXPECT_TRUE(red("st_28"));
    EXPECT_TRUE(red("st_10"));
    EXPECT_TRUE(red("st_20"));
    // before any lookup the allowance is 0 and nobody is loaded
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/16"));
    // Two notices because dates() leaves both fields and each one is checked as it is left. One
    // day, the 16th to the 16th, is already more than 0.
    EXPECT_EQ(boxes(), (QStringList{kDatesOverAllowance, kDatesOverAllowance}));
    // save() empties the box log first, so the two date notices above do not show up here. With
    // nobody loaded the save stops at the notice for no days and never gets as far as the
    // allowance.
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(MarriageLeave, TheLookupShowsTheDaysDueAndTheMarriageLeaveOfAllYears)
{
    // The six records differ in year, status, type and employee so that each filter shows in the
    // total: J1, J2 and J4 count, 3 + 1.5 + 3 = 7.5. J3 is left out for its status 2, J5 for its
    // type, and J6 because it belongs to Y9. The year plays no part.
    addLeave(QStringLiteral("J1"), QStringLiteral("婚假"), 3, QStringLiteral("1"), QStringLiteral("2019"));
    addLeave(QStringLiteral("J2"), QStringLiteral("婚假"), 1.5, QStringLiteral("0"));
    addLeave(QStringLiteral("J3"), QStringLiteral("婚假"), 5, QStringLiteral("2"));
    addLeave(QStringLiteral("J4"), QStringLiteral("婚假"), 3, QStringLiteral("3"), QStringLiteral("2020"));
    addLeave(QStringLiteral("J5"), QStringLiteral("年休假"), 2, QStringLiteral("0"));
    addLeave(QStringLiteral("J6"), QStringLiteral("婚假"), 7, QStringLiteral("0"), QStringLiteral("2025"),
             QStringLiteral("Y9"));
    find(QStringLiteral("001"));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(text("sle_8"), QStringLiteral("男"));
    EXPECT_EQ(text("sle_9"), QStringLiteral("未婚"));
    EXPECT_EQ(text("sle_10"), QStringLiteral("45"));
    EXPECT_EQ(text("sle_13"), QStringLiteral("2"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("7.5"));
    EXPECT_EQ(line("st_10"), entitlement(QStringLiteral("张三"), "10"));
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1"));

    // An employee without marriage leave has to show "0", not a blank and not the 7.5 of the
    // employee before.
    person(2);
    find(QStringLiteral("002"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("0"));
}

TEST_P(MarriageLeave, RefusalsComeInTheirOrderAndGrantNothing)
{
    // Loads an employee with 10 days first, so that a refusal that forgot to reset the allowance
    // would let the save further down go through.
    find(QStringLiteral("001"));
    const QString earlier = entitlement(QStringLiteral("张三"), "10");
    ASSERT_EQ(line("st_10"), earlier);
    const QVariant null;
    // A refusal checks `zt` first, then `hunj`, then `hun`, and shows only the first reason that
    // applies. The second row would fail all three and still names the service status. NULL passes
    // a check, but an empty status counts as not in service.
    const struct Case {
        const char* what;
        QVariant zt, hunj, hun;
        const char* reason;
    } cases[] = {
        {"not in service", QStringLiteral("离职"), QStringLiteral("1"), QStringLiteral("未婚"), "原因：不在职不享受。"},
        {"status before flag and marriage", QStringLiteral("离职"), QStringLiteral("0"), kMarried, "原因：不在职不享受。"},
        {"an empty status", QStringLiteral(""), QStringLiteral("1"), QStringLiteral("未婚"), "原因：不在职不享受。"},
        {"no status passes: on to the flag", null, QStringLiteral("0"), QStringLiteral("未婚"), "原因：不享受。"},
        {"flag 0", QStringLiteral("在职"), QStringLiteral("0"), kMarried, "原因：不享受。"},
        {"no flag passes: on to the marriage", QStringLiteral("在职"), null, kMarried, "原因：已婚不享受。"},
        {"married", QStringLiteral("在职"), QStringLiteral("1"), kMarried, "原因：已婚不享受。"},
    };
    int n = 1;
    for (const Case& c : cases) {
        // `n` is raised before use, so the cases become Y2 to Y8 and Y1 stays entitled for the
        // lookup after the loop.
        person(++n, {{"zt", c.zt}, {"hunj", c.hunj}, {"hun", c.hun}});
        find(QStringLiteral("00%1").arg(n));
        EXPECT_EQ(line("st_20"), QString::fromUtf8(c.reason)) << c.what;
        EXPECT_EQ(line("st_10"), QString()) << c.what;                  // nothing of 张三's beside the refusal
        EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y%1").arg(n)) << c.what; // refused, but loaded
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        // A single day is asked for, so this notice proves the allowance is 0. It also proves the
        // employee is loaded, since a save with nobody loaded shows the notice for no days
        // instead.
        EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.what;
    }
    EXPECT_TRUE(records().isEmpty());
    // an entitled lookup leaves no reason of before
    find(QStringLiteral("001"));
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_EQ(line("st_10"), earlier);
}

TEST_P(MarriageLeave, NoStatusFlagMaritalStatusOrSexRefusesNobody)
{
    const QVariant null;
    // Each case takes one column away from a woman of 30 who would otherwise get 10 days. A
    // missing flag or status changes nothing, a missing marital status is treated as a remarriage
    // with 3 days, and a missing sex matches no rule and gives 0 without showing a reason.
    const struct Case {
        const char* what;
        QVariantMap employee;
        const char* days;
    } cases[] = {
        {"no flag", {{"hunj", null}}, "10"},
        {"no status", {{"zt", null}}, "10"},
        {"no marital status: a remarriage", {{"hun", null}}, "3"},
        {"no sex: no rule row holds it", {{"sex", null}}, "0"},
    };
    int n = 1;
    for (const Case& c : cases) {
        QVariantMap e = {{"name", QStringLiteral("李丽")}, {"sex", QStringLiteral("女")}, {"sfz", idOfAge(30)}};
        // insert() replaces an existing key, so the null of the case wins over the value set just
        // above.
        for (auto it = c.employee.begin(); it != c.employee.end(); ++it)
            e.insert(it.key(), it.value());
        person(++n, e);
        find(QStringLiteral("00%1").arg(n));
        EXPECT_TRUE(boxes().isEmpty()) << c.what;
        EXPECT_EQ(line("st_20"), QString()) << c.what;
        EXPECT_EQ(line("st_10"), entitlement(QStringLiteral("李丽"), c.days)) << c.what;
        // The window keeps the allowance in tenths of a day, so 10 days are held as 100.
        EXPECT_EQ(entry()->allowanceTenths(), QString::fromLatin1(c.days).toInt() * 10) << c.what;
    }
    // the days granted without a flag are taken
    find(QStringLiteral("002"));
    // The 1st to the 10th is 10 days counting both ends, exactly the allowance, so the limit
    // itself is still accepted. Employee 002 is the "no flag" case.
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QStringLiteral("Y2"));
    EXPECT_EQ(records()[0].value(QStringLiteral("day")).toDouble(), 10.0);
}

TEST_P(MarriageLeave, TheRuleBySexMarriageAndAge)
{
    // A first marriage gives 10 days from 25 for men and 23 for women, and 3 below that. Any other
    // marital status gives 3 whatever the age, as the widow of 23 shows. Age is counted in years
    // of 365 days: 25 × 365 = 9125 days before 2025/06/16 is 2000/06/22, which counts as 25
    // although the birthday is still six days off, and 2000/06/23 counts as 24.
    const struct Case {
        const char* what;
        const char* sex;
        const char* hun;
        QString sfz;
        const char* days;
    } cases[] = {
        {"man of 25, first marriage", "男", "未婚", idOfAge(25), "10"},
        {"man one day short of 25", "男", "未婚", idNumber(kToday.addDays(-365 * 25 + 1)), "3"},
        {"man of 24", "男", "未婚", idOfAge(24), "3"},
        {"woman of 23", "女", "未婚", idOfAge(23), "10"},
        {"woman of 22", "女", "未婚", idOfAge(22), "3"},
        {"a sex no rule has gets nothing", "未知", "未婚", idOfAge(30), "0"},
        {"divorced man: a remarriage", "男", "离异", idOfAge(40), "3"},
        {"widowed woman: a remarriage", "女", "丧偶", idOfAge(23), "3"},
        {"a 15-digit number of a man of 40", "男", "未婚",
         QStringLiteral("110101") + kToday.addDays(-365 * 40).toString(QStringLiteral("yyMMdd")) + QStringLiteral("123"),
         "10"},
    };
    int n = 1;
    for (const Case& c : cases) {
        person(++n, {{"sex", QString::fromUtf8(c.sex)}, {"hun", QString::fromUtf8(c.hun)}, {"sfz", c.sfz}});
        find(QStringLiteral("00%1").arg(n));
        EXPECT_TRUE(boxes().isEmpty()) << c.what;
        EXPECT_EQ(line("st_10"), entitlement(QStringLiteral("员工%1").arg(n), c.days)) << c.what;
    }
    // the last of no rule: nothing of the one before stays
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    // 007 is the employee whose sex no rule has. The dates were left while the last case, with 10
    // days due, was loaded, so the save is refused only if this lookup brings the allowance down
    // to 0.
    find(QStringLiteral("007"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});

    // a number of the wrong length: the notice, age 0, the youngest rule
    person(20, {{"sfz", QStringLiteral("11010119800101123")}});
    // The number has 17 digits, neither 15 nor 18. The lookup still loads the employee: age 0 is
    // below the limit of 25, which gives 3 days, not a refusal.
    find(QStringLiteral("0020"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("提示|身份证号码不符|i|OK|1")});
    EXPECT_EQ(text("sle_10"), QStringLiteral("0"));
    EXPECT_EQ(line("st_10"), entitlement(QStringLiteral("员工20"), "3"));
}

// Answering No puts the travel days back to 0 and changes nothing else. Answering Yes moves the
// end date, adds to the day count and locks the three fields, and only the clear or a new window
// releases them.
TEST_P(MarriageLeave, TravelDaysAnsweredNoThenYesAndTheLockOutlivesALookup)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2024/05/01"), QStringLiteral("2024/05/03"));
    ASSERT_EQ(text("sle_14"), QStringLiteral("3"));
    travel(QStringLiteral("2"), 2);
    EXPECT_EQ(boxes(), QStringList{travelQuestion("2")});
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2024/05/03"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("3"));
    EXPECT_TRUE(unlocked());

    travel(QStringLiteral("2"), 1);
    EXPECT_EQ(boxes(), QStringList{travelQuestion("2")});
    // Two travel days move the end from the 3rd to the 5th, and the count goes from 3 to 5.
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2024/05/05"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("5"));
    EXPECT_TRUE(locked());

    person(2, {{"name", QStringLiteral("李四")}});
    // The lookup replaces the employee and the allowance but leaves the dates, the travel days and
    // the lock alone, so what was entered for 张三 is now booked for 李四.
    find(QStringLiteral("002"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("李四"));
    EXPECT_EQ(line("st_10"), entitlement(QStringLiteral("李四"), "10"));
    EXPECT_TRUE(locked());
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2024/05/01"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2024/05/05"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("5"));
    EXPECT_EQ(em_3()->value(), 2.0);

    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    const auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    // The travel days are stored apart from the days charged: 5 shown less 2 of travel gives `day`
    // 3, with 2 in `int1`, while `endr` includes the travel. The year stays 2025 although the
    // leave starts in 2024, so it is not taken from the start date.
    expectRecord(rs[0], recordOf({{"xlh", QStringLiteral("Y2")}, {"code", QStringLiteral("002")},
                                  {"xm", QStringLiteral("李四")}, {"type", QStringLiteral("婚假")},
                                  {"liy", QStringLiteral("婚假")}, {"star", QStringLiteral("2024/05/01")},
                                  {"endr", QStringLiteral("2024/05/05")}, {"day", 3.0}, {"int1", 2.0}}));
}

TEST_P(MarriageLeave, TravelDaysOfNoneAHalfAndBeforeAnyDate)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    // Zero travel days ask nothing, so the scripted Yes stays unused, and nothing is locked. The
    // next travel() drops that answer before it sets its own.
    travel(QStringLiteral("0"), 1);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(unlocked());

    // the end moves by the whole days, the day count by the exact value
    travel(QStringLiteral("1.5"), 1);
    EXPECT_EQ(boxes(), QStringList{travelQuestion("1.5")});
    // With 1.5 travel days the end moves by 1, from the 3rd to the 4th, while the count becomes 3
    // + 1.5 = 4.5.
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/07/04"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("4.5"));
    EXPECT_TRUE(locked());
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(0).value(QStringLiteral("day")).toDouble(), 3.0);
    EXPECT_EQ(records().value(0).value(QStringLiteral("int1")).toDouble(), 1.5);

    // confirmed before a date was left: on from today, the day count the travel days alone
    press("cb_2");
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_TRUE(unlocked());
    travel(QStringLiteral("2"), 1);
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/18"));
    // The count is worked out when a date is left, which has not happened since the clear. It is
    // therefore 2, where leaving the 16th to the 18th as dates would count 3.
    EXPECT_EQ(text("sle_14"), QStringLiteral("2"));
    EXPECT_TRUE(locked());
}

TEST_P(MarriageLeave, TheSaveCommitsThenMarksMarriedAndStaysEnabled)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    travel(QStringLiteral("2"), 1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(hun(), kMarried);
    EXPECT_EQ(text("sle_9"), QStringLiteral("未婚")); // the panel is not read again
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    // The save must have ended its transaction by the time it returns, or the employee's row would
    // stay locked for other programs.
    EXPECT_FALSE(pf::sqlca().inTransaction());
    auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    const QVariantMap values = {{"type", QStringLiteral("婚假")}, {"liy", QStringLiteral("婚假")},
                                {"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/05")},
                                {"day", 3.0}, {"int1", 2.0}};
    expectRecord(rs[0], recordOf(values));

    // A second press works the allowance out again: the employee is married
    // now, so it grants nothing and nothing more is written.
    later(1);
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    EXPECT_EQ(records().size(), 1);

    // from now on the lookup refuses
    find(QStringLiteral("001"));
    EXPECT_EQ(line("st_20"), QStringLiteral("原因：已婚不享受。"));
    // A refused lookup still totals the leave taken, and it counts the 3 days charged, not the 5
    // that include travel.
    EXPECT_EQ(text("sle_16"), QStringLiteral("3"));
}

TEST_P(MarriageLeave, CheckAComparesTheDaysChargedWithTheAllowance)
{
    // A woman of 22 gets 3 days, few enough for each case to sit just over, at or below the limit.
    person(2, {{"sex", QStringLiteral("女")}, {"sfz", idOfAge(22)}}); // 3 days due
    // The travel days are taken off before the comparison. In the last case 5 days are shown but 3
    // are charged, which is allowed. In the second nothing is left after the travel days, so the
    // save stops at the notice for no days.
    const struct Case {
        const char* from;
        const char* to;
        const char* travel;
        QStringList boxes;
    } cases[] = {
        {"2025/07/01", "2025/07/04", nullptr, {kOverAllowance}},     // 4 of 3
        {"2025/07/02", "2025/07/01", "2", {kNoDays}},                // the travel days alone
        {"2025/07/01", "2025/07/03", "2", {kSaved, kPrintQuestion}}, // 3 charged of 3
    };
    for (const Case& c : cases) {
        // The clear has to come first in each round: it releases the fields that confirmed travel
        // days locked in the round before, and it also unloads the employee, so the lookup must
        // follow it.
        press("cb_2");
        find(QStringLiteral("002"));
        dates(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        if (c.travel)
            travel(QString::fromLatin1(c.travel), 1);
        EXPECT_EQ(save(), c.boxes) << c.from << c.to;
    }
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records().value(0).value(QStringLiteral("day")).toDouble(), 3.0);
    // leaving a date warns of more days than due
    press("cb_2");
    // The save in the last case has made this employee married, so the lookup now grants 0 days
    // and the four days entered below are over that.
    find(QStringLiteral("002"));
    MessageBoxScript::clear();
    dates(QStringLiteral("2025/08/01"), QStringLiteral("2025/08/04"));
    EXPECT_TRUE(boxes().contains(kDatesOverAllowance));
}

TEST_P(MarriageLeave, DivorcedAndWidowedAreMarriedAfterTheSave)
{
    int n = 1;
    for (const char* before : {"离异", "丧偶"}) {
        person(++n, {{"hun", QString::fromUtf8(before)}});
        find(QStringLiteral("00%1").arg(n));
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        // Two records are saved in this test, and with a clock that stands still both would get
        // the same key.
        later(1);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << before;
        const auto r = pf::sqlca().selectRow(QStringLiteral("select hun from main where id = ?"),
                                             {QStringLiteral("Y%1").arg(n)});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->at(0).toString(), kMarried) << before;
    }
    // Y1 was never booked, so its status shows that the update is limited to the employee of the
    // record.
    EXPECT_EQ(hun(), QStringLiteral("未婚")); // nobody else's
}

TEST_P(MarriageLeave, AFailedStatusChangeStoresNeitherTheRecordNorTheStatus)
{
    makeStatusChangesFail();
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // Yes is scripted for the print question, so a save that went on to printing after the failure
    // would show a further box and open the slip window looked for below.
    EXPECT_EQ(save(true), QStringList{kSaveFailed});
    // The insert and the status change share one transaction, so the failed update has to take the
    // record with it.
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(hun(), QStringLiteral("未婚"));
    EXPECT_FALSE(pf::sqlca().inTransaction());
    EXPECT_FALSE(pf::WindowRegistry::find(QStringLiteral("w_xjd")));

    // The form is as it was: once the change goes through, a further press saves both.
    exec(GetParam() == ts::Engine::SQLite ? QStringLiteral("drop trigger main_kept")
                                          : QStringLiteral("drop trigger main_kept on main"));
    later(1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().size(), 1);
    EXPECT_EQ(hun(), kMarried);
}

TEST_P(MarriageLeave, AnEmployeeGoneSinceTheLookupGetsNoRecord)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // The row is deleted behind the window's back, which still holds Y1 as loaded. The save has to
    // notice that the row is gone instead of writing a record for nobody.
    exec(QStringLiteral("delete from main where id = 'Y1'"));
    EXPECT_EQ(save(), QStringList{kSaveFailed});
    EXPECT_TRUE(records().isEmpty());
}

// Another program on the same database never finds the marriage leave
// stored while the employee is still unmarried: its own save, waiting for
// this one's lock, would grant the days a second time.
TEST_P(MarriageLeave, AnotherProgramSeesTheRecordAndTheMarriageTogether)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
    MessageBoxScript::clear();
    std::atomic<bool> done{false};
    std::atomic<int> looks{0}, seenUnmarried{0};
    // The watcher uses a connection of its own, because it must see only what has been committed
    // and must not share the window's connection across threads.
    std::thread watcher([&] {
        pf::Transaction other;
        ts::connectAgain(other);
        // One statement a look, so that each look is one consistent view.
        const QString look = QStringLiteral("select (select count(*) from xjxxb where xlh = 'Y1'), "
                                            "(select hun from main where id = 'Y1')");
        while (!done) {
            const auto r = other.selectRow(look, {});
            // A look counts even when its read fails; only a look that returned a row can be
            // judged.
            ++looks;
            if (r && r->at(0).toInt() > 0 && r->at(1).toString() != kMarried)
                ++seenUnmarried;
        }
        other.disconnect();
    });
    // Waits for the first look, so that the watcher is already polling when the save starts.
    // Without this the save could be over before anything was observed.
    while (looks == 0)
        std::this_thread::yield();
    // The result is kept and checked only after the join. A fatal assertion before it would return
    // from the test with the thread still running, and destroying a joinable std::thread ends the
    // program.
    const QStringList shown = save();
    // Must be set before the join, since the watcher loops until it sees it.
    done = true;
    watcher.join();
    EXPECT_EQ(shown, (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(seenUnmarried, 0);
    EXPECT_EQ(records().size(), 1);
    EXPECT_EQ(hun(), kMarried);
}

// Two programs press 确定 at the same moment: the one that waits for the
// other's lock works the allowance out again and finds the employee married.
TEST_P(MarriageLeave, TwoProgramsBookingAtOnceStoreOneMarriageLeave)
{
    // This lookup runs before the other save and grants 10 days. Only if the save works the
    // allowance out afresh can it refuse later.
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
    MessageBoxScript::clear();
    // The other program's save, holding its lock while this one presses 确定.
    const QStringList shown = whileAnotherSaveHoldsTheLock(
        [](pf::Transaction& t) {
            // Both writes are done before the helper lets this window's save begin, and the commit
            // follows 300 ms later. The key differs from J250616100000, the one this window would
            // use, so the record left at the end tells whose save won.
            return t.insertRow(QStringLiteral("xjxxb"),
                               ts::leaveRecordRow({{"id", QStringLiteral("J250616095900")},
                                                   {"type", QStringLiteral("婚假")},
                                                   {"day", 10.0}}))
                && t.updateOneRow(QStringLiteral("main"), {{QStringLiteral("hun"), kMarried}},
                                  {{QStringLiteral("id"), QStringLiteral("Y1")}});
        },
        [this] { return save(); });
    EXPECT_EQ(shown, QStringList{kOverAllowance});
    const auto stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).text(QStringLiteral("id")), QStringLiteral("J250616095900"));
}

TEST_P(MarriageLeave, TheClearKeepsTheReasonAndTheMarriageLeaveTaken)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("婚假"), 3, QStringLiteral("1"), QStringLiteral("2019"));
    find(QStringLiteral("张三"), "rb_2");
    ASSERT_EQ(text("sle_16"), QStringLiteral("3"));
    // Reason and year are changed from their opening values to show that the clear treats them
    // differently: the reason typed here stays, while the year goes back to 2025.
    ts::retype(get("sle_15"), QStringLiteral("补办婚礼"));
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral("2024"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    travel(QStringLiteral("2"), 1);
    ASSERT_TRUE(locked());
    press("cb_2");
    for (const char* f : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9", "sle_10",
                          "sle_11", "sle_12", "sle_13", "sle_14"})
        EXPECT_EQ(text(f), QString()) << f;
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_EQ(em_3()->value(), 0.0);
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("3"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("补办婚礼"));
    EXPECT_TRUE(get<QRadioButton>("rb_2")->isChecked());
    EXPECT_TRUE(vadu::s_xlh.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
    // the allowance of before stays, but nobody is loaded
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // The 10 days of before would cover these two, so the refusal can come only from nobody being
    // loaded.
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_EQ(records().size(), 1); // the record of 2019 alone
}

TEST_P(MarriageLeave, TheHistoryGetsTheChosenYearAndMarriageLeave)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("婚假"), 3, QStringLiteral("1"), QStringLiteral("2019"));
    addLeave(QStringLiteral("J2"), QStringLiteral("年休假"), 3, QStringLiteral("1"), QStringLiteral("2019"));
    find(QStringLiteral("001"));
    // J1 and J2 are both of 2019 and differ only in type, so the history listing J1 alone shows
    // that the type was handed over along with the year.
    ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral("2019"));
    press("cb_4");
    EXPECT_EQ(handedOver(), QStringLiteral("Y1|2019|婚假"));
    EXPECT_EQ(historyIds(), QStringList{"J1"});
}

TEST_P(MarriageLeave, AFailedReadNeverLeavesThePreviousEmployeesLeaveTakenBesideTheNewPanel)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("婚假"), 7.5, QStringLiteral("0"));
    person(2);
    // Every read of a lookup in turn; one past the last fails nothing.
    for (int read = 1;; ++read) {
        SCOPED_TRACE(read);
        // Loads 张三 again in every round, so that his 7.5 is on the panel and could be left behind
        // by the failing lookup that follows.
        find(QStringLiteral("001"));
        ASSERT_EQ(text("sle_16"), QStringLiteral("7.5"));
        MessageBoxScript::clear();
        // Set after the lookup of 001, so that the count starts with the first read of the lookup
        // of 002.
        pf::FaultScript::failRead(read);
        find(QStringLiteral("002"));
        // A fault still pending means the lookup made fewer reads than `read`, so every one has
        // been tried and the loop ends. This has to be asked before clear() removes the fault.
        const bool failed = !pf::FaultScript::pending();
        pf::FaultScript::clear();
        if (!failed)
            break;
        expectReadError();
        // If the failure came early enough for 张三 to stay on the panel, 7.5 is his own figure and
        // may stay too. It is wrong only beside another employee.
        if (text("sle_2") != QStringLiteral("张三")) {
            EXPECT_NE(text("sle_16"), QStringLiteral("7.5"));
        }
    }
    // The loop ends on a round without a failure, so this checks the complete lookup of 002.
    EXPECT_EQ(text("sle_16"), QStringLiteral("0"));
}

TEST_P(MarriageLeave, AnUnreadableRuleTableGrantsNothing)
{
    find(QStringLiteral("001"));
    ASSERT_EQ(line("st_10"), entitlement(QStringLiteral("张三"), "10"));
    // Renamed only after a good lookup, so the window holds 10 days that the failed read of the
    // rules must not leave in force. One day would otherwise be accepted below.
    exec(QStringLiteral("alter table hjb rename to hjb_away"));
    MessageBoxScript::clear();
    find(QStringLiteral("001"));
    expectReadError();
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    EXPECT_TRUE(records().isEmpty());
}

// Runs each test once for each engine the support code lists, with engineParam naming the
// instances.
INSTANTIATE_TEST_SUITE_P(Engines, MarriageLeave, ::testing::ValuesIn(ts::engines()), engineParam);
