#pragma once
// The home-visit windows' part of the leave-entry window, for w_tqj_po and
// w_tqj_fm: the home-visit days of the year in sle_17 (parents) and sle_16
// (spouse), the travel days, the stop under one year of service, the
// refusals on the reason line and the days of the tqjb row the window names.
// A refused employee gets no days from anything in the window until the next
// lookup or the clear.
#include "leave/common/entry_window.h"
#include "leave/rules/home_visit.h"

namespace leave {

inline const QString kSpouseVisit = QStringLiteral("探亲假（配偶）");
inline const QString kParentsVisit = QStringLiteral("探亲假（父母）");

// What both windows share of the leave-entry window: `type` as the type list,
// the reason and the record's type, `flag` read with the employee, the
// history button cb_5, travel days ".0" after a refusal and the clear, check
// A, the slip's caption "另增路程假"; a code miss empties the search box and
// the pick list stays up on a background click. The form is the spouse
// window's, with the rows from the entitlement line on `rowsBelow` units lower.
EntryConfig homeVisitConfig(const QString& windowName, const QString& title, const QString& type, const QString& flag,
                            int rowsBelow);

class HomeVisitEntryWindow : public LeaveEntryWindow {
    Q_OBJECT
public:
    explicit HomeVisitEntryWindow(EntryConfig config);

protected:
    // The tqjb row code the lookup reads for this employee.
    virtual QString ruleRowCode(const data::EmployeeRow& row) const = 0;
    // A stop of the window's own for this employee, after the age.
    virtual std::optional<rules::HomeVisitStop> ownStop(const data::EmployeeRow& row) const
    {
        (void)row;
        return std::nullopt;
    }

    bool afterService(const data::EmployeeRow& row, const std::optional<int>& serviceTenths) override;
    void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures) override;
    data::Read<qint64> allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures) override;
    void clearOwn() override;
    void readFailed() override;

    // Ends the lookup with the stop's notice; the employee is refused.
    bool stopLookup(rules::HomeVisitStop stop);
    // The lookup refused the current employee (or could not finish).
    bool refused() const { return m_refused; }
    // "<name>可休<type>N天。": "可休探亲假（配偶）", "可休探亲假（父母）".
    void showEntitlement(qint64 tenths);

    pf::SingleLineEdit *sle_16, *sle_17;

private:
    // Reads tqjb.
    data::Read<rules::HomeVisitEntitlement> entitlementOf(const data::EmployeeRow& row, const LookupFigures& figures);
    void refuse();

    bool m_refused = false;
};

} // namespace leave
