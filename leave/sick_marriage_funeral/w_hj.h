#pragma once
// Marriage leave: the entitlement from hjb by sex, marriage code and age,
// the travel days, and the employee marked married with the leave saved.
#include "leave/common/entry_window.h"
#include "leave/rules/marriage.h"

namespace leave {

class w_hj : public LeaveEntryWindow {
    Q_OBJECT
public:
    w_hj();
    static EntryConfig config();

protected:
    void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures) override;
    data::Read<qint64> allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures) override;
    bool writeWithRecord(pf::Transaction& t) override;
    // Every press of 确定 writes a further record.
    bool disableSaveAfterCommit() const override { return false; }

private:
    // Reads hjb.
    data::Read<rules::MarriageEntitlement> entitlementOf(const data::EmployeeRow& row, const LookupFigures& figures);
};

} // namespace leave
