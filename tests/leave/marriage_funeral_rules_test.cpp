// The marriage and funeral entitlements as functions: facts and rule rows in,
// the allowance or the refusal out. No database, no window.
#include "leave/rules/funeral.h"
#include "leave/rules/marriage.h"
#include "rule_rows.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

// The rule rows hold the sex as this text in their dw column, and the facts carry the same text. A
// sex that equals neither, such as 未知, matches no row and ends at 0 days.
const QString kMale = QStringLiteral("男");
const QString kFemale = QStringLiteral("女");

// A rule row over [gl1, gl2] years of age with whole days.
RuleRow row(const char* id, const QVariant& dw, qint64 gl1, qint64 gl2, std::optional<qint64> yDay,
            std::optional<qint64> kDay = 0)
{
    // The age bounds go in multiplied by 100, so ages 25 to 150 become 2500 to 15000, while the
    // days are passed on as whole days. Callers here think in years and must not scale the bounds
    // themselves.
    RuleRow r = leavetest::ruleRow(id, dw, gl1 * 100, gl2 * 100, yDay, kDay);
    r.ok = QStringLiteral("1");
    return r;
}

// The rows the database comes with: a first marriage from 25 (men) or 23
// (women) gets 10 days, a younger one 3; a remarriage 3.
RuleTable hjb()
{
    // The last argument is the marriage code a row is for. Rows 1 to 4 keep the default 0, which
    // marriageCode gives for 未婚, and rows 5 and 6 carry 1. The young and late ranges meet without
    // overlapping, so an unmarried man of 24 finds row 1 alone and one of 25 row 2 alone.
    return {row("1", kMale, 0, 24, 3),    row("2", kMale, 25, 150, 10),  row("3", kFemale, 0, 22, 3),
            row("4", kFemale, 23, 150, 10), row("5", kMale, 0, 150, 3, 1), row("6", kFemale, 0, 150, 3, 1)};
}

// Passes the first two checks, with status 在职 and flag 1, so a case built on it depends on marital
// status, sex and age alone.
MarriageFacts single(const QVariant& sex, int age, const QVariant& hun = QStringLiteral("未婚"))
{
    return {QStringLiteral("在职"), QStringLiteral("1"), hun, sex, age};
}

} // namespace

// The checks run status, flag, marriage. Most cases break more than one, and the expected refusal
// shows which check came first.
TEST(MarriageRules, RefusalsComeInTheirOrder)
{
    // A null fact and an empty text differ: a null status passes the first check, an empty one is
    // refused as not in service.
    const QVariant null;
    const struct Case {
        const char* what;
        MarriageFacts facts;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"not in service wins over the flag and the marriage",
         {QStringLiteral("离职"), QStringLiteral("0"), QStringLiteral("已婚"), kMale, 30}, Refusal::NotInService},
        {"no status passes: on to the flag", {null, QStringLiteral("0"), QStringLiteral("未婚"), kMale, 30}, Refusal::NotEntitled},
        {"an empty status is not in service", {QStringLiteral(""), QStringLiteral("1"), QStringLiteral("未婚"), kMale, 30},
         Refusal::NotInService},
        {"flag 0 wins over the marriage", {QStringLiteral("在职"), QStringLiteral("0"), QStringLiteral("已婚"), kMale, 30},
         Refusal::NotEntitled},
        {"no flag passes: on to the marriage", {QStringLiteral("在职"), null, QStringLiteral("已婚"), kMale, 30},
         Refusal::AlreadyMarried},
        {"married", single(kMale, 30, QStringLiteral("已婚")), Refusal::AlreadyMarried},
        {"no marital status passes", single(kMale, 30, null), std::nullopt},
        {"divorced passes", single(kMale, 30, QStringLiteral("离异")), std::nullopt},
    };
    for (const Case& c : cases) {
        const MarriageEntitlement e = marriageEntitlement(c.facts, hjb());
        EXPECT_EQ(e.refusal, c.refusal) << c.what;
        // A refusal must also bring 0 days, even where the age and sex alone would find a row. The
        // days of the cases that pass are the subject of the next test.
        if (c.refusal) {
            EXPECT_EQ(e.days, 0) << c.what;
        }
    }
    EXPECT_EQ(refusalText(Refusal::AlreadyMarried), QStringLiteral("原因：已婚不享受。"));
}

TEST(MarriageRules, DaysBySexMarriageAndAge)
{
    const QVariant null;
    const struct Case {
        const char* what;
        MarriageFacts facts;
        // Counted in tenths of a day, so the 10 days of a late first marriage read 100 and the 3
        // of a remarriage 30.
        qint64 days;
    } cases[] = {
        {"man of 24, the upper bound of the young range", single(kMale, 24), 30},
        {"man of 25, the lower bound of the late range", single(kMale, 25), 100},
        {"woman of 22", single(kFemale, 22), 30},
        {"woman of 23", single(kFemale, 23), 100},
        {"age 0 from a bad ID number", single(kFemale, 0), 30},
        {"a remarriage after a divorce", single(kMale, 30, QStringLiteral("离异")), 30},
        {"a remarriage after a death", single(kFemale, 40, QStringLiteral("丧偶")), 30},
        {"no marital status is a remarriage", single(kFemale, 40, null), 30},
        {"an empty marital status is a remarriage", single(kFemale, 40, QStringLiteral("")), 30},
        {"a sex no row has", single(QStringLiteral("未知"), 30), 0},
        {"no sex", single(null, 30), 0},
        {"an age beyond every range", single(kMale, 151), 0},
    };
    for (const Case& c : cases) {
        const MarriageEntitlement e = marriageEntitlement(c.facts, hjb());
        // Finding no row is not a refusal: a man of 151 gets 0 days with the refusal left empty.
        EXPECT_FALSE(e.refusal) << c.what;
        EXPECT_EQ(e.days, c.days) << c.what;
    }
    // This code is what the kDay of a rule row is compared with. Whatever is not 未婚 falls under 1,
    // as the divorced, null and empty cases above show by their 3 days.
    EXPECT_EQ(marriageCode(QStringLiteral("未婚")), 0);
    EXPECT_EQ(marriageCode(QStringLiteral("已婚")), 1);
}

TEST(MarriageRules, OddRuleRows)
{
    // several rows match: the first by id; a row without days gives none;
    // the ok flag does not matter
    RuleTable rows = {row("1", kMale, 20, 40, 7), row("2", kMale, 0, 150, 9)};
    // At 30 both rows match and the first gives 7 days, 70 tenths, although its ok flag is 0. At
    // 50 the first row's range has ended at 40, so the second gives 90.
    rows[0].ok = QStringLiteral("0");
    EXPECT_EQ(marriageEntitlement(single(kMale, 30), rows).days, 70);
    EXPECT_EQ(marriageEntitlement(single(kMale, 50), rows).days, 90);
    EXPECT_EQ(marriageEntitlement(single(kMale, 30), {row("1", kMale, 0, 150, std::nullopt)}).days, 0);
    RuleRow noBound = row("1", kMale, 0, 150, 5);
    // A missing upper bound does not mean open-ended: the row matches nobody.
    noBound.gl2.reset();
    EXPECT_EQ(marriageEntitlement(single(kMale, 30), {noBound}).days, 0);
    // A row without a code is not read as code 0, so it does not serve an unmarried man either.
    RuleRow noCode = row("1", kMale, 0, 150, 5, std::nullopt);
    EXPECT_EQ(marriageEntitlement(single(kMale, 30), {noCode}).days, 0);
    EXPECT_EQ(marriageEntitlement(single(kMale, 30), {}).days, 0);
}

TEST(FuneralRules, DaysByAgeUnlessNotInService)
{
    const QVariant null;
    // The facts hold just a status and an age, so the dw values 1 and 2 decide nothing here;
    // further down the rows leave dw null and still match.
    const RuleTable rows = {row("1", QStringLiteral("1"), 0, 59, 3), row("2", QStringLiteral("2"), 60, 150, 5)};
    const struct Case {
        const char* what;
        FuneralFacts facts;
        qint64 days;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"59, the upper bound", {QStringLiteral("在职"), 59}, 30, std::nullopt},
        {"60, the lower bound of the next", {QStringLiteral("在职"), 60}, 50, std::nullopt},
        {"age 0", {QStringLiteral("在职"), 0}, 30, std::nullopt},
        {"beyond every range", {QStringLiteral("在职"), 151}, 0, std::nullopt},
        {"retired", {QStringLiteral("退休"), 30}, 0, Refusal::NotInService},
        {"an empty status", {QStringLiteral(""), 30}, 0, Refusal::NotInService},
        {"no status passes", {null, 30}, 30, std::nullopt},
    };
    // Days and refusal are compared separately because 0 days has two sources: age 151 has no row
    // and no refusal, while the retired employee of 30 fits the first row and is refused before it
    // counts.
    for (const Case& c : cases) {
        const FuneralEntitlement e = funeralEntitlement(c.facts, rows);
        EXPECT_EQ(e.days, c.days) << c.what;
        EXPECT_EQ(e.refusal, c.refusal) << c.what;
    }
    // overlapping rows: the first by id; no days: none
    EXPECT_EQ(funeralEntitlement({QStringLiteral("在职"), 30}, {row("1", null, 0, 150, 4), row("2", null, 0, 150, 6)}).days, 40);
    EXPECT_EQ(funeralEntitlement({QStringLiteral("在职"), 30}, {row("1", null, 0, 150, std::nullopt)}).days, 0);
}
