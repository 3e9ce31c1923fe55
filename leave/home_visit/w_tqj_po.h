#pragma once
// Home-visit leave to see the spouse: only a married employee may go; the
// days of the spouse row of tqjb for the age, and the travel days. The
// lookup's refusals in their order: no spouse (afterAge), under one year of
// service, not in service, not entitled (leave/common/entry_window.h).
#include "leave/home_visit/home_visit_entry.h"

namespace leave {

class w_tqj_po : public HomeVisitEntryWindow {
    Q_OBJECT
public:
    w_tqj_po();
    static EntryConfig config();

protected:
    bool afterAge(const data::EmployeeRow& row, int age) override;
    std::optional<rules::HomeVisitStop> ownStop(const data::EmployeeRow& row) const override;
    QString ruleRowCode(const data::EmployeeRow& row) const override;
};

} // namespace leave
