#pragma once
// What every records window looks like: the stock form icon, the button-face
// background and the program's text font.
#include <QWidget>

namespace records {

void formLook(QWidget* w);

} // namespace records
