#pragma once
// A program folder and a drive root of their own for every test, the real
// database behind sqlca, and the shell's windows registered.
#include "app/shell.h"
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace apptest {

using ts::settle;

inline void closeEverything()
{
    pf::WindowRegistry::closeAll();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    settle();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QList<QWidget*> visibleWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::registerOnce<app::registerWindows>();
        if (!ts::available(engine()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ASSERT_TRUE(m_drives.isValid() && m_program.isValid());
        pf::setDriveRoot(m_drives.path());
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(m_program.path());
        vadu::resetGlobals();
        pf::MessageBoxScript::clear();
        pf::ProgramScript::clear();
        pf::Transaction& t = pf::sqlca();
        t.UserID.clear();
        t.DBPass.clear();
        t.LogID.clear();
        t.LogPass.clear();
        t.ServerName.clear();
        t.Lock.clear();
        t.Database.clear();
        t.AutoCommit = false;
        ts::connectSqlca(engine());
    }
    // The engine of the database behind sqlca.
    virtual ts::Engine engine() const { return ts::Engine::SQLite; }

    void TearDown() override
    {
        closeEverything();
        pf::sqlca().AutoCommit = false;
        QDir::setCurrent(m_oldFolder);
        pf::setDriveRoot({});
        pf::Clock::reset();
        pf::MessageBoxScript::clear();
        pf::ProgramScript::clear();
    }

    QString programFolder() const { return m_program.path(); }
    QString connectionSettingsFile() const { return m_drives.path() + QStringLiteral("/f/vacation/vadu.ini"); }

    // An operator row of the test's own.
    static void addOperator(const QString& code, const QVariant& name, const QVariant& password)
    {
        pf::Transaction& t = pf::sqlca();
        ASSERT_TRUE(t.insertRow(QStringLiteral("ryb"), {{QStringLiteral("code"), code},
                                                        {QStringLiteral("name"), name},
                                                        {QStringLiteral("password"), password}}))
            << t.SQLErrText.toStdString();
        ASSERT_EQ(t.commit(), 0);
    }

    static QString storedPassword(const QString& code)
    {
        const auto row = pf::sqlca().selectRow(QStringLiteral("select password from ryb where code = ?"), {code});
        return row ? row->front().toString() : QString();
    }

private:
    QTemporaryDir m_drives;
    QTemporaryDir m_program;
    QString m_oldFolder;
};

// An AppTest fixture on a fresh database of each engine.
template <class Fixture>
class OnEachEngine : public Fixture, public ::testing::WithParamInterface<ts::Engine> {
protected:
    ts::Engine engine() const override { return this->GetParam(); }
};

// The frame as the login opens it, not yet shown; null, and the test failed,
// when it does not open.
inline QMainWindow* openFrame()
{
    auto* frame =
        qobject_cast<QMainWindow*>(pf::WindowRegistry::open(QStringLiteral("w_vadu_main"), pf::OpenAs::TopLevel));
    EXPECT_NE(frame, nullptr);
    return frame;
}

// The frame open and active: its menu, its toolbar and its sheets.
class FrameWithMenu : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame = openFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(ts::showActive(frame));
        area = frame->findChild<QMdiArea*>(QStringLiteral("mdi_1"));
        ASSERT_NE(area, nullptr);
    }

    QAction* item(const QString& name) const { return frame->findChild<QAction*>(name); }
    QToolBar* toolbar() const { return frame->findChild<QToolBar*>(QStringLiteral("toolbar")); }
    QToolButton* toolButton(const QString& itemName) const
    {
        return qobject_cast<QToolButton*>(toolbar()->widgetForAction(item(itemName)));
    }
    // A key pressed wherever the focus is, as an operator presses it.
    void key(int k, Qt::KeyboardModifiers mods)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame.data();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
        settle();
    }
    // A shortcut as the menu writes it: "Ctrl+N".
    void shortcut(const QString& text)
    {
        const QKeyCombination c = QKeySequence(text)[0];
        key(c.key(), c.keyboardModifiers());
    }
    QWidget* activeSheet() const { return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr; }

    QPointer<QMainWindow> frame;
    QMdiArea* area = nullptr;
};

// A stand-in for a window of another subsystem: counts its open events.
class StandIn : public pf::Window {
public:
    StandIn(const QString& name, pf::WindowKind kind) : pf::Window(name, name, kind, 1200, 800) {}
    void onOpen() override { ++opened()[objectName()]; }
    static QHash<QString, int>& opened()
    {
        static QHash<QString, int> counts;
        return counts;
    }
};

inline void registerStandIn(const QString& name, pf::WindowKind kind = pf::WindowKind::Main)
{
    pf::WindowRegistry::registerWindow(name, [name, kind] { return new StandIn(name, kind); });
}

} // namespace apptest
