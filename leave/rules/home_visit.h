#pragma once
// Home-visit leave, to see the spouse or the parents: who the lookup stops
// with a notice, who it refuses on the reason line, and the days of the tqjb
// row for the visit and the age. Figures are tenths of a day.
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"

#include <optional>

namespace leave::rules {

// How often an employee may travel home to see the parents; each picks
// its own tqjb row code.
enum class Frequency { OnceAYear, EveryTwoYears, EveryFourYears };

// tqjb.dw of the spouse rows, and of the parents' rows of a frequency.
inline const QString kSpouseRowCode = QStringLiteral("2");
QString rowCode(Frequency f);

// Unmarried employees go once a year; every other employee, a missing
// marital status included, once every four years.
Frequency presetFrequency(const QVariant& hun);

// Stops of the lookup, told by a notice.
enum class HomeVisitStop {
    NoSpouse,     // spouse leave: marital status "未婚", "离异" or "丧偶"
    UnderOneYear, // years of service below 1.0
};
QString stopText(HomeVisitStop s);

// The unmarried, divorced and widowed have no spouse to visit; any other
// status, none included, passes.
std::optional<HomeVisitStop> spouseStop(const QVariant& hun);
// Below one year after the rounding; without a joining date there is no stop.
std::optional<HomeVisitStop> serviceStop(const std::optional<int>& serviceTenths);

struct HomeVisitFacts {
    QVariant zt;   // employment status as stored
    QVariant flag; // tqjpo or tqjfm as stored
    int age = 0;
};

struct HomeVisitEntitlement {
    // d_nxj: the row's y_day (d_yxj) when entitled, and so the allowance
    // d_instance_nxj; 0 on a refusal and when no row matches.
    qint64 days = 0;
    std::optional<Refusal> refusal;
    // The entitlement line names the days for the flag "1" only: a flag
    // without a value is granted them unnamed.
    bool named = false;
};

// Days of the first tqjb row by id with this row code whose range holds the
// age; 0 for no such row and for a row without days.
qint64 homeVisitDays(const RuleTable& tqjb, const QString& rowCode, int age);

// The refusals in their order: not in service, not entitled; otherwise the
// days of the row code for the age.
HomeVisitEntitlement homeVisitEntitlement(const HomeVisitFacts& facts, const QString& rowCode, const RuleTable& tqjb);

} // namespace leave::rules
