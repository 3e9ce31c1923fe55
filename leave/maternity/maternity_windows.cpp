/*
 * Registers a factory for each calculated maternity window under its window name, making a new
 * window per call.
 */
#include "leave/maternity/w_cj.h"
#include "leave/maternity/w_cj_2t.h"
#include "platform/windows.h"

namespace leave {

void registerMaternityWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cj"), [] { return new w_cj; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_cj_2t"), [] { return new w_cj_2t; });
}

} // namespace leave
