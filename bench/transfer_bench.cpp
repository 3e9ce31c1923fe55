// The employee import and export window over 100,000 employees: opening it
// (both grids read), exporting to each format, importing each format back,
// and saving the imported rows in place of the table; on a temporary SQLite
// database reached through the program's ODBC path. Beside each, the sqlite3
// tool does the same work with its own tab-separated text, and the counter
// "x_sqlite3" is our time over its time.
#include "bench/bench_db.h"
#include "data/employee_defs.h"
#include "platform/filedialog.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "platform/windows.h"
#include "data/file_defs.h"
#include "records/register.h"
#include "records/transfer_window.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kEmployees = 100000;

QString g_database;
QString g_folder;
double g_sqliteExport = 0; // seconds
double g_sqliteImport = 0;

const QString kSurnames = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗");
const QString kGiven = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");

pf::Binds employee(int i)
{
    pf::Binds b;
    for (const QString& c : data::mainColumns()) {
        if (c == u"id")
            b << QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0'));
        else if (c == u"code")
            b << QStringLiteral("E%1").arg(i);
        else if (c == u"name")
            b << QString(kSurnames[i % 20]) + kGiven[(i / 20) % 20] + kGiven[(i / 400) % 20];
        else if (c == u"bm")
            b << QStringLiteral("第%1教研室").arg(i % 40);
        else if (c == u"zw")
            b << QStringLiteral("教师");
        else if (c == u"sex")
            b << (i % 2 ? QStringLiteral("女") : QStringLiteral("男"));
        else if (c == u"hun")
            b << QStringLiteral("已婚");
        else if (c == u"sfz")
            b << QStringLiteral("1101011980%1").arg(i, 8, 10, QChar(u'0'));
        else if (c == u"times")
            b << QStringLiteral("2001/09/01");
        else if (c == u"zt")
            b << QStringLiteral("在职");
        else if (c == u"nl")
            b << QVariant();
        else if (c == u"ygz")
            b << 3000.25 + i % 1000;
        else if (c == u"day" || c == u"mun1" || c == u"int1" || c == u"int2")
            b << 0;
        else if (c.startsWith(u"char") || c == u"py")
            b << QStringLiteral("");
        else
            b << QStringLiteral("1");
    }
    return b;
}

QString sqlite3(const QStringList& commands)
{
    QProcess p;
    QStringList args{g_database};
    args << commands;
    p.start(QStringLiteral("sqlite3"), args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardError());
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

bool prepare(const QString& file)
{
    if (!bench::openDatabase(file))
        return false;
    g_database = file;
    g_folder = QFileInfo(file).absolutePath();
    pf::Transaction& t = pf::sqlca();
    QStringList marks;
    for (int i = 0; i < data::mainColumns().size(); ++i)
        marks << QStringLiteral("?");
    QList<pf::Binds> rows;
    for (int i = 0; i < kEmployees; ++i)
        rows << employee(i);
    if (!pf::unitOfWork(t, [&] {
            return t.executeBatch(QStringLiteral("insert into main (%1) values (%2)")
                                      .arg(data::mainColumns().join(u','), marks.join(u',')),
                                  rows);
        })) {
        std::fprintf(stderr, "employees: %s\n", qPrintable(t.SQLErrText));
        return false;
    }
    // The sqlite3 tool: the table out to text with its heading, and that text
    // into an empty copy of the table.
    const QString text = g_folder + QStringLiteral("/sqlite3.txt");
    g_sqliteExport = timed([&] {
        sqlite3({QStringLiteral(".mode tabs"), QStringLiteral(".headers on"), QStringLiteral(".once ") + text,
                 QStringLiteral("select * from main")});
    });
    sqlite3({QStringLiteral("create table main_copy as select * from main where 0")});
    g_sqliteImport = timed([&] {
        sqlite3({QStringLiteral(".mode tabs"), QStringLiteral(".import --skip 1 ") + text + QStringLiteral(" main_copy")});
    });
    std::fprintf(stderr, "sqlite3: export %.3f s, import %.3f s\n", g_sqliteExport, g_sqliteImport);
    pf::FileDialogScript::enable();
    records::registerWindows();
    return true;
}

const char* kFormats[] = {"dbf", "txt", "xls"};

records::TransferWindow* openWindow()
{
    return qobject_cast<records::TransferWindow*>(pf::WindowRegistry::open(QStringLiteral("w_yg_drdc"), pf::OpenAs::TopLevel));
}

void press(QWidget* w, const char* name)
{
    w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

QString exported(int format)
{
    return g_folder + QStringLiteral("/staff.") + QString::fromLatin1(kFormats[format]);
}

long peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        records::TransferWindow* w = openWindow();
        benchmark::DoNotOptimize(w->exportGrid()->store().rowCount());
        state.PauseTiming();
        pf::WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export(benchmark::State& state)
{
    records::TransferWindow* w = openWindow();
    double seconds = 0;
    for (auto _ : state) {
        pf::FileDialogScript::choose(exported(int(state.range(0))));
        seconds += timed([&] { press(w, "cb_5"); });
    }
    state.SetLabel(kFormats[state.range(0)]);
    state.counters["x_sqlite3"] = seconds / double(state.iterations()) / g_sqliteExport;
    state.counters["MB"] = double(QFileInfo(exported(int(state.range(0)))).size()) / 1e6;
    pf::WindowRegistry::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Import(benchmark::State& state)
{
    QString file = exported(int(state.range(0)));
    if (file.endsWith(QLatin1String(".txt"))) { // without its heading line, as an operator imports it
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        in.readLine();
        file = g_folder + QStringLiteral("/rows.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(in.readAll());
    }
    records::TransferWindow* w = openWindow();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        press(w, "cb_2"); // the table's rows out, so each round appends to an empty grid
        w->importGrid()->store().reset();
        state.ResumeTiming();
        pf::FileDialogScript::choose(file);
        seconds += timed([&] { press(w, "cb_3"); });
        if (w->importGrid()->store().rowCount() != kEmployees) {
            state.SkipWithError("the import did not append every row");
            break;
        }
    }
    state.SetLabel(kFormats[state.range(0)]);
    state.counters["x_sqlite3"] = seconds / double(state.iterations()) / g_sqliteImport;
    state.counters["peak_MB"] = double(peakMegabytes());
    pf::WindowRegistry::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteOldRecords(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        records::TransferWindow* w = openWindow();
        state.ResumeTiming();
        press(w, "cb_2");
        state.PauseTiming();
        pf::WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOldRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// "删除旧记录", "导入", "存盘": the table replaced by the dBase file, all in
// one transaction.
void BM_ReplaceTable(benchmark::State& state)
{
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        records::TransferWindow* w = openWindow();
        state.ResumeTiming();
        seconds += timed([&] {
            press(w, "cb_2");
            pf::FileDialogScript::choose(exported(0));
            press(w, "cb_3");
            press(w, "cb_4");
        });
        state.PauseTiming();
        pf::WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["x_sqlite3"] = seconds / double(state.iterations()) / g_sqliteImport;
    const auto n = pf::sqlca().selectRow(QStringLiteral("select count(*) from main"));
    state.counters["rows"] = n ? n->first().toDouble() : -1;
}
BENCHMARK(BM_ReplaceTable)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, prepare);
}
