/*
 * Starts and ends the program's session around the event loop. registerWindows has to run before
 * startUp, which connects the database, loads the column widths and then opens the login window by
 * its registered name. shutDown may follow a failed start too, as it does nothing without a
 * connection.
 */
#include "app/shell.h"
#include "app/connectservice.h"
#include "app/dialogs.h"
#include "app/w_vadu_main.h"
#include "app/ww_login.h"
#include "data/database.h"
#include "platform/transaction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void registerWindows()
{
    using pf::WindowRegistry;
    WindowRegistry::registerWindow(QStringLiteral("ww_login"), [] { return new ww_login; });
    WindowRegistry::registerWindow(QStringLiteral("w_vadu_main"), [] { return new w_vadu_main; });
    WindowRegistry::registerWindow(QStringLiteral("w_vadu_about"), [] { return new w_vadu_about; });
    WindowRegistry::registerWindow(QStringLiteral("w_mm"), [] { return new w_mm; });
    WindowRegistry::registerWindow(QStringLiteral("ww_test"), [] { return new ww_test; });
}

bool useChineseStockTexts()
{
    // Static because Qt keeps only a pointer to an installed translator, which must outlive this
    // call.
    static QTranslator translator;
    if (!translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

bool startUp()
{
    long result = 0;
    {
        n_vadu_connectservice lnv_connectserv;
        result = lnv_connectserv.of_connectdb();
    }
    // of_connectdb has already told the user why, so no second message is shown.
    if (result != 0)
        return false;
    data::loadColumnWidths(pf::sqlca().widths());
    return pf::WindowRegistry::open(QStringLiteral("ww_login"), pf::OpenAs::TopLevel) != nullptr;
}

void shutDown()
{
    if (!pf::sqlca().isConnected())
        return;
    n_vadu_connectservice lnv_connectserv;
    lnv_connectserv.of_disconnectdb();
}

} // namespace app
