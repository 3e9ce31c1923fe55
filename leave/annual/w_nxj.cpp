/*
 * Specialises the common leave-entry window for annual paid leave. config() tells the base what to
 * build and check, and the constructor adds the figures and mode radios. A lookup in the base
 * calls entitlementStep, which keeps the computed entitlement in m_annual and sets the allowance;
 * the radio handlers then recast m_annual into the other mode. At save the base calls
 * allowanceAtSave, which computes afresh from newly read figures rather than trusting m_annual.
 * Clearing and failed reads drop m_annual, so the radios have nothing to work on until the next
 * lookup.
 */
#include "leave/annual/w_nxj.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "leave/common/form_tabs.h"
#include "leave/records/reads.h"

namespace leave {

namespace {

// Stored as the record's type. The base adds up annual leave taken under the same text, so
// changing one without the other would leave this window's records out of the count.
const QString kAnnual = QStringLiteral("年休假");

// Below the date of joining: the first-leave line beside it, the leave-mode
// radios and the split line, the entitlement line across the window, the
// dates with the special days and the history button, the reason line.
FormPlaces annualRows()
{
    // Control names are the keys by which the base finds each rectangle, and an entry here wins
    // over the shared rows. A control added to the window needs its name in one of the two.
    return joined({
        places({
            {"dw_1", 1238, 256, 1125, 552},
            {"gb_2", 1340, 640, 2061, 230},
            {"st_29", 1400, 750, 330, 64},
            {"sle_16", 1740, 736, 256, 92},
            {"st_30", 2010, 750, 130, 64},
            {"st_34", 2250, 750, 400, 64},
            {"sle_18", 2660, 736, 256, 92},
            {"st_35", 2930, 750, 73, 64},

            {"gb_4", 128, 900, 1150, 230},
            {"rb_4", 250, 1010, 256, 64},
            {"rb_5", 700, 1010, 256, 64},
            {"gb_3", 1340, 900, 2061, 230},
            {"st_28", 1380, 1010, 330, 64},
            {"sle_19", 1715, 996, 200, 92},
            {"st_36", 1925, 1010, 130, 64},
            {"st_18", 2075, 1010, 330, 64},
            {"sle_13", 2410, 996, 200, 92},
            {"st_19", 2620, 1010, 130, 64},
            {"st_27", 2770, 1010, 330, 64},
            {"sle_15", 3105, 996, 200, 92},
            {"st_33", 3315, 1010, 73, 64},

            {"st_10", 146, 1216, 3255, 96},

            {"st_25", 1390, 1464, 380, 64},
            {"em_3", 1780, 1444, 256, 96},
            {"st_26", 2050, 1464, 73, 64},
            {"st_23", 2160, 1464, 73, 64},
            {"sle_14", 2245, 1444, 183, 96},
            {"st_24", 2445, 1464, 73, 64},
            {"cb_4", 2853, 1428, 544, 92},

            {"st_20", 146, 1580, 2400, 120},
        }),
        datesFromTo(1444),
        buttonRow(1812, 1161, 1618, 2080),
    });
}

} // namespace

// Static because the constructor passes the result to the base before this object's own part
// exists. No typeItems are set, so the base builds neither type list nor reason field and uses
// fixedType for both values.
EntryConfig w_nxj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_nxj");
    c.title = QStringLiteral("安排带薪年休假");
    c.fixedType = kAnnual;
    c.historyButton = QStringLiteral("cb_4");
    c.backgroundClickHidesPickList = true;
    c.codeMissEmptiesSearch = true;
    c.clearChecksCodeMode = true;
    c.yearListEnabled = false;
    c.exitEmptiesHandOver = true;
    c.extraDays = ExtraDaysConfig{QStringLiteral("特殊情况加假"), 3, QStringLiteral("确认增加特殊假"), QStringLiteral("0."),
                                  QStringLiteral("0")};
    // Check A compares the days with the allowance on screen and again, inside the transaction,
    // with the one from allowanceAtSave.
    c.saveCheck = SaveCheck::A;
    // With this check, leaving the start date adds the special days to the count, and leaving the
    // end date warns only while there are none.
    c.dateCheck = DateCheck::Annual;
    c.redEntitlementLine = false;
    c.slipCaption = QStringLiteral("另增特殊假");
    // Adds nxj to the columns read for the employee; entitlementOf takes it from the row, where an
    // unread column would come back as null.
    c.eligibilityFlag = QStringLiteral("nxj");
    c.places = annualRows();
    // The leave-mode lines go with the option groups of the other windows.
    c.tabs = pf::TabValues{{"sle_16", 70}, {"sle_18", 70}, {"rb_4", 0},  {"rb_5", 0},   {"sle_19", 70}, {"sle_13", 70},
                           {"sle_15", 70}, {"em_1", 60},   {"em_2", 70}, {"em_3", 100}, {"sle_14", 80}, {"cb_4", 90}}
             + buttonTabs();
    return c;
}

// The base has already built the search, dates and buttons when this body runs; the fields made
// here can therefore rely on sle_1 and on placeOf.
w_nxj::w_nxj() : LeaveEntryWindow(config())
{
    gb_2 = formGroup(this, QStringLiteral("gb_2"), QStringLiteral("本年度首次"), placeOf(QStringLiteral("gb_2")));
    sle_16 = figure(QStringLiteral("st_29"), QStringLiteral("本年度应休"), QStringLiteral("sle_16"), QStringLiteral("st_30"),
                    QStringLiteral("日，"), true);
    sle_18 = figure(QStringLiteral("st_34"), QStringLiteral("可一次性休假"), QStringLiteral("sle_18"), QStringLiteral("st_35"),
                    QStringLiteral("日"), true);

    gb_4 = formGroup(this, QStringLiteral("gb_4"), QStringLiteral("休假方式"), placeOf(QStringLiteral("gb_4")));
    rb_4 = formRadio(gb_4, QStringLiteral("rb_4"), QStringLiteral("一次"), placeOf(QStringLiteral("rb_4")));
    rb_5 = formRadio(gb_4, QStringLiteral("rb_5"), QStringLiteral("多次"), placeOf(QStringLiteral("rb_5")));
    rb_4->setChecked(true);

    gb_3 = formGroup(this, QStringLiteral("gb_3"), QStringLiteral("年度内分段多次"), placeOf(QStringLiteral("gb_3")));
    sle_19 = figure(QStringLiteral("st_28"), QStringLiteral("本年度应休"), QStringLiteral("sle_19"), QStringLiteral("st_36"),
                    QStringLiteral("日，"), true);
    sle_13 = figure(QStringLiteral("st_18"), QStringLiteral("已休年休假"), QStringLiteral("sle_13"), QStringLiteral("st_19"),
                    QStringLiteral("日，"), false);
    // The member is sle_15_avail but the control is named sle_15, the key used for its place and
    // tab value. The base's sle_15 is the reason field, which this window does not have.
    sle_15_avail = figure(QStringLiteral("st_27"), QStringLiteral("可再次休假"), QStringLiteral("sle_15"),
                          QStringLiteral("st_33"), QStringLiteral("日"), false);

    QFont bold = sle_1->font();
    bold.setBold(true);
    sle_1->setFont(bold);

    // Qt emits clicked for the operator's click and not for setChecked, so showOnePiece, showSplit
    // and clearOwn can move the radios without running these handlers.
    connect(rb_5, &QRadioButton::clicked, this, &w_nxj::splitClicked);
    connect(rb_4, &QRadioButton::clicked, this, &w_nxj::onePieceClicked);
}

pf::SingleLineEdit* w_nxj::figure(const QString& labelName, const QString& caption, const QString& name,
                                  const QString& unitName, const QString& unit, bool editable)
{
    pf::SingleLineEdit* e = placedField(labelName, caption, name, editable);
    placedLabel(unitName, unit);
    return e;
}

// Used by both the lookup and the save, so the two apply the same calculation. The rules are read
// on each call, and a failure to read them is passed on instead of being taken as no entitlement.
Read<rules::AnnualEntitlement> w_nxj::entitlementOf(const data::EmployeeRow& row, const LookupFigures& f)
{
    const Read<rules::AnnualRules> rows = readAnnualRules();
    if (rows.failed())
        return Read<rules::AnnualEntitlement>::failure();
    const rules::AnnualFacts facts{row.value(QStringLiteral("nxj")), row.value(QStringLiteral("zt")), f.serviceTenths};
    const rules::AnnualTaken taken{f.personalTenths, f.sickTenths, f.annualTenths, f.annualCount};
    return rules::annualEntitlement(facts, *rows, taken);
}

void w_nxj::entitlementStep(const data::EmployeeRow& row, const LookupFigures& f)
{
    const Read<rules::AnnualEntitlement> e = entitlementOf(row, f);
    if (e.failed())
        return failRead();
    // Stored before the refusal is looked at: radiosGive needs the refusal in m_annual to keep the
    // radios from granting days.
    m_annual = *e;

    if (m_annual->refusal) {
        // The leave-mode group, the entitlement line and the dates stay as they were.
        st_20->setText(rules::refusalText(*m_annual->refusal));
        // With an allowance of 0 the save's first check refuses any positive number of days,
        // although the date fields remain usable.
        setAllowance(0);
        return;
    }
    if (m_annual->mode == rules::AnnualMode::OnePiece)
        showOnePiece();
    else
        showSplit();
    // Nothing available locks both dates and the special days; an amount other than 0 opens them
    // again.
    setDatesEnabled(m_annual->available != 0);
    // Has to follow showOnePiece or showSplit, because it prints the allowance they set.
    writeEntitlementLine();
}

void w_nxj::showOnePiece()
{
    rb_4->setChecked(true);
    showOnePieceFigures();
}

void w_nxj::showSplit()
{
    rb_5->setChecked(true);
    // Split mode is one-way: the one-piece radio stays disabled until the form is cleared.
    rb_4->setEnabled(false);
    sle_16->setEnabled(false);
    sle_18->setEnabled(false);
    showSplitFigures();
}

void w_nxj::showOnePieceFigures()
{
    // Both figures show the days due, while the allowance comes from `available`, the figure that
    // checks and messages use.
    sle_16->setText(tenthsText(m_annual->daysDue));
    sle_18->setText(tenthsText(m_annual->daysDue));
    setAllowance(m_annual->available);
}

void w_nxj::showSplitFigures()
{
    // The deduction is taken off before display: 100 tenths due less 20 deducted shows "8".
    sle_19->setText(tenthsText(m_annual->daysDue - m_annual->deduction));
    sle_13->setText(tenthsText(m_annual->annualTaken));
    sle_15_avail->setText(tenthsText(m_annual->available));
    setAllowance(m_annual->available);
}

void w_nxj::writeEntitlementLine()
{
    // Reads the current allowance rather than m_annual, so call it after setAllowance. An
    // allowance of 45 tenths ends the line with "4.5天。".
    st_10->setText(currentName() + yearText() + QStringLiteral("年度可休年假") + tenthsText(allowanceTenths())
                   + QStringLiteral("天。"));
}

void w_nxj::enableModeFields(bool split)
{
    sle_16->setEnabled(!split);
    sle_18->setEnabled(!split);
    for (pf::SingleLineEdit* e : {sle_19, sle_13, sle_15_avail})
        e->setEnabled(split);
}

void w_nxj::splitClicked()
{
    // Runs even when there is no entitlement to recast, so choosing split before a lookup also
    // rules out going back until the clear.
    rb_4->setEnabled(false);
    enableModeFields(true);
    if (!radiosGive())
        return;
    // radiosGive has just shown that m_annual holds a value, which makes the dereference valid.
    // The figures and then the line are redrawn from the recast value.
    m_annual = rules::inMode(*m_annual, rules::AnnualMode::Split);
    showSplitFigures();
    writeEntitlementLine();
}

void w_nxj::onePieceClicked()
{
    // Once splitClicked or showSplit has disabled rb_4, no click gets here until clearOwn enables
    // it.
    enableModeFields(false);
    if (!radiosGive())
        return;
    m_annual = rules::inMode(*m_annual, rules::AnnualMode::OnePiece);
    showOnePieceFigures();
}

Read<qint64> w_nxj::allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures)
{
    // `row` and `figures` were read again by the base under the employee's lock. A failure here
    // makes the base abandon the save without a record.
    const Read<rules::AnnualEntitlement> e = entitlementOf(row, figures);
    if (e.failed())
        return Read<qint64>::failure();
    // Split as the operator chose it; one piece only while the year still
    // holds no annual-leave record, as a lookup now would find.
    return rb_5->isChecked() ? rules::inMode(*e, rules::AnnualMode::Split).available : e->available;
}

void w_nxj::fillRecord(data::LeaveRecord& r) const
{
    // The radio decides, not m_annual, matching the choice allowanceAtSave makes.
    r.xjfs = rb_4->isChecked() ? QStringLiteral("一次") : QStringLiteral("多次");
}

void w_nxj::clearOwn()
{
    // sle_13 is missing from this loop because the base's clear() has already emptied it; only its
    // enabled state is restored below.
    for (pf::SingleLineEdit* e : {sle_15_avail, sle_16, sle_18, sle_19}) {
        e->setText({});
        e->setEnabled(true);
    }
    sle_13->setEnabled(true);
    rb_4->setEnabled(true);
    rb_5->setEnabled(true);
    // Restores the starting mode after both radios are usable again, undoing the lock that split
    // mode put on rb_4.
    rb_4->setChecked(true);
    m_annual.reset();
}

void w_nxj::readFailed()
{
    // The base has set the allowance to 0 by now; dropping the entitlement keeps a radio click
    // from setting the old one again.
    m_annual.reset();
}

} // namespace leave
