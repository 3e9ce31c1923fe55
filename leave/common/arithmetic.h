#pragma once
// The figures every leave window works with: years of service, age from the
// ID-card number and the day count of a leave (the leave already taken is
// read through leave/records). Years and days are held as whole tenths,
// never as binary fractions; today comes from pf::Clock.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace leave {

// Tenths as the plain text of the platform: 70 -> "7", 45 -> "4.5",
// -10 -> "-1", 0 -> "0".
QString tenthsText(qint64 tenths);
// Tenths of a number, to the nearest.
qint64 toTenths(double value);

// Service in tenths of a 365-day year from the joining date "yyyy/mm/dd" to
// today, rounded to the nearest tenth; negative for a date still to come.
// Absent when the text is not a date (also when it is empty or null).
std::optional<int> yearsOfService(const QString& joined);

struct Age {
    qint16 age = 0; // i_nl
    // False when the number's length (i_sfz) is neither 15 nor 18 GBK bytes; the caller
    // tells the operator.
    bool lengthAccepted = false;
};

// Whole 365-day periods from the birth date in the ID-card number to today
// (data/id_card.h). A length accepted but no valid birth date in it gives 0.
Age age(const QString& idNumber);

// Calendar days of a leave, both ends counted: end - start + 1. Texts are
// trimmed; 0 when either is not a date, so such a leave can never be saved.
qint32 dayCount(const QString& start, const QString& end);

} // namespace leave
