#include "leave/common/slip_window.h"

namespace leave {
// The leave slip and the leave history register here.
void registerSlipWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_xjd"), [] { return new SlipWindow; });
}
}
