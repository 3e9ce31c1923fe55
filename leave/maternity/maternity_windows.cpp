#include "platform/windows.h"

namespace leave {

void registerMaternityWindows()
{
}

} // namespace leave
