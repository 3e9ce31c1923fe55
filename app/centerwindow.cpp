/*
 * Moves a window to the middle of its screen. Sizes are turned into layout units, the corner is
 * worked out in whole units by centredCorner, and that corner is converted back for the move.
 */
#include "app/centerwindow.h"
#include "platform/windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace app {

QPoint centredCorner(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    const double x = (screenWidth - windowWidth) * 0.5;
    const double y = (screenHeight - windowHeight) * 0.5;
    return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

void uf_centerwindow(QWidget* window_name)
{
    QScreen* screen = window_name->screen() ? window_name->screen() : QGuiApplication::primaryScreen();
    // With neither a screen of its own nor a primary one, the window stays where it is.
    if (!screen)
        return;
    const QSize px = screen->size();
    // The screen size is cut to whole units, while the window size below is rounded to the
    // nearest.
    const int screenWidth = static_cast<int>(pf::pxToUnitsX(px.width()));
    const int screenHeight = static_cast<int>(pf::pxToUnitsY(px.height()));
    const int width = static_cast<int>(std::lround(pf::pxToUnitsX(window_name->width())));
    const int height = static_cast<int>(std::lround(pf::pxToUnitsY(window_name->height())));
    const QPoint corner = centredCorner(screenWidth, screenHeight, width, height);
    window_name->move(pf::ux(corner.x()), pf::uy(corner.y()));
}

} // namespace app
