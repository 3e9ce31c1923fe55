#include "leave/maternity_other/w_lcj.h"

namespace leave {

namespace {

const QString kReason = QStringLiteral("产假（流产）");

} // namespace

EntryConfig w_lcj::config()
{
    EntryConfig c = maternityConfig(QStringLiteral("w_lcj"), QStringLiteral("产假（流产）"), kReason);
    c.places.insert(places({
        {"dw_1", 1248, 276, 1125, 588},
        {"gb_2", 219, 864, 3145, 256},
        {"rb_4", 329, 960, 663, 64},
        {"rb_5", 1097, 960, 695, 64},
        {"rb_6", 1938, 960, 603, 64},
        {"rb_7", 2706, 960, 439, 64},
    }));
    c.tabs = maternityTabs({{"rb_4", 0}, {"rb_5", 0}, {"rb_6", 0}, {"rb_7", 0}}, buttonTabs());
    c.takeOver = TakeOver::Last;
    return c;
}

MaternityLookup w_lcj::lookup()
{
    // Men and unmarried employees stopped; not in service only noted; the
    // days come from the stage alone.
    MaternityLookup l;
    l.refusalZeroesAllowance = false;
    return l;
}

// rb_4.clicked, rb_5.clicked, rb_6.clicked, rb_7.clicked: the stage's cjb row
// (StageRadiosWindow::choose).
StageConfig w_lcj::stages()
{
    StageConfig s;
    s.radios = {
        {QStringLiteral("rb_4"), QStringLiteral("妊娠3个月内自然流产"), QStringLiteral("8"), kReason, kMaternityWord},
        {QStringLiteral("rb_5"), QStringLiteral("妊娠3到7个月自然流产"), QStringLiteral("10"), kReason, kMaternityWord},
        {QStringLiteral("rb_6"), QStringLiteral("7个月以上自然流产"), QStringLiteral("11"), kReason, kMaternityWord},
        {QStringLiteral("rb_7"), QStringLiteral("子宫外孕者"), QStringLiteral("9"), kReason, kMaternityWord},
    };
    s.int2 = 1;
    return s;
}

w_lcj::w_lcj() : StageRadiosWindow(config(), lookup(), stages()) {}

} // namespace leave
