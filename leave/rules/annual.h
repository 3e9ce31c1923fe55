#pragma once
// The annual-leave entitlement: from the employee's flag, status and years
// of service, the rows of gxjb, sjb and bjb and the leave taken in the year,
// the days due, the mode (one piece or split), the available days (the
// allowance) or the refusal. Figures are tenths of a day.
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"

#include <optional>

namespace leave::rules {

struct AnnualFacts {
    QVariant nxj; // eligibility flag as stored
    QVariant zt;  // employment status as stored
    std::optional<int> serviceTenths; // absent without a joining date
};

struct AnnualRules {
    RuleTable gxjb; // days due (y_day) and split deduction (k_day) by years of service
    RuleTable sjb;  // personal-leave limit (y_day), the first row
    RuleTable bjb;  // sick-leave limit (y_day) by years of service
};

struct AnnualTaken {
    // Days taken in the year, refused records left out.
    qint64 personalTenths = 0, sickTenths = 0, annualTenths = 0;
    // The year's annual-leave records, whatever their approval status.
    int annualRecords = 0;
};

enum class AnnualMode { OnePiece, Split };

struct AnnualEntitlement {
    qint64 daysDue = 0;     // d_yxj: 0 when no row holds the years of service
    qint64 deduction = 0;   // d_k: taken off the days due once when split
    qint64 annualTaken = 0; // d_yix: what split subtracts; 0 in one piece
    qint64 available = 0;   // d_nxj: the allowance; 0 on a refusal
    AnnualMode mode = AnnualMode::OnePiece;
    std::optional<Refusal> refusal;
};

// The refusals in their order: not entitled, not in service, no days due,
// personal leave at its limit, sick leave at its limit. A missing sjb or bjb
// row is a limit of 0; a limit without a value refuses nobody; a gxjb row
// without days due gives none. Any annual-leave record of the year means
// split mode.
AnnualEntitlement annualEntitlement(const AnnualFacts& facts, const AnnualRules& rules, const AnnualTaken& taken);

// The figures of a mode the operator picks: one piece gives the days due;
// split takes the deduction once and the annual days taken. A refusal sticks.
AnnualEntitlement inMode(AnnualEntitlement e, AnnualMode mode);

} // namespace leave::rules
