/*
 * Decides who is stopped or refused maternity leave and adds up the days from cjb. The stops and
 * the refusals are separate tests, each switched by the rules of the window; the allowance
 * functions test neither, so the caller has to apply the result. Days in cjb are whole and become
 * tenths only when an allowance is formed.
 */
#include "leave/rules/maternity.h"

#include <QtNumeric>
#include <limits>

namespace leave::rules {

QString stopText(Stop s)
{
    switch (s) {
    case Stop::Man:
        return QStringLiteral("先生无此休假资格!");
    case Stop::Unmarried:
        return QStringLiteral("未婚无此休假资格!");
    }
    return {};
}

bool isMan(const QVariant& sex)
{
    return holdsText(sex, QStringLiteral("男"));
}

// Sex is tested before marital status, so an unmarried man gets the notice for men when both tests
// are on.
std::optional<Stop> stopOf(const StopTests& tests, const QVariant& sex, const QVariant& hun)
{
    // A NULL column equals no text.
    if (tests.men && isMan(sex))
        return Stop::Man;
    if (tests.unmarried && holdsText(hun, QStringLiteral("未婚")))
        return Stop::Unmarried;
    return std::nullopt;
}

// Tells whether the miscarriage count affects the result, so a caller can leave out that read when
// it does not.
bool needsMiscarriageCount(const MaternityLookupRules& rules, const QVariant& zt, qint64 maternityTenths)
{
    return rules.firstChildTest && inService(zt) && maternityTenths > 0;
}

std::optional<Refusal> maternityRefusal(const MaternityLookupRules& rules, const QVariant& zt, qint64 maternityTenths,
                                        int miscarriages)
{
    if (!inService(zt))
        return Refusal::NotInService;
    // Maternity days already taken with no miscarriage on record mean an earlier child; a single
    // miscarriage record lifts the refusal. When the count is not needed, its value is ignored.
    if (needsMiscarriageCount(rules, zt, maternityTenths) && miscarriages == 0)
        return Refusal::NotFirstChild;
    return std::nullopt;
}

qint64 cjbDays(const RuleTable& cjb, const QString& rowCode)
{
    for (const RuleRow& r : cjb)
        if (holdsText(r.dw, rowCode))
            return r.yDay.value_or(0);
    return 0;
}

qint64 stageAllowance(const RuleTable& cjb, const QString& rowCode, bool grantsNothing)
{
    // A row of 15 days gives 150 tenths.
    return grantsNothing ? 0 : cjbDays(cjb, rowCode) * 10;
}

MaternityAllowance maternityAllowance(const QString& start, const QList<ChosenOption>& chosen, const RuleTable& cjb)
{
    MaternityAllowance a{0, start};
    for (const ChosenOption& o : chosen) {
        // Typed counts are unbounded: a sum past the range stays at its end.
        qint64 add = 0;
        // The sum is tried only when the product fits. A row of 15 days chosen twice adds 15 * 10
        // * 2 = 300 tenths.
        if (qMulOverflow(cjbDays(cjb, o.rowCode) * 10, o.times, &add) || qAddOverflow(a.tenths, add, &a.tenths))
            a.tenths = add < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        // The suffix is added even when the option has no row in cjb and brings no days.
        a.reason += o.suffix;
    }
    return a;
}

} // namespace leave::rules
