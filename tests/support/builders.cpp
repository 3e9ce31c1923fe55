/*
 * Builds complete rows for the tables main and xjxxb and inserts them for tests. Each row starts
 * from a map of defaults, takes the caller's values over it, and is put into the column order of
 * the data definitions by inOrder. The add functions pass the finished row to insert, which
 * commits it at once.
 */
#include "support/builders.h"
#include "data/employee_defs.h"
#include "data/leave_records.h"

#include <gtest/gtest.h>

namespace ts {

namespace {

// `row` is a copy, so the defaults can be overlaid freely. With {"code": "A100"} the employee row
// keeps its other defaults and carries A100 in the place mainColumns() gives to code. A
// QVariantMap iterates by sorted key, which is why the order has to come from `columns`.
pf::ColumnValues inOrder(const QStringList& columns, QVariantMap row, const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A misspelt key fails the test but does not stop the loop. Its value never reaches the
        // result, since the loop below picks by column name.
        EXPECT_TRUE(columns.contains(it.key())) << "no column " << it.key().toStdString();
        row.insert(it.key(), it.value());
    }
    pf::ColumnValues out;
    // A column with neither a default nor a given value is left out of the row, not added as null.
    for (const QString& c : columns)
        if (row.contains(c))
            out.append({c, row.value(c)});
    return out;
}

// The ASSERTs return from this helper alone, so the calling test runs on after a refusal. A
// refused insert is not followed by a commit.
void insert(pf::Transaction& t, const QString& table, const pf::ColumnValues& row)
{
    ASSERT_TRUE(t.insertRow(table, row)) << t.SQLErrText.toStdString();
    ASSERT_EQ(t.commit(), 0) << t.SQLErrText.toStdString();
}

} // namespace

pf::ColumnValues employeeRow(const QVariantMap& values)
{
    QVariantMap row = {
        {"id", QStringLiteral("Y1")},    {"code", QStringLiteral("001")},  {"name", QStringLiteral("张三")},
        {"py", QStringLiteral("zs")},    {"zw", QStringLiteral("科员")},   {"bm", QStringLiteral("办公室")},
        {"sex", QStringLiteral("男")},   {"hun", QStringLiteral("未婚")},  {"sfz", QStringLiteral("110101198001011234")},
        {"times", QStringLiteral("2000/01/01")}, {"ygz", 1000.5},          {"day", 0},
        {"zt", QStringLiteral("在职")},
    };
    for (const char* f : {"hsj", "tqjfm", "tqjpo", "bj", "sj", "hunj", "cj", "sangj", "nxj", "bxj"})
        row.insert(QString::fromLatin1(f), QStringLiteral("1"));
    for (const char* f : {"j1", "j2", "j3", "j4"})
        row.insert(QString::fromLatin1(f), QStringLiteral("0"));
    return inOrder(data::mainColumns(), row, values);
}

void addEmployee(const QVariantMap& values, pf::Transaction& t)
{
    insert(t, QStringLiteral("main"), employeeRow(values));
}

pf::ColumnValues leaveRecordRow(const QVariantMap& values)
{
    const QString empty = QStringLiteral("");
    // int2 is the one default held as a null QVariant. A test overrides any entry by its column
    // name, as in {"day": 2.0}.
    const QVariantMap row = {
        {"id", QStringLiteral("J1")},          {"xlh", QStringLiteral("Y1")},          {"code", QStringLiteral("001")},
        {"xm", QStringLiteral("张三")},         {"year", QStringLiteral("2025")},        {"type", QStringLiteral("年休假")},
        {"liy", QStringLiteral("年休假")},      {"star", QStringLiteral("2025/03/01")},  {"endr", QStringLiteral("2025/03/01")},
        {"day", 1.0},                          {"xjfs", QStringLiteral("一次")},        {"bm", QStringLiteral("办公室")},
        {"pzr1", empty},                       {"pzr2", empty},                        {"yj1", empty},
        {"yj2", empty},                        {"char1", QStringLiteral("0")},          {"char2", empty},
        {"char3", empty},                      {"char4", empty},                       {"int1", 0.0},
        {"int2", QVariant()},                  {"mun1", 0.0},
    };
    return inOrder(data::xjxxbColumns(), row, values);
}

void addLeaveRecord(const QVariantMap& values, pf::Transaction& t)
{
    insert(t, QStringLiteral("xjxxb"), leaveRecordRow(values));
}

} // namespace ts
