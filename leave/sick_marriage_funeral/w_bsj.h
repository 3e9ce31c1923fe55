#pragma once
// Sick and personal leave: the leave-entry window with no entitlement; the
// type list rewrites the reason and the save only wants more than 0 days.
#include "leave/common/entry_window.h"

namespace leave {

class w_bsj : public LeaveEntryWindow {
    Q_OBJECT
public:
    w_bsj();
    static EntryConfig config();
};

} // namespace leave
