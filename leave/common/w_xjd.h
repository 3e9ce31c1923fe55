#pragma once
// w_xjd: the leave slip of one leave record, opened modally by the leave
// windows after a save. It reads s_xjxlh, s_tsmc and s_dwmc when it opens and
// writes nothing.
#include "platform/windows.h"

class QPushButton;

namespace pf {
class ReportView;
}

namespace leave {

class w_xjd : public pf::Window {
    Q_OBJECT
public:
    explicit w_xjd(QWidget* parent = nullptr);
    void onOpen() override;

private:
    pf::ReportView* dw_1;
    QPushButton* cb_1;
    QPushButton* cb_2;
    QPushButton* cb_3;
    QPushButton* cb_4;
};

// Makes w_xjd known to the window registry.
void registerSlipWindows();

} // namespace leave
