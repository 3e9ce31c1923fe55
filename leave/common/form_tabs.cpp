/*
 * Returns tables of tab values keyed by control name, which a window adds together with + to cover
 * its whole form, as homeVisitConfig does.
 */
#include "leave/common/form_tabs.h"
#include "staff/employee_search.h"

namespace leave {

const pf::TabValues& sharedTabs()
{
    // Built on the first call, search-mode entries first, and shared by reference from then on.
    static const pf::TabValues tabs =
        staff::searchModeTabs()
        + pf::TabValues{
            {"sle_1", 10},  {"sle_2", 20},  {"sle_3", 30},  {"dw_1", 40},  {"sle_8", 40}, {"sle_9", 50}, {"sle_10", 50},
            {"sle_11", 50}, {"sle_12", 50}, {"ddlb_1", 50}, {"sle_4", 40}, {"sle_5", 40}, {"sle_6", 50}, {"sle_7", 60},
        };
    return tabs;
}

pf::TabValues typeRowTabs()
{
    return {{"ddlb_2", 70}, {"sle_13", 60}};
}

pf::TabValues dateRowTabs()
{
    return {{"em_1", 60}, {"em_2", 70}, {"sle_14", 80}, {"sle_15", 90}};
}

pf::TabValues travelRowsTabs(const char* historyButton)
{
    // em_3 has the highest value here although it stands before sle_14 on the form.
    return {{"em_1", 60}, {"em_2", 70}, {"em_3", 100}, {"sle_14", 80}, {historyButton, 90}, {"sle_15", 90}};
}

pf::TabValues buttonTabs()
{
    return {{"cb_2", 100}, {"cb_1", 90}, {"cb_3", 100}};
}

} // namespace leave
