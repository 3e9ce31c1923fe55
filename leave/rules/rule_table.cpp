/*
 * Scans in table order, so where ranges overlap the earlier row wins.
 */
#include "leave/rules/rule_table.h"

namespace leave::rules {

const RuleRow* firstHolding(const RuleTable& rows, qint64 hundredths)
{
    for (const RuleRow& r : rows)
        if (r.holds(hundredths))
            return &r;
    return nullptr;
}

} // namespace leave::rules
