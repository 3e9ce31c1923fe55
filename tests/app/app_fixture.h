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
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace apptest {

inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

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
        static const bool once = [] {
            app::registerWindows();
            // A closed last window must not end the test program.
            QApplication::setQuitOnLastWindowClosed(false);
            return true;
        }();
        (void)once;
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
        ts::connectSqlca();
    }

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
