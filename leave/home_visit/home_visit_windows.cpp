#include "platform/windows.h"

namespace leave {

void registerHomeVisitWindows()
{
}

} // namespace leave
