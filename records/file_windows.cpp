#include "platform/windows.h"

namespace records {

void registerFileWindows()
{
}

} // namespace records
