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
#include <malloc.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    // -1 on an error. `first`, when given, gets the first row's first value.
    int run(const QString& sql, const QVariantList& values = {}, qint64* first = nullptr)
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
            if (first && rows == 0 && columns > 0)
                *first = sqlite3_column_int64(st, 0);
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

// The memory of one step, apart from what the process held before it: the
// memory freed before it goes back to the system, and the kernel's
// high-water mark of resident memory is set back to the present at its
// start, so the peak is the step's own whatever ran before it.
class StepMemory {
public:
    void start()
    {
        malloc_trim(0);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        m_before = status("VmRSS:");
    }
    // Above the start, in MB: the most held at once during the step, and
    // what is still held now (what it freed given back first).
    double peakMB() const { return double(status("VmHWM:") - m_before) / 1024.0; }
    double heldMB() const
    {
        malloc_trim(0);
        return double(status("VmRSS:") - m_before) / 1024.0;
    }

private:
    static long status(const char* key)
    {
        long kb = 0;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            const size_t n = std::strlen(key);
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, key, n) == 0)
                    kb = std::atol(line + n);
            std::fclose(f);
        }
        return kb;
    }
    long m_before = 0;
};

// A step of ours and its yardstick, run in turns round after round. `setUp`
// and `tearDown` run untimed around our step; `check` says whether our step
// did its work, `yardCheck` whether the yardstick did the same (false stops
// the benchmark with `failure` or `yardFailure`).
struct Versus {
    std::function<void()> setUp;
    std::function<void()> ours;
    std::function<void()> tearDown;
    std::function<void()> yardstick;
    std::function<bool()> check;
    std::function<bool()> yardCheck;
    const char* failure = "the step did not do its work";
    const char* yardFailure = "the yardstick did not do the work";
};

// Counters: ours_ms and yard_ms (medians of the rounds), ratio (the median
// of each round's ours over its yardstick, ratio_lo and ratio_hi the lowest
// and the highest of them), peak_MB (the highest peak of our
// step above what the process held before it) and held_MB (what the step
// still held after it, largest of the rounds).
inline void versus(benchmark::State& state, const Versus& v)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> ours, yard, ratios;
    double peak = 0, held = 0;
    for (auto _ : state) {
        if (v.setUp)
            v.setUp();
        StepMemory memory;
        memory.start();
        const auto t0 = clock::now();
        v.ours();
        const double o = std::chrono::duration<double>(clock::now() - t0).count();
        peak = std::max(peak, memory.peakMB());
        held = std::max(held, memory.heldMB());
        if (v.check && !v.check()) {
            state.SkipWithError(v.failure);
            return;
        }
        if (v.tearDown)
            v.tearDown();
        double y = 0;
        if (v.yardstick) {
            const auto t1 = clock::now();
            v.yardstick();
            y = std::chrono::duration<double>(clock::now() - t1).count();
            if (v.yardCheck && !v.yardCheck()) {
                state.SkipWithError(v.yardFailure);
                return;
            }
        }
        ours.push_back(o);
        yard.push_back(y);
        ratios.push_back(y > 0 ? o / y : 0);
        state.SetIterationTime(o);
    }
    const auto median = [](std::vector<double> x) {
        std::sort(x.begin(), x.end());
        return x.empty() ? 0.0 : x[x.size() / 2];
    };
    state.counters["ours_ms"] = median(ours) * 1000;
    state.counters["yard_ms"] = median(yard) * 1000;
    state.counters["ratio"] = median(ratios);
    if (!ratios.empty()) {
        state.counters["ratio_lo"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_hi"] = *std::max_element(ratios.begin(), ratios.end());
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
}

// The driver's options of the data source scripts/prepare registers;
// VADU_BENCH_SQLITE_OPTIONS sets others, to compare.
inline QString dataSourceOptions()
{
    return qEnvironmentVariable("VADU_BENCH_SQLITE_OPTIONS", QStringLiteral("Timeout=2000;StepAPI=1"));
}

inline bool openDatabase(const QString& file)
{
    pf::Transaction& t = pf::sqlca();
    t.DBMS = QStringLiteral("ODBC");
    // With the options of the data source scripts/prepare registers.
    t.DBParm = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1;%2'").arg(file, dataSourceOptions());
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
