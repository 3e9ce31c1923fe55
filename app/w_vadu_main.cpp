/*
 * Builds the main frame, whose MDI area is registered as the place for sheets. onOpen() then fills
 * the shared vadu globals: first the current folder, then the organisation name looked up from it,
 * which also goes into the title.
 */
#include "app/w_vadu_main.h"
#include "app/centerwindow.h"
#include "app/menu.h"
#include "app/orgname.h"
#include "data/globals.h"

#include <QDir>
#include <QMdiArea>
#include <QStyle>

namespace app {

QString currentFolder()
{
    // Unlike a fixed 100-byte buffer, this keeps a long path whole.
    return QDir::toNativeSeparators(QDir::currentPath());
}

w_vadu_main::w_vadu_main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("w_vadu_main"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Closing deletes the frame, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(pf::ux(3707), pf::uy(2592));
    mdi_1 = new QMdiArea(this);
    mdi_1->setObjectName(QStringLiteral("mdi_1"));
    mdi_1->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_1);
    pf::WindowRegistry::setSheetArea(mdi_1);
    buildMainMenu(this);
}

w_vadu_main::~w_vadu_main()
{
    // Withdraws only its own area; one registered by a later frame stays.
    if (pf::WindowRegistry::sheetArea() == mdi_1)
        pf::WindowRegistry::setSheetArea(nullptr);
}

void w_vadu_main::onOpen()
{
    vadu::ls_dir = currentFolder();
    vadu::s_dwmc = organisationName(vadu::ls_dir);
    setWindowTitle(vadu::s_dwmc + QStringLiteral("员工Tessaly"));
    uf_centerwindow(this);
}

} // namespace app
