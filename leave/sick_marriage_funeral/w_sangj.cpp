/*
 * Grants funeral leave from employment status and age against the rows of sangjb. The lookup step
 * shows the number of earlier funeral leaves and then the entitlement; that number is for display
 * and does not enter the rule. At save entitlementOf runs again on a fresh read of the table.
 */
#include "leave/sick_marriage_funeral/w_sangj.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_tabs.h"
#include "leave/records/reads.h"

namespace leave {

namespace {

// Shared by the type list, the opening reason and the count of earlier leave, so all of them use
// one text.
const QString kFuneral = QStringLiteral("丧假");

} // namespace

EntryConfig w_sangj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_sangj");
    c.title = QStringLiteral("请丧假");
    c.typeItems = {kFuneral};
    c.typeAtOpen = kFuneral;
    c.reasonAtOpen = kFuneral;
    c.reasonAtClear = ReasonAtClear::Kept;
    // travelDateRow takes the name from here, but the tab values below spell it out again; a
    // rename has to change both.
    c.historyButton = QStringLiteral("cb_4");
    c.extraDays = travelDays(QStringLiteral("0."), QStringLiteral("0"));
    c.saveCheck = SaveCheck::A;
    c.redEntitlementLine = false;
    c.redReasonLine = false;
    c.slipCaption = QStringLiteral("另增路程假");
    SummaryFieldConfig records{QStringLiteral("本单位记录休丧假"), QStringLiteral("次")};
    records.emptiedByClear = true;
    c.summaryFields = {records};
    // The records counted at the end of the entitlement line's row, the
    // reason line right of the reason.
    c.places = joined({
        typeRow(),
        places({
            {"st_10", 146, 1056, 2200, 96},
            {"st_28", 2420, 1072, 560, 64},
            {"sle_16", 2995, 1056, 210, 92},
            {"st_29", 3235, 1070, 91, 64},
            {"st_25", 165, 1440, 142, 64},
            {"sle_15", 334, 1424, 1957, 96},
            {"st_20", 2400, 1424, 1000, 96},
        }),
        travelDateRow(1248, c.historyButton),
        buttonRow(1664, 1248, 1710, 2171),
    });
    c.tabs = typeRowTabs() + pf::TabValues{{"sle_16", 70}} + travelRowsTabs("cb_4") + buttonTabs();
    c.clearChecksCodeMode = true;
    return c;
}

w_sangj::w_sangj() : LeaveEntryWindow(config()) {}

void w_sangj::entitlementStep(const data::EmployeeRow& row, const LookupFigures& f)
{
    const Read<int> count = leaveCount(currentKey(), kFuneral, CountScope::allYearsNotRefused()); // i_y_sang
    if (count.failed())
        return failRead();
    // A number of records, not of days, so it is written as a plain integer instead of going
    // through tenthsText.
    m_summaries.first()->setText(QString::number(*count));
    const Read<rules::FuneralEntitlement> e = entitlementOf(row, f);
    if (e.failed())
        return failRead();
    if (grant(e->days, e->refusal))
        st_10->setText(currentName() + QStringLiteral("可休丧假") + tenthsText(e->days) + QStringLiteral("天。"));
}

Read<rules::FuneralEntitlement> w_sangj::entitlementOf(const data::EmployeeRow& row, const LookupFigures& f)
{
    const Read<rules::RuleTable> sangjb = readRuleTable(QStringLiteral("sangjb"));
    // Failure stays distinct from an empty table, which would still go to the rule.
    if (sangjb.failed())
        return Read<rules::FuneralEntitlement>::failure();
    // Status and age are the facts handed over; no eligibility flag takes part, and config() names
    // none.
    return rules::funeralEntitlement({row.value(QStringLiteral("zt")), f.age}, *sangjb);
}

Read<qint64> w_sangj::allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures)
{
    // Depends on the row and figures passed in and on sangjb as it stands now, not on what the
    // lookup displayed.
    return daysOf(entitlementOf(row, figures));
}

} // namespace leave
