#pragma once
// The leave history: one employee's records of a year and a leave type.
#include "platform/dataviews.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QPushButton>

namespace leave {

class w_cha_xj : public pf::Window {
    Q_OBJECT
public:
    w_cha_xj();
    void onOpen() override;
    void query();

    pf::GridView* grid() const { return dw_1; }

private:
    QComboBox *ddlb_1, *ddlb_2;
    QPushButton *cb_1, *cb_2;
    pf::GridView* dw_1;
};

// The grid of the history: every column of xjxxb, int1 last.
pf::DataDef dw_cha_xj();

} // namespace leave
