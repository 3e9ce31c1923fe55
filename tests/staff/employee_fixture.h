#pragma once
// Employees and leave records as fixtures, and the windows of the staff
// register opened as the menu opens them.
#include "data/employee_defs.h"
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "staff/employee_windows.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace et {

// One employee: every column has a value, `values` overrides.
inline void addEmployee(const QVariantMap& values)
{
    QVariantMap row = {
        {"name", QStringLiteral("张三")}, {"py", QStringLiteral("zs")},     {"zw", QStringLiteral("科员")},
        {"bm", QStringLiteral("办公室")}, {"sex", QStringLiteral("男")},    {"hun", QStringLiteral("未婚")},
        {"sfz", QStringLiteral("110101198001011234")}, {"times", QStringLiteral("2000/01/01")},
        {"ygz", 1000.5}, {"day", 0}, {"zt", QStringLiteral("在职")},
    };
    for (const char* f : {"hsj", "tqjfm", "tqjpo", "bj", "sj", "hunj", "cj", "sangj", "nxj", "bxj"})
        row.insert(QString::fromLatin1(f), QStringLiteral("1"));
    for (const char* f : {"j1", "j2", "j3", "j4"})
        row.insert(QString::fromLatin1(f), QStringLiteral("0"));
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    pf::ColumnValues cols;
    for (const QString& c : data::mainColumns())
        if (row.contains(c))
            cols.append({c, row.value(c)});
    ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("main"), cols)) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

inline void addEmployee(const QString& id, const QString& code, const QVariant& name, const QString& py = {})
{
    addEmployee({{"id", id}, {"code", code}, {"name", name}, {"py", py}});
}

inline void addLeave(const QString& id, const QString& xlh, const QString& code)
{
    ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("xjxxb"), {{"id", id}, {"xlh", xlh}, {"code", code},
                                                                {"type", QStringLiteral("病假")}, {"day", 2}}));
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

inline void exec(const QString& sql, const pf::Binds& binds = {})
{
    ASSERT_TRUE(pf::sqlca().execute(sql, binds)) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

inline int count(const QString& sql, const pf::Binds& binds = {})
{
    const auto row = pf::sqlca().selectRow(sql, binds);
    return row ? row->first().toInt() : -1;
}

// The texts of the boxes shown since the last take.
inline QStringList boxTexts()
{
    QStringList out;
    for (const pf::BoxRecord& b : pf::MessageBoxScript::take())
        out << b.title + u'/' + b.text;
    return out;
}

// A pick as the operator makes it: the keyboard moves through the list to
// the item, each step a selection of its own, as the list reports it.
inline void choose(QComboBox* list, const QString& text)
{
    const int target = list->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    list->setFocus();
    while (list->currentIndex() < target)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > target)
        QTest::keyClick(list, Qt::Key_Up);
}

inline void doubleClickRow(QAbstractItemView* grid, int row)
{
    const QRect r = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        pf::MessageBoxScript::clear();
        vadu::resetGlobals();
        staff::registerEmployeeWindows();
    }
    void TearDown() override
    {
        pf::WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pf::Clock::reset();
        pf::MessageBoxScript::clear();
    }

    template <typename W>
    W* open(const char* name)
    {
        auto* w = qobject_cast<W*>(pf::WindowRegistry::open(QString::fromLatin1(name), pf::OpenAs::TopLevel));
        EXPECT_TRUE(w);
        if (w)
            EXPECT_TRUE(ts::showActive(w));
        return w;
    }
    template <typename C>
    static C* child(QWidget* w, const char* name)
    {
        C* c = w->findChild<C*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
};

} // namespace et
