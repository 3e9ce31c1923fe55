/*
 * Shows the about dialog: a picture, a title, the version and one button that closes it. The
 * constructor builds the controls but leaves the version label empty; onOpen() fills it and gives
 * the button the focus. Enter is turned into a click of that button, so keyboard and mouse close
 * the window by the same path.
 */
#include "app/dialogs.h"
#include "platform/controls.h"
#include "platform/paths.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace app {

w_vadu_about::w_vadu_about(QWidget* parent)
    : pf::Window(QStringLiteral("w_vadu_about"), QStringLiteral("关于本软件"), pf::WindowKind::Dialog, 2574, 1020,
                 parent)
{
    const QColor blue(0, 0, 255);
    pf::picture(this, QStringLiteral("phl_1"), pf::localPath(QStringLiteral(".\\zhu1.jpg")), 69, 64, 2418, 220, true);
    QLabel* st_1 = pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("单位员工Tessaly"), 448, 372, 1266, 132,
                                  blue, 20);
    st_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    st_2 = pf::staticText(this, QStringLiteral("st_2"), QString(), 1746, 416, 571, 72, blue);
    cb_ok = pf::button(this, QStringLiteral("cb_ok"), QStringLiteral("确定"), 1029, 716, 370, 96);
    cb_ok->setDefault(true);
    pf::setTabValues(this, {{"cb_ok", 10}});
    connect(cb_ok, &QPushButton::clicked, this, &pf::Window::closeWindow);
}

void w_vadu_about::onOpen()
{
    st_2->setText(QStringLiteral("版本号：V 1.0.0"));
    cb_ok->setFocus();
}

void w_vadu_about::keyPressEvent(QKeyEvent* e)
{
    // "确定" is the default button: Enter presses it wherever the focus is.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key is consumed here; passing it on as well could make Enter act twice.
        cb_ok->click();
        return;
    }
    pf::Window::keyPressEvent(e);
}

} // namespace app
