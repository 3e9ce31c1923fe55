#pragma once
// A row as a window read it, its values found by column name; the one place
// that pairs a select's column list with the values it returned.
#include "platform/transaction.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace data {

class NamedRow {
public:
    NamedRow() = default;
    // `values` in the order of `columns`, as the select named them.
    NamedRow(const QStringList& columns, const pf::Row& values);

    // The stored value; null for NULL and for a column that was not read.
    QVariant value(const QString& column) const;
    // The stored text; "" for NULL.
    QString text(const QString& column) const;
    bool has(const QString& column) const { return m_values.contains(column); }

private:
    QHash<QString, QVariant> m_values;
};

// A row of `main`.
using EmployeeRow = NamedRow;

} // namespace data
