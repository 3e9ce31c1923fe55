#pragma once
// Rule rows as the rule tests write them, with no database behind them.
#include "leave/rules/rule_table.h"

namespace leavetest {

// Row `id` of code `dw` over [gl1, gl2] hundredths, with whole days.
inline leave::rules::RuleRow ruleRow(const char* id, const QVariant& dw, qint64 gl1, qint64 gl2,
                                     std::optional<qint64> yDay, std::optional<qint64> kDay = std::nullopt)
{
    leave::rules::RuleRow r;
    r.id = QString::fromLatin1(id);
    r.dw = dw;
    r.gl1 = gl1;
    r.gl2 = gl2;
    r.yDay = yDay;
    r.kDay = kDay;
    return r;
}

// Row `id` of code `dw` with whole days and no range.
inline leave::rules::RuleRow ruleRow(const char* id, const QVariant& dw, std::optional<qint64> yDay)
{
    leave::rules::RuleRow r;
    r.id = QString::fromLatin1(id);
    r.dw = dw;
    r.yDay = yDay;
    return r;
}

} // namespace leavetest
