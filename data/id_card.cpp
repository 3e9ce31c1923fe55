/*
 * Cuts the birth digits out of an ID-card number by GBK byte position and makes a date of them,
 * from which an age can be counted. A number that cannot be used gives an invalid QDate, which
 * ageInYears turns into 0.
 */
#include "data/id_card.h"
#include "platform/text.h"

namespace data {

namespace {

bool allDigits(const QByteArray& b)
{
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return !b.isEmpty();
}

} // namespace

bool idCardLengthAccepted(const QString& number)
{
    const int n = pf::gbkLen(number);
    return n == 15 || n == 18;
}

QDate idCardBirthDate(const QString& number)
{
    const int n = pf::gbkLen(number);
    if (n != 15 && n != 18)
        return {};
    // Both forms end up as yyyymmdd: 850317 from a 15-byte number becomes 19850317.
    const QByteArray digits = n == 15 ? QByteArray("19") + pf::gbkMidBytes(number, 7, 6) : pf::gbkMidBytes(number, 7, 8);
    if (digits.size() != 8 || !allDigits(digits))
        return {};
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

int ageInYears(const QDate& born, const QDate& today)
{
    if (!born.isValid() || !today.isValid())
        return 0;
    return static_cast<int>(born.daysTo(today) / 365);
}

} // namespace data
