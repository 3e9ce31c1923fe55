/*
 * Defines the second-child window as data for MaternityOptionsWindow. Its own option is the list
 * ddlb_4, which contributes one row to each calculation; the lookup leaves out the first-child
 * test and goes on to the prompt after a refusal.
 */
#include "leave/maternity/w_cj_2t.h"

namespace leave {

EntryConfig w_cj_2t::config()
{
    EntryConfig c =
        maternityConfig(QStringLiteral("w_cj_2t"), QStringLiteral("产假（政策二胎）"), QStringLiteral("政策二胎"));
    c.takeOver = TakeOver::Last;
    c.places.insert(calculatedRows());
    c.places.insert(places({
        {"cbx_1", 260, 1000, 360, 64},
        {"ddlb_4", 650, 986, 640, 300},
        {"cbx_3", 1330, 1000, 360, 64},
        {"st_28", 1720, 1000, 340, 64},
        {"ddlb_3", 2070, 986, 180, 700},
        {"st_29", 2265, 1000, 73, 64},
        {"cbx_4", 2370, 1000, 360, 64},
    }));
    return c;
}

MaternityLookup w_cj_2t::lookup()
{
    MaternityLookup l = calculatedLookup();
    l.rules.firstChildTest = false;
    // A refusal still sets the allowance to 0, since refusalZeroesAllowance keeps its default,
    // until calculate sets it again.
    l.refusalEndsLookup = false; // the not-in-service note still gets the prompt
    return l;
}

QList<MaternityOption> w_cj_2t::options()
{
    // The order matters: onOpen selects the first item, and chosen() falls back to the last, row
    // "6", for a text it cannot match.
    const MaternityOption firstChild{.kind = MaternityOption::Kind::Choice,
                                     .control = QStringLiteral("ddlb_4"),
                                     .caption = QStringLiteral("第一胎已休"),
                                     .choices = {{QStringLiteral("第一胎已休150天"), QStringLiteral("5"),
                                                  QStringLiteral("+第一胎已休150天")},
                                                 {QStringLiteral("第一胎已休90天"), QStringLiteral("6"),
                                                  QStringLiteral("+第一胎已休90天")}}};
    return {normalBirth(), firstChild, difficultLabour(), extraBabies(), otherIncrease()};
}

w_cj_2t::w_cj_2t() : MaternityOptionsWindow(config(), lookup(), options()) {}

} // namespace leave
