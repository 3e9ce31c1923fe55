#pragma once
// The records windows on a fresh database of each engine: employees and
// leave records as a leave window writes them, rows read back by column.
#include "data/globals.h"
#include "data/leave_records.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "records/register.h"
#include "staff/employee_fixture.h"
#include "staff/employee_windows.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace rt {

// A leave record as a leave window writes it (empty texts, not NULL);
// `values` overrides.
inline QVariantMap leaveRow(const QVariantMap& values)
{
    const QString empty = QStringLiteral("");
    QVariantMap row = {
        {"xlh", QStringLiteral("Y1")},
        {"code", QStringLiteral("001")},
        {"xm", QStringLiteral("张三")},
        {"year", QStringLiteral("2025")},
        {"type", QStringLiteral("年休假")},
        {"liy", QStringLiteral("年休假")},
        {"star", QStringLiteral("2025/07/01")},
        {"endr", QStringLiteral("2025/07/07")},
        {"day", 5},
        {"xjfs", QStringLiteral("一次")},
        {"bm", QStringLiteral("办公室")},
        {"pzr1", empty},
        {"pzr2", empty},
        {"yj1", empty},
        {"yj2", empty},
        {"char1", QStringLiteral("0")},
        {"char2", empty},
        {"char3", empty},
        {"char4", empty},
        {"int1", 2},
        {"int2", QVariant()},
        {"mun1", 0},
    };
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

inline void addLeave(const QVariantMap& values)
{
    const QVariantMap row = leaveRow(values);
    pf::ColumnValues cols;
    for (const QString& c : data::xjxxbColumns())
        cols.append({c, row.value(c)});
    ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("xjxxb"), cols)) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

// A value as text the same on every engine: numbers in their plain form,
// NULL as "NULL".
inline QString plain(const QVariant& v, bool number)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    return number ? pf::numberText(v.toDouble()) : v.toString();
}

// Every column of a leave record as "column=value", in table order; empty
// when the record is gone.
inline QStringList recordOf(const QString& id)
{
    const QStringList cols = data::xjxxbColumns();
    const auto row =
        pf::sqlca().selectRow(QStringLiteral("select %1 from xjxxb where id = ?").arg(cols.join(QStringLiteral(", "))),
                              {id});
    QStringList out;
    if (!row)
        return out;
    for (int i = 0; i < cols.size(); ++i)
        out << cols[i] + u'=' + plain(row->value(i), data::xjxxbColumn(cols[i]).type != pf::ColType::Text);
    return out;
}

// The record as leaveRow(values) makes it, in recordOf's form.
inline QStringList expected(const QVariantMap& values)
{
    const QVariantMap row = leaveRow(values);
    QStringList out;
    for (const QString& c : data::xjxxbColumns())
        out << c + u'=' + plain(row.value(c), data::xjxxbColumn(c).type != pf::ColType::Text);
    return out;
}

// One column of a record, "" when the record is gone.
inline QString columnOf(const QString& id, const QString& column)
{
    for (const QString& c : recordOf(id))
        if (c.startsWith(column + u'='))
            return c.mid(column.size() + 1);
    return {};
}

// The records windows on a fresh database of the parameter's engine.
class WindowTest : public ts::EngineTest {
protected:
    void SetUp() override
    {
        ts::EngineTest::SetUp();
        if (IsSkipped())
            return;
        ts::registerOnce<records::registerWindows>();
        ts::startWindows(GetParam());
    }
    void TearDown() override { ts::finishWindows(); }

    template <typename C>
    static C* child(QWidget* w, const char* name)
    {
        return ts::child<C>(w, name);
    }
    // A button clicked, and what it set going settled.
    static void press(QWidget* w, const char* button)
    {
        if (auto* b = child<QAbstractButton>(w, button)) {
            ts::click(b);
            ts::settle();
        }
    }
};

// The approval and query windows, with the staff register's windows they
// may open, today pinned and the unit's name set.
class RecordsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        ts::registerOnce<staff::registerEmployeeWindows>();
        vadu::s_dwmc = QStringLiteral("东方机械厂");
        ts::pinToday();
    }

    template <typename W>
    W* open(const char* name)
    {
        return ts::openShown<W>(name);
    }

    // Another operator's connection to the same database.
    void asAnotherOperator(const QString& sql, const pf::Binds& binds = {})
    {
        pf::Transaction other;
        ts::connectAgain(other);
        if (!other.isConnected())
            return;
        ASSERT_TRUE(other.begin());
        ASSERT_TRUE(other.execute(sql, binds)) << other.SQLErrText.toStdString();
        ASSERT_EQ(other.commit(), 0);
        other.disconnect();
    }
};

} // namespace rt
