// Creates the database behind an ODBC connect string:
//   vadu-dbinit "DRIVER=SQLite3;Database=/path/vadu.db"
// The administrator's initial password is taken from VADU_ADMIN_PASSWORD
// (default "admin"), never from the command line. An SQLite file it makes is
// readable and writable by its owner only: it will hold ID-card numbers and
// salaries.
#include "data/database.h"

#include <QCoreApplication>
#include <cstdio>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    umask(077);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vadu-dbinit CONNECT-STRING\n");
        return 2;
    }
    pf::Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='%1'").arg(args[1]);
    if (t.connect() != 0) {
        std::fprintf(stderr, "vadu-dbinit: cannot connect: %s\n", qPrintable(t.SQLErrText));
        return 1;
    }
    data::loadColumnWidths(t.widths());
    const QString password = qEnvironmentVariableIsSet("VADU_ADMIN_PASSWORD")
        ? qEnvironmentVariable("VADU_ADMIN_PASSWORD")
        : QStringLiteral("admin");
    QString error;
    if (!data::createDatabase(t, password, &error)) {
        std::fprintf(stderr, "vadu-dbinit: %s\n", qPrintable(error));
        return 1;
    }
    t.disconnect();
    return 0;
}
