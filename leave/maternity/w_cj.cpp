/*
 * Defines the first-child window as data for MaternityOptionsWindow: places and tab values, lookup
 * rules, and a table of six options. The base classes do the work from there: the lookup applies
 * the first-child test, and chosen() collects the ticked options in the order options() returns
 * them.
 */
#include "leave/maternity/w_cj.h"

namespace leave {

EntryConfig w_cj::config()
{
    EntryConfig c =
        maternityConfig(QStringLiteral("w_cj"), QStringLiteral("产假（正常一胎）"), QStringLiteral("正常产假"));
    c.backgroundClickHidesPickList = true;
    c.places.insert(calculatedRows());
    // Each control named in options() needs a place here, as do st_28 and st_29 beside the babies
    // list.
    c.places.insert(places({
        {"cbx_1", 260, 1000, 360, 64},
        {"cbx_2", 650, 1000, 360, 64},
        {"cbx_3", 1040, 1000, 360, 64},
        {"st_28", 1430, 1000, 340, 64},
        {"ddlb_3", 1780, 986, 180, 700},
        {"st_29", 1975, 1000, 73, 64},
        {"cbx_4", 2080, 1000, 360, 64},
        {"cbx_5", 2470, 1000, 810, 64},
    }));
    c.tabs = maternityTabs({{"cbx_1", 70}, {"cbx_2", 70}, {"cbx_3", 70}, {"ddlb_3", 70}, {"cbx_4", 70}, {"cbx_5", 70}},
                           calculatedButtonTabs());
    c.eligibilityFlag = QStringLiteral("cj"); // read with the row, tested nowhere
    return c;
}

MaternityLookup w_cj::lookup()
{
    MaternityLookup l = calculatedLookup();
    l.rules.firstChildTest = true;
    l.refusalEndsLookup = true;
    return l;
}

// w_cj.cbx_2.clicked: the late-birth age test; w_cj.cbx_5.clicked and
// w_cj.ddlb_3.selectionchanged: each unchooses the other (MaternityOptionsWindow);
// w_cj.cb_4.clicked: the calculation.
QList<MaternityOption> w_cj::options()
{
    // At a shown age of 23 the tick is undone; at 24 it stays and row "2" counts once.
    const MaternityOption lateBirth{.kind = MaternityOption::Kind::Check,
                                    .control = QStringLiteral("cbx_2"),
                                    .caption = QStringLiteral("晚育增加"),
                                    .rowCode = QStringLiteral("2"),
                                    .suffix = QStringLiteral("+晚育"),
                                    .minimumAge = 24,
                                    .belowAgeText = QStringLiteral("未到晚育年龄!")};
    MaternityOption babies = extraBabies();
    // extraBabies() excludes nothing by itself; the exclusion is added to this window's copy and
    // pairs with the certificate's, which names ddlb_3.
    babies.excludes = QStringLiteral("cbx_5");
    const MaternityOption certificate{.kind = MaternityOption::Kind::Check,
                                      .control = QStringLiteral("cbx_5"),
                                      .caption = QStringLiteral("独生子女父母光荣证增加"),
                                      .rowCode = QStringLiteral("7"),
                                      .suffix = QStringLiteral("+独生子光荣证"),
                                      .excludes = QStringLiteral("ddlb_3")};
    return {normalBirth(), lateBirth, difficultLabour(), babies, otherIncrease(), certificate};
}

// The three functions are static, so they can run before the object is constructed.
w_cj::w_cj() : MaternityOptionsWindow(config(), lookup(), options()) {}

} // namespace leave
