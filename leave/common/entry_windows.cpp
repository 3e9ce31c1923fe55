/*
 * Ties two window names to factories, so that a window can be created from its name alone.
 */
#include "leave/annual/w_nxj.h"
#include "leave/common/history_window.h"
#include "platform/windows.h"

namespace leave {

void registerEntryWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_nxj"), [] { return new w_nxj; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cha_xj"), [] { return new w_cha_xj; });
}

} // namespace leave
