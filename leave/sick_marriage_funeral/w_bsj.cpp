#include "leave/sick_marriage_funeral/w_bsj.h"
#include "leave/common/form_tabs.h"

namespace leave {

EntryConfig w_bsj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_bsj");
    c.title = QStringLiteral("请病事假");
    c.typeItems = {QStringLiteral("病假"), QStringLiteral("事假")};
    c.typeAtOpen = QStringLiteral("事假");
    c.reasonAtOpen = c.typeAtOpen;
    c.reasonAtClear = ReasonAtClear::TypeText;
    c.typeChangeSetsReason = true;
    c.historyButton = QStringLiteral("cb_4");
    c.backgroundClickHidesPickList = true;
    c.saveCheck = SaveCheck::B;
    c.dateCheck = DateCheck::Count;
    c.redEntitlementLine = false;
    c.slipCaption = QStringLiteral("另增特殊假");
    // The reason on the date row, the history button above "确定".
    c.places = joined({
        typeRow(),
        places({
            {"st_10", 146, 1056, 2450, 96},
            {"st_20", 146, 1424, 2450, 96},
            {"cb_4", 2853, 1416, 544, 92},
        }),
        dateRow(1248),
        buttonRow(1664, 1248, 1710, 2171),
    });
    c.tabs = typeRowTabs() + dateRowTabs() + pf::TabValues{{"cb_4", 90}} + buttonTabs();
    return c;
}

// The shared entitlement step is this window's: it only notes an employee
// not in service.
w_bsj::w_bsj() : LeaveEntryWindow(config()) {}

} // namespace leave
