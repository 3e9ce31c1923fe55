#include "leave/register.h"

namespace leave {
void registerWindows() {}
}
