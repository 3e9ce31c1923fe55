// The home-visit entitlements as functions: the stops, the refusals, the
// row code of each visit and the days of the row for the age. No database,
// no window.
#include "leave/rules/home_visit.h"
#include "rule_rows.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

// A row over [gl1, gl2] years of age.
RuleRow row(const char* id, const QVariant& dw, qint64 gl1, qint64 gl2, std::optional<qint64> yDay)
{
    // The bounds go in as hundredths of a year, so a call can name whole years: 0 and 29 become 0
    // and 2900. Both ends belong to the row, which is why neighbouring rows here start one year
    // on, at 30 after 29.
    return leavetest::ruleRow(id, dw, gl1 * 100, gl2 * 100, yDay);
}

// Spouse rows split at 30, a spouse range without days, the parents' rows;
// no row holds an age over 70.
RuleTable tqjb()
{
    // Row 7 overlaps the other spouse rows, so the order of ids decides: age 30 lies in rows 2 and
    // 7 and must give the 25 days of row 2. Age 71 is past rows 1 to 3 and falls through to row 7.
    return {row("1", kSpouseRowCode, 0, 29, 30), row("2", kSpouseRowCode, 30, 60, 25),
            row("3", kSpouseRowCode, 61, 70, std::nullopt), row("4", QStringLiteral("3"), 0, 60, 20),
            row("5", QStringLiteral("4"), 0, 60, 45), row("6", QStringLiteral("5"), 0, 60, 12),
            row("7", kSpouseRowCode, 0, 150, 99)}; // a later overlapping row never wins
}

const QString kInService = QStringLiteral("在职");
const QString kOne = QStringLiteral("1");

} // namespace

TEST(HomeVisitRules, StopsByMaritalStatusAndService)
{
    // A null QVariant and an empty string are different values, and both must count as no status.
    // Both print as blank in a failure message.
    const QVariant null;
    // Only the three statuses without a spouse stop; no status stops nobody.
    for (const QVariant& hun : {QVariant(QStringLiteral("已婚")), QVariant(QStringLiteral("")), null})
        EXPECT_EQ(spouseStop(hun), std::nullopt) << hun.toString().toStdString();
    // These are UTF-8 literals, so they need fromUtf8; fromLatin1 would garble them and no status
    // would match.
    for (const char* none : {"未婚", "离异", "丧偶"})
        EXPECT_EQ(spouseStop(QString::fromUtf8(none)), HomeVisitStop::NoSpouse) << none;
    EXPECT_EQ(stopText(HomeVisitStop::NoSpouse), QStringLiteral("未婚离异丧偶不享受探亲配偶假"));

    // The limit lies between 9 and 10: 9 still stops and 10 already passes.
    EXPECT_EQ(serviceStop(9), HomeVisitStop::UnderOneYear);
    EXPECT_EQ(serviceStop(-3), HomeVisitStop::UnderOneYear); // a joining date still to come
    EXPECT_EQ(serviceStop(10), std::nullopt);
    EXPECT_EQ(serviceStop(std::nullopt), std::nullopt); // no joining date: no stop
    EXPECT_EQ(stopText(HomeVisitStop::UnderOneYear), QStringLiteral("工作未满一年不享受探亲配偶假"));
}

TEST(HomeVisitRules, TheFrequencyAndTheRowCodeByMaritalStatus)
{
    const QVariant null;
    // Divorced and widowed staff have no spouse visit, yet share the preset of the married; only
    // 未婚 presets the yearly visit.
    const struct Case {
        QVariant hun;
        Frequency preset;
        const char* code;
    } cases[] = {
        {QStringLiteral("未婚"), Frequency::OnceAYear, "3"},
        {QStringLiteral("已婚"), Frequency::EveryFourYears, "5"},
        {QStringLiteral("离异"), Frequency::EveryFourYears, "5"},
        {QStringLiteral("丧偶"), Frequency::EveryFourYears, "5"},
        {QStringLiteral(""), Frequency::EveryFourYears, "5"},
        {null, Frequency::EveryFourYears, "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presetFrequency(c.hun), c.preset) << c.hun.toString().toStdString();
        EXPECT_EQ(rowCode(presetFrequency(c.hun)), QString::fromLatin1(c.code)) << c.hun.toString().toStdString();
    }
    // No status in the table presets this frequency, so its code needs a check of its own.
    EXPECT_EQ(rowCode(Frequency::EveryTwoYears), QStringLiteral("4"));
    // The literal matters: the test table is built from the constant itself, so the other tests
    // would still pass if its value changed.
    EXPECT_EQ(kSpouseRowCode, QStringLiteral("2"));
}

TEST(HomeVisitRules, RefusalsThenTheDaysOfTheRowForTheAge)
{
    const QVariant null;
    const struct Case {
        const char* what;
        // Filled by position: service status, entitlement flag, age.
        HomeVisitFacts facts;
        QString code;
        // Ten times the days of the row: the 20 of row 4 is expected as 200.
        qint64 days;
        // Zero days are not a refusal by themselves: at age 65 row 3 matches without days, giving
        // 0 and no refusal, and the search does not go on to row 7.
        std::optional<Refusal> refusal;
    } cases[] = {
        {"not in service wins over the flag", {QStringLiteral("离职"), QStringLiteral("0"), 40}, kSpouseRowCode, 0,
         Refusal::NotInService},
        {"no status passes: on to the flag", {null, QStringLiteral("0"), 40}, kSpouseRowCode, 0, Refusal::NotEntitled},
        {"flag 0", {kInService, QStringLiteral("0"), 40}, kSpouseRowCode, 0, Refusal::NotEntitled},
        {"no flag passes", {kInService, null, 40}, QStringLiteral("5"), 120, std::nullopt},
        {"upper bound of the first row", {kInService, kOne, 29}, kSpouseRowCode, 300, std::nullopt},
        {"lower bound of the second row", {kInService, kOne, 30}, kSpouseRowCode, 250, std::nullopt},
        {"upper bound of the second row", {kInService, kOne, 60}, kSpouseRowCode, 250, std::nullopt},
        {"age 0 of a number of the wrong length", {kInService, kOne, 0}, kSpouseRowCode, 300, std::nullopt},
        {"a row without days", {kInService, kOne, 65}, kSpouseRowCode, 0, std::nullopt},
        {"the first by id over a later overlap", {kInService, kOne, 71}, kSpouseRowCode, 990, std::nullopt},
        {"once a year", {kInService, kOne, 40}, QStringLiteral("3"), 200, std::nullopt},
        {"every two years", {kInService, kOne, 40}, QStringLiteral("4"), 450, std::nullopt},
        {"every four years", {kInService, kOne, 40}, QStringLiteral("5"), 120, std::nullopt},
        {"no parents' row for the age", {kInService, kOne, 61}, QStringLiteral("3"), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const HomeVisitEntitlement e = homeVisitEntitlement(c.facts, c.code, tqjb());
        EXPECT_EQ(e.refusal, c.refusal) << c.what;
        EXPECT_EQ(e.days, c.days) << c.what;
    }
    // An empty table gives 0 days, as an age without a row does.
    EXPECT_EQ(homeVisitDays({}, kSpouseRowCode, 30), 0);
}
