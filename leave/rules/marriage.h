#pragma once
// The marriage-leave entitlement: from the employee's status, flag, marital
// status, sex and age and the rows of hjb, the days due (the allowance) or
// the refusal. Figures are tenths of a day.
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"

#include <optional>

namespace leave::rules {

struct MarriageFacts {
    QVariant zt;   // employment status as stored
    QVariant hunj; // eligibility flag as stored
    QVariant hun;  // marital status as stored
    QVariant sex;  // compared with hjb.dw as stored
    int age = 0;
};

struct MarriageEntitlement {
    // d_nxj: the row's y_day (d_yxj) when entitled, and so the allowance
    // d_instance_nxj; 0 on a refusal and when no row matches.
    qint64 days = 0;
    std::optional<Refusal> refusal;
};

// hjb.k_day of the employee: 0 a first marriage ("未婚"), 1 a remarriage
// (every other status, none included).
int marriageCode(const QVariant& hun);

// The refusals in their order: not in service, not entitled, already
// married. Otherwise the y_day of the first hjb row by id whose dw is the
// sex, whose k_day is the marriage code and whose range holds the age; no
// such row, or one without days, gives 0.
MarriageEntitlement marriageEntitlement(const MarriageFacts& facts, const RuleTable& hjb);

} // namespace leave::rules
