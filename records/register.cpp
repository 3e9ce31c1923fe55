/*
 * Registers the approval windows first, then the file windows.
 */
#include "records/register.h"

namespace records {

void registerApprovalWindows();
void registerFileWindows();

void registerWindows()
{
    registerApprovalWindows();
    registerFileWindows();
}

} // namespace records
