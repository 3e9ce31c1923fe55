#pragma once
// The funeral-leave entitlement: an employee not in service gets none; any
// other the y_day of the first sangjb row by id whose range holds the age
// (no such row, or one without days: 0). The eligibility flag plays no part.
// Figures are tenths of a day.
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"

#include <optional>

namespace leave::rules {

struct FuneralFacts {
    QVariant zt; // employment status as stored
    int age = 0;
};

struct FuneralEntitlement {
    // d_nxj: the row's y_day (d_yxj) when entitled, and so the allowance
    // d_instance_nxj; 0 on a refusal and when no row matches.
    qint64 days = 0;
    std::optional<Refusal> refusal;
};

FuneralEntitlement funeralEntitlement(const FuneralFacts& facts, const RuleTable& sangjb);

} // namespace leave::rules
