#pragma once
// The program's windows on a real database of either engine, driven as an
// operator drives them, with every box and every table read back.
#include "app/shell.h"
#include "data/globals.h"
#include "leave/register.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/faults.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "staff/register.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace st {

using Box = pf::BoxRecord;

inline QString boxText(const Box& b)
{
    return b.title + u'|' + b.text;
}

inline QStringList boxTexts(const QList<Box>& boxes)
{
    QStringList out;
    for (const Box& b : boxes)
        out << boxText(b);
    return out;
}

inline void registerEveryWindow()
{
    static const bool once = [] {
        staff::registerWindows();
        leave::registerWindows();
        app::registerWindows();
        QApplication::setQuitOnLastWindowClosed(false);
        return true;
    }();
    (void)once;
}

inline void closeWindows()
{
    pf::WindowRegistry::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The windows, sqlca on a fresh database of `engine`, a pinned clock.
class ProgramTest {
public:
    bool start(ts::Engine engine)
    {
        registerEveryWindow();
        vadu::resetGlobals();
        pf::MessageBoxScript::clear();
        pf::FaultScript::clear();
        pf::Clock::set(QDateTime(QDate(2025, 6, 16), QTime(10, 0, 0)));
        pf::Transaction& t = pf::sqlca();
        if (t.isConnected())
            t.disconnect();
        ts::connectFresh(t, engine);
        return t.isConnected();
    }
    void finish()
    {
        closeWindows();
        pf::FaultScript::clear();
        pf::MessageBoxScript::clear();
        pf::Clock::reset();
    }

    QWidget* open(const char* name, pf::OpenAs as = pf::OpenAs::TopLevel)
    {
        w = pf::WindowRegistry::open(QString::fromLatin1(name), as);
        EXPECT_TRUE(w) << name;
        if (w) {
            EXPECT_TRUE(ts::showActive(w));
        }
        return w;
    }
    template <class T = QWidget> T* get(const char* name) const
    {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(c) << name;
        return c;
    }
    void press(const char* button) { ts::click(get<QPushButton>(button)); }
    // Types into a box and commits it with Enter.
    void enter(const char* box, const QString& text)
    {
        ts::retype(get<QLineEdit>(box), text);
        ts::pressEnter(get<QLineEdit>(box));
    }
    // The employee search of the window, by code.
    void findByCode(const QString& code)
    {
        get<QRadioButton>("rb_1")->setChecked(true);
        enter("sle_1", code);
    }
    // A leave window's dates as the operator leaves them: set, then the
    // focus moves on.
    void leaveDates(const QString& from, const QString& to)
    {
        auto* em1 = get<pf::DateMask>("em_1");
        auto* em2 = get<pf::DateMask>("em_2");
        em1->setFocus();
        em1->setText(from);
        em2->setFocus();
        em2->setText(to);
        get<QLineEdit>("sle_1")->setFocus();
    }
    void typeInCell(pf::GridView* g, int row, const QString& column, const QString& text)
    {
        g->editCell(row, column);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << column.toStdString();
        ts::retype(editor, text);
    }

    static void exec(const QString& sql, const pf::Binds& binds = {})
    {
        ASSERT_TRUE(pf::sqlca().execute(sql, binds)) << pf::sqlca().SQLErrText.toStdString();
    }
    static void addEmployee(const QString& id, const QString& code, const QString& name)
    {
        exec(QStringLiteral("insert into main (id, code, name, py, zw, bm, sex, hun, sfz, times, zt, nxj) "
                            "values (?, ?, ?, 'zs', '教师', '教务处', '女', '已婚', '110101198001015678', "
                            "'2015/01/01', '在职', '1')"),
             {id, code, name});
    }

    QWidget* w = nullptr;
};

} // namespace st
