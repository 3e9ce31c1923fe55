#pragma once
// The program's windows on a real database of either engine, driven as an
// operator drives them, with every box and every table read back.
#include "app/shell.h"
#include "data/database.h"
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
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace st {

using Box = pf::BoxRecord;
using ts::boxText;
using ts::boxTexts;
using ts::closeWindows;

inline void registerEveryWindow()
{
    ts::registerOnce<staff::registerWindows>();
    ts::registerOnce<leave::registerWindows>();
    ts::registerOnce<app::registerWindows>();
}

// A PostgreSQL server of the test's own, started by a script of scripts/
// (pg-server, or pg-netns for one behind a network of its own), so that what
// the test does to it touches no other test. `conn` is empty when it did not
// start.
class OwnServer {
public:
    explicit OwnServer(const char* script = "pg-server")
        : m_script(QStringLiteral(VADU_SOURCE_DIR "/scripts/") + QString::fromLatin1(script))
    {
        QProcess p;
        p.start(m_script, {QStringLiteral("start"), m_dir});
        if (p.waitForFinished(120000) && p.exitCode() == 0)
            conn = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    ~OwnServer() { run("stop"); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    // One of the script's verbs ("restart", "drop", "restore"); true when it did it.
    bool run(const char* verb)
    {
        QProcess p;
        p.start(m_script, {QString::fromLatin1(verb), m_dir});
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    QString conn;

private:
    const QString m_script;
    // Straight under the temporary folder: the server's account must reach
    // it, and "stop" removes it.
    const QString m_dir = QDir::tempPath() + QStringLiteral("/vadu-pg-") + QUuid::createUuid().toString(QUuid::Id128);
};

// The windows, sqlca on a fresh database of `engine`, a pinned clock.
class ProgramTest {
public:
    bool start(ts::Engine engine)
    {
        registerEveryWindow();
        pf::FaultScript::clear();
        ts::startWindows(engine);
        ts::pinToday();
        return pf::sqlca().isConnected();
    }
    void finish()
    {
        ts::finishWindows();
        pf::FaultScript::clear();
    }
    // The windows, and sqlca on the database of this system made anew on the
    // server `conn` names, holding employee Y1, code "001", 张三.
    void startOn(const QString& conn)
    {
        registerEveryWindow();
        pf::MessageBoxScript::clear();
        pf::Transaction& t = pf::sqlca();
        if (t.isConnected())
            t.disconnect();
        t.DBMS = QStringLiteral("ODBC");
        t.DBParm = QStringLiteral("ConnectString='%1'").arg(conn);
        ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
        QString error;
        ASSERT_TRUE(data::createDatabase(t, ts::kTestAdminPassword, &error)) << error.toStdString();
        data::loadColumnWidths(t.widths());
        addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"));
    }
    void finishOn()
    {
        finish();
        if (pf::sqlca().isConnected())
            pf::sqlca().disconnect();
    }

    QWidget* open(const char* name, pf::OpenAs as = pf::OpenAs::TopLevel)
    {
        w = ts::openShown(name, as);
        return w;
    }
    template <class T = QWidget> T* get(const char* name) const { return ts::child<T>(w, name); }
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
    // A leave window's dates as the operator leaves them.
    void leaveDates(const QString& from, const QString& to) { ts::leaveDates(w, from, to); }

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
