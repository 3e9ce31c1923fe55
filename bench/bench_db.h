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
#include <sql.h>
#include <sqlext.h>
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

// The driver's options of the data source scripts/prepare registers;
// VADU_BENCH_SQLITE_OPTIONS sets others, to compare.
inline QString dataSourceOptions()
{
    return qEnvironmentVariable("VADU_BENCH_SQLITE_OPTIONS", QStringLiteral("Timeout=2000;StepAPI=1"));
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

// The same driver the program reads through, on a connection of its own
// with the data source's options, as a plain ODBC program reads a select:
// its "?" values bound, its rows fetched in blocks (row arrays of bound
// columns, about a megabyte a block), every value of every row read as
// Native reads it. A yardstick of the driver's own pace.
class Odbc {
public:
    Odbc()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        const QByteArray connect =
            QStringLiteral("DRIVER=SQLite3;Database=%1;%2").arg(databaseFile(), dataSourceOptions()).toUtf8();
        m_connected = SQL_SUCCEEDED(SQLDriverConnect(m_dbc, nullptr, (SQLCHAR*)connect.constData(), SQL_NTS,
                                                     nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~Odbc()
    {
        if (m_connected)
            SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    Odbc(const Odbc&) = delete;
    Odbc& operator=(const Odbc&) = delete;

    // Rows of `sql` with its "?" values bound (texts, or numbers as
    // doubles); -1 on an error or a text longer than its buffer.
    int run(const QString& sql, const QVariantList& values = {})
    {
        if (!m_connected)
            return -1;
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st)))
            return -1;
        const int rows = read(st, sql, values);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        benchmark::DoNotOptimize(m_sink);
        return rows;
    }

private:
    struct Column {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLLEN width = 0;
        std::vector<char> cells;
        std::vector<SQLLEN> lengths;
    };

    int read(SQLHSTMT st, const QString& sql, const QVariantList& values)
    {
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<double> numbers(size_t(values.size()));
        std::vector<SQLLEN> lengths(size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            const auto n = SQLUSMALLINT(i + 1);
            SQLRETURN r;
            if (values[i].typeId() == QMetaType::QString) {
                texts[i] = values[i].toString().toUtf8();
                lengths[i] = texts[i].size();
                r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, SQLULEN(texts[i].size()), 0,
                                     texts[i].data(), lengths[i], &lengths[i]);
            } else {
                numbers[i] = values[i].toDouble();
                r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &numbers[i], 0, nullptr);
            }
            if (!SQL_SUCCEEDED(r))
                return -1;
        }
        const QByteArray text = sql.toUtf8();
        if (!SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)text.constData(), SQL_NTS)))
            return -1;
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(st, &count)) || count <= 0)
            return -1;
        std::vector<Column> columns(static_cast<size_t>(count));
        size_t rowBytes = 0;
        for (SQLSMALLINT c = 0; c < count; ++c) {
            SQLSMALLINT type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!SQL_SUCCEEDED(SQLDescribeCol(st, SQLUSMALLINT(c + 1), nullptr, 0, nullptr, &type, &size, &digits,
                                              &nullable)))
                return -1;
            Column& col = columns[size_t(c)];
            switch (type) {
            case SQL_TINYINT:
            case SQL_SMALLINT:
            case SQL_INTEGER:
            case SQL_BIGINT:
            case SQL_BIT:
                col.cType = SQL_C_SBIGINT;
                col.width = sizeof(qint64);
                break;
            case SQL_DECIMAL:
            case SQL_NUMERIC:
            case SQL_REAL:
            case SQL_FLOAT:
            case SQL_DOUBLE:
                col.cType = SQL_C_DOUBLE;
                col.width = sizeof(double);
                break;
            default: // a text, UTF-8: three bytes a character at most
                col.width = SQLLEN(std::clamp<SQLULEN>(size, 1, 4000) * 3 + 1);
            }
            rowBytes += size_t(col.width) + sizeof(SQLLEN);
        }
        const SQLULEN block = std::clamp<SQLULEN>((size_t(1) << 20) / rowBytes, 1, 1024);
        SQLULEN fetched = 0;
        std::vector<SQLUSMALLINT> status(block);
        SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
        SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0);
        SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
        SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
        for (SQLSMALLINT c = 0; c < count; ++c) {
            Column& col = columns[size_t(c)];
            col.cells.assign(size_t(col.width) * block, 0);
            col.lengths.assign(block, 0);
            if (!SQL_SUCCEEDED(
                    SQLBindCol(st, SQLUSMALLINT(c + 1), col.cType, col.cells.data(), col.width, col.lengths.data())))
                return -1;
        }
        int rows = 0;
        for (;;) {
            const SQLRETURN r = SQLFetchScroll(st, SQL_FETCH_NEXT, 0);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                return -1;
            for (SQLULEN i = 0; i < fetched && i < block; ++i) {
                if (status[i] == SQL_ROW_ERROR)
                    return -1;
                ++rows;
                for (const Column& col : columns) {
                    const SQLLEN n = col.lengths[i];
                    if (n == SQL_NULL_DATA)
                        continue;
                    const char* cell = col.cells.data() + i * size_t(col.width);
                    if (col.cType == SQL_C_SBIGINT) {
                        qint64 v;
                        std::memcpy(&v, cell, sizeof v);
                        m_sink += v;
                    } else if (col.cType == SQL_C_DOUBLE) {
                        double v;
                        std::memcpy(&v, cell, sizeof v);
                        m_sink += qint64(v);
                    } else {
                        if (n < 0 || n >= col.width)
                            return -1; // cut: not every value read
                        m_sink += (n > 0 ? uchar(cell[0]) : 0) + n;
                    }
                }
            }
        }
        SQLCloseCursor(st);
        return rows;
    }

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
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
    // A second yardstick, run after the first every round (Odbc: the same
    // read through the driver), and whether it did the same work.
    std::function<void()> odbc;
    std::function<bool()> odbcCheck;
    const char* odbcFailure = "the read through the driver did not do the work";
};

// Counters: ours_ms and yard_ms (medians of the rounds), ratio (the median
// of each round's ours over its yardstick, ratio_lo and ratio_hi the lowest
// and the highest of them), peak_MB (the highest peak of our
// step above what the process held before it) and held_MB (what the step
// still held after it, largest of the rounds); with a second yardstick also
// odbc_ms and ratio_odbc (ratio_odbc_lo, ratio_odbc_hi) the same way.
inline void versus(benchmark::State& state, const Versus& v)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> ours, yard, ratios, odbc, odbcRatios;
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
        if (v.odbc) {
            const auto t2 = clock::now();
            v.odbc();
            const double d = std::chrono::duration<double>(clock::now() - t2).count();
            if (v.odbcCheck && !v.odbcCheck()) {
                state.SkipWithError(v.odbcFailure);
                return;
            }
            odbc.push_back(d);
            odbcRatios.push_back(d > 0 ? o / d : 0);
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
    if (!odbcRatios.empty()) {
        state.counters["odbc_ms"] = median(odbc) * 1000;
        state.counters["ratio_odbc"] = median(odbcRatios);
        state.counters["ratio_odbc_lo"] = *std::min_element(odbcRatios.begin(), odbcRatios.end());
        state.counters["ratio_odbc_hi"] = *std::max_element(odbcRatios.begin(), odbcRatios.end());
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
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
