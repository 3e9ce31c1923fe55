/*
 * Runs the lookup shared by the maternity windows and builds the configuration they start from.
 * admit tests the found employee's sex and marital status; entitlementStep then reads the days
 * already taken, shows them in sle_16, and settles refusal, allowance and prompt according to the
 * MaternityLookup given at construction. Two flags outlive a lookup: m_lookupFailed, which derived
 * windows consult before granting days, and m_mixed, which holdsOneEmployee reports.
 */
#include "leave/maternity/maternity_entry.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "leave/records/reads.h"
#include "platform/messagebox.h"
#include "platform/unit_of_work.h"

namespace leave {

namespace {

// The miscarriage window's form below its options, which the first- and
// second-child windows follow.
FormPlaces maternityRows()
{
    return joined({
        typeRow(),
        places({
            {"st_10", 197, 1216, 1760, 96},
            {"st_27", 2048, 1220, 489, 72},
            {"sle_16", 2551, 1196, 210, 92},
            {"st_30", 2793, 1204, 91, 64},
            {"cb_5", 2907, 1188, 489, 92},
            {"st_20", 2656, 1580, 731, 120},
        }),
        dateRow(1444),
        // "清除" 14 units left of where it would run under "确定".
        buttonRow(1812, 1161, 1618, 2080),
    });
}

} // namespace

EntryConfig maternityConfig(const QString& windowName, const QString& title, const QString& reasonAtOpen)
{
    // Derived windows change the returned value afterwards, as w_cj does with
    // backgroundClickHidesPickList, so a setting altered here reaches each window that does not
    // override it.
    EntryConfig c;
    c.places = maternityRows();
    c.windowName = windowName;
    c.title = title;
    c.reasonAtOpen = reasonAtOpen;
    c.typeItems = {kMaternity};
    c.typeAtOpen = kMaternity;
    c.reasonAtClear = ReasonAtClear::AsAtOpen;
    c.historyButton = QStringLiteral("cb_5");
    c.saveCheck = SaveCheck::B;
    c.dateCheck = DateCheck::Warn;
    c.slipCaption = QStringLiteral("另增其他假");
    c.backgroundClickHidesPickList = false;
    c.sharedCodeLoadsNobody = true;
    c.tabs = maternityTabs({}, buttonTabs());
    return c;
}

pf::TabValues maternityTabs(const pf::TabValues& options, const pf::TabValues& buttons)
{
    return typeRowTabs() + options + pf::TabValues{{"sle_16", 90}, {"cb_5", 110}} + dateRowTabs() + buttons;
}

MaternityEntryWindow::MaternityEntryWindow(EntryConfig config, MaternityLookup lookup)
    : LeaveEntryWindow(std::move(config)), m_lookup(std::move(lookup))
{
    sle_16 = placedField(QStringLiteral("st_27"), QStringLiteral("本单位曾休产假"), QStringLiteral("sle_16"));
    placedLabel(QStringLiteral("st_30"), QStringLiteral("日"));
}

bool MaternityEntryWindow::admit(const data::EmployeeRow& row)
{
    // Cleared before beforeStops, because a preselection there may run a radio's choice, which
    // passes this mark on to the allowance. Without stopLeavesFormMixed the mark is kept: a stop
    // then leaves the previous employee's failed lookup in force.
    if (m_lookup.stopLeavesFormMixed)
        m_lookupFailed = false; // the window changes for this employee from here on
    beforeStops(row);
    const auto stop = rules::stopOf(m_lookup.stops, row.value(QStringLiteral("sex")), row.value(QStringLiteral("hun")));
    if (!stop) {
        m_mixed = false;
        return true;
    }
    if (m_lookup.stopLeavesFormMixed) {
        // The refused employee's kind stays up beside the panel of the one before.
        st_10->setText({});
        m_mixed = true;
    }
    pf::messageBox(QStringLiteral("提示"), rules::stopText(*stop));
    return false;
}

void MaternityEntryWindow::entitlementStep(const data::EmployeeRow& row, const LookupFigures&)
{
    // Starts anew for an admitted employee, so a failed earlier read does not withhold days from
    // this one.
    m_lookupFailed = false;
    sle_16->setText({});
    const QString key = row.text(QStringLiteral("id"));
    const QVariant zt = row.value(QStringLiteral("zt"));
    const Read<qint64> taken = daysTaken(key, kMaternity, kAllYears); // d_y_cj
    if (taken.failed())
        return failRead();
    sle_16->setText(tenthsText(*taken));
    int miscarriages = 0; // i_cc
    // The second read runs only when the rules need it; otherwise the refusal test gets 0
    // miscarriages.
    if (rules::needsMiscarriageCount(m_lookup.rules, zt, *taken)) {
        const Read<int> n = leaveCount(key, kMaternity, CountScope::allYearsMiscarriages());
        if (n.failed())
            return failRead();
        miscarriages = *n;
    }
    if (const auto refusal = rules::maternityRefusal(m_lookup.rules, zt, *taken, miscarriages)) {
        if (m_lookup.refusalZeroesAllowance)
            setAllowance(0);
        if (m_lookup.refusalEmptiesEntitlementLine)
            st_10->setText({});
        st_20->setText(rules::refusalText(*refusal));
        if (m_lookup.refusalEndsLookup)
            return;
    }
    // Reached after a refusal too when refusalEndsLookup is false; the prompt then fills st_10
    // while the refusal stays in st_20.
    if (!m_lookup.prompt.isEmpty())
        st_10->setText(m_lookup.prompt);
}

void MaternityEntryWindow::fillRecord(data::LeaveRecord& r) const
{
    // No extra days in these windows; int2 stays NULL: only a miscarriage record carries 1.
    r.int1Tenths = 0;
}

void MaternityEntryWindow::showAllowance(const QString& word)
{
    // Reads the allowance back from the window, so callers set it first; 980 tenths stand for 98
    // days.
    st_10->setText(currentName() + u' ' + word + u' ' + tenthsText(allowanceTenths()) + QStringLiteral(" 天。"));
}

void MaternityEntryWindow::clearOwn()
{
    sle_16->setText({});
    m_lookupFailed = false;
    m_mixed = false;
}

void MaternityEntryWindow::readFailed()
{
    // A lookup that could not finish has tested nothing: it grants nothing either.
    sle_16->setText({});
    m_lookupFailed = true;
}

} // namespace leave
