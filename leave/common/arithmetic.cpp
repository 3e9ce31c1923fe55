/*
 * Converts between text, dates and whole tenths for the leave windows. Dates are parsed after
 * trimming, and unusable input yields an absent value or 0 instead of an error.
 */
#include "leave/common/arithmetic.h"
#include "data/id_card.h"
#include "platform/clock.h"
#include "platform/text.h"

#include <QDate>
#include <cmath>
#include <cstdlib>

namespace leave {

namespace {

// round(days * 10 / 365) in whole numbers. A tie would need 20 * days to be
// an odd multiple of 365, which it never is.
int tenthsOfYear(qint64 days)
{
    // Adding half the divisor before dividing rounds to nearest: 100 days give (2000 + 365) / 730
    // = 3 tenths. The sign is set aside first, so -100 gives -3.
    const qint64 magnitude = (20 * std::llabs(days) + 365) / 730;
    return static_cast<int>(days < 0 ? -magnitude : magnitude);
}

} // namespace

QString tenthsText(qint64 tenths)
{
    return pf::numberText(static_cast<double>(tenths) / 10.0);
}

qint64 toTenths(double value)
{
    return std::isfinite(value) ? std::llround(value * 10.0) : 0;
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
    if (!data::idCardLengthAccepted(idNumber))
        return {};
    return {static_cast<qint16>(data::ageInYears(data::idCardBirthDate(idNumber), pf::Clock::today())), true};
}

qint32 dayCount(const QString& start, const QString& end)
{
    const QDate from = pf::parseDateText(pf::trim(start));
    const QDate to = pf::parseDateText(pf::trim(end));
    if (!from.isValid() || !to.isValid())
        return 0;
    // The same day twice gives 1; an end one day before the start gives 0, and earlier ends go
    // negative.
    return static_cast<qint32>(from.daysTo(to) + 1);
}

} // namespace leave
