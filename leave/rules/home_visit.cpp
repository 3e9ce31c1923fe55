/*
 * Holds the home-visit rules as functions without shared state. homeVisitEntitlement does not call
 * spouseStop or serviceStop, so a caller that needs those notices has to ask for them itself;
 * presetFrequency and rowCode lead from the marital status to the row code that it takes.
 */
#include "leave/rules/home_visit.h"

namespace leave::rules {

QString rowCode(Frequency f)
{
    switch (f) {
    case Frequency::OnceAYear:
        return QStringLiteral("3");
    case Frequency::EveryTwoYears:
        return QStringLiteral("4");
    case Frequency::EveryFourYears:
        return QStringLiteral("5");
    }
    // Reached only by a value outside the enum; the empty code keeps the function defined for it.
    return {};
}

Frequency presetFrequency(const QVariant& hun)
{
    return holdsText(hun, QStringLiteral("未婚")) ? Frequency::OnceAYear : Frequency::EveryFourYears;
}

QString stopText(HomeVisitStop s)
{
    switch (s) {
    case HomeVisitStop::NoSpouse:
        return QStringLiteral("未婚离异丧偶不享受探亲配偶假");
    case HomeVisitStop::UnderOneYear:
        return QStringLiteral("工作未满一年不享受探亲配偶假");
    }
    return {};
}

std::optional<HomeVisitStop> spouseStop(const QVariant& hun)
{
    // The three statuses without a spouse stop; a status without a value
    // stops nobody.
    for (const char* none : {"未婚", "离异", "丧偶"})
        if (holdsText(hun, QString::fromUtf8(none)))
            return HomeVisitStop::NoSpouse;
    return std::nullopt;
}

std::optional<HomeVisitStop> serviceStop(const std::optional<int>& serviceTenths)
{
    // The figure is in tenths of a year: 9 stops the employee, 10 passes.
    if (serviceTenths && *serviceTenths < 10)
        return HomeVisitStop::UnderOneYear;
    return std::nullopt;
}

qint64 homeVisitDays(const RuleTable& tqjb, const QString& rowCode, int age)
{
    // The first row that fits both the code and the age decides, even when it has no days; later
    // rows are not tried.
    for (const RuleRow& r : tqjb)
        if (holdsText(r.dw, rowCode) && r.holds(qint64(age) * 100))
            return dayTenths(r.yDay).value_or(0);
    return 0;
}

HomeVisitEntitlement homeVisitEntitlement(const HomeVisitFacts& facts, const QString& rowCode, const RuleTable& tqjb)
{
    if (!inService(facts.zt))
        return {0, Refusal::NotInService};
    if (!entitled(facts.flag))
        return {0, Refusal::NotEntitled};
    // A flag without a value can pass entitled() but does not equal "1", so named stays false.
    return {homeVisitDays(tqjb, rowCode, facts.age), std::nullopt, holdsText(facts.flag, QStringLiteral("1"))};
}

} // namespace leave::rules
