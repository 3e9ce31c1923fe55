// The annual entitlement as a function: facts, rule rows and days taken in,
// days due, mode, available days or the refusal out. No database, no window.
#include "leave/rules/annual.h"
#include "rule_rows.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

// A rule row over [gl1, gl2] years (in hundredths) with whole days.
RuleRow row(const char* id, qint64 gl1, qint64 gl2, std::optional<qint64> yDay, std::optional<qint64> kDay = 0)
{
    // Without a kDay argument the row carries a deduction of 0, which is a value; a row without
    // one has to pass std::nullopt.
    return leavetest::ruleRow(id, QVariant(), gl1, gl2, yDay, kDay);
}

// The national rule: 1 to under 10 years 5 days, 10 to under 20 years 10,
// 20 years and more 15; personal leave from 20 days, sick leave from 60, 90
// or 120 days by years of service, lose it.
AnnualRules national()
{
    AnnualRules r;
    // Arguments after the id are lower bound, upper bound, days due and the days deducted when the
    // leave is split. The first row gives 0 days, so 0.9 years (90 hundredths) finds a row but is
    // still refused.
    r.gxjb = {row("1", 0, 99, 0), row("2", 100, 999, 5, 2), row("3", 1000, 1999, 10, 3), row("4", 2000, 9999, 15, 4)};
    r.sjb = {row("1", 0, 9999, 20)};
    // Nothing covers less than 1 year here; such employees are refused for their years before the
    // sick limit matters.
    r.bjb = {row("1", 100, 999, 60), row("2", 1000, 1999, 90), row("3", 2000, 9999, 120)};
    return r;
}

// The default of 105 tenths is 10.5 years, or 1050 hundredths. It selects 10 days due, a deduction
// of 3 and a sick limit of 90 days, the figures most expectations below rest on.
AnnualFacts employee(std::optional<int> serviceTenths = 105)
{
    return {QStringLiteral("1"), QStringLiteral("在职"), serviceTenths};
}

// AnnualTaken holds personal, sick and annual leave in tenths of a day, then the number of
// annual-leave records. The tests below fill it by position, so {0, 0, 25, 1} is 2.5 annual days
// in one record.
AnnualTaken none()
{
    return {};
}

} // namespace

// The checks run flag, status, years, personal leave, sick leave. Several cases break two rules at
// once to show which refusal is reported. A limit refuses as soon as it is reached: 200 tenths is
// the full 20 days, 195 still passes.
TEST(AnnualRules, RefusalsComeInTheirOrder)
{
    // An invalid QVariant is a fact without a value. It passes the flag and status checks instead
    // of causing a refusal.
    const QVariant null;
    const struct Case {
        const char* what;
        AnnualFacts facts;
        AnnualTaken taken;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"flag 0 wins over not in service", {QStringLiteral("0"), QStringLiteral("离职"), 105}, none(), Refusal::NotEntitled},
        {"no flag passes: on to the status", {null, QStringLiteral("离职"), 105}, none(), Refusal::NotInService},
        {"an empty flag is not entitled", {QStringLiteral(""), QStringLiteral("在职"), 105}, none(), Refusal::NotEntitled},
        {"no status passes: on to the years", {QStringLiteral("1"), null, 9}, none(), Refusal::TooFewYears},
        {"neither flag nor status, and entitled", {null, null, 105}, none(), std::nullopt},
        {"retired", {QStringLiteral("1"), QStringLiteral("退休"), 105}, none(), Refusal::NotInService},
        {"under a year", employee(9), none(), Refusal::TooFewYears},
        {"no joining date", employee(std::nullopt), none(), Refusal::TooFewYears},
        {"years no row holds", employee(1000000), none(), Refusal::TooFewYears},
        {"personal leave at the limit", employee(), {200, 0, 0, 0}, Refusal::PersonalOverLimit},
        {"personal wins over sick", employee(), {250, 900, 0, 0}, Refusal::PersonalOverLimit},
        {"sick leave at the limit", employee(), {0, 900, 0, 0}, Refusal::SickOverLimit},
        {"half a day under both", employee(), {195, 895, 0, 0}, std::nullopt},
        {"sick limit by years: 9.9 years, 60 days", employee(99), {0, 600, 0, 0}, Refusal::SickOverLimit},
        {"sick limit by years: 20 years, 120 days", employee(200), {0, 1195, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const AnnualEntitlement e = annualEntitlement(c.facts, national(), c.taken);
        EXPECT_EQ(e.refusal, c.refusal) << c.what;
        // Only a refusal fixes the available days at 0 here; the other tests check the figures of
        // entitled employees.
        if (c.refusal) {
            EXPECT_EQ(e.available, 0) << c.what;
        }
    }
}

// Whole strings are compared, so even a change of the full-width punctuation fails.
TEST(AnnualRules, RefusalTexts)
{
    EXPECT_EQ(refusalText(Refusal::NotEntitled), QStringLiteral("原因：不享受。"));
    EXPECT_EQ(refusalText(Refusal::NotInService), QStringLiteral("原因：不在职不享受。"));
    EXPECT_EQ(refusalText(Refusal::TooFewYears), QStringLiteral("原因：年限不够规定。"));
    EXPECT_EQ(refusalText(Refusal::PersonalOverLimit), QStringLiteral("原因：事假超过规定。"));
    EXPECT_EQ(refusalText(Refusal::SickOverLimit), QStringLiteral("原因：病假超过规定。"));
}

// Service comes in tenths and the ranges in hundredths, so a value is scaled by ten before the
// lookup: 99 becomes 990 and stays in the 5-day row, 100 becomes 1000 and moves to the 10-day row.
TEST(AnnualRules, BothBoundsBelongToTheRangeAndTheFirstRowByIdWins)
{
    AnnualRules rules = national();
    // an overlapping row after the first: never reached
    rules.gxjb.append(row("5", 100, 1999, 99));
    // The first four cases also fall inside the appended row and would get 990 tenths if it won.
    // The last, at 2000 hundredths, lies outside it.
    const struct {
        int serviceTenths;
        qint64 daysDue;
    } cases[] = {{10, 50}, {99, 50}, {100, 100}, {199, 100}, {200, 150}};
    for (const auto& c : cases) {
        const AnnualEntitlement e = annualEntitlement(employee(c.serviceTenths), rules, none());
        EXPECT_FALSE(e.refusal) << c.serviceTenths;
        EXPECT_EQ(e.daysDue, c.daysDue) << c.serviceTenths;
        EXPECT_EQ(e.available, c.daysDue) << c.serviceTenths;
    }
}

// A missing row and a row without a value mean opposite things for the limits: the first gives a
// limit of 0, which even 0 days reach, the second gives no limit. For the days due, both end in a
// refusal.
TEST(AnnualRules, MissingRowsAndMissingValues)
{
    const struct Case {
        const char* what;
        AnnualRules rules;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"no sjb row: a personal-leave limit of 0", {national().gxjb, {}, national().bjb}, Refusal::PersonalOverLimit},
        {"sjb without a value: no personal-leave limit", {national().gxjb, {row("1", 0, 0, std::nullopt)}, national().bjb},
         std::nullopt},
        {"the first sjb row counts, whatever its range", {national().gxjb, {row("1", 0, 0, 30), row("2", 0, 9999, 1)},
                                                         national().bjb}, std::nullopt},
        {"no bjb row for the years: a sick-leave limit of 0", {national().gxjb, national().sjb, {row("1", 0, 99, 60)}},
         Refusal::SickOverLimit},
        {"bjb without a value: no sick-leave limit", {national().gxjb, national().sjb,
                                                      {row("1", 0, 9999, std::nullopt)}}, std::nullopt},
        {"gxjb without days due: refused as too few years", {{row("1", 0, 9999, std::nullopt)}, national().sjb,
                                                            national().bjb}, Refusal::TooFewYears},
        {"no gxjb at all", {{}, national().sjb, national().bjb}, Refusal::TooFewYears},
    };
    // 19.5 personal days stay under the national 20 but exceed a limit of 0 or 1. That is how the
    // case with two sjb rows shows that the first one, with 30, is used.
    for (const Case& c : cases)
        EXPECT_EQ(annualEntitlement(employee(), c.rules, {195, 0, 0, 0}).refusal, c.refusal) << c.what;

    // a deduction without a value takes nothing off
    AnnualRules noDeduction = national();
    noDeduction.gxjb = {row("1", 0, 9999, 10, std::nullopt)};
    // 100 due less 0 deducted less 25 taken leaves 75.
    const AnnualEntitlement e = annualEntitlement(employee(), noDeduction, {0, 0, 25, 1});
    EXPECT_EQ(e.deduction, 0);
    EXPECT_EQ(e.available, 75);
}

// The mode follows the record count, not the days taken: a refused record adds no days but still
// brings the deduction, so 100 - 30 - 0 = 70. The result isn't held at 0, and 100 - 30 - 100 gives
// -30.
TEST(AnnualRules, AnyRecordOfTheYearMeansSplit)
{
    const struct Case {
        const char* what;
        AnnualTaken taken;
        AnnualMode mode;
        qint64 annualTaken, available;
    } cases[] = {
        {"no record: one piece, the days due", {0, 0, 0, 0}, AnnualMode::OnePiece, 0, 100},
        {"a pending 2.5 days: 10 - 3 - 2.5", {0, 0, 25, 1}, AnnualMode::Split, 25, 45},
        {"only a refused record: nothing taken", {0, 0, 0, 1}, AnnualMode::Split, 0, 70},
        {"everything taken: 0 left", {0, 0, 70, 2}, AnnualMode::Split, 70, 0},
        {"more taken than left: below 0", {0, 0, 100, 3}, AnnualMode::Split, 100, -30},
    };
    for (const Case& c : cases) {
        const AnnualEntitlement e = annualEntitlement(employee(), national(), c.taken);
        ASSERT_FALSE(e.refusal) << c.what;
        EXPECT_EQ(e.daysDue, 100) << c.what;
        // The deduction is reported in one-piece mode too, although the available days are not
        // reduced by it there.
        EXPECT_EQ(e.deduction, 30) << c.what;
        EXPECT_EQ(e.mode, c.mode) << c.what;
        EXPECT_EQ(e.annualTaken, c.annualTaken) << c.what;
        EXPECT_EQ(e.available, c.available) << c.what;
    }
}

TEST(AnnualRules, ARefusalKeepsTheDaysDueButGrantsNothing)
{
    // 900 tenths is exactly the 90-day sick limit for 10.5 years. Were the refusal ignored, a
    // split would leave 100 - 30 - 25 = 45.
    const AnnualEntitlement e = annualEntitlement(employee(), national(), {0, 900, 25, 1});
    ASSERT_EQ(e.refusal, Refusal::SickOverLimit);
    EXPECT_EQ(e.daysDue, 100);
    EXPECT_EQ(e.deduction, 30);
    EXPECT_EQ(e.available, 0);
    // no mode the operator picks grants a refused employee days
    EXPECT_EQ(inMode(e, AnnualMode::Split).available, 0);
    EXPECT_EQ(inMode(e, AnnualMode::OnePiece).available, 0);
}

// inMode has to work from the days due, not from the available days it is handed. Otherwise a
// second split would turn 70 into 40, and going back to one piece could not restore 100.
TEST(AnnualRules, PickingAModeTakesTheDeductionOnce)
{
    const AnnualEntitlement onePiece = annualEntitlement(employee(), national(), none());
    const AnnualEntitlement split = inMode(onePiece, AnnualMode::Split);
    EXPECT_EQ(split.mode, AnnualMode::Split);
    EXPECT_EQ(split.available, 70);
    EXPECT_EQ(inMode(split, AnnualMode::Split).available, 70);
    const AnnualEntitlement back = inMode(split, AnnualMode::OnePiece);
    EXPECT_EQ(back.available, 100);
    EXPECT_EQ(back.annualTaken, 0);

    // split found by the lookup, chosen again: the same figures
    const AnnualEntitlement found = annualEntitlement(employee(), national(), {0, 0, 25, 1});
    // Both sides are 100 - 30 - 25 = 45, so choosing the mode already found changes nothing.
    EXPECT_EQ(inMode(found, AnnualMode::Split).available, found.available);
}
