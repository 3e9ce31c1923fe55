/*
 * Builds a group of radios from a StageConfig and lets the chosen one set the reason, the
 * allowance and the entitlement line from its cjb row. choose does this both for a click and for
 * beforeStops, which may preselect a radio by sex before the base class tests its stops.
 */
#include "leave/maternity_other/stage_radios.h"
#include "leave/common/form_parts.h"


namespace leave {

StageRadiosWindow::StageRadiosWindow(EntryConfig config, MaternityLookup lookup, StageConfig stages)
    : MaternityEntryWindow(std::move(config), std::move(lookup)), m_stages(std::move(stages))
{
    buildRadios();
}

void StageRadiosWindow::buildRadios()
{
    gb_2 = formGroup(this, QStringLiteral("gb_2"), {}, placeOf(QStringLiteral("gb_2")));
    for (const StageRadio& s : m_stages.radios) {
        QRadioButton* rb = formRadio(gb_2, s.control, s.caption, placeOf(s.control));
        m_radios.insert(s.control, rb);
        connect(rb, &QRadioButton::clicked, this, [this, s] { choose(s); });
    }
}

void StageRadiosWindow::choose(const StageRadio& s)
{
    const std::optional<rules::RuleTable> cjb = rulesForClick(QStringLiteral("cjb"));
    if (!cjb)
        return;
    sle_15->setText(s.reason);
    setAllowance(rules::stageAllowance(*cjb, s.rowCode, lookupFailed()));
    showAllowance(s.word);
}

void StageRadiosWindow::beforeStops(const data::EmployeeRow& row)
{
    if (m_stages.forMen.isEmpty())
        return;
    const QString chosen = rules::isMan(row.value(QStringLiteral("sex"))) ? m_stages.forMen : m_stages.forOthers;
    // Only the kind that fits can be clicked until the next lookup or the clear.
    QRadioButton* on = m_radios.value(chosen);
    // An earlier lookup may have disabled this radio. The configured name must be in the table of
    // radios, or value() gives null here.
    on->setEnabled(true);
    on->setChecked(true);
    for (QRadioButton* rb : std::as_const(m_radios))
        if (rb != on)
            rb->setEnabled(false);
    // setChecked emits no clicked signal, so choose is called directly.
    for (const StageRadio& s : m_stages.radios)
        if (s.control == chosen)
            return choose(s);
}

void StageRadiosWindow::fillRecord(data::LeaveRecord& r) const
{
    // The base step runs first; int2 then takes the configured flag, which is empty when the
    // window gives none.
    MaternityEntryWindow::fillRecord(r);
    r.int2 = m_stages.int2;
}

void StageRadiosWindow::clearOwn()
{
    MaternityEntryWindow::clearOwn();
    if (!m_stages.clearResets)
        return;
    // Unchecking runs no click: the allowance stays.
    resetRadios(m_radios.values());
}

} // namespace leave
