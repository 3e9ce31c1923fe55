#include "leave/maternity_other/w_cj_qt.h"

namespace leave {

EntryConfig w_cj_qt::config()
{
    EntryConfig c =
        maternityConfig(QStringLiteral("w_cj_qt"), QStringLiteral("产假（其它）"), QStringLiteral("产假（其它）"));
    // The kind's line names the employee found before any test; the key and
    // the code follow only when the lookup gets past them.
    c.takeOver = TakeOver::NameFirst;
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
    s.groupWidth = 1800;
    s.forMen = QStringLiteral("rb_6");
    s.forOthers = QStringLiteral("rb_4");
    s.clearResets = true;
    return s;
}

w_cj_qt::w_cj_qt() : StageRadiosWindow(config(), lookup(), stages()) {}

} // namespace leave
