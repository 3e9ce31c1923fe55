// Another program on the same database saves leave or changes the employee
// between this window's lookup and its save: the windows that check the days
// against the allowance work it out again at the save, from what the database
// holds by then, and write nothing when the days no longer fit.
#include "leave_window_driver.h"
#include "platform/unit_of_work.h"

#include <functional>

namespace leavetest {
namespace {

// The other program's change, committed.
using Change = std::function<void(pf::Transaction& other)>;

Change bookedLeave(const char* type, double days)
{
    return [=](pf::Transaction& other) {
        ts::addLeaveRecord({{"id", QStringLiteral("J250616095900")}, {"type", QString::fromUtf8(type)},
                            {"liy", QString::fromUtf8(type)}, {"day", days}},
                           other);
    };
}

Change employeeSet(const char* column, const QString& value)
{
    return [=](pf::Transaction& other) {
        ASSERT_TRUE(pf::unitOfWork(other, [&] {
            return other.updateOneRow(QStringLiteral("main"), {{QString::fromLatin1(column), value}},
                                      {{QStringLiteral("id"), QStringLiteral("Y1")}});
        })) << other.SQLErrText.toStdString();
    };
}

struct Meanwhile {
    const char* name;
    const char* window;
    QVariantMap employee;
    Change change;
    const char* to; // from 2025/07/01, within what the lookup granted
};

// Employee Y1 (a man of 45, unmarried, 25 years of service) is due 15 annual
// days, 10 of marriage leave, 3 of funeral leave, 20 days to see his parents
// and, married, 30 to see his wife.
const Meanwhile kMeanwhile[] = {
    {"AnnualLeaveBookedTheSameDays", "w_nxj", {}, bookedLeave("年休假", 8), "2025/07/08"},
    {"PersonalLeaveUpToItsLimit", "w_nxj", {}, bookedLeave("事假", 20), "2025/07/01"},
    {"TheEmployeeMarried", "w_hj", {}, employeeSet("hun", QStringLiteral("已婚")), "2025/07/03"},
    {"TheEmployeeRetired", "w_sangj", {}, employeeSet("zt", QStringLiteral("退休")), "2025/07/03"},
    {"TheEmployeeDivorced", "w_tqj_po", {{"hun", QStringLiteral("已婚")}}, employeeSet("hun", QStringLiteral("离异")),
     "2025/07/10"},
    {"TheEmployeeLostTheEntitlement", "w_tqj_fm", {}, employeeSet("tqjfm", QStringLiteral("0")), "2025/07/10"},
};

class SecondProgram : public LeaveWindowTest {
protected:
    // The window opened on employee Y1, the dates left, the boxes so far taken.
    void lookUp(const char* window, const QVariantMap& employee, const char* to)
    {
        openWindow(window, employee);
        if (IsSkipped() || HasFatalFailure())
            return;
        find(QStringLiteral("001"));
        dates(QStringLiteral("2025/07/01"), QString::fromLatin1(to));
        MessageBoxScript::clear(); // the start date left after today's end date
        ts::connectAgain(other);
    }
    pf::Transaction other;
};

TEST_P(SecondProgram, WhatAnotherProgramSavedSinceTheLookupCountsAtTheSave)
{
    for (const Meanwhile& m : kMeanwhile) {
        SCOPED_TRACE(m.name);
        ts::closeWindows();
        lookUp(m.window, m.employee, m.to);
        if (IsSkipped() || HasFatalFailure())
            return;
        m.change(other);
        const int before = int(records().size());
        EXPECT_EQ(save(), QStringList{kOverAllowance});
        EXPECT_EQ(records().size(), before) << "nothing of this save is written";
        EXPECT_FALSE(pf::sqlca().inTransaction());
        other.disconnect();
    }
}

TEST_P(SecondProgram, TheAnnualAllowanceAtTheSaveIsWhatIsLeftAfterTheOthersLeave)
{
    lookUp("w_nxj", {}, "2025/07/08");
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(entry()->allowanceTenths(), 150);
    bookedLeave("年休假", 8)(other);
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    // The year now has a record, so 15 less the 8 are left: 7 days fit.
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/07"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    const auto stored = records();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(1).value(QStringLiteral("day")).toDouble(), 7.0);
}

TEST_P(SecondProgram, ASaveThatWaitsForAnothersCountsWhatTheOtherSaved)
{
    lookUp("w_nxj", {}, "2025/07/08");
    if (IsSkipped() || HasFatalFailure())
        return;
    other.disconnect();
    // The other program's save of 8 days holds the employee's lock and
    // commits while this save waits for it.
    const QStringList shown = whileAnotherSaveHoldsTheLock(
        [](pf::Transaction& t) {
            return t.insertRow(QStringLiteral("xjxxb"),
                               ts::leaveRecordRow({{"id", QStringLiteral("J250616095900")}, {"day", 8.0}}));
        },
        [this] { return save(); });
    EXPECT_EQ(shown, QStringList{kOverAllowance});
    const auto stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).value(QStringLiteral("id")).toString(), QStringLiteral("J250616095900"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SecondProgram, ::testing::ValuesIn(ts::engines()), engineParam);

} // namespace
} // namespace leavetest
