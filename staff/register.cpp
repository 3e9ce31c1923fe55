#include "staff/register.h"

namespace staff {
void registerWindows() {}
}
