// Opening the employee entry with the whole pinyin table, and a name search
// of the employee search over 100,000 employees, on a temporary SQLite
// database reached through the ODBC path the program uses; each beside the
// same statements in SQLite's own library on the same file.
#include "bench/bench_db.h"
#include "data/employee_defs.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_fillers.h"
#include "staff/employee_search.h"
#include "staff/w_input.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kEmployees = 100000;

const QString kSurnames = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗");
const QString kGiven = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");

bool prepareDatabase(const QString& file)
{
    if (!bench::openDatabase(file))
        return false;
    pf::Transaction& t = pf::sqlca();

    // Names of two or three characters, 400 surname-given pairs, so a name
    // of two characters is shared by about 1 in 400 employees.
    QList<pf::Binds> rows;
    rows.reserve(kEmployees);
    for (int i = 0; i < kEmployees; ++i) {
        const QString name = QString(kSurnames[i % 20]) + kGiven[(i / 20) % 20]
                             + (i % 3 == 0 ? QString(kGiven[(i / 400) % 20]) : QString());
        rows << pf::Binds{QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0')),
                          QStringLiteral("E%1").arg(i),
                          name,
                          QStringLiteral("py%1").arg(i % 997),
                          QStringLiteral("科员"),
                          QStringLiteral("办公室"),
                          i % 2 ? QStringLiteral("女") : QStringLiteral("男"),
                          QStringLiteral("在职")};
    }
    if (!pf::unitOfWork(t, [&] {
            return t.executeBatch(QStringLiteral("insert into main (id, code, name, py, zw, bm, sex, zt) "
                                                 "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  rows);
        })) {
        std::fprintf(stderr, "employees: %s\n", qPrintable(t.SQLErrText));
        return false;
    }
    return true;
}

// The window made and opened, as the menu does it. The pinyin table is
// indexed at the first open on a database; every open after it runs the three
// fillers' statements as the fillers run them (a list's values are read only
// when its count finds some), which SQLite runs beside it.
void BM_InputOpen(benchmark::State& state)
{
    int pinyinRows = 0;
    bench::Native sqlite;
    {
        staff::w_input first; // the index built, as the first open of a session does
        first.onOpen();
    }
    const std::pair<const staff::FillerSource*, const char*> fillers[] = {{&staff::zwSource(), "ddlb_1"},
                                                                          {&staff::bmSource(), "ddlb_2"},
                                                                          {&staff::ztSource(), "ddlb_5"}};
    // Timed: the open event; built_ms adds the making of the window's controls.
    std::unique_ptr<staff::w_input> w;
    double built = 0;
    QElapsedTimer made;
    QList<int> listed, read;
    bench::versus(state, {.setUp =
                              [&] {
                                  made.start();
                                  w = std::make_unique<staff::w_input>();
                              },
                          .ours =
                              [&] {
                                  w->onOpen();
                                  pinyinRows = w->pinyinIndex().size();
                                  built += made.nsecsElapsed() / 1e6;
                              },
                          .tearDown =
                              [&] {
                                  listed.clear();
                                  for (const auto& [source, list] : fillers)
                                      listed << w->findChild<QComboBox*>(QString::fromLatin1(list))->count();
                                  w.reset();
                              },
                          .yardstick =
                              [&] {
                                  read.clear();
                                  for (const auto& [source, list] : fillers) {
                                      qint64 count = 0;
                                      sqlite.run(source->count, {}, &count);
                                      read << (count > 0 ? sqlite.run(source->cursor) : 0);
                                  }
                              },
                          .check = [&] { return pinyinRows > 20000; },
                          .yardCheck = [&] { return read == listed && read.value(2) > 0; },
                          .yardFailure = "the lists and SQLite's reads disagree"});
    state.counters["pyb_rows"] = pinyinRows;
    state.counters["built_ms"] = built / double(state.iterations());
}
BENCHMARK(BM_InputOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PinyinInitials(benchmark::State& state)
{
    staff::w_input w;
    w.onOpen();
    const QString name = QStringLiteral("欧阳修远");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.pinyinIndex().initials(name));
}
BENCHMARK(BM_PinyinInitials)->Unit(benchmark::kMicrosecond);

// A name search that ends in the pick list: the exact count, the list's
// retrieval into its grid and the grid shown; SQLite runs the count and the
// list's select. The argument picks the text: 0 a two-character name (about
// 250 rows), 1 a surname (5,000 rows), 2 the empty text (every employee).
void BM_NameSearchPickList(benchmark::State& state)
{
    const QString texts[] = {QStringLiteral("张伟"), QStringLiteral("张"), QString()};
    const QString text = texts[state.range(0)];
    QWidget host;
    staff::SearchConfig config;
    config.load = [](const QString&, const QString&) {};
    staff::EmployeeSearch search(&host, config);
    search.bindPickList();
    search.rb_2()->setChecked(true);
    search.sle_1()->setText(text);
    host.resize(1200, 900);
    host.show();

    bench::Native sqlite;
    QString listSelect = data::dddwXm().select;
    listSelect.replace(QStringLiteral(":ss1"), QStringLiteral("?")).replace(QStringLiteral(":ss2"), QStringLiteral("?"));
    const QString count = QStringLiteral("select count ( *) from main where name = ?");
    int rows = 0, sqliteRows = 0, odbcRows = 0;
    bench::Odbc odbc;
    bench::versus(state, {.ours =
                              [&] {
                                  search.search();
                                  // the list laid out and painted, as the operator sees it
                                  QApplication::processEvents();
                                  rows = search.pickList()->store().rowCount();
                              },
                          .yardstick =
                              [&] {
                                  sqlite.run(count, {text});
                                  sqliteRows = sqlite.run(listSelect, {u'%' + text + u'%', QStringLiteral("99999999")});
                              },
                          .check = [&] { return rows > 0; },
                          .yardCheck = [&] { return sqliteRows == rows; },
                          .yardFailure = "the pick list and SQLite disagree on the rows",
                          .odbc =
                              [&] {
                                  odbc.run(count, {text});
                                  odbcRows = odbc.run(listSelect, {u'%' + text + u'%', QStringLiteral("99999999")});
                              },
                          .odbcCheck = [&] { return odbcRows == rows; }});
    state.counters["rows"] = rows;
}
BENCHMARK(BM_NameSearchPickList)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, prepareDatabase);
}
