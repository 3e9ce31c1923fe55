#pragma once
// The operator login: code looked up in ryb when the code box is left,
// password checked on confirmation; four confirmations end it.
#include "platform/windows.h"

class QLineEdit;
class QPushButton;

namespace pf {
class SingleLineEdit;
}

namespace app {

class ww_login : public pf::Window {
    Q_OBJECT
public:
    explicit ww_login(QWidget* parent = nullptr);
    void onOpen() override;
    int attempts() const { return input_cc; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void codeModified();
    void confirm();
    void refuse();

    int input_cc = 0;
    pf::SingleLineEdit* sle_1;
    pf::SingleLineEdit* sle_2;
    QPushButton* cb_1;
    QPushButton* cb_2;
};

} // namespace app
