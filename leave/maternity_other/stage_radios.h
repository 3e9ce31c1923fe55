#pragma once
// The maternity windows whose days are one row of cjb, chosen by a radio in
// the group gb_2: the pregnancy stages of a miscarriage (w_lcj), the kinds of
// the other maternity leave (w_cj_qt). A click sets the reason, the allowance
// (the row's days, also for an employee the lookup noted as not in service)
// and the entitlement line.
// A window is its table of radios.
#include "leave/maternity/maternity_entry.h"

#include <QHash>


namespace leave {

struct StageRadio {
    QString control; // rb_4
    QString caption;
    QString rowCode; // cjb.dw
    QString reason;  // what a click writes into sle_15
    QString word;    // the entitlement line's word: "可休产假"
};

struct StageConfig {
    QList<StageRadio> radios; // placed, with their group gb_2, by the window's table
    // The radio the lookup chooses by the found employee's sex, before the
    // stops: for "男", and for any other sex or none. Empty: no choice.
    QString forMen, forOthers;
    // The clear enables every radio and unchecks them all; otherwise it
    // leaves them as they are.
    bool clearResets = false;
    std::optional<int> int2; // the record's miscarriage flag
};

class StageRadiosWindow : public MaternityEntryWindow {
    Q_OBJECT
public:
    StageRadiosWindow(EntryConfig config, MaternityLookup lookup, StageConfig stages);

protected:
    void beforeStops(const data::EmployeeRow& row) override;
    void fillRecord(data::LeaveRecord& r) const override;
    void clearOwn() override;

private:
    void buildRadios();
    // A radio's click, also run by the preselection.
    void choose(const StageRadio& s);

    StageConfig m_stages;
    QGroupBox* gb_2;
    QHash<QString, QRadioButton*> m_radios; // by control name
};

} // namespace leave
