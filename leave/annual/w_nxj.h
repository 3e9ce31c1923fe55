#pragma once
// Annual paid leave: the leave-entry window with the annual entitlement.
#include "leave/common/entry_window.h"
#include "leave/rules/annual.h"

#include <optional>

namespace leave {

class w_nxj : public LeaveEntryWindow {
    Q_OBJECT
public:
    w_nxj();
    static EntryConfig config();

protected:
    void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures) override;
    data::Read<qint64> allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures) override;
    void fillRecord(data::LeaveRecord& r) const override;
    void clearOwn() override;
    void readFailed() override;

private:
    // A figure of the leave-mode group: caption, field, unit word.
    pf::SingleLineEdit* figure(const QString& labelName, const QString& caption, const QString& name,
                               const QString& unitName, const QString& unit, bool editable);
    // The entitlement of `row` from `figures` and the rule tables; reads the
    // year's annual-leave count and the rules.
    data::Read<rules::AnnualEntitlement> entitlementOf(const data::EmployeeRow& row, const LookupFigures& figures);
    void showOnePiece();
    void showSplit();
    void showSplitFigures();
    void showOnePieceFigures();
    void writeEntitlementLine();
    // The fields of the mode picked enabled, the other mode's disabled.
    void enableModeFields(bool split);
    void splitClicked();
    void onePieceClicked();
    // An entitlement the radios may change: found, and not refused.
    bool radiosGive() const { return m_annual && !m_annual->refusal; }

    QGroupBox *gb_2, *gb_3, *gb_4; // gb_4: the leave mode
    QRadioButton *rb_4, *rb_5;     // the one-piece mode "一次", the split mode "多次"
    pf::SingleLineEdit *sle_16, *sle_18, *sle_19, *sle_15_avail;

    // The employee's entitlement; none before a lookup, after the clear and
    // after a failed read, so the radios then give nothing.
    std::optional<rules::AnnualEntitlement> m_annual;
};

} // namespace leave
