// The rules of the windows whose days are one cjb row chosen by a radio: the
// row's days, none while the window grants nothing; the sex that chooses
// nursing leave. No database, no window.
#include "leave/rules/maternity.h"
#include "rule_rows.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

using leavetest::ruleRow;

} // namespace

TEST(StageRules, TheDaysOfTheOneRowByItsCode)
{
    // ids in another order than the codes; "9" twice, "10" without days
    const RuleTable cjb = {ruleRow("1", "11", 98), ruleRow("2", "8", 15), ruleRow("3", "9", 30),
                           ruleRow("4", "10", std::nullopt), ruleRow("5", "9", 77), ruleRow("6", "14", 0)};
    const struct Case {
        const char* code;
        bool grantsNothing;
        qint64 tenths;
    } cases[] = {
        {"8", false, 150},  {"11", false, 980}, {"9", false, 300}, // the first of two by id
        {"10", false, 0},   {"14", false, 0},   {"12", false, 0},  // no days, none given, no row
        {"11", true, 0},    {"8", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stageAllowance(cjb, QString::fromLatin1(c.code), c.grantsNothing), c.tenths) << c.code << c.grantsNothing;
    EXPECT_EQ(stageAllowance({}, QStringLiteral("8"), false), 0);
}

TEST(StageRules, OnlyTheTextManIsAMan)
{
    EXPECT_TRUE(isMan(QStringLiteral("男")));
    for (const QVariant& sex : {QVariant(QStringLiteral("女")), QVariant(QStringLiteral("")), QVariant(),
                                QVariant(QStringLiteral("男 ")), QVariant(QStringLiteral("男士"))})
        EXPECT_FALSE(isMan(sex)) << sex.toString().toStdString();
}
