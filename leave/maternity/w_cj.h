#pragma once
// Maternity leave for a first child: the options of a first birth, and a
// lookup that refuses an employee who had maternity leave before, unless one
// of those leaves was for a miscarriage.
#include "leave/maternity/maternity_options.h"

namespace leave {

class w_cj : public MaternityOptionsWindow {
    Q_OBJECT
public:
    w_cj();
    static EntryConfig config();
    static MaternityLookup lookup();
    static QList<MaternityOption> options();
};

} // namespace leave
