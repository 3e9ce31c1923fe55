#pragma once
// What window and database tests share: the engine a test runs on, a fresh
// database behind sqlca or a transaction of the test's own, statements that
// set up a case, the boxes shown read back, and every window closed after.
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace pf {
class DataStore;
}

namespace ts {

// Today as the window tests pin it.
inline const QDate kToday(2025, 6, 16);
// The clock at 10:00:00 of kToday, frozen.
void pinToday();

// Registers a test program's windows once, and keeps a closed last window
// from ending the program.
template <auto Register>
void registerOnce()
{
    static const bool once = [] {
        Register();
        QApplication::setQuitOnLastWindowClosed(false);
        return true;
    }();
    (void)once;
}

// Posted deletions and events handled: closed windows are gone.
void settle();
// Every window the registry holds closed and gone.
void closeWindows();

// sqlca on a fresh database of `e`, the hand-over globals and the scripted
// boxes as at a start.
void startWindows(Engine e = Engine::SQLite);
// Every window closed, the clock and the scripted boxes reset.
void finishWindows();

// Runs a statement on sqlca and commits it; fails the test when either is
// refused.
void exec(const QString& sql, const pf::Binds& binds = {});
// The first value a query reads, as a whole number; -1 when it cannot be read.
int count(const QString& sql, const pf::Binds& binds = {});
// How many rows a table holds; -1 when it cannot be read.
int rowsIn(const QString& table);

// A box as "title|text".
QString boxText(const pf::BoxRecord& b);
// `boxes`, or those shown since the last look, as boxText gives them.
QStringList boxTexts(const QList<pf::BoxRecord>& boxes);
QStringList boxTexts();
// A box as "title|text|icon|buttons|default button".
QString describe(const pf::BoxRecord& b);
// The boxes shown since the last look, as describe gives them.
QStringList describedBoxes();

// The text of the one box shown since the last look, which must be the
// database's error box: "错误", a stop sign, OK. Empty, and the test failed,
// when it is not.
QString readErrorText();

// A control of `w` by name; fails the test when there is none.
template <class C = QWidget>
C* child(const QWidget* w, const char* name)
{
    C* c = w ? w->findChild<C*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_TRUE(c) << name;
    return c;
}

// The window `name` opened as a `W`, shown and active; null, and the test
// failed, when it does not open.
template <class W = QWidget>
W* openShown(const char* name, pf::OpenAs as = pf::OpenAs::TopLevel)
{
    auto* w = qobject_cast<W*>(pf::WindowRegistry::open(QString::fromLatin1(name), as));
    EXPECT_TRUE(w) << name;
    if (w) {
        EXPECT_TRUE(showActive(w)) << name;
    }
    return w;
}

// A data object's rows, each with its columns in the definition's order.
QList<QVariantList> rowsOf(const pf::DataStore& s);

// A test on each engine: PostgreSQL's is skipped unless the run started a
// server (scripts/test always does).
class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
    }
};

// An engine test on a fresh database through a transaction of its own.
class DatabaseTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!IsSkipped())
            connectFresh(t, GetParam());
    }
    pf::Transaction t;
};

// The engine as the name of a test's instance.
std::string engineParam(const ::testing::TestParamInfo<Engine>& i);

} // namespace ts
