// The rules of the windows whose days are one cjb row chosen by a radio: the
// row's days, none for a refused employee; the sex that chooses nursing
// leave. No database, no window.
#include "leave/rules/maternity.h"

#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

RuleRow row(const char* id, const char* dw, std::optional<qint64> yDay)
{
    RuleRow r;
    r.id = QString::fromLatin1(id);
    r.dw = QString::fromLatin1(dw);
    r.yDay = yDay;
    return r;
}

} // namespace

TEST(StageRules, TheDaysOfTheOneRowByItsCode)
{
    // ids in another order than the codes; "9" twice, "10" without days
    const RuleTable cjb = {row("1", "11", 98), row("2", "8", 15), row("3", "9", 30),
                           row("4", "10", std::nullopt), row("5", "9", 77), row("6", "14", 0)};
    const struct Case {
        const char* code;
        bool refused;
        qint64 tenths;
    } cases[] = {
        {"8", false, 150},  {"11", false, 980}, {"9", false, 300}, // the first of two by id
        {"10", false, 0},   {"14", false, 0},   {"12", false, 0},  // no days, none given, no row
        {"11", true, 0},    {"8", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stageAllowance(cjb, QString::fromLatin1(c.code), c.refused), c.tenths) << c.code << c.refused;
    EXPECT_EQ(stageAllowance({}, QStringLiteral("8"), false), 0);
}

TEST(StageRules, OnlyTheTextManIsAMan)
{
    EXPECT_TRUE(isMan(QStringLiteral("男")));
    for (const QVariant& sex : {QVariant(QStringLiteral("女")), QVariant(QStringLiteral("")), QVariant(),
                                QVariant(QStringLiteral("男 ")), QVariant(QStringLiteral("男士"))})
        EXPECT_FALSE(isMan(sex)) << sex.toString().toStdString();
}
