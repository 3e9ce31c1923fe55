/*
 * Works out marriage leave from the employee's row and the rows of hjb, and marks the employee
 * married as part of the save. entitlementStep shows the marriage leave taken before, then the
 * days due; allowanceAtSave works the days out again for the save. Both go through entitlementOf,
 * so the figure shown and the figure allowed follow one rule. A failed read ends entitlementStep
 * before anything is granted.
 */
#include "leave/sick_marriage_funeral/w_hj.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_tabs.h"
#include "leave/records/reads.h"
#include "platform/transaction.h"

namespace leave {

namespace {

const QString kMarriage = QStringLiteral("婚假");

} // namespace

EntryConfig w_hj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_hj");
    c.title = QStringLiteral("请婚假");
    c.typeItems = {kMarriage};
    c.typeAtOpen = kMarriage;
    c.reasonAtOpen = kMarriage;
    c.reasonAtClear = ReasonAtClear::Kept;
    c.historyButton = QStringLiteral("cb_4");
    c.backgroundClickHidesPickList = true;
    c.extraDays = travelDays(QStringLiteral("0."), QStringLiteral(".0"));
    c.saveCheck = SaveCheck::A;
    c.slipCaption = QStringLiteral("另增路程假");
    c.eligibilityFlag = QStringLiteral("hunj");
    SummaryFieldConfig before{QStringLiteral("本单位曾休婚假"), QStringLiteral("日")};
    before.redCaption = true;
    c.summaryFields = {before};
    // The leave taken before at the end of the entitlement line's row, the
    // reason right of the reason line.
    c.places = joined({
        typeRow(),
        places({
            {"st_10", 146, 1056, 2200, 96},
            {"st_28", 2560, 1072, 489, 64},
            {"sle_16", 3063, 1056, 210, 92},
            {"st_29", 3305, 1070, 91, 64},
            {"st_20", 146, 1424, 1700, 96},
            {"st_25", 1880, 1440, 142, 64},
            {"sle_15", 2040, 1424, 1361, 96},
        }),
        travelDateRow(1248, c.historyButton),
        buttonRow(1664, 1248, 1710, 2171),
    });
    c.tabs = typeRowTabs() + pf::TabValues{{"sle_16", 70}} + travelRowsTabs("cb_4") + buttonTabs();
    return c;
}

w_hj::w_hj() : LeaveEntryWindow(config()) {}

void w_hj::entitlementStep(const data::EmployeeRow& row, const LookupFigures& f)
{
    // Shown for the operator only: the days due come from status, flag, marital status, sex and
    // age, and this sum does not enter into them.
    const Read<qint64> taken = daysTaken(currentKey(), kMarriage, kAllYears);
    if (taken.failed())
        return failRead();
    m_summaries.first()->setText(tenthsText(*taken));
    const Read<rules::MarriageEntitlement> e = entitlementOf(row, f);
    if (e.failed())
        return failRead();
    if (grant(e->days, e->refusal))
        st_10->setText(currentName() + QStringLiteral(" 可休婚假 ") + tenthsText(e->days) + QStringLiteral(" 天。"));
}

Read<rules::MarriageEntitlement> w_hj::entitlementOf(const data::EmployeeRow& row, const LookupFigures& f)
{
    // Read afresh on each call, so a save is judged by the rows as they stand then and not by
    // those the lookup saw.
    const Read<rules::RuleTable> hjb = readRuleTable(QStringLiteral("hjb"));
    if (hjb.failed())
        return Read<rules::MarriageEntitlement>::failure();
    // The values go in as stored, because NULL has a meaning of its own: a NULL zt or hunj passes
    // its test, a NULL hun counts as a remarriage. Keep the order of the members; four are
    // QVariants, so a swap would still compile.
    const rules::MarriageFacts facts{row.value(QStringLiteral("zt")), row.value(QStringLiteral("hunj")),
                                     row.value(QStringLiteral("hun")), row.value(QStringLiteral("sex")), f.age};
    return rules::marriageEntitlement(facts, *hjb);
}

Read<qint64> w_hj::allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures)
{
    return daysOf(entitlementOf(row, figures));
}

bool w_hj::writeWithRecord(pf::Transaction& t)
{
    // Married with the record, so a second program's save, waiting for this
    // one's lock, finds "已婚" and grants nothing; a key that changes no row fails.
    return t.updateOneRow(QStringLiteral("main"), {{QStringLiteral("hun"), QStringLiteral("已婚")}},
                          {{QStringLiteral("id"), currentKey()}});
}

} // namespace leave
