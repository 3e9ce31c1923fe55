#pragma once
// The leave record (`xjxxb`): its columns for every reader and writer, and
// the record the leave windows write.
#include "platform/datastore.h"
#include "platform/transaction.h"

#include <QStringList>
#include <optional>

namespace data {

// The 23 columns of `xjxxb` in table order.
const QStringList& xjxxbColumns();
// A column of `xjxxb` with its type (day and int1 in tenths, int2 whole,
// mun1 with 2 places); no heading, not shown.
pf::Column xjxxbColumn(const QString& name);

// Approval status of a record just arranged (xjxxb.char1).
inline const QString kPending = QStringLiteral("0");

// One leave record as a leave window writes it. Texts are stored as given,
// an empty text as "" (never NULL); figures are held in whole tenths.
struct LeaveRecord {
    QString id, xlh, code, xm, year, type, liy, star, endr;
    qint64 dayTenths = 0; // days charged
    QString xjfs, bm;
    QString pzr1, pzr2, yj1, yj2; // approvers and opinions: empty until approval
    QString char1 = kPending;     // approval status
    QString char2, char3, char4;
    std::optional<qint64> int1Tenths; // extra days; absent: NULL
    std::optional<int> int2;          // miscarriage flag; absent: NULL
    qint64 mun1Hundredths = 0;
};

// The 23 values of `r` by column, in table order, as the INSERT binds them.
pf::ColumnValues columnValues(const LeaveRecord& r);
// Inserts `r` on `t`; false with the database's text when it is refused.
bool insertLeaveRecord(pf::Transaction& t, const LeaveRecord& r);

} // namespace data
