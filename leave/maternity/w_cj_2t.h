#pragma once
// Maternity leave for a second child allowed by policy: the first child's
// leave chooses the base row; a lookup without a first-child test.
#include "leave/maternity/maternity_options.h"

namespace leave {

class w_cj_2t : public MaternityOptionsWindow {
    Q_OBJECT
public:
    w_cj_2t();
    static EntryConfig config();
    static MaternityLookup lookup();
    static QList<MaternityOption> options();
};

} // namespace leave
