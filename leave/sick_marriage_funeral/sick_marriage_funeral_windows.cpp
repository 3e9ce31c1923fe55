/*
 * Ties three window names to factories; a window is built when its factory is called, not at
 * registration, and each call gives a new object.
 */
#include "leave/sick_marriage_funeral/w_bsj.h"
#include "leave/sick_marriage_funeral/w_hj.h"
#include "leave/sick_marriage_funeral/w_sangj.h"
#include "platform/windows.h"

namespace leave {

void registerSickMarriageFuneralWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_bsj"), [] { return new w_bsj; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_hj"), [] { return new w_hj; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_sangj"), [] { return new w_sangj; });
}

} // namespace leave
