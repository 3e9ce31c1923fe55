/*
 * Gives the window registry a factory under each window's name; every call of a factory makes a
 * new window.
 */
#include "staff/employee_windows.h"
#include "platform/windows.h"
#include "staff/w_change.h"
#include "staff/w_input.h"

namespace staff {

void registerEmployeeWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_input"), [] { return new w_input; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_change"), [] { return new w_change; });
}

} // namespace staff
