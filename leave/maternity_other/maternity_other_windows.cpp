#include "platform/windows.h"

namespace leave {

void registerMaternityOtherWindows()
{
}

} // namespace leave
