#pragma once
// What the leave windows read, and the only place they read it: the employee
// by column name, the leave already taken, the leave-rule tables. Every read
// tells an error from "no row": a failed one comes back failed, never as 0,
// and the window then shows pf::readErrorBox() and grants nothing.
#include "data/named_row.h"
#include "data/read.h"
#include "leave/rules/annual.h"
#include "platform/transaction.h"

#include <QStringList>
#include <optional>

namespace leave {

using data::Read;

// The employee columns every leave lookup reads; a window adds its flag.
const QStringList& lookupColumns();

// The first employee (by id) whose `by` column (staff::kByCode, kByName or
// kByPy) equals `text`, with `columns` of `main` (program constants). None
// when no row has it.
Read<std::optional<data::EmployeeRow>> readEmployee(const QString& by, const QString& text,
                                                    const QStringList& columns);

// Passed as the year of daysTaken to take every year.
inline constexpr std::nullopt_t kAllYears = std::nullopt;

// Tenths of a day charged by the employee's records of exactly this type, in
// the given year (kAllYears: any year), leaving out refused ("2") records and
// records without an approval status; 0 when none qualify.
Read<qint64> daysTaken(const QString& employeeKey, const QString& type, const std::optional<QString>& year,
                       pf::Transaction& t = pf::sqlca());

// The year's tenths of each of `types` (as daysTaken counts them) and the
// number of its records of `countedType` whatever their approval status (as
// leaveCount with CountScope::yearAnyStatus), in one read.
struct YearTaken {
    QList<qint64> tenths; // in the order of the types
    int count = 0;
};
Read<YearTaken> yearTaken(const QString& employeeKey, const QString& year, const QStringList& types,
                          const QString& countedType, pf::Transaction& t = pf::sqlca());

// Which of the employee's records of a type leaveCount counts.
struct CountScope {
    std::optional<QString> year;   // absent: every year
    bool leaveOutRefused = false;  // refused ("2") and status-less records left out
    bool miscarriagesOnly = false; // only records with int2 = 1

    // Annual leave: the records of one year, whatever their approval status.
    static CountScope yearAnyStatus(const QString& year) { return {year, false, false}; }
    // Funeral leave: every year, refused records left out.
    static CountScope allYearsNotRefused() { return {std::nullopt, true, false}; }
    // Maternity leave: every year and status, miscarriage records only.
    static CountScope allYearsMiscarriages() { return {std::nullopt, false, true}; }
};

// Number of the employee's records of exactly this type in the scope.
Read<int> leaveCount(const QString& employeeKey, const QString& type, const CountScope& scope,
                     pf::Transaction& t = pf::sqlca());

// Every row of a leave-rule table in order of id, with the table's own
// `extraColumns` (dx, hun, type, sex, y_year, k_year) by name.
Read<rules::RuleTable> readRuleTable(const QString& table, const QStringList& extraColumns = {},
                                     pf::Transaction& t = pf::sqlca());

// gxjb, sjb and bjb, for the annual entitlement.
Read<rules::AnnualRules> readAnnualRules(pf::Transaction& t = pf::sqlca());

// The employee whose key (main.id) is `key`, with `columns` of `main`
// (program constants); none when no row has it.
Read<std::optional<data::EmployeeRow>> readEmployeeByKey(const QString& key, const QStringList& columns,
                                                         pf::Transaction& t = pf::sqlca());

} // namespace leave
