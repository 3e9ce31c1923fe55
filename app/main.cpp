// The application object vadu: start-up, the event loop until the last
// window closes, shut-down.
#include "app/shell.h"
#include "leave/register.h"
#include "platform/ownerfile.h"
#include "records/register.h"
#include "staff/register.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt starts: what it writes of its own is private too.
    pf::ownerOnlyFromNowOn();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vadu"));
    app::useChineseStockTexts();
    staff::registerWindows();
    leave::registerWindows();
    records::registerWindows();
    app::registerWindows();
    if (!app::startUp()) {
        app::shutDown();
        return 1;
    }
    const int rc = QApplication::exec();
    app::shutDown();
    return rc;
}
