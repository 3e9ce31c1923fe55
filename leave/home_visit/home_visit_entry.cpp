/*
 * Works out and shows the home-visit leave an employee may take. homeVisitConfig supplies the form
 * and settings; during a lookup afterService stops an employee on length of service, and
 * entitlementStep shows the days already taken and grants what the rule table gives. m_refused
 * keeps the outcome, which w_tqj_fm consults before a frequency click grants days. allowanceAtSave
 * applies the stops and the rule table again for the save.
 */
#include "leave/home_visit/home_visit_entry.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_tabs.h"
#include "leave/records/reads.h"
#include "platform/messagebox.h"

namespace leave {

namespace {

// The home-visit days of the year: the parents' first, as the form reads
// ("本年度已休探亲假（父母）", "本年度已休探亲假（配偶）").
SummaryFieldConfig visitDays(const QString& type, const QString& fieldName, const QString& labelName,
                             const QString& unitName)
{
    SummaryFieldConfig sf{QStringLiteral("本年度已休") + type, QStringLiteral("日"), labelName, unitName};
    sf.fieldName = fieldName;
    sf.endsAtField = true;
    return sf;
}

// The spouse window's form below the date of joining; the parents' window
// has its visit frequencies above the entitlement line and the rest lower.
FormPlaces visitRows(int below)
{
    const FormPlaces summaries = places({
        {"st_18", 2414, 688, 512, 64},
        {"sle_13", 2926, 672, 366, 96},
        {"st_30", 789, 846, 768, 64},
        {"sle_17", 1573, 832, 457, 92},
        {"st_31", 2058, 846, 73, 64},
        {"st_28", 2146, 848, 768, 64},
        {"sle_16", 2926, 832, 366, 96},
        {"st_29", 3328, 848, 73, 64},
    });
    // Only these rows move; the summaries above keep their place. With `below` at 160, as w_tqj_fm
    // passes, st_10 goes from y 1056 to 1216 and so clears the frequency group, which ends at
    // 1150.
    const FormPlaces rest = joined({
        places({
            {"st_10", 146, 1056, 2450, 96},
            {"st_20", 2670, 1056, 731, 96},
            {"st_25", 165, 1440, 142, 64},
            {"sle_15", 334, 1424, 1957, 96},
        }),
        travelDateRow(1248, QStringLiteral("cb_5")),
        buttonRow(1664, 1248, 1710, 2171),
    });
    return joined({typeRow(), summaries, movedDown(rest, below)});
}

} // namespace

EntryConfig homeVisitConfig(const QString& windowName, const QString& title, const QString& type, const QString& flag,
                            int rowsBelow)
{
    EntryConfig c;
    c.windowName = windowName;
    c.title = title;
    c.typeItems = {type};
    c.typeAtOpen = type;
    c.reasonAtOpen = type;
    c.reasonAtClear = ReasonAtClear::AsAtOpen;
    c.historyButton = QStringLiteral("cb_5");
    c.backgroundClickHidesPickList = false;
    c.codeMissEmptiesSearch = true;
    c.extraDays = travelDays(QStringLiteral(".0"), QStringLiteral(".0"));
    c.saveCheck = SaveCheck::A;
    c.dateCheck = DateCheck::Warn;
    c.slipCaption = QStringLiteral("另增路程假");
    // Names the employee column that entitlementOf reads as a fact for the rules, such as tqjfm.
    c.eligibilityFlag = flag;
    // The order matters: the window's constructor picks these fields up by position, parents
    // first.
    c.summaryFields = {
        visitDays(kParentsVisit, QStringLiteral("sle_17"), QStringLiteral("st_30"), QStringLiteral("st_31")),
        visitDays(kSpouseVisit, QStringLiteral("sle_16"), QStringLiteral("st_28"), QStringLiteral("st_29")),
    };
    c.places = visitRows(rowsBelow);
    c.tabs = typeRowTabs() + pf::TabValues{{"sle_17", 80}, {"sle_16", 70}} + travelRowsTabs("cb_5") + buttonTabs();
    return c;
}

HomeVisitEntryWindow::HomeVisitEntryWindow(EntryConfig config) : LeaveEntryWindow(std::move(config))
{
    // Position 0 is the parents' field and 1 the spouse's, as homeVisitConfig lists them.
    // Reordering that list alone would put each count under the other's caption.
    sle_17 = m_summaries.at(0);
    sle_16 = m_summaries.at(1);
}

// Sets the allowance to 0 along with the flag, so that no days granted earlier stay in force.
void HomeVisitEntryWindow::refuse()
{
    m_refused = true;
    setAllowance(0);
}

// The result is false in every case, so a lookup hook can return this call directly to end the
// lookup, as afterService does.
bool HomeVisitEntryWindow::stopLookup(rules::HomeVisitStop stop)
{
    pf::messageBox(QStringLiteral("提示"), rules::stopText(stop));
    refuse();
    return false;
}

// An absent length of service is passed on as it is; serviceStop decides what it means.
bool HomeVisitEntryWindow::afterService(const data::EmployeeRow&, const std::optional<int>& serviceTenths)
{
    if (const auto stop = rules::serviceStop(serviceTenths))
        return stopLookup(*stop);
    return true;
}

// Both counts are read before either is shown, so a failed second read does not leave a new figure
// beside an old one.
void HomeVisitEntryWindow::entitlementStep(const data::EmployeeRow& row, const LookupFigures& f)
{
    const QString key = row.text(QStringLiteral("id"));
    const Read<qint64> spouse = daysTaken(key, kSpouseVisit, f.year);
    if (spouse.failed())
        return failRead();
    const Read<qint64> parents = daysTaken(key, kParentsVisit, f.year);
    if (parents.failed())
        return failRead();
    sle_16->setText(tenthsText(*spouse));
    sle_17->setText(tenthsText(*parents));
    const Read<rules::HomeVisitEntitlement> e = entitlementOf(row, f);
    if (e.failed())
        return failRead();
    // Set on both outcomes, so an accepted employee clears the refusal of the one before. grant
    // runs whether or not the entitlement is named; the line with the days appears only if grant
    // returns true and it is named.
    m_refused = e->refusal.has_value();
    if (grant(e->days, e->refusal) && e->named)
        showEntitlement(e->days);
}

// A failed read of tqjb is returned as a failure, not as zero days, so callers can tell it from a
// refusal. The row code comes from the derived window; in w_tqj_fm it follows the radio checked at
// the time of the call.
Read<rules::HomeVisitEntitlement> HomeVisitEntryWindow::entitlementOf(const data::EmployeeRow& row,
                                                                      const LookupFigures& f)
{
    const Read<rules::RuleTable> tqjb = readRuleTable(QStringLiteral("tqjb"));
    if (tqjb.failed())
        return Read<rules::HomeVisitEntitlement>::failure();
    const rules::HomeVisitFacts facts{row.value(QStringLiteral("zt")), row.value(config().eligibilityFlag), f.age};
    return rules::homeVisitEntitlement(facts, ruleRowCode(row), *tqjb);
}

Read<qint64> HomeVisitEntryWindow::allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures)
{
    // The lookup's stops give no days either.
    if (ownStop(row) || rules::serviceStop(figures.serviceTenths))
        return qint64(0);
    // Goes by the row and figures passed in, not by m_refused or the text on the form.
    return daysOf(entitlementOf(row, figures));
}

void HomeVisitEntryWindow::showEntitlement(qint64 tenths)
{
    st_10->setText(currentName() + QStringLiteral("可休") + config().typeAtOpen + tenthsText(tenths) + QStringLiteral("天。"));
}

void HomeVisitEntryWindow::clearOwn()
{
    // Without this, a refusal would outlast the clear. w_tqj_fm calls this first from its own
    // override, then resets its radios.
    m_refused = false;
}

void HomeVisitEntryWindow::readFailed()
{
    // A lookup that could not finish has tested nothing: it grants nothing either.
    m_refused = true;
    // Emptied so that no earlier employee's counts stand beside a lookup that failed.
    sle_16->setText({});
    sle_17->setText({});
}

} // namespace leave
