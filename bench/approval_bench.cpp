// The approval window's pending-record list for one employee code, and the
// leave query over an employee with many records, on 100,000 employees with
// 1,000,000 leave records (and 5,000 more of one employee), through the
// program's ODBC path; beside each, the same statements run through
// SQLite's own library on the same file, and the ratio of the two.
#include "bench/bench_db.h"
#include "data/leave_records.h"
#include "platform/clock.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "records/approval_window.h"
#include "records/query_window.h"
#include "staff/employee_search.h"

#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kEmployees = 100000;
// With ten records each, an ordinary employee gets one record in every year from 2016 to 2025 and
// three pending ones: k = 0, 4 and 8 give char1 "0".
constexpr int kRecordsEach = 10;
constexpr int kManyRecords = 5000;
const QString kMany = QStringLiteral("Y_MANY");

// The order matters: record() picks by position, and the one-year query of BM_QueryManyRecords
// relies on "病假" standing at index 1.
const QStringList kTypes{QStringLiteral("年休假"), QStringLiteral("病假"), QStringLiteral("事假"),
                         QStringLiteral("婚假"), QStringLiteral("丧假")};

// Set by prepareDatabase before a benchmark runs; Direct opens its own connection on this path.
QString g_file;

// Pads the number with zeros to twelve digits, so 7 becomes "Y000000000007"; kMany cannot collide
// with such an id.
QString employeeId(int i)
{
    return QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0'));
}

// The ten placeholders take their values by position, so the column list here and the value order
// in record() must change together.
bool insertRecords(pf::Transaction& t, const QList<pf::Binds>& records)
{
    return pf::unitOfWork(t, [&] {
        return t.executeBatch(QStringLiteral(
                                  "insert into xjxxb (id, xlh, code, xm, type, year, day, char1, star, endr) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              records);
    });
}

// Every value follows from i and k, so each run fills the same data. For i = 3, k = 4 the type is
// index 7 % 5 = 2 ("事假"), the year 2020, the days 0.5 + 1 = 1.5 and char1 "0", which is pending.
pf::Binds record(const QString& id, const QString& xlh, const QString& code, int i, int k)
{
    return {id,
            xlh,
            code,
            QStringLiteral("员工%1").arg(i),
            kTypes[(i + k) % kTypes.size()],
            QString::number(2016 + k % 10),
            0.5 + k % 3,
            QString::number(k % 4),
            QStringLiteral("2025/03/01"),
            QStringLiteral("2025/03/03")};
}

bool prepareDatabase(const QString& file)
{
    g_file = file;
    if (!bench::openDatabase(file))
        return false;
    pf::Transaction& t = pf::sqlca();
    QList<pf::Binds> people;
    people.reserve(kEmployees + 1);
    // Every 500th employee gets j4 "1", 200 of the 100,000; the others get "0".
    for (int i = 0; i < kEmployees; ++i)
        people << pf::Binds{employeeId(i), QStringLiteral("E%1").arg(i), QStringLiteral("员工%1").arg(i),
                            QStringLiteral("yg"), i % 500 == 0 ? QStringLiteral("1") : QStringLiteral("0")};
    people << pf::Binds{kMany, QStringLiteral("MANY"), QStringLiteral("老员工"), QStringLiteral("lyg"),
                        QStringLiteral("0")};
    if (!pf::unitOfWork(t, [&] {
            return t.executeBatch(QStringLiteral("insert into main (id, code, name, py, j4) values (?, ?, ?, ?, ?)"),
                                  people);
        })) {
        std::fprintf(stderr, "employees: %s\n", qPrintable(t.SQLErrText));
        return false;
    }
    QList<pf::Binds> records;
    records.reserve(100000);
    // Records go in by batches, so the list never holds the whole million: 10,000 employees fill
    // one batch of 100,000, which makes ten batches. The test for the last employee writes out a
    // remainder if the constants stop dividing evenly.
    for (int i = 0; i < kEmployees; ++i) {
        for (int k = 0; k < kRecordsEach; ++k)
            records << record(QStringLiteral("J%1_%2").arg(i).arg(k), employeeId(i), QStringLiteral("E%1").arg(i), i, k);
        if (records.size() >= 100000 || i == kEmployees - 1) {
            if (!insertRecords(t, records)) {
                std::fprintf(stderr, "records: %s\n", qPrintable(t.SQLErrText));
                return false;
            }
            records.clear();
        }
    }
    // The list is empty again here, since the last round above cleared it. With i = 0 the type
    // depends on k alone, which ties each year to one type.
    for (int k = 0; k < kManyRecords; ++k)
        records << record(QStringLiteral("JM_%1").arg(k), kMany, QStringLiteral("MANY"), 0, k);
    if (!insertRecords(t, records)) {
        std::fprintf(stderr, "records: %s\n", qPrintable(t.SQLErrText));
        return false;
    }
    return true;
}

// The same statements in SQLite's own library: prepared, bound, every
// column of every row read, as the program's path does it.
class Direct {
public:
    Direct() { sqlite3_open_v2(g_file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr); }
    ~Direct() { sqlite3_close(m_db); }

    // Returns the number of rows, or -1 when the statement cannot be prepared. The binds are all
    // texts and fill the "?" marks from the left.
    int rows(const QString& sql, const QStringList& binds)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return -1;
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the UTF-8 bytes must
        // outlive the stepping. When the list grows, the byte arrays move but their character data
        // stays where it is.
        QList<QByteArray> held;
        for (int i = 0; i < binds.size(); ++i) {
            held << binds[i].toUtf8();
            sqlite3_bind_text(st, i + 1, held.last().constData(), -1, SQLITE_STATIC);
        }
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Each value is fetched as text, numbers converted too; DoNotOptimize keeps the
            // compiler from dropping the otherwise unused reads.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        // The statement must be finalized before the destructor runs, because sqlite3_close
        // refuses a connection that still has open statements.
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

QString allColumns()
{
    return data::xjxxbColumns().join(QStringLiteral(", "));
}

// A code search of the approval window: the code's pending records listed
// (read once; a code with pending records needs no count). SQLite runs the
// list's select beside it.
void BM_ApprovalPendingList(benchmark::State& state)
{
    records::w_xjd_pz w;
    w.onOpen();
    staff::EmployeeSearch* search = w.search();
    Direct direct;
    int i = 0, listed = 0, read = 0;
    QString code;
    bench::versus(state, {.setUp =
                              [&] {
                                  // 7919 shares no factor with 100,000, so the 500 rounds search
                                  // 500 different codes spread over the table: E0, E7919, and at i
                                  // = 13 E2947. Both sides of a round use the same code.
                                  code = QStringLiteral("E%1").arg((i++ * 7919) % kEmployees);
                                  search->sle_1()->setText(code);
                              },
                          .ours =
                              [&] {
                                  search->search();
                                  listed = w.pendingList()->store().rowCount();
                              },
                          .yardstick =
                              [&] {
                                  // Runs after our step in the same round, so yardCheck compares
                                  // its count with the fresh value of listed.
                                  read =
                                      direct.rows(QStringLiteral("select %1 from xjxxb where code = ? and char1 = '0'")
                                                      .arg(allColumns()),
                                                  {code});
                              },
                          .check = [&] { return listed >= 1; },
                          .yardCheck = [&] { return read == listed; },
                          .failure = "no pending record listed",
                          .yardFailure = "the list and SQLite disagree on the rows"});
    state.counters["rows"] = listed;
}
// Manual time reports only what versus() passes on, the seconds of our step; the set-up and the
// yardstick stay out of it.
BENCHMARK(BM_ApprovalPendingList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// "查询" of the leave query for the employee with 5,000 records, in turns
// with the query's select in SQLite's own library. Argument 0: "全部" and
// "全部" (every record); 1: one year and one type.
void BM_QueryManyRecords(benchmark::State& state)
{
    records::w_cha_all w;
    w.onOpen();
    w.search()->sle_1()->setText(QStringLiteral("MANY"));
    // The employee is looked up once, outside the timed rounds, so these measure the query alone.
    w.search()->search();
    const bool all = state.range(0) == 0;
    const QString year = all ? QStringLiteral("全部") : QStringLiteral("2017");
    const QString type = all ? QStringLiteral("全部") : QStringLiteral("病假");
    w.findChild<QComboBox*>(QStringLiteral("ddlb_1"))->setEditText(year);
    auto* types = w.findChild<QComboBox*>(QStringLiteral("ddlb_2"));
    types->setCurrentIndex(types->findText(type));
    Direct direct;
    QStringList cols = data::xjxxbColumns();
    // Puts int1 last and keeps the order of the others. The column must be in the list, as move()
    // needs a valid index.
    cols.move(cols.indexOf(QStringLiteral("int1")), cols.size() - 1);
    const QString sql = QStringLiteral("select %1 from xjxxb where xlh = ? and year like ? and type like ?")
                            .arg(cols.join(QStringLiteral(", ")));
    // A lone "%" matches any text, so argument 0 reads all 5,000 records. For argument 1, year
    // 2017 means k % 10 = 1, whose type index is 1, "病假", so 500 records match; another type with
    // that year would match none.
    const QStringList binds{kMany, all ? QStringLiteral("%") : year, all ? QStringLiteral("%") : type};
    int listed = 0, read = 0, odbcRead = 0;
    bench::Odbc odbc;
    // Odbc::run takes variants; as these hold strings, it binds them as texts.
    QVariantList odbcBinds;
    for (const QString& b : binds)
        odbcBinds << b;
    bench::versus(state,
                  {.ours =
                       [&] {
                           w.query();
                           // The total line is computed when the grid is drawn: ask for it too.
                           pf::GridView* g = w.grid();
                           // Data rows end at rowCount() - 1, so this index is the line below
                           // them.
                           benchmark::DoNotOptimize(
                               g->model()->index(g->store().rowCount(), g->viewColumn(QStringLiteral("day"))).data());
                           listed = g->store().rowCount();
                       },
                   .yardstick = [&] { read = direct.rows(sql, binds); },
                   .check = [&] { return listed >= 1; },
                   .yardCheck = [&] { return read == listed; },
                   .failure = "nothing listed",
                   .yardFailure = "the query and SQLite disagree on the rows",
                   .odbc = [&] { odbcRead = odbc.run(sql, odbcBinds); },
                   .odbcCheck = [&] { return odbcRead == listed; }});
    state.counters["rows"] = listed;
}
BENCHMARK(BM_QueryManyRecords)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    // The program's clock is fixed before the database is filled or a window opened, so the date
    // does not vary between runs.
    pf::Clock::set(QDateTime(QDate(2025, 6, 16), QTime(10, 0, 0)));
    return bench::run(argc, argv, prepareDatabase);
}
