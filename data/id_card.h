#pragma once
// The ID-card number: its accepted lengths, the birth date inside it and the
// age it gives. Lengths count GBK bytes; nothing else of the number (region,
// check digit) is looked at.
#include <QDate>
#include <QString>

namespace data {

// 15 or 18 bytes.
bool idCardLengthAccepted(const QString& number);

// The birth date inside an accepted number: 15 bytes carry yymmdd of the
// 1900s at bytes 7-12, 18 bytes the full yyyymmdd at bytes 7-14. Invalid when
// the length is not accepted or those bytes make no calendar date.
QDate idCardBirthDate(const QString& number);

// Whole 365-day periods from `born` to `today` (not birthdays); 0 without a
// birth date.
int ageInYears(const QDate& born, const QDate& today);

} // namespace data
