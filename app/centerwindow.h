#pragma once
// Centring a window on the screen, reckoned in layout units.
#include <QPoint>

class QWidget;

namespace app {

// Top-left corner in layout units for a window on a screen, both sizes in
// layout units; halves are cut toward zero, so a window larger than the
// screen gets a negative corner (-3.5 becomes -3).
QPoint centredCorner(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

void uf_centerwindow(QWidget* window_name);

} // namespace app
