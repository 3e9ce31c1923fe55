/*
 * Registers both home-visit windows by name, each with a factory that makes a new window on every
 * call.
 */
#include "leave/home_visit/w_tqj_fm.h"
#include "leave/home_visit/w_tqj_po.h"
#include "platform/windows.h"

namespace leave {

void registerHomeVisitWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_tqj_po"), [] { return new w_tqj_po; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_tqj_fm"), [] { return new w_tqj_fm; });
}

} // namespace leave
