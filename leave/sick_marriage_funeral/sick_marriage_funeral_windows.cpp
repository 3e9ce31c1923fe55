#include "platform/windows.h"

namespace leave {

void registerSickMarriageFuneralWindows()
{
}

} // namespace leave
