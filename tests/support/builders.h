#pragma once
// One way to make an employee and a leave record in a test. Every column
// has a value unless `values` says otherwise; a null QVariant stores NULL.
#include "platform/transaction.h"

#include <QVariantMap>

namespace ts {

// An employee in service, entitled to every leave: 张三 of 办公室, joined
// 2000/01/01, born 1980/01/01, key "Y1", code "001".
pf::ColumnValues employeeRow(const QVariantMap& values = {});
// Inserts employeeRow(values) on `t`; fails the test when it is refused.
void addEmployee(const QVariantMap& values = {}, pf::Transaction& t = pf::sqlca());

// A pending annual-leave record of employee "Y1" as a leave window writes
// it: one day, 2025/03/01, key "J1".
pf::ColumnValues leaveRecordRow(const QVariantMap& values = {});
// Inserts leaveRecordRow(values) on `t`; fails the test when it is refused.
void addLeaveRecord(const QVariantMap& values = {}, pf::Transaction& t = pf::sqlca());

} // namespace ts
