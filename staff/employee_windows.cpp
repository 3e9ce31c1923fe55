#include "staff/employee_windows.h"
#include "platform/windows.h"
#include "staff/employee_change.h"
#include "staff/employee_input.h"

namespace staff {

void registerEmployeeWindows()
{
    pf::WindowRegistry::registerWindow(QStringLiteral("w_input"), [] { return new InputWindow; });
    pf::WindowRegistry::registerWindow(QStringLiteral("w_change"), [] { return new ChangeWindow; });
}

} // namespace staff
