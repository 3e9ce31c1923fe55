/*
 * The three windows share the base pf::Window and are made by name, through the factories that
 * registerWindows in shell.cpp sets up.
 */
#pragma once
// The shell's dialogs: the about box, the administrator's password change and
// the organisation-name utility.
#include "platform/windows.h"

// Forward declarations are enough here, since the classes hold only pointers to their controls;
// code that uses a control needs its full header.
class QLineEdit;
class QPushButton;
class QLabel;

namespace pf {
class SingleLineEdit;
}

namespace app {

class w_vadu_about : public pf::Window {
    Q_OBJECT
public:
    explicit w_vadu_about(QWidget* parent = nullptr);
    void onOpen() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* st_2;
    QPushButton* cb_ok;
};

class w_mm : public pf::Window {
    Q_OBJECT
public:
    explicit w_mm(QWidget* parent = nullptr);

private:
    void change();
    bool writePassword(const QString& password);

    pf::SingleLineEdit* sle_1;
    pf::SingleLineEdit* sle_2;
    pf::SingleLineEdit* sle_3;
};

class ww_test : public pf::Window {
    Q_OBJECT
public:
    explicit ww_test(QWidget* parent = nullptr);

private:
    pf::SingleLineEdit* sle_1;
    pf::SingleLineEdit* sle_2;
    pf::SingleLineEdit* sle_3;
    pf::SingleLineEdit* sle_4;
};

} // namespace app
