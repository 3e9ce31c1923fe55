#pragma once
// Funeral leave: the entitlement from sangjb by age, the count of earlier
// funeral leave and the travel days.
#include "leave/common/entry_window.h"
#include "leave/rules/funeral.h"

namespace leave {

class w_sangj : public LeaveEntryWindow {
    Q_OBJECT
public:
    w_sangj();
    static EntryConfig config();

protected:
    void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures) override;
    data::Read<qint64> allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures) override;

private:
    // Reads sangjb.
    data::Read<rules::FuneralEntitlement> entitlementOf(const data::EmployeeRow& row, const LookupFigures& figures);
};

} // namespace leave
