#include "leave/rules/marriage.h"

namespace leave::rules {

namespace {

bool sameText(const QVariant& a, const QVariant& b)
{
    return !a.isNull() && !b.isNull() && a.toString() == b.toString();
}

} // namespace

int marriageCode(const QVariant& hun)
{
    return sameText(hun, QStringLiteral("未婚")) ? 0 : 1;
}

MarriageEntitlement marriageEntitlement(const MarriageFacts& facts, const RuleTable& hjb)
{
    if (!inService(facts.zt))
        return {0, Refusal::NotInService};
    if (!entitled(facts.hunj))
        return {0, Refusal::NotEntitled};
    if (sameText(facts.hun, QStringLiteral("已婚")))
        return {0, Refusal::AlreadyMarried};
    const qint64 code = marriageCode(facts.hun);
    for (const RuleRow& r : hjb)
        if (sameText(r.dw, facts.sex) && r.kDay == code && r.holds(qint64(facts.age) * 100))
            return {dayTenths(r.yDay).value_or(0), std::nullopt};
    return {};
}

} // namespace leave::rules
