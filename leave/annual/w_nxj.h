#pragma once
// Annual paid leave: the leave-entry window with the annual entitlement.
#include "leave/common/entry_window.h"

namespace leave {

class w_nxj : public LeaveEntryWindow {
    Q_OBJECT
public:
    w_nxj();
    static EntryConfig config();

protected:
    void entitlementStep(const EmployeeRow& row, const LookupFigures& figures) override;
    RecordValues recordValues() const override;
    void clearOwn() override;

private:
    void refuse(const QString& reason);
    void onePiece();
    void split(qint64 annualTaken);
    void writeEntitlementLine();
    void splitClicked();
    void onePieceClicked();

    QGroupBox *gb_2, *gb_3, *gb_4;
    QRadioButton *rb_4, *rb_5;
    pf::SingleLineEdit *sle_16, *sle_18, *sle_19, *sle_15_avail;

    // Tenths of a day.
    qint64 d_yxj = 0; // days due
    qint64 d_k = 0;   // split deduction
    qint64 d_yix = 0; // annual days taken, split mode
    qint64 d_nxj = 0; // available days
    bool m_entitled = false; // the radios give days only to an employee found entitled
};

} // namespace leave
