#pragma once
// The maternity windows' lookup, on the leave-entry window, for w_cj and
// w_cj_2t (through MaternityOptionsWindow) and w_lcj and w_cj_qt (through
// StageRadiosWindow): men and unmarried employees turned away before the
// window changes, the maternity days of all years in sle_16, the refusals on
// the reason line and the prompt on the entitlement line. A refusal on the reason line is advice: the calculation,
// the options and the radios still grant the employee their days, and the
// save asks only for days to charge.
#include "leave/common/entry_window.h"
#include "leave/common/form_tabs.h"
#include "leave/rules/maternity.h"

namespace leave {

// Every maternity record's type; the variant is told by its reason and int2.
inline const QString kMaternity = QStringLiteral("产假");
// The entitlement line's word for maternity leave.
inline const QString kMaternityWord = QStringLiteral("可休产假");

struct MaternityLookup {
    rules::StopTests stops;
    rules::MaternityLookupRules rules;
    // A refusal ends the lookup: no prompt follows it.
    bool refusalEndsLookup = true;
    // A refusal sets the allowance to 0 (until days are granted again);
    // otherwise the allowance stays as it was.
    bool refusalZeroesAllowance = true;
    // The entitlement line the lookup leaves for the operator; empty: none.
    QString prompt;
    // A refusal on the reason line also empties the entitlement line.
    bool refusalEmptiesEntitlementLine = false;
    // The window changed before the stops (a kind preselected by sex): a stop
    // empties the entitlement line, and the form, now of two employees,
    // takes no save until a lookup gets past the stops or the clear.
    bool stopLeavesFormMixed = false;
};

// What every maternity window shares of the leave-entry window: the type
// list "产假", the history button cb_5, the slip's caption "另增其他假", and
// a code several employees share loads nobody; the pick list stays up on a
// background click; the form below the options as the miscarriage window's.
EntryConfig maternityConfig(const QString& windowName, const QString& title, const QString& reasonAtOpen);
// The tab values beneath the shared rows: the type row, a window's own
// options between it and the maternity days taken, the date row, `buttons`.
pf::TabValues maternityTabs(const pf::TabValues& options, const pf::TabValues& buttons);

class MaternityEntryWindow : public LeaveEntryWindow {
    Q_OBJECT
public:
    MaternityEntryWindow(EntryConfig config, MaternityLookup lookup);

protected:
    bool admit(const data::EmployeeRow& row) override;
    void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures) override;
    void fillRecord(data::LeaveRecord& r) const override;
    void clearOwn() override;
    void readFailed() override;

    bool holdsOneEmployee() const override { return !m_mixed; }
    // The window's own step on the found row before the stops.
    virtual void beforeStops(const data::EmployeeRow& row) { (void)row; }

    // The lookup of the current employee could not finish: a read failed, so
    // nothing in the window grants days until the next lookup or the clear.
    bool lookupFailed() const { return m_lookupFailed; }
    // The entitlement line: "<current name> <word> <allowance> 天。".
    void showAllowance(const QString& word);

    pf::SingleLineEdit* sle_16;

private:
    MaternityLookup m_lookup;
    bool m_lookupFailed = false;
    bool m_mixed = false;
};

} // namespace leave
