#pragma once
// A temporary SQLite database behind the program's transaction, made the way
// the program's own is, for the benchmarks.
#include "data/database.h"
#include "platform/transaction.h"

#include <QString>
#include <cstdio>

namespace bench {

inline bool openDatabase(const QString& file)
{
    pf::Transaction& t = pf::sqlca();
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1'").arg(file);
    if (t.connect() != 0)
        return false;
    QString error;
    if (!data::createDatabase(t, QStringLiteral("bench"), &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return false;
    }
    data::loadColumnWidths(t.widths());
    return true;
}

} // namespace bench
