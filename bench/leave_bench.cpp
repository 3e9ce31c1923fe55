// The annual-leave window's lookup of one employee (search, panel, the three
// sums, the entitlement) over 100,000 employees and 1,000,000 leave records,
// on a temporary SQLite database reached through the program's ODBC path,
// beside the lookup's statements in SQLite's own library on the same file.
#include "bench/bench_db.h"
#include "leave/annual/w_nxj.h"
#include "platform/clock.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "platform/windows.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// With kRecordsEach this gives the million rows of xjxxb; the benchmark also takes its employee
// numbers modulo this count, so every code it enters exists.
constexpr int kEmployees = 100000;
constexpr int kRecordsEach = 10;

// Records pick a type by (i + k) % 5, so the ten records of an employee hold each type twice. The
// first three are the ones sqliteLookup sums.
const QStringList kTypes{QStringLiteral("年休假"), QStringLiteral("病假"), QStringLiteral("事假"),
                         QStringLiteral("婚假"), QStringLiteral("丧假")};

// Fills main, then xjxxb, and stops with false at the first failure, after printing the
// statement's error text.
bool prepareDatabase(const QString& file)
{
    if (!bench::openDatabase(file))
        return false;
    pf::Transaction& t = pf::sqlca();

    QList<pf::Binds> people;
    people.reserve(kEmployees);
    // Only id, code and name differ between employees. Number 42 becomes id Y000000000042, code
    // E42 and name 员工42; the benchmark rebuilds these forms from the number, so they must change
    // together.
    for (int i = 0; i < kEmployees; ++i)
        people << pf::Binds{QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0')),
                            QStringLiteral("E%1").arg(i),
                            QStringLiteral("员工%1").arg(i),
                            QStringLiteral("yg"),
                            QStringLiteral("科员"),
                            QStringLiteral("办公室"),
                            QStringLiteral("女"),
                            QStringLiteral("已婚"),
                            QStringLiteral("110101198001015678"),
                            QStringLiteral("2010/03/01"),
                            QStringLiteral("在职"),
                            QStringLiteral("1")};
    if (!pf::unitOfWork(t, [&] {
            return t.executeBatch(QStringLiteral(
                                      "insert into main (id, code, name, py, zw, bm, sex, hun, sfz, times, zt, nxj) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  people);
        })) {
        std::fprintf(stderr, "employees: %s\n", qPrintable(t.SQLErrText));
        return false;
    }

    // Ten records each, spread over types, years and statuses.
    QList<pf::Binds> records;
    records.reserve(kEmployees);
    for (int i = 0; i < kEmployees; ++i) {
        for (int k = 0; k < kRecordsEach; ++k) {
            // xlh holds the employee's id and links the record to main. Only k = 9 falls in 2025:
            // it has 0.5 days and status 1, and its type is index (i + 9) % 5. Employee 1 thus has
            // half a day of 年休假 that year, while employee 0 has 丧假, which no sum counts.
            records << pf::Binds{QStringLiteral("J%1_%2").arg(i).arg(k),
                                 QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0')),
                                 kTypes[(i + k) % kTypes.size()],
                                 QString::number(2016 + k % 10),
                                 0.5 + k % 3,
                                 QString::number(k % 4)};
        }
        // Ten records an employee reach 100,000 after every 10,000 employees, so the table is
        // written in ten batches, each its own unit of work, and the list never holds more than
        // one batch. The test for the last employee writes a remainder if the counts are changed.
        if (records.size() >= 100000 || i == kEmployees - 1) {
            if (!pf::unitOfWork(t, [&] {
                    return t.executeBatch(
                        QStringLiteral("insert into xjxxb (id, xlh, type, year, day, char1) values (?, ?, ?, ?, ?, ?)"),
                        records);
                })) {
                std::fprintf(stderr, "records: %s\n", qPrintable(t.SQLErrText));
                return false;
            }
            records.clear();
        }
    }
    return true;
}

// The statements of one lookup: the code count, the employee's row, the
// year's sums and annual-leave count in one aggregate, the three rule tables
// in one read. True when the employee's row was read.
bool sqliteLookup(bench::Native& sqlite, const QString& code, const QString& key)
{
    // Must be the year main sets on pf::Clock, and one that prepareDatabase gives records.
    const QString year = QStringLiteral("2025");
    const QString refused = QStringLiteral("2");
    const QString sick = QStringLiteral("病假"), personal = QStringLiteral("事假"), annual = QStringLiteral("年休假");
    sqlite.run(QStringLiteral("select count ( *) from main where code = ?"), {code});
    const int found =
        sqlite.run(QStringLiteral(
                       "select id, code, name, zw, bm, sex, hun, sfz, times, zt, nxj from main where code = ? "
                       "order by id"),
                   {code});
    // Days are summed in whole tenths, 0.5 as 5. The case has no else, so other types and refused
    // records give NULL, which sum skips; with no match the sum itself is NULL.
    const QString sum = QStringLiteral("sum(case when type = ? and char1 <> ? then round(day * 10) end)");
    // arg puts the same expression in all three %1 places. The values bind by position: a type and
    // the refused status for each sum, the type to count, key and year, then the four of the in
    // list, where annual fills two places. The count, unlike the sums, includes refused records.
    sqlite.run(QStringLiteral("select %1, %1, %1, sum(case when type = ? then 1 else 0 end) from xjxxb "
                              "where xlh = ? and year = ? and type in (?, ?, ?, ?)")
                   .arg(sum),
               {sick, refused, personal, refused, annual, refused, annual, key, year, sick, personal, annual, annual});
    // part tells which table a row came from and keeps the three in order once they are merged.
    sqlite.run(QStringLiteral("select 0 as part, id, dw, gl1, gl2, y_day, k_day, ok from gxjb union all "
                              "select 1 as part, id, dw, gl1, gl2, y_day, k_day, ok from sjb union all "
                              "select 2 as part, id, dw, gl1, gl2, y_day, k_day, ok from bjb order by part, id"));
    // A code shared by two employees fails here just as a missing one does.
    return found == 1;
}

void BM_AnnualLookupByCode(benchmark::State& state)
{
    // One window, opened before the rounds, serves all lookups, so its opening is not part of
    // them.
    leave::w_nxj w;
    w.onOpen();
    auto* box = w.findChild<pf::SingleLineEdit*>(QStringLiteral("sle_1"));
    auto* name = w.findChild<pf::SingleLineEdit*>(QStringLiteral("sle_2"));
    bench::Native sqlite;
    int i = 0, n = 0;
    bool read = false;
    bench::versus(state, {.ours =
                              [&] {
                                  // 7919 shares no factor with 100,000, so the rounds jump about
                                  // the table (0, 7919, 15838, and 2947 at i = 13) without
                                  // repeating an employee within 100,000 lookups. n is kept for
                                  // the yardstick and the checks, which must use the employee just
                                  // looked up.
                                  n = (i++ * 7919) % kEmployees;
                                  box->setText(QStringLiteral("E%1").arg(n));
                                  // The text has to be in the box first, as this signal starts the
                                  // lookup. The name must have arrived by the time the check
                                  // compares it, and as names are unique, one left from the round
                                  // before does not pass.
                                  emit box->modified();
                              },
                          .yardstick =
                              [&] {
                                  read = sqliteLookup(sqlite, QStringLiteral("E%1").arg(n),
                                                      QStringLiteral("Y%1").arg(n, 12, 10, QChar(u'0')));
                              },
                          .check = [&] { return name->text() == QStringLiteral("员工%1").arg(n); },
                          .yardCheck = [&] { return read; },
                          .failure = "an employee was not found",
                          .yardFailure = "SQLite did not find the employee"});
}
BENCHMARK(BM_AnnualLookupByCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

int main(int argc, char** argv)
{
    // Fixes the date before any window opens, so the current year is 2025 whenever the benchmark
    // is run and matches both the filled records and the yardstick's year.
    pf::Clock::set(QDateTime(QDate(2025, 6, 16), QTime(10, 0, 0)));
    return bench::run(argc, argv, prepareDatabase);
}
