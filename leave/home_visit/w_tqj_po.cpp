/*
 * Sets up the spouse variant of the home-visit entry window and puts its marital test into the
 * lookup both as the window's own stop and as the step after the age.
 */
#include "leave/home_visit/w_tqj_po.h"

namespace leave {

EntryConfig w_tqj_po::config()
{
    EntryConfig c = homeVisitConfig(QStringLiteral("w_tqj_po"), QStringLiteral("请探亲假（配偶）"), kSpouseVisit,
                                    QStringLiteral("tqjpo"), 0);
    c.places.insert(QStringLiteral("dw_1"), QRect(1253, 272, 1088, 576));
    return c;
}

w_tqj_po::w_tqj_po() : HomeVisitEntryWindow(config()) {}

std::optional<rules::HomeVisitStop> w_tqj_po::ownStop(const data::EmployeeRow& row) const
{
    return rules::spouseStop(row.value(QStringLiteral("hun")));
}

bool w_tqj_po::afterAge(const data::EmployeeRow& row, int)
{
    // Reuses ownStop, so both hooks judge by the same "hun" value.
    if (const auto stop = ownStop(row))
        return stopLookup(*stop);
    return true;
}

QString w_tqj_po::ruleRowCode(const data::EmployeeRow&) const
{
    return rules::kSpouseRowCode;
}

} // namespace leave
