#pragma once
// Maternity leave: who a maternity window turns away at once, who its lookup
// refuses on the reason line, and the days of the options the operator
// chose, summed from the rows of cjb. Figures are tenths of a day.
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"

#include <QList>
#include <optional>

namespace leave::rules {

// Sex "男"; a NULL sex is nobody's.
bool isMan(const QVariant& sex);

// Refusals that end a lookup before the window changes, with a notice.
enum class Stop { Man, Unmarried };
// The notice's text.
QString stopText(Stop s);

struct StopTests {
    bool men = true;       // sex "男"
    bool unmarried = true; // marital status "未婚"
};

// The first stop that holds, in the order men, unmarried; none for a missing
// sex or marital status.
std::optional<Stop> stopOf(const StopTests& tests, const QVariant& sex, const QVariant& hun);

struct MaternityLookupRules {
    bool firstChildTest = false; // earlier maternity leave refuses unless one was a miscarriage
};

// Whether the first-child test needs the count of earlier miscarriage
// records: only for an employee in service with maternity days before.
bool needsMiscarriageCount(const MaternityLookupRules& rules, const QVariant& zt, qint64 maternityTenths);

// The refusal of the lookup: not in service, then (with the first-child
// test) earlier maternity leave of which none was a miscarriage.
std::optional<Refusal> maternityRefusal(const MaternityLookupRules& rules, const QVariant& zt, qint64 maternityTenths,
                                        int miscarriages);

// Whole days (cjb.y_day) of the first cjb row (by id) with this row code; 0
// for no such row and for a row without days.
qint64 cjbDays(const RuleTable& cjb, const QString& rowCode);

// The allowance of a window whose days are one row of cjb, chosen by a
// radio (a pregnancy stage, a kind of leave): that row's days (d_nxj, and so
// d_yxj and d_instance_nxj), none while the window grants nothing (its lookup
// could not finish).
qint64 stageAllowance(const RuleTable& cjb, const QString& rowCode, bool grantsNothing);

// One option the operator chose: the row it adds, how many times, and what
// it adds to the reason.
struct ChosenOption {
    QString rowCode;
    qint64 times = 1;
    QString suffix;
};

struct MaternityAllowance {
    qint64 tenths = 0; // d_instance_nxj
    QString reason;
};

// The days of the chosen options and the reason: `start` followed by their
// suffixes, in the order given.
MaternityAllowance maternityAllowance(const QString& start, const QList<ChosenOption>& chosen, const RuleTable& cjb);

} // namespace leave::rules
