#pragma once
// The figures every leave window works with: years of service, age from the
// ID-card number, the day count of a leave and the leave already taken.
// Years and days are held as whole tenths, never as binary fractions; today
// comes from pf::Clock.
#include "platform/transaction.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace leave {

// Tenths as the plain text of the platform: 70 -> "7", 45 -> "4.5",
// -10 -> "-1", 0 -> "0".
QString tenthsText(qint64 tenths);

// Service in tenths of a 365-day year from the joining date "yyyy/mm/dd" to
// today, rounded to the nearest tenth; negative for a date still to come.
// Absent when the text is not a date (also when it is empty or null).
std::optional<int> yearsOfService(const QString& joined);

struct Age {
    qint16 age = 0;
    // False when the number is neither 15 nor 18 GBK bytes long; the caller
    // tells the operator.
    bool lengthAccepted = false;
};

// Whole 365-day periods from the birth date in the ID-card number to today.
// 15 bytes: yymmdd at bytes 7-12, read as 19yy; 18 bytes: yyyymmdd at bytes
// 7-14. A length accepted but no valid birth date in it gives age 0.
Age age(const QString& idNumber);

// Calendar days of a leave, both ends counted: end - start + 1. Texts are
// trimmed; 0 when either is not a date, so such a leave can never be saved.
qint32 dayCount(const QString& start, const QString& end);

// Passed as the year of daysTaken to take every year.
inline constexpr std::nullopt_t kAllYears = std::nullopt;

// Tenths of a day charged by the employee's leave records of exactly this
// type, in the given year (kAllYears: any year), leaving out refused ("2")
// records and records without an approval status. 0 when none qualify and
// when the read fails.
qint64 daysTaken(const QString& employeeKey, const QString& type, const std::optional<QString>& year,
                 pf::Transaction& t = pf::sqlca());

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

// Number of the employee's records of exactly this type in the scope; 0 when
// none and when the read fails.
int leaveCount(const QString& employeeKey, const QString& type, const CountScope& scope,
               pf::Transaction& t = pf::sqlca());

} // namespace leave
