#pragma once
// The rows of a leave-rule table (gxjb, sjb, bjb, hjb, sangjb, tqjb, cjb) as
// the rules read them: the common core by name, the few extra columns of
// some tables by name too. Rows keep the table's order by id, so "the first
// matching row" is the first by id.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace leave::rules {

struct RuleRow {
    QString id;
    QVariant dw;                     // row code (in hjb the sex text)
    std::optional<qint64> gl1, gl2;  // range bounds in hundredths; absent: NULL
    std::optional<qint64> yDay, kDay; // whole days as stored; absent: NULL
    QVariant ok;
    QHash<QString, QVariant> extra;  // dx, hun, type, sex, y_year, k_year

    // Both bounds belong to the range; a NULL bound holds nothing.
    bool holds(qint64 hundredths) const { return gl1 && gl2 && *gl1 <= hundredths && hundredths <= *gl2; }
};

using RuleTable = QList<RuleRow>;

// Tenths of a day from whole rule days.
inline std::optional<qint64> dayTenths(const std::optional<qint64>& days)
{
    return days ? std::optional<qint64>(*days * 10) : std::nullopt;
}

// The first row whose range holds `hundredths`, or none.
const RuleRow* firstHolding(const RuleTable& rows, qint64 hundredths);
// Years of service (tenths of a year) on the scale of the bounds.
inline qint64 serviceHundredths(int serviceTenths) { return qint64(serviceTenths) * 10; }

} // namespace leave::rules
