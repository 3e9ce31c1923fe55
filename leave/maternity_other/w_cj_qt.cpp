#include "leave/maternity_other/w_cj_qt.h"

namespace leave {

EntryConfig w_cj_qt::config()
{
    EntryConfig c =
        maternityConfig(QStringLiteral("w_cj_qt"), QStringLiteral("产假（其它）"), QStringLiteral("产假（其它）"));
    // The kind's line names the employee found before any test; the key and
    // the code follow only when the lookup gets past them.
    c.takeOver = TakeOver::NameFirst;
    // The figure taken and the history button beside the kinds, the reason
    // line above the entitlement line.
    c.places.insert(places({
        {"dw_1", 1253, 276, 1120, 576},
        {"ddlb_2", 1719, 704, 549, 324},
        {"gb_2", 219, 864, 1609, 256},
        {"rb_4", 366, 960, 658, 96}, // ends where "护理假" begins
        {"rb_6", 1024, 960, 585, 96},
        {"st_27", 1888, 936, 489, 72},
        {"sle_16", 2382, 924, 407, 92},
        {"st_30", 2821, 936, 91, 64},
        {"cb_5", 2939, 916, 480, 92},
        {"st_20", 2523, 1152, 731, 120},
        {"st_10", 197, 1216, 1938, 96},
    }));
    c.eligibilityFlag = QStringLiteral("cj"); // read with the row, tested nowhere
    return c;
}

MaternityLookup w_cj_qt::lookup()
{
    MaternityLookup l;
    l.stops.men = false;
    l.refusalEmptiesEntitlementLine = true;
    l.refusalZeroesAllowance = false; // the preselected kind's days stay
    l.stopLeavesFormMixed = true;
    return l;
}

StageConfig w_cj_qt::stages()
{
    StageConfig s;
    s.radios = {
        {QStringLiteral("rb_4"), QStringLiteral("哺乳假"), QStringLiteral("12"), QStringLiteral("哺乳假"),
         QStringLiteral("可休哺乳假")},
        {QStringLiteral("rb_6"), QStringLiteral("护理假"), QStringLiteral("14"), QStringLiteral("护理假"),
         QStringLiteral("可休护理假")},
    };
    s.forMen = QStringLiteral("rb_6");
    s.forOthers = QStringLiteral("rb_4");
    s.clearResets = true;
    return s;
}

w_cj_qt::w_cj_qt() : StageRadiosWindow(config(), lookup(), stages()) {}

} // namespace leave
