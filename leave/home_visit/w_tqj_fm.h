#pragma once
// Home-visit leave to see the parents: the visit frequency preset by the
// marital status picks the tqjb row; "每年一次" and "每两年一次" read their
// row again for the age shown.
#include "leave/home_visit/home_visit_entry.h"

namespace leave {

class w_tqj_fm : public HomeVisitEntryWindow {
    Q_OBJECT
public:
    w_tqj_fm();
    static EntryConfig config();

protected:
    bool afterAge(const data::EmployeeRow& row, int age) override;
    QString ruleRowCode(const data::EmployeeRow& row) const override;
    void clearOwn() override;

private:
    void buildFrequencies();
    void frequencyClicked(rules::Frequency f);
    QRadioButton* radio(rules::Frequency f) const;

    QGroupBox* gb_2;
    QRadioButton *rb_4, *rb_5, *rb_6;
};

} // namespace leave
