#pragma once
// The other maternity leave: nursing leave for a father, breastfeeding leave
// for a mother. The lookup chooses the kind by sex before it turns an
// unmarried employee away.
#include "leave/maternity_other/stage_radios.h"

namespace leave {

class w_cj_qt : public StageRadiosWindow {
    Q_OBJECT
public:
    w_cj_qt();
    static EntryConfig config();
    static MaternityLookup lookup();
    static StageConfig stages();
};

} // namespace leave
