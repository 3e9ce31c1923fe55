#include "leave/common/w_xjd.h"

namespace leave {
// The leave slip and the leave history register here.
void registerSlipWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_xjd"), [] { return new w_xjd; });
}
}
