#pragma once
// A leave-entry window driven as an operator drives it, on a fresh database
// of each engine, with today pinned to 2025/06/16 10:00:00; what it shows and
// writes read back for the checks.
#include "data/globals.h"
#include "data/leave_records.h"
#include "data/named_row.h"
#include "leave/common/entry_window.h"
#include "leave/register.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace leavetest {

using pf::MessageBoxScript;
using ts::describe;
using ts::engineParam;
using ts::exec;
using ts::kToday;

inline const QString kSaved = QStringLiteral("提示|数据保存成功!|i|OK|1");
inline const QString kSaveFailed = QStringLiteral("提示|数据保存出错!|stop|OK|1");
inline const QString kPrintQuestion = QStringLiteral("打印|是否打印请假条？|?|YesNo|2");
inline const QString kNoDays = QStringLiteral("提示|无此假可休!|i|OK|1");
inline const QString kOverAllowance = QStringLiteral("提示|休假天数大于可休天数!|i|OK|1");
inline const QString kDatesOverAllowance = QStringLiteral("提示|休假日大于可休日，请返回修改！|i|OK|1");
inline const QString kEndBeforeStart = QStringLiteral("提示|结束日期小于开始日期，请正确选择结束日期！|i|OK|1");
// A save with nobody loaded: the notice of a save without days to charge.
inline const QString kNoEmployee = kNoDays;
inline const QString kNotFound = QStringLiteral("提示|找不到相关信息！|i|OK|1");

// A notice box: title "提示", the text, OK.
inline QString notice(const char* text)
{
    return QStringLiteral("提示|") + QString::fromUtf8(text) + QStringLiteral("|i|OK|1");
}

// The question that confirms extra days: `word` "路程" or "特殊".
inline QString extraDaysQuestion(const char* word, const char* days)
{
    return QStringLiteral("确认|确认增加") + QString::fromUtf8(word) + QStringLiteral("假") + QString::fromLatin1(days)
        + QStringLiteral("天么？|?|YesNo|2");
}

inline QString travelQuestion(const char* days)
{
    return extraDaysQuestion("路程", days);
}

// An 18-digit ID-card number of someone born on `birth`.
inline QString idNumber(const QDate& birth)
{
    return QStringLiteral("110101") + birth.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("1234");
}

// An ID-card number that makes the age exactly `years` today.
inline QString idOfAge(int years)
{
    return idNumber(kToday.addDays(-365 * years));
}

// Runs `ours` (this program's save) while another program's save, on a
// connection of its own, holds employee Y1's lock with `writes` done; the
// other commits a moment later. What `ours` showed.
inline QStringList whileAnotherSaveHoldsTheLock(const std::function<bool(pf::Transaction&)>& writes,
                                                const std::function<QStringList()>& ours)
{
    std::promise<void> holding;
    std::thread other([&] {
        pf::Transaction t;
        ts::connectAgain(t);
        const bool held =
            t.begin() && t.lockOneRow(QStringLiteral("main"), {{QStringLiteral("id"), QStringLiteral("Y1")}}) && writes(t);
        EXPECT_TRUE(held) << t.SQLErrText.toStdString();
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(t.commit(), 0) << t.SQLErrText.toStdString();
        t.disconnect();
    });
    holding.get_future().wait();
    const QStringList shown = ours();
    other.join();
    return shown;
}

class LeaveWindowTest : public ::testing::TestWithParam<ts::Engine> {
protected:
    // A skip inside a test's body would not end the body.
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
    }
    // A fresh database with employee Y1 "张三", code "001", of `employee`'s
    // values, and today pinned; no window yet.
    void freshDatabase(const QVariantMap& employee = {})
    {
        ts::registerOnce<leave::registerWindows>();
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ts::startWindows(GetParam());
        ts::pinToday();
        ts::addEmployee(employee);
    }
    // The window `name` opened and active.
    void showWindow(const char* name, pf::OpenAs how = pf::OpenAs::TopLevel)
    {
        w = pf::WindowRegistry::open(QString::fromLatin1(name), how);
        ASSERT_TRUE(w) << name;
        ASSERT_TRUE(ts::showActive(w));
    }
    // Opens the window `name` on a fresh database, as freshDatabase makes it.
    void openWindow(const char* name, const QVariantMap& employee = {}, pf::OpenAs how = pf::OpenAs::TopLevel)
    {
        freshDatabase(employee);
        if (!IsSkipped() && !HasFatalFailure())
            showWindow(name, how);
    }
    // Every window closed, then `name` opened as openWindow does.
    void reopenWindow(const char* name, const QVariantMap& employee = {})
    {
        ts::closeWindows();
        openWindow(name, employee);
    }
    void TearDown() override { ts::finishWindows(); }

    leave::LeaveEntryWindow* entry() const { return qobject_cast<leave::LeaveEntryWindow*>(w); }
    template <class T = pf::SingleLineEdit> T* get(const char* name) { return ts::child<T>(w, name); }
    QString text(const char* name) { return get<QLineEdit>(name)->text(); }
    QString line(const char* name) { return get<QLabel>(name)->text(); }
    bool red(const char* name) { return get<QLabel>(name)->styleSheet().contains(QLatin1String("#ff0000")); }
    pf::DateMask* em(const char* name) { return get<pf::DateMask>(name); }
    pf::NumberMask* em_3() { return get<pf::NumberMask>("em_3"); }

    // The start date, end date and travel days all disabled.
    bool locked() { return !em("em_1")->isEnabled() && !em("em_2")->isEnabled() && !em_3()->isEnabled(); }
    // The start date, end date and travel days all enabled.
    bool unlocked() { return em("em_1")->isEnabled() && em("em_2")->isEnabled() && em_3()->isEnabled(); }

    void find(const QString& what, const char* mode = "rb_1")
    {
        get<QRadioButton>(mode)->setChecked(true);
        ts::retype(get("sle_1"), what);
        ts::pressEnter(get("sle_1"));
    }
    // Dates as the operator leaves them: set, then the focus moves on.
    void dates(const QString& from, const QString& to) { ts::leaveDates(w, from, to); }
    // Both dates in place, then the start date left once: one date check.
    void checkDates(const QString& from, const QString& to)
    {
        em("em_2")->setText(to);
        em("em_1")->setText(from);
        em("em_1")->setFocus();
        get("sle_1")->setFocus();
    }
    // Travel days typed and entered; `answer` for the question (1 yes, 2 no).
    void travel(const QString& days, int answer)
    {
        MessageBoxScript::clear();
        MessageBoxScript::answer(answer);
        ts::retype(em_3(), days);
        ts::pressEnter(em_3());
    }
    void press(const char* button) { ts::click(get<QPushButton>(button)); }
    // 确定 pressed: every box takes its default button, so the print
    // question is answered No, unless `slip` says Yes to it.
    QStringList save(bool slip = false)
    {
        MessageBoxScript::clear();
        if (slip)
            for (int box = 0; box < 3; ++box) // the notices before it take OK
                MessageBoxScript::answer(1);
        press("cb_1");
        const QStringList shown = boxes();
        MessageBoxScript::clear(); // answers the save did not take
        return shown;
    }
    static QStringList boxes() { return ts::describedBoxes(); }
    // What the window handed over to the history it opened: "key|year|type".
    static QString handedOver() { return vadu::s_xlh + u'|' + vadu::s_nd + u'|' + vadu::s_type; }
    // The history window; null, and the test failed, when none is open.
    static QWidget* history()
    {
        QWidget* h = pf::WindowRegistry::find(QStringLiteral("w_cha_xj"));
        EXPECT_TRUE(h) << "no history window";
        return h;
    }
    // The keys of the records the history lists, in its order.
    static QStringList historyIds()
    {
        QWidget* h = history();
        auto* grid = h ? ts::child<pf::GridView>(h, "dw_1") : nullptr;
        QStringList ids;
        for (int r = 1; grid && r <= grid->store().rowCount(); ++r)
            ids << grid->store().itemString(r, QStringLiteral("id"));
        return ids;
    }
    // Sets the window's clock forward, so the next save gets a new key.
    void later(int seconds) { pf::Clock::set(pf::Clock::now().addSecs(seconds)); }

    // Every leave record, in order of key, by column name.
    QList<data::NamedRow> records()
    {
        const QStringList& columns = data::xjxxbColumns();
        const auto rows =
            pf::sqlca().selectAll(QStringLiteral("select %1 from xjxxb order by id").arg(columns.join(u", ")));
        EXPECT_FALSE(pf::sqlca().failed()) << pf::sqlca().SQLErrText.toStdString();
        QList<data::NamedRow> out;
        for (const auto& r : rows)
            out << data::NamedRow(columns, r);
        return out;
    }
    // Every column of `r`: texts as given (never NULL), numbers by value, a
    // null QVariant for NULL.
    void expectRecord(const data::NamedRow& r, const QVariantMap& expected)
    {
        for (const QString& c : data::xjxxbColumns()) {
            ASSERT_TRUE(expected.contains(c)) << "no value for " << c.toStdString();
            const QVariant want = expected.value(c);
            const QVariant got = r.value(c);
            if (want.isNull()) {
                EXPECT_TRUE(got.isNull()) << c.toStdString();
            } else if (want.typeId() == QMetaType::QString) {
                EXPECT_FALSE(got.isNull()) << c.toStdString();
                EXPECT_EQ(got.toString(), want.toString()) << c.toStdString();
            } else {
                EXPECT_FALSE(got.isNull()) << c.toStdString();
                EXPECT_EQ(got.toDouble(), want.toDouble()) << c.toStdString();
            }
        }
    }
    // The values every leave window writes for employee Y1, with `values` of
    // the window's own.
    static QVariantMap recordOf(const QVariantMap& values)
    {
        const QString empty = QStringLiteral("");
        QVariantMap m = {{"id", QStringLiteral("J250616100000")}, {"xlh", QStringLiteral("Y1")},
                         {"code", QStringLiteral("001")},        {"xm", QStringLiteral("张三")},
                         {"year", QStringLiteral("2025")},       {"xjfs", empty},
                         {"bm", QStringLiteral("办公室")},        {"pzr1", empty},
                         {"pzr2", empty},                        {"yj1", empty},
                         {"yj2", empty},                         {"char1", QStringLiteral("0")},
                         {"char2", empty},                       {"char3", empty},
                         {"char4", empty},                       {"int2", QVariant()},
                         {"mun1", 0.0}};
        for (auto it = values.begin(); it != values.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }
    // Employee Yn, code "00n", named 员工n, in service and entitled unless
    // `values` say otherwise.
    static void person(int n, const QVariantMap& values = {})
    {
        QVariantMap m = {{"id", QStringLiteral("Y%1").arg(n)}, {"code", QStringLiteral("00%1").arg(n)},
                         {"name", QStringLiteral("员工%1").arg(n)}};
        for (auto it = values.begin(); it != values.end(); ++it)
            m.insert(it.key(), it.value());
        ts::addEmployee(m);
    }
    // A leave record of employee Y1.
    static void addLeave(const QString& id, const QString& type, double days, const QString& status,
                         const QString& year = QStringLiteral("2025"), const QString& xlh = QStringLiteral("Y1"))
    {
        ts::addLeaveRecord({{"id", id}, {"xlh", xlh}, {"type", type}, {"liy", type}, {"year", year}, {"day", days},
                            {"char1", status}});
    }
    // The database error box, alone.
    static void expectReadError() { EXPECT_FALSE(ts::readErrorText().isEmpty()); }
    QString hun()
    {
        const auto r = pf::sqlca().selectRow(QStringLiteral("select hun from main where id = ?"), {QStringLiteral("Y1")});
        return r ? r->at(0).toString() : QString();
    }

    QWidget* w = nullptr;
};

} // namespace leavetest
