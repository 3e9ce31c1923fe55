/*
 * Registers the staff windows through the employee and the editor registrations.
 */
#include "staff/register.h"

namespace staff {

void registerEmployeeWindows();
void registerEditorWindows();

void registerWindows()
{
    registerEmployeeWindows();
    registerEditorWindows();
}

} // namespace staff
