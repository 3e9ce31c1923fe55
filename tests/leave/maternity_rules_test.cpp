// The maternity rules as functions: who is turned away, who is refused on
// the reason line, and the days and reason of the chosen options. No
// database, no window.
#include "leave/maternity/maternity_options.h"
#include "leave/rules/maternity.h"
#include "rule_rows.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

using leavetest::ruleRow;

// The rows as the database comes with them, "13" given days to be seen.
RuleTable cjb()
{
    // Days here are whole, while the allowance is checked in tenths, so the 98 of code "1" shows
    // up as 980.
    return {ruleRow("1", "1", 98), ruleRow("2", "2", 30), ruleRow("3", "3", 15), ruleRow("4", "4", 15),
            ruleRow("5", "5", 0),  ruleRow("6", "6", 60), ruleRow("7", "7", 35), ruleRow("13", "13", 10)};
}

const QString kMan = QStringLiteral("男"), kWoman = QStringLiteral("女");
const QString kMarried = QStringLiteral("已婚"), kSingle = QStringLiteral("未婚");
const QString kInService = QStringLiteral("在职");

} // namespace

// The expected order is sex first, then marital status: an unmarried man gives Stop::Man while
// both tests are on, and Stop::Unmarried once the first is off. Only the exact texts stop anyone,
// so null, empty and other marital texts pass.
TEST(MaternityRules, StopsComeBeforeAnythingAndOnlyForTheirTexts)
{
    const QVariant null;
    const StopTests both;
    // The first flag turns on the test for men, the second the test for the unmarried; a default
    // StopTests has both on.
    const StopTests marriedOnly{false, true};
    const struct Case {
        const char* what;
        StopTests tests;
        QVariant sex, hun;
        std::optional<Stop> stop;
    } cases[] = {
        {"a man", both, kMan, kMarried, Stop::Man},
        {"an unmarried man: the first test only", both, kMan, kSingle, Stop::Man},
        {"an unmarried woman", both, kWoman, kSingle, Stop::Unmarried},
        {"divorced passes", both, kWoman, QStringLiteral("离异"), std::nullopt},
        {"widowed passes", both, kWoman, QStringLiteral("丧偶"), std::nullopt},
        {"no sex and no marital status pass", both, null, null, std::nullopt},
        {"empty texts pass", both, QStringLiteral(""), QStringLiteral(""), std::nullopt},
        {"a window that takes men", marriedOnly, kMan, kMarried, std::nullopt},
        {"... still refuses the unmarried", marriedOnly, kMan, kSingle, Stop::Unmarried},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stopOf(c.tests, c.sex, c.hun), c.stop) << c.what;
    EXPECT_EQ(stopText(Stop::Man), QStringLiteral("先生无此休假资格!"));
    EXPECT_EQ(stopText(Stop::Unmarried), QStringLiteral("未婚无此休假资格!"));
}

// Each case checks two functions that have to agree: whether the miscarriage count is needed at
// all, and the refusal once it is given. The count matters only when the first-child rule is on,
// the status passes and earlier leave is above zero.
TEST(MaternityRules, RefusalsOfTheLookup)
{
    // Null and empty differ for the status: null passes, while an empty text is refused as not in
    // service.
    const QVariant null;
    const MaternityLookupRules firstChild{true};
    const MaternityLookupRules secondChild{false};
    const struct Case {
        const char* what;
        MaternityLookupRules rules;
        QVariant zt;
        // Earlier maternity leave in tenths of a day, so 980 is 98 days. With no miscarriage it
        // means an earlier child and a refusal; with one miscarriage the same 980 passes.
        qint64 maternityTenths;
        int miscarriages;
        bool countNeeded;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"first leave ever", firstChild, kInService, 0, 0, false, std::nullopt},
        {"98 days before, no miscarriage", firstChild, kInService, 980, 0, true, Refusal::NotFirstChild},
        {"98 days before, one a miscarriage", firstChild, kInService, 980, 1, true, std::nullopt},
        {"not in service wins, and needs no count", firstChild, QStringLiteral("退休"), 980, 0, false,
         Refusal::NotInService},
        {"no status passes: on to the first child", firstChild, null, 980, 0, true, Refusal::NotFirstChild},
        {"an empty status is not in service", firstChild, QStringLiteral(""), 0, 0, false, Refusal::NotInService},
        {"second child: earlier leave is no reason", secondChild, kInService, 980, 0, false, std::nullopt},
        {"second child: not in service", secondChild, QStringLiteral("离职"), 0, 0, false, Refusal::NotInService},
    };
    for (const Case& c : cases) {
        // Where no count is needed the cases pass 0 miscarriages, and the refusal must come out
        // right without a real count.
        EXPECT_EQ(needsMiscarriageCount(c.rules, c.zt, c.maternityTenths), c.countNeeded) << c.what;
        EXPECT_EQ(maternityRefusal(c.rules, c.zt, c.maternityTenths, c.miscarriages), c.refusal) << c.what;
    }
    EXPECT_EQ(refusalText(Refusal::NotFirstChild), QStringLiteral("原因：非一胎，请按其他类型。"));
}

// Each option adds its row's days times its count, and its suffix is appended once in list order.
// With code "4" counted twice, 98 + 2 * 15 = 128 days, or 1280 tenths. The full list gives 98 + 30
// + 15 + 30 + 10 + 35 = 218 days.
TEST(MaternityRules, TheOptionsAddUpInTheOrderGiven)
{
    // The starting reason stands even when nothing is chosen, which is why the option for code "1"
    // carries an empty suffix.
    const QString start = QStringLiteral("正常产假");
    const struct Case {
        const char* what;
        QList<ChosenOption> chosen;
        qint64 tenths;
        const char* reason;
    } cases[] = {
        {"nothing chosen", {}, 0, "正常产假"},
        {"normal birth alone", {{"1", 1, ""}}, 980, "正常产假"},
        {"two extra babies count twice", {{"1", 1, ""}, {"4", 2, "+增加2胎"}}, 1280, "正常产假+增加2胎"},
        {"all of them",
         {{"1", 1, ""}, {"2", 1, "+晚育"}, {"3", 1, "+难产"}, {"4", 2, "+增加2胎"}, {"13", 1, "+其他"}, {"7", 1, "+独生子光荣证"}},
         2180,
         "正常产假+晚育+难产+增加2胎+其他+独生子光荣证"},
        {"a row nobody has adds nothing, its suffix still",
         {{"1", 1, ""}, {"99", 1, "+x"}, {"3", 1, "+难产"}},
         1130,
         "正常产假+x+难产"},
    };
    for (const Case& c : cases) {
        const MaternityAllowance a = maternityAllowance(start, c.chosen, cjb());
        EXPECT_EQ(a.tenths, c.tenths) << c.what;
        EXPECT_EQ(a.reason, QString::fromUtf8(c.reason)) << c.what;
    }
}

TEST(MaternityRules, ARowIsFoundByItsCodeTheFirstByIdWithoutDaysIsZero)
{
    const QVariant null;
    // The ids run in order, but the lookup goes by the second argument, the code. Code "1" occurs
    // twice and the row with id "1" wins with 98, not 7. Code "4" finds nothing although an id "4"
    // exists. Code "3" matches neither the null code nor " 3" with its leading space, so it gives
    // 0.
    const RuleTable rows = {ruleRow("1", "1", 98), ruleRow("2", "2", std::nullopt), ruleRow("3", null, 40), ruleRow("4", "1", 7),
                            ruleRow("5", " 3", 9)};
    const struct {
        const char* code;
        qint64 days;
    } cases[] = {{"1", 98}, {"2", 0}, {"3", 0}, {"4", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cjbDays(rows, QString::fromLatin1(c.code)), c.days) << c.code;
}

// Text that gives no usable count becomes 0 instead of an error. Surrounding spaces are ignored, a
// fraction is cut off so "2.7" gives 2, and negatives give 0. "99999999999" is beyond a 32-bit int
// and must give 0 rather than a wrapped number.
TEST(MaternityRules, ExtraBabiesAsTypedOrChosen)
{
    const struct {
        const char* text;
        int n;
    } cases[] = {{"0", 0},   {"2", 2}, {" 3 ", 3}, {"10", 10},   {"-2", 0},
                 {"abc", 0}, {"", 0},  {"2.7", 2}, {"1e300", 0}, {"99999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(leave::babiesOf(QString::fromLatin1(c.text)), c.n) << c.text;
}
