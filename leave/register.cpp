#include "leave/register.h"

namespace leave {

void registerSlipWindows();
void registerEntryWindows();

void registerWindows()
{
    registerSlipWindows();
    registerEntryWindows();
}

} // namespace leave
