// The annual-leave window driven as an operator, on both engines: find an
// employee, read the panel and the entitlement, enter dates and special days,
// save, print, look at the history.
#include "leave_window_driver.h"
#include "platform/faults.h"

using namespace leavetest;

namespace {

// Employee Y1 张三 as these tests have him, ten years and more in the unit
// before today, or another employee of the same values but `over`.
QVariantMap teacher(const QVariantMap& over = {})
{
    // The joining date gives 3819 days up to the test's today, 2025/06/16, which is 10.5 years.
    // That puts this employee in the ten-day range of the rules.
    QVariantMap e = {{"zw", "教师"}, {"bm", "教务处"}, {"sex", "女"}, {"hun", "已婚"},
                     {"sfz", "110101198001015678"}, {"times", "2015/01/01"}};
    for (auto it = over.begin(); it != over.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

QVariantMap employee(const QString& id, const QString& code, const QString& name, const QString& py)
{
    return teacher({{"id", id}, {"code", code}, {"name", name}, {"py", py}});
}

// Opens the annual-leave window w_nxj before each test, with the employee from teacher() already
// in the database.
class AnnualLeave : public LeaveWindowTest {
protected:
    void SetUp() override { openWindow("w_nxj", teacher()); }
    // A one-day leave saved: the boxes the save shows.
    QStringList saveOneDay()
    {
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        return save();
    }
};

} // namespace

TEST_P(AnnualLeave, OpeningSetsTheYearAndTodaysDates)
{
    // The year comes from the test's fixed today and is handed to other windows through s_nd; its
    // box is locked, so the operator can't change it here.
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_FALSE(get<QComboBox>("ddlb_1")->isEnabled());
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    // The dates are filled in at open, but no day count is shown until they are confirmed.
    EXPECT_EQ(text("sle_14"), QString());
    EXPECT_TRUE(get<QRadioButton>("rb_4")->isChecked());
    EXPECT_FALSE(get<pf::GridView>("dw_1")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
}

TEST_P(AnnualLeave, ACodeFillsThePanelTheDaysTakenAndTheEntitlement)
{
    // The fourth argument is the record's status: "0" is not yet dealt with and "2" is refused.
    // The refused nine days must not count, so sick leave comes to 3 and not 12.
    addLeave(QStringLiteral("J1"), QStringLiteral("事假"), 2.5, QStringLiteral("1"));
    addLeave(QStringLiteral("J2"), QStringLiteral("病假"), 3, QStringLiteral("0"));
    addLeave(QStringLiteral("J3"), QStringLiteral("病假"), 9, QStringLiteral("2"));
    find(QStringLiteral("001"));
    EXPECT_TRUE(MessageBoxScript::take().isEmpty());
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(text("sle_3"), QStringLiteral("教务处"));
    EXPECT_EQ(text("sle_7"), QStringLiteral("2015/01/01"));
    EXPECT_EQ(text("sle_8"), QStringLiteral("女"));
    EXPECT_EQ(text("sle_9"), QStringLiteral("已婚"));
    EXPECT_EQ(text("sle_11"), QStringLiteral("110101198001015678"));
    EXPECT_EQ(text("sle_12"), QStringLiteral("教师"));
    // The age and the years in the unit are both reckoned in periods of 365 days: the age drops
    // the fraction, 16603 days giving 45, while the years keep one decimal, 3819 days giving 10.5.
    EXPECT_EQ(text("sle_10"), QStringLiteral("45"));
    EXPECT_EQ(text("sle_4"), QStringLiteral("10.5"));
    EXPECT_EQ(text("sle_5"), QStringLiteral("2.5"));
    EXPECT_EQ(text("sle_6"), QStringLiteral("3"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("10"));
    EXPECT_EQ(text("sle_18"), QStringLiteral("10"));
    EXPECT_EQ(line("st_10"), QStringLiteral("张三2025年度可休年假10天。"));
    EXPECT_EQ(line("st_20"), QString());
    // Loading an employee also fills the globals through which the history learns whom to show.
    EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1"));
    EXPECT_EQ(vadu::s_gh, QStringLiteral("001"));
    EXPECT_EQ(vadu::s_name, QStringLiteral("张三"));
}

TEST_P(AnnualLeave, ACodeNobodyHasIsReportedAndEmptiesTheBox)
{
    // An unknown code gives one box and leaves nothing of it in the entry, so the next code can be
    // typed at once.
    find(QStringLiteral("9999"));
    EXPECT_EQ(boxes(), QStringList{kNotFound});
    EXPECT_EQ(text("sle_1"), QString());
    EXPECT_EQ(text("sle_2"), QString());
}

TEST_P(AnnualLeave, ANameSharedByTwoOpensThePickListAndAPickLoadsByCode)
{
    ts::addEmployee(employee(QStringLiteral("Y150101080001"), QStringLiteral("1002"), QStringLiteral("张三"), QStringLiteral("zs")));
    ts::addEmployee(employee(QStringLiteral("Y150101080002"), QStringLiteral("1003"), QStringLiteral("张三丰"), QStringLiteral("zsf")));
    // With rb_2 the entry is a name. 张三丰 is listed as well, so the search doesn't ask for an exact
    // match and finds three.
    find(QStringLiteral("张三"), "rb_2");
    auto* list = get<pf::GridView>("dw_1");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->store().rowCount(), 3);
    // The click selects the row and the double click picks it. The model counts rows from 0 and
    // the store from 1, so model row 2 is store row 3 below.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_FALSE(list->isVisible());
    // The pick switches the search to the code, because the name would find several employees
    // again.
    EXPECT_TRUE(get<QRadioButton>("rb_1")->isChecked());
    EXPECT_EQ(text("sle_1"), list->store().itemString(3, QStringLiteral("code")));
    EXPECT_EQ(text("sle_2"), list->store().itemString(3, QStringLiteral("name")));
    EXPECT_EQ(vadu::s_sss, text("sle_1"));
}

TEST_P(AnnualLeave, AUniqueNameLoadsAtOnce)
{
    // Only one employee matches here, so the pick list is skipped.
    find(QStringLiteral("张三"), "rb_2");
    EXPECT_FALSE(get<pf::GridView>("dw_1")->isVisible());
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
}

TEST_P(AnnualLeave, RefusalsInTheirOrder)
{
    struct Case {
        const char* what;
        QVariant nxj, zt;
        QString times;
        double personal, sick;
        const char* reason;
    } cases[] = {
        {"not entitled wins over not in service", QStringLiteral("0"), QStringLiteral("离职"), QStringLiteral("2015/01/01"), 0, 0, "原因：不享受。"},
        {"no flag passes: on to the status", QVariant(), QStringLiteral("离职"), QStringLiteral("2015/01/01"), 0, 0, "原因：不在职不享受。"},
        {"an empty flag is not entitled", QStringLiteral(""), QStringLiteral("在职"), QStringLiteral("2015/01/01"), 0, 0, "原因：不享受。"},
        {"no status passes: on to the years", QStringLiteral("1"), QVariant(), QStringLiteral("2025/01/01"), 0, 0, "原因：年限不够规定。"},
        {"an empty status is not in service", QStringLiteral("1"), QStringLiteral(""), QStringLiteral("2015/01/01"), 0, 0, "原因：不在职不享受。"},
        {"neither flag nor status: entitled", QVariant(), QVariant(), QStringLiteral("2015/01/01"), 0, 0, ""},
        {"under a year", QStringLiteral("1"), QStringLiteral("在职"), QStringLiteral("2025/01/01"), 0, 0, "原因：年限不够规定。"},
        {"no joining date", QStringLiteral("1"), QStringLiteral("在职"), QString(), 0, 0, "原因：年限不够规定。"},
        {"personal leave at the limit", QStringLiteral("1"), QStringLiteral("在职"), QStringLiteral("2015/01/01"), 20, 0, "原因：事假超过规定。"},
        {"sick leave at the limit", QStringLiteral("1"), QStringLiteral("在职"), QStringLiteral("2015/01/01"), 0, 90, "原因：病假超过规定。"},
        {"half a day under both limits", QStringLiteral("1"), QStringLiteral("在职"), QStringLiteral("2015/01/01"), 19.5, 89.5, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Each case gets its own employee, so leave recorded for one case can't count against
        // another.
        const QString id = QStringLiteral("Y2000%1").arg(n);
        const QString code = QStringLiteral("2%1").arg(n);
        QVariantMap e = employee(id, code, QStringLiteral("员工%1").arg(n), QStringLiteral("yg"));
        e["nxj"] = c.nxj;
        e["zt"] = c.zt;
        e["times"] = c.times;
        ts::addEmployee(e);
        // A figure of 0 adds no record at all.
        if (c.personal > 0)
            addLeave(id + QStringLiteral("p"), QStringLiteral("事假"), c.personal, QStringLiteral("1"), QStringLiteral("2025"), id);
        if (c.sick > 0)
            addLeave(id + QStringLiteral("s"), QStringLiteral("病假"), c.sick, QStringLiteral("0"), QStringLiteral("2025"), id);
        press("cb_2"); // the clear empties the reason line
        find(code);
        EXPECT_EQ(line("st_20"), QString::fromUtf8(c.reason)) << c.what;
        if (*c.reason) {
            // the radios give a refused employee nothing
            ts::click(get<QRadioButton>("rb_5"));
            dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/16"));
            // A refused employee has an allowance of 0, so even one day is over it, whichever mode
            // was chosen.
            EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.what;
        } else {
            EXPECT_EQ(line("st_10"), QStringLiteral("员工%1").arg(n) + QStringLiteral("2025年度可休年假10天。")) << c.what;
        }
    }
}

// The years are rounded to one decimal before the rule is looked up. 3649 days are 9.997 years and
// round to 10.0, which already gives ten days; 3631 days are 9.948, round to 9.9 and stay at five.
TEST_P(AnnualLeave, TheBoundsOfARuleRangeBelongToIt)
{
    // 365 days: 1.0 year, the first day of five days due; 3650 days: 10.0 years.
    struct Case { int days; const char* line; } cases[] = {
        {365, "王五2025年度可休年假5天。"}, {3650, "王五2025年度可休年假10天。"}, {3649, "王五2025年度可休年假10天。"},
        {3631, "王五2025年度可休年假5天。"}}; // 3631 days: 9.9 years
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("Y3000%1").arg(++n);
        QVariantMap e = employee(id, QStringLiteral("3%1").arg(n), QStringLiteral("王五"), QStringLiteral("ww"));
        e["times"] = kToday.addDays(-c.days).toString(QStringLiteral("yyyy/MM/dd"));
        ts::addEmployee(e);
        find(QStringLiteral("3%1").arg(n));
        EXPECT_EQ(line("st_10"), QString::fromUtf8(c.line)) << c.days;
    }
}

TEST_P(AnnualLeave, SplitModeDeductsOnceAndLeavesRefusedRecordsOut)
{
    // Splitting the leave now costs three days, which makes the figures below easy to tell apart.
    exec(QStringLiteral("update gxjb set k_day = 3"));
    addLeave(QStringLiteral("J1"), QStringLiteral("年休假"), 2.5, QStringLiteral("0"));
    addLeave(QStringLiteral("J2"), QStringLiteral("年休假"), 4, QStringLiteral("2"));
    find(QStringLiteral("001"));
    // A record of annual leave in the year means the leave is being split already, so split mode
    // is set and one piece can't be chosen any more.
    EXPECT_TRUE(get<QRadioButton>("rb_5")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("rb_4")->isEnabled());
    EXPECT_FALSE(get("sle_16")->isEnabled());
    // 10 days less 3 for splitting are 7; less the 2.5 taken, 4.5 are left. The refused four days
    // aren't deducted.
    EXPECT_EQ(text("sle_19"), QStringLiteral("7"));
    EXPECT_EQ(text("sle_13"), QStringLiteral("2.5"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("4.5"));
    EXPECT_EQ(line("st_10"), QStringLiteral("张三2025年度可休年假4.5天。"));
    // Choosing the mode that is already set must not take the three days off again, which would
    // leave 1.5.
    ts::click(get<QRadioButton>("rb_5"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("4.5"));

    // only a refused record: split, nothing taken
    ts::addEmployee(employee(QStringLiteral("Y4"), QStringLiteral("4001"), QStringLiteral("赵六"), QStringLiteral("zl")));
    addLeave(QStringLiteral("J3"), QStringLiteral("年休假"), 4, QStringLiteral("2"), QStringLiteral("2025"), QStringLiteral("Y4"));
    find(QStringLiteral("4001"));
    EXPECT_EQ(text("sle_13"), QStringLiteral("0"));
    EXPECT_EQ(line("st_10"), QStringLiteral("赵六2025年度可休年假7天。"));
}

// Here no leave has been taken, so the employee starts in one-piece mode with ten days. The first
// click deducts the three days; a second must start from the ten again, or it would show 4. Once
// split is chosen, the way back is closed.
TEST_P(AnnualLeave, ChoosingSplitInOnePieceModeGivesTheSameFiguresEveryTime)
{
    exec(QStringLiteral("update gxjb set k_day = 3"));
    find(QStringLiteral("001"));
    ts::click(get<QRadioButton>("rb_5"));
    ts::click(get<QRadioButton>("rb_5"));
    EXPECT_EQ(text("sle_19"), QStringLiteral("7"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("7"));
    EXPECT_FALSE(get<QRadioButton>("rb_4")->isEnabled());
    EXPECT_EQ(line("st_10"), QStringLiteral("张三2025年度可休年假7天。"));
}

TEST_P(AnnualLeave, NoAvailableDaysLockTheDates)
{
    // Ten days taken use up the whole entitlement. With 0 left, the dates and the special days
    // can't be entered until the clear unlocks the window for the next employee.
    addLeave(QStringLiteral("J1"), QStringLiteral("年休假"), 10, QStringLiteral("1"));
    find(QStringLiteral("001"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("0"));
    EXPECT_FALSE(em("em_1")->isEnabled());
    EXPECT_FALSE(em_3()->isEnabled());
    press("cb_2");
    EXPECT_TRUE(em("em_1")->isEnabled());
}

TEST_P(AnnualLeave, DatesGiveTheDayCountAndTheirWarnings)
{
    find(QStringLiteral("001"));
    // Both end days count: the 16th to the 25th are ten days. That is exactly the allowance and
    // draws no warning, while one day more does.
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/25"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("10"));
    EXPECT_TRUE(boxes().isEmpty()); // ten days of ten
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/26"));
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/15"));
    // An end before the start gives 0 days, never a negative count, and a warning.
    EXPECT_EQ(text("sle_14"), QStringLiteral("0"));
    EXPECT_TRUE(boxes().contains(kEndBeforeStart));
}

TEST_P(AnnualLeave, SpecialDaysConfirmedMoveTheEndAndLockTheDates)
{
    find(QStringLiteral("001"));
    // Monday to Friday, five days, on which the special days below are added.
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/20"));
    auto* em3 = em_3();

    // Answers are queued before the key press that opens the box. 2 declines, and the special days
    // go back to 0 with the end date untouched.
    MessageBoxScript::answer(2);
    em3->setFocus();
    em3->setValue(2);
    ts::pressEnter(em3);
    EXPECT_EQ(boxes(), QStringList{extraDaysQuestion("特殊", "2")});
    EXPECT_EQ(em3->value(), 0.0);
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/20"));
    EXPECT_TRUE(em3->isEnabled());

    MessageBoxScript::answer(1);
    // Accepting 1.5 days moves the end by the whole day only, from the 20th to the 21st, but the
    // day count by the full figure, from 5 to 6.5.
    em3->setValue(1.5);
    ts::pressEnter(em3);
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/21"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("6.5"));
    // Dates and special days are locked after the confirmation, so the end can't be moved a second
    // time or the count changed under it.
    EXPECT_FALSE(em("em_1")->isEnabled());
    EXPECT_FALSE(em3->isEnabled());

    // charged: the day count less the special days; the record keeps them
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})); // no slip
    const auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    // 6.5 days less the 1.5 special days are charged as 5, and the special days go into int1.
    EXPECT_EQ(rs[0].value(QStringLiteral("day")).toDouble(), 5.0);
    EXPECT_EQ(rs[0].value(QStringLiteral("int1")).toDouble(), 1.5);
    EXPECT_EQ(rs[0].value(QStringLiteral("endr")).toString(), QStringLiteral("2025/06/21"));
}

TEST_P(AnnualLeave, ASaveWritesOneRecordColumnByColumn)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/05"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    // After a save the button stays disabled until the clear, so a second press can't write the
    // same leave twice.
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_TRUE(vadu::s_xjxlh.isEmpty()); // no slip asked for

    // Every text column holds a text, the empty ones "" (not NULL).
    auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    // Without special days int1 is stored as 0, not as NULL.
    expectRecord(rs[0], recordOf({{"type", QStringLiteral("年休假")}, {"liy", QStringLiteral("年休假")},
                                  {"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/05")},
                                  {"xjfs", QStringLiteral("一次")}, {"bm", QStringLiteral("教务处")}, {"day", 5.0},
                                  {"int1", 0.0}}));

    // the clear enables 确定 again; the same second gives the same key
    press("cb_2");
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/07"), QStringLiteral("2025/07/07"));
    // The key is made from the date and time to the second, and the clock stands still in these
    // tests. The second record therefore gets the key of the first and is refused.
    EXPECT_EQ(save(), QStringList{kSaveFailed});
    // A failed save leaves the button enabled, so the operator can try again.
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_EQ(records().size(), 1);
}

TEST_P(AnnualLeave, SaveChecksAgainstTheAllowance)
{
    find(QStringLiteral("001"));
    struct Case { const char* from; const char* to; QString box; } cases[] = {
        {"2025/07/01", "2025/07/11", kOverAllowance}, // 11 of 10
        {"2025/07/02", "2025/07/01", kNoDays},        // 0 days
    };
    for (const Case& c : cases) {
        // Both saves are refused without a record. The count of 0 has a box of its own, since it
        // would otherwise pass as within the allowance.
        dates(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(save(), QStringList{c.box}) << c.from << c.to;
    }
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(AnnualLeave, NoSaveWithoutAnEmployee)
{
    find(QStringLiteral("001"));
    // The clear forgets the employee but leaves the dates open for entry. The save has to check
    // for the employee itself and not rely on the dates being filled in.
    press("cb_2");
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(AnnualLeave, ANameTooLongForTheRecordFailsTheSave)
{
    // 20 bytes fit main.name, the record holds 16
    ts::addEmployee(employee(QStringLiteral("Y5"), QStringLiteral("5001"), QStringLiteral("欧阳一二三四五六七八"), QStringLiteral("oy")));
    // Such an employee can be found and gets an entitlement; it is the insert that refuses the
    // name, and the window reports this as a failed save.
    find(QStringLiteral("5001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(save(), QStringList{kSaveFailed});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(AnnualLeave, YesToThePrintQuestionHandsTheRecordToTheSlip)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // Two answers, because two boxes follow one another: the first is used up by the message that
    // the record was saved, the second says yes to the print question.
    MessageBoxScript::answer(1);
    MessageBoxScript::answer(1);
    press("cb_1");
    // The key is J followed by the date 250616 and the time 100000. The slip finds its record
    // through this global, and s_tsmc hands over the wording for the special days.
    EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
    EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增特殊假"));
    QWidget* slip = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
    ASSERT_TRUE(slip);
    EXPECT_TRUE(slip->isVisible());
}

TEST_P(AnnualLeave, TheHistoryShowsTheYearsAnnualLeaveWithItsTotal)
{
    // Only J1 and J2 belong here: J3 is of another year and J4 of another type. The refused J2 is
    // listed and counted too, so the total is 2.5 + 4 = 6.5, unlike the sum of days taken in the
    // leave window.
    addLeave(QStringLiteral("J1"), QStringLiteral("年休假"), 2.5, QStringLiteral("0"));
    addLeave(QStringLiteral("J2"), QStringLiteral("年休假"), 4, QStringLiteral("2"));
    addLeave(QStringLiteral("J3"), QStringLiteral("年休假"), 1, QStringLiteral("1"),
             QStringLiteral("2024"));
    addLeave(QStringLiteral("J4"), QStringLiteral("病假"), 1, QStringLiteral("1"));
    find(QStringLiteral("001"));
    press("cb_4");
    QWidget* h = history();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(vadu::s_type, QStringLiteral("年休假"));
    auto* grid = h->findChild<pf::GridView*>(QStringLiteral("dw_1"));
    ASSERT_EQ(grid->store().rowCount(), 2);
    QAbstractItemModel* m = grid->model();
    // The total is a line that the model adds below the rows; the store holds only the two
    // records. It therefore sits at model row 2.
    ASSERT_EQ(m->rowCount(), 3); // and the total line
    const int dayCol = grid->viewColumn(QStringLiteral("day"));
    EXPECT_EQ(m->data(m->index(2, dayCol)).toString(), QStringLiteral("6.5"));
    EXPECT_EQ(m->data(m->index(2, grid->viewColumn(QStringLiteral("endr")))).toString(), QStringLiteral("共："));
    EXPECT_EQ(m->data(m->index(2, grid->viewColumn(QStringLiteral("xjfs")))).toString(), QStringLiteral("天"));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("路程或特殊假"));
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), QStringLiteral("理由"));
    EXPECT_TRUE(ts::columnsInView(grid)); // 理由 too, at open
    QStringList statuses;
    for (int r = 0; r < 2; ++r)
        statuses << m->data(m->index(r, grid->viewColumn(QStringLiteral("char1")))).toString();
    // Sorted because the order of the records isn't what is tested here.
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{"不同意", "未处理"}));

    // another year typed, with blanks
    auto* year = h->findChild<QComboBox*>(QStringLiteral("ddlb_1"));
    // The blanks around the typed year are ignored, and the query finds J3 alone.
    year->setEditText(QStringLiteral(" 2024 "));
    ts::click(h->findChild<QPushButton*>(QStringLiteral("cb_1")));
    EXPECT_EQ(grid->store().rowCount(), 1);
}

TEST_P(AnnualLeave, AHistoryThatCannotBeReadSaysSoRatherThanShowingNoLeave)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("年休假"), 2.5, QStringLiteral("0"));
    addLeave(QStringLiteral("J2"), QStringLiteral("年休假"), 4, QStringLiteral("1"));
    find(QStringLiteral("001"));
    // Takes away the boxes shown so far, so that the read error is the only one left to find
    // below.
    boxes();
    // Reads at open: the count of leave types, their names, the records.
    for (int read : {1, 2, 3}) {
        SCOPED_TRACE(read);
        // Each round fails a later one of the three reads. The history still opens, but with the
        // error and no rows, so an empty list is never shown without a word.
        pf::FaultScript::failRead(read);
        press("cb_4");
        EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text());
        EXPECT_EQ(historyIds(), QStringList());
        ASSERT_TRUE(history());
        // The history is modal to the whole application, so it has to be closed before cb_4 can be
        // pressed again.
        history()->close();
        pf::FaultScript::clear();
    }
    press("cb_4");
    QWidget* h = history();
    ASSERT_TRUE(h);
    auto* query = h->findChild<QPushButton*>(QStringLiteral("cb_1"));
    // Armed only after the history has opened cleanly, so that it falls on the query button's own
    // read.
    pf::FaultScript::failRead(1);
    ts::click(query);
    EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text());
    EXPECT_EQ(historyIds(), QStringList());
    // The failure is used up, and the same button in the same window now shows both records.
    ts::click(query);
    EXPECT_EQ(historyIds().size(), 2);
    EXPECT_EQ(boxes(), QStringList());
}

TEST_P(AnnualLeave, TheHistoryAfterAClearShowsNothing)
{
    addLeave(QStringLiteral("J1"), QStringLiteral("年休假"), 2.5, QStringLiteral("0"));
    find(QStringLiteral("001"));
    press("cb_2");
    // The history goes by this global. Empty, it has to match nobody, rather than everybody or the
    // employee shown before.
    EXPECT_TRUE(vadu::s_xlh.isEmpty());
    press("cb_4");
    EXPECT_EQ(historyIds(), QStringList());
}

TEST_P(AnnualLeave, ExitEmptiesTheHandOverGlobals)
{
    find(QStringLiteral("001"));
    EXPECT_FALSE(vadu::s_xlh.isEmpty());
    // Leaving empties the globals, so a window opened later can't pick up this employee by
    // mistake.
    press("cb_3");
    EXPECT_TRUE(vadu::s_xlh.isEmpty());
    EXPECT_TRUE(vadu::s_gh.isEmpty());
    EXPECT_TRUE(vadu::s_name.isEmpty());
}

TEST_P(AnnualLeave, ARuleTableThatCannotBeReadGrantsNothing)
{
    // A first successful search grants ten days, which gives the failing search below something to
    // take away.
    find(QStringLiteral("001"));
    ASSERT_EQ(line("st_10"), QStringLiteral("张三2025年度可休年假10天。"));
    // Renaming the table makes the lookup of the rule fail while the employee can still be read.
    exec(QStringLiteral("alter table bjb rename to bjb_away"));
    MessageBoxScript::clear();
    find(QStringLiteral("001"));
    expectReadError();
    // neither the radios nor the save grant the days of before
    ts::click(get<QRadioButton>("rb_5"));
    // Split mode and the save work on the allowance of the failed search. It is 0, so a single day
    // is refused and the former ten days are gone.
    EXPECT_EQ(saveOneDay(), QStringList{kOverAllowance});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(AnnualLeave, ASumThatCannotBeReadIsNotNothingTaken)
{
    exec(QStringLiteral("alter table xjxxb rename to xjxxb_away"));
    find(QStringLiteral("001"));
    expectReadError();
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三")); // the employee is loaded, with nothing granted
    // The box stays empty, because a "0" would claim that no personal leave was taken.
    EXPECT_EQ(text("sle_5"), QString());
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(text("sle_16"), QString());
    // The table comes back before the save, so that the refusal can only come from the missing
    // allowance and records() is able to read.
    exec(QStringLiteral("alter table xjxxb_away rename to xjxxb"));
    EXPECT_EQ(saveOneDay(), QStringList{kOverAllowance});
    EXPECT_TRUE(records().isEmpty());
}

// Runs every test above once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, AnnualLeave, ::testing::ValuesIn(ts::engines()), engineParam);
