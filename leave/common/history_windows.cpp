/*
 * Registers a factory that makes a new w_cha_xj on each call.
 */
#include "leave/common/history_window.h"
#include "platform/windows.h"

namespace leave {

void registerHistoryWindow()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cha_xj"), [] { return new w_cha_xj; });
}

} // namespace leave
