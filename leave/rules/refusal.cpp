/*
 * Turns a refusal into the fixed text of the reason line; the switch has no default, so compiler
 * warnings can point out an enumerator without a text.
 */
#include "leave/rules/refusal.h"

namespace leave::rules {

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NotEntitled:
        return QStringLiteral("原因：不享受。");
    case Refusal::NotInService:
        return QStringLiteral("原因：不在职不享受。");
    case Refusal::TooFewYears:
        return QStringLiteral("原因：年限不够规定。");
    case Refusal::PersonalOverLimit:
        return QStringLiteral("原因：事假超过规定。");
    case Refusal::SickOverLimit:
        return QStringLiteral("原因：病假超过规定。");
    case Refusal::AlreadyMarried:
        return QStringLiteral("原因：已婚不享受。");
    case Refusal::NotFirstChild:
        return QStringLiteral("原因：非一胎，请按其他类型。");
    }
    // Reached for a value outside the enumerators.
    return {};
}

} // namespace leave::rules
