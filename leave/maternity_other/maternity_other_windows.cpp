/*
 * Registers a factory for each maternity window with stage radios under its window name, making a
 * new window per call.
 */
#include "leave/maternity_other/w_cj_qt.h"
#include "leave/maternity_other/w_lcj.h"
#include "platform/windows.h"

namespace leave {

void registerMaternityOtherWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_lcj"), [] { return new w_lcj; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cj_qt"), [] { return new w_cj_qt; });
}

} // namespace leave
