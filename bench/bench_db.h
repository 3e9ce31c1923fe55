#pragma once
// A temporary SQLite database behind the program's transaction, made the way
// the program's own is, for the benchmarks.
#include "data/database.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <cstdio>

namespace bench {

// The file the benchmark database lives in, once run() has made it.
inline QString& databaseFile()
{
    static QString file;
    return file;
}

// SQLite's own library on the benchmark database, the yardstick of every
// retrieval: a statement prepared, its texts bound, every value of every row
// read as a program over the library would read it.
class Native {
public:
    Native() { sqlite3_open_v2(databaseFile().toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr); }
    ~Native() { sqlite3_close(m_db); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // Rows of `sql` with its "?" values bound (texts, or numbers as doubles);
    // -1 on an error.
    int run(const QString& sql, const QVariantList& values = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return -1;
        QList<QByteArray> texts;
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].typeId() != QMetaType::QString) {
                sqlite3_bind_double(st, i + 1, values[i].toDouble());
                continue;
            }
            texts << values[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, texts.last().constData(), int(texts.last().size()), SQLITE_STATIC);
        }
        int rows = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    m_sink += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    m_sink += qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    if (const unsigned char* text = sqlite3_column_text(st, c))
                        m_sink += text[0] + sqlite3_column_bytes(st, c);
                }
            }
        }
        const bool ok = sqlite3_finalize(st) == SQLITE_OK;
        benchmark::DoNotOptimize(m_sink);
        return ok ? rows : -1;
    }

private:
    sqlite3* m_db = nullptr;
    qint64 m_sink = 0;
};

// One iteration runs our work and then the same statements in SQLite's own
// library; the benchmark's time is ours, beside it SQLite's and the ratio.
// Register with ->UseManualTime().
inline void versusSqlite(benchmark::State& state, const std::function<void()>& ours,
                         const std::function<void()>& sqlite)
{
    using clock = std::chrono::steady_clock;
    double oursTotal = 0, sqliteTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        ours();
        const auto t1 = clock::now();
        sqlite();
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        sqliteTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    state.counters["sqlite_ms"] = benchmark::Counter(sqliteTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = sqliteTotal > 0 ? oursTotal / sqliteTotal : 0;
}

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
    databaseFile() = dir.filePath(QStringLiteral("bench.db"));
    if (!dir.isValid() || !prepare(databaseFile()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pf::sqlca().disconnect();
    return 0;
}

} // namespace bench
