#include "leave/common/arithmetic.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <QDate>
#include <cmath>
#include <cstdlib>

namespace leave {

namespace {

const QString kRefused = QStringLiteral("2");

// round(days * 10 / 365) in whole numbers. A tie would need 20 * days to be
// an odd multiple of 365, which it never is.
int tenthsOfYear(qint64 days)
{
    const qint64 magnitude = (20 * std::llabs(days) + 365) / 730;
    return static_cast<int>(days < 0 ? -magnitude : magnitude);
}

bool allDigits(const QByteArray& b)
{
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return !b.isEmpty();
}

// The birth date inside the number: 15 bytes carry yymmdd of the 1900s at
// bytes 7-12, 18 bytes the full yyyymmdd at bytes 7-14.
QDate birthDate(const QString& idNumber, int length)
{
    const QByteArray digits = length == 15 ? QByteArray("19") + pf::gbkMidBytes(idNumber, 7, 6)
                                           : pf::gbkMidBytes(idNumber, 7, 8);
    if (digits.size() != 8 || !allDigits(digits))
        return {};
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

// A sum comes back as a number or, from some drivers, as decimal text; both
// hold a whole count of tenths here.
qint64 wholeValue(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? std::llround(x) : 0;
}

} // namespace

QString tenthsText(qint64 tenths)
{
    return pf::numberText(static_cast<double>(tenths) / 10.0);
}

std::optional<int> yearsOfService(const QString& joined)
{
    const QDate from = pf::parseDateText(pf::trim(joined));
    if (!from.isValid())
        return std::nullopt;
    const qint32 days = static_cast<qint32>(from.daysTo(pf::Clock::today()));
    return tenthsOfYear(days);
}

Age age(const QString& idNumber)
{
    const int length = pf::gbkLen(idNumber);
    if (length != 15 && length != 18)
        return {};
    const QDate born = birthDate(idNumber, length);
    if (!born.isValid())
        return {0, true};
    const qint64 days = born.daysTo(pf::Clock::today());
    return {static_cast<qint16>(days / 365), true};
}

qint32 dayCount(const QString& start, const QString& end)
{
    const QDate from = pf::parseDateText(pf::trim(start));
    const QDate to = pf::parseDateText(pf::trim(end));
    if (!from.isValid() || !to.isValid())
        return 0;
    return static_cast<qint32>(from.daysTo(to) + 1);
}

qint64 daysTaken(const QString& employeeKey, const QString& type, const std::optional<QString>& year,
                 pf::Transaction& t)
{
    // Each day is made whole tenths before the sum, so no engine adds binary
    // fractions; "<>" also leaves out a record without a status.
    QString sql = QStringLiteral("select sum(round(day * 10)) from xjxxb where xlh = ? and type = ? and char1 <> ?");
    pf::Binds binds{employeeKey, type, kRefused};
    if (year) {
        sql += QStringLiteral(" and year = ?");
        binds << pf::trim(*year);
    }
    const auto row = t.selectRow(sql, binds);
    return row && !row->isEmpty() ? wholeValue(row->at(0)) : 0;
}

int leaveCount(const QString& employeeKey, const QString& type, const CountScope& scope, pf::Transaction& t)
{
    QString sql = QStringLiteral("select count(*) from xjxxb where xlh = ? and type = ?");
    pf::Binds binds{employeeKey, type};
    if (scope.year) {
        sql += QStringLiteral(" and year = ?");
        binds << pf::trim(*scope.year);
    }
    if (scope.leaveOutRefused) {
        sql += QStringLiteral(" and char1 <> ?");
        binds << kRefused;
    }
    if (scope.miscarriagesOnly) {
        sql += QStringLiteral(" and int2 = ?");
        binds << 1;
    }
    const auto row = t.selectRow(sql, binds);
    return row && !row->isEmpty() ? static_cast<int>(wholeValue(row->at(0))) : 0;
}

} // namespace leave
