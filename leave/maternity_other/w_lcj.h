#pragma once
// Maternity leave after a miscarriage or an ectopic pregnancy: the stage of
// the pregnancy chooses the row of cjb; every record carries int2 = 1.
#include "leave/maternity_other/stage_radios.h"

namespace leave {

class w_lcj : public StageRadiosWindow {
    Q_OBJECT
public:
    w_lcj();
    static EntryConfig config();
    static MaternityLookup lookup();
    static StageConfig stages();
};

} // namespace leave
