#pragma once
// A temporary SQLite database behind the program's transaction, made the way
// the program's own is, for the benchmarks.
#include "data/database.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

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

// The program of a benchmark: headless Qt, no box shown, a database filled
// by `prepare`, then the registered benchmarks.
inline int run(int argc, char** argv, const std::function<bool(const QString& file)>& prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pf::MessageBoxScript::enable();
    QTemporaryDir dir;
    if (!dir.isValid() || !prepare(dir.filePath(QStringLiteral("bench.db"))))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pf::sqlca().disconnect();
    return 0;
}

} // namespace bench
