/*
 * Tests status, flag and marital status in that order, then searches hjb for the first row that
 * fits sex, marriage code and age.
 */
#include "leave/rules/marriage.h"

namespace leave::rules {

namespace {

// Both hold the same text; NULL matches nothing, not even NULL.
bool sameText(const QVariant& a, const QVariant& b)
{
    // The test on b is needed because toString() turns NULL into an empty text, which could then
    // be compared like a real one.
    return !b.isNull() && holdsText(a, b.toString());
}

} // namespace

int marriageCode(const QVariant& hun)
{
    return holdsText(hun, QStringLiteral("未婚")) ? 0 : 1;
}

MarriageEntitlement marriageEntitlement(const MarriageFacts& facts, const RuleTable& hjb)
{
    if (!inService(facts.zt))
        return {0, Refusal::NotInService};
    if (!entitled(facts.hunj))
        return {0, Refusal::NotEntitled};
    if (holdsText(facts.hun, QStringLiteral("已婚")))
        return {0, Refusal::AlreadyMarried};
    const qint64 code = marriageCode(facts.hun);
    // A row without a k_day fits neither code, since an absent value equals no number.
    for (const RuleRow& r : hjb)
        if (sameText(r.dw, facts.sex) && r.kDay == code && r.holds(qint64(facts.age) * 100))
            return {dayTenths(r.yDay).value_or(0), std::nullopt};
    return {};
}

} // namespace leave::rules
