#pragma once
// The windows of the staff register opened as the menu opens them, with
// the employees and leave records of support/builders.h.
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "staff/employee_windows.h"
#include "support/builders.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace et {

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
        if (w) {
            EXPECT_TRUE(ts::showActive(w));
        }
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
