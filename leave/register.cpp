/*
 * Gathers the registration of the leave windows behind one call, which runs the group functions in
 * a fixed order.
 */
#include "leave/register.h"

namespace leave {

// Declared here by hand, so a new group needs both a declaration and a call below.
void registerSlipWindows();
void registerHistoryWindow();
void registerAnnualWindows();
void registerSickMarriageFuneralWindows();
void registerMaternityWindows();
void registerMaternityOtherWindows();
void registerHomeVisitWindows();

void registerWindows()
{
    registerSlipWindows();
    registerHistoryWindow();
    registerAnnualWindows();
    registerSickMarriageFuneralWindows();
    registerMaternityWindows();
    registerMaternityOtherWindows();
    registerHomeVisitWindows();
}

} // namespace leave
