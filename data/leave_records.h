#pragma once
// The leave-record table's columns, for every reader and writer of xjxxb.
#include "platform/datastore.h"

#include <QStringList>

namespace data {

// The 23 columns of `xjxxb` in table order.
const QStringList& xjxxbColumns();
// A column of `xjxxb` with its type (day and int1 in tenths, int2 whole,
// mun1 with 2 places); no heading, not shown.
pf::Column xjxxbColumn(const QString& name);

} // namespace data
