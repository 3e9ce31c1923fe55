#pragma once
// Why a leave window grants an employee nothing, and the tests every window
// shares: only "1" entitles and only "在职" is in service. A column without
// a value (NULL) passes its test; the empty text is a value like any other.
#include <QString>
#include <QVariant>

namespace leave::rules {

enum class Refusal {
    NotEntitled,       // eligibility flag other than "1"
    NotInService,      // employment status other than "在职"
    TooFewYears,       // annual: no days due for the years of service
    PersonalOverLimit, // annual: personal leave at or over its limit
    SickOverLimit,     // annual: sick leave at or over its limit
    AlreadyMarried,    // marriage: marital status "已婚"
    NotFirstChild,     // first-child maternity: earlier maternity leave, none of it a miscarriage
};

// The reason line's text.
QString refusalText(Refusal r);

// A column holds exactly `text`; NULL holds no text at all.
inline bool holdsText(const QVariant& v, const QString& text)
{
    return !v.isNull() && v.toString() == text;
}

// A column that has a value other than `text`: what refuses an employee.
inline bool holdsOtherThan(const QVariant& v, const QString& text)
{
    return !v.isNull() && v.toString() != text;
}

inline bool entitled(const QVariant& flag)
{
    return !holdsOtherThan(flag, QStringLiteral("1"));
}

inline bool inService(const QVariant& status)
{
    return !holdsOtherThan(status, QStringLiteral("在职"));
}

} // namespace leave::rules
