/*
 * Tests the service status first, then looks the age up in hundredths, the unit of the row ranges:
 * 35 becomes 3500.
 */
#include "leave/rules/funeral.h"

namespace leave::rules {

FuneralEntitlement funeralEntitlement(const FuneralFacts& facts, const RuleTable& sangjb)
{
    if (!inService(facts.zt))
        return {0, Refusal::NotInService};
    const RuleRow* row = firstHolding(sangjb, qint64(facts.age) * 100);
    return {row ? dayTenths(row->yDay).value_or(0) : 0, std::nullopt};
}

} // namespace leave::rules
