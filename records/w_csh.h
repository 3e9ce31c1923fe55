#pragma once
// The data initialisation: empties one of four tables per button and marks
// in the program folder's vadu.ini that it has been done.
#include "platform/windows.h"

class QLabel;

namespace records {

class w_csh : public pf::Window {
    Q_OBJECT
public:
    w_csh();
    void onOpen() override;

private:
    struct Target {
        const char* table;
        const char* succeeded; // the box after the COMMIT
        const char* failed;
    };
    void initialise(const Target& target);

    QLabel* st_2 = nullptr;
    int i_ss = 0; // the last write of the flag, 1 for success
};

} // namespace records
