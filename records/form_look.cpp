/*
 * Gives a widget the program's text font, a stock icon and a background filled with the palette's
 * button colour.
 */
#include "records/form_look.h"
#include "platform/controls.h"

#include <QStyle>

namespace records {

void formLook(QWidget* w)
{
    w->setFont(pf::songti());
    w->setWindowIcon(w->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    w->setPalette(p);
}

} // namespace records
