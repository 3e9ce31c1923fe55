/*
 * Looks up the days due first, then runs the refusal tests in order, and the first that applies
 * ends the work. An employee who passes them all gets the mode from the year's records, and inMode
 * works out the available days, also when the mode is changed later.
 */
#include "leave/rules/annual.h"

namespace leave::rules {

namespace {

const RuleRow* rowForService(const RuleTable& rows, const std::optional<int>& serviceTenths)
{
    // Without a joining date there is no row, so the days due stay 0 and the employee is refused
    // for too few years.
    return serviceTenths ? firstHolding(rows, serviceHundredths(*serviceTenths)) : nullptr;
}

// No row: a limit of 0, so every employee reaches it; a row without a value:
// no limit.
std::optional<qint64> limitOf(const RuleRow* row)
{
    return row ? dayTenths(row->yDay) : std::optional<qint64>(0);
}

} // namespace

AnnualEntitlement annualEntitlement(const AnnualFacts& facts, const AnnualRules& rules, const AnnualTaken& taken)
{
    AnnualEntitlement e;
    if (const RuleRow* due = rowForService(rules.gxjb, facts.serviceTenths)) {
        e.daysDue = dayTenths(due->yDay).value_or(0);
        e.deduction = dayTenths(due->kDay).value_or(0);
    }
    // Only the allowance is cleared; the days due and the deduction stay in the result.
    const auto refuse = [&e](Refusal r) {
        e.refusal = r;
        e.available = 0;
        return e;
    };
    if (!entitled(facts.nxj))
        return refuse(Refusal::NotEntitled);
    if (!inService(facts.zt))
        return refuse(Refusal::NotInService);
    if (e.daysDue == 0)
        return refuse(Refusal::TooFewYears);
    const std::optional<qint64> personal = limitOf(rules.sjb.isEmpty() ? nullptr : &rules.sjb.first());
    if (personal && taken.personalTenths >= *personal)
        return refuse(Refusal::PersonalOverLimit);
    const std::optional<qint64> sick = limitOf(rowForService(rules.bjb, facts.serviceTenths));
    if (sick && taken.sickTenths >= *sick)
        return refuse(Refusal::SickOverLimit);

    // The number of records decides, not the days: a year with only refused records is split, with
    // 0 tenths taken.
    if (taken.annualRecords == 0)
        return inMode(e, AnnualMode::OnePiece);
    e.annualTaken = taken.annualTenths;
    return inMode(e, AnnualMode::Split);
}

AnnualEntitlement inMode(AnnualEntitlement e, AnnualMode mode)
{
    if (e.refusal)
        return e;
    e.mode = mode;
    if (mode == AnnualMode::OnePiece) {
        e.annualTaken = 0;
        e.available = e.daysDue;
    } else {
        // With 100 tenths due, a deduction of 20 and 30 taken, 50 are left.
        e.available = (e.daysDue - e.deduction) - e.annualTaken;
    }
    return e;
}

} // namespace leave::rules
