#include "platform/windows.h"

namespace records {

void registerApprovalWindows()
{
}

} // namespace records
