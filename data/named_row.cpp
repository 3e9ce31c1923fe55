/*
 * Makes a row's values readable by column name; an unknown column reads like NULL, as an invalid
 * QVariant or as "".
 */
#include "data/named_row.h"
#include "data/stored_text.h"

namespace data {

NamedRow::NamedRow(const QStringList& columns, const pf::Row& values)
{
    // Stops at the shorter list, so surplus names or values are ignored.
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        m_values.insert(columns[i], values[i]);
}

QVariant NamedRow::value(const QString& column) const
{
    return m_values.value(column);
}

QString NamedRow::text(const QString& column) const
{
    const QVariant v = m_values.value(column);
    return v.isNull() ? QStringLiteral("") : storedText(v.toString());
}

} // namespace data
