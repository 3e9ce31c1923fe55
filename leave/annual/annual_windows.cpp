/*
 * Registers a factory under the name w_nxj, which creates the window.
 */
#include "leave/annual/w_nxj.h"
#include "platform/windows.h"

namespace leave {

void registerAnnualWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_nxj"), [] { return new w_nxj; });
}

} // namespace leave
