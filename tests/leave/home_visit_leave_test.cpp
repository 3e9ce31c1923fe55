// The two home-visit windows driven as an operator, on both engines: the
// lookups in their order with their stops and refusals, the tqjb rows by
// visit and age, the parents' visit frequency, the travel days, check A, the
// save and the slip, the clear and the history.
#include "leave_window_driver.h"


#include <QGroupBox>

using namespace leavetest;

namespace {

// Runs the home-visit windows through lookups, dates, travel days and saves, and compares texts,
// boxes and stored rows. What both windows share is tested in a loop over kVisits, where each turn
// reopens a window on a new database, so employee numbers and record ids start over; the rules of
// a single window have tests of their own. A lookup may stop or refuse on the way and leaves an
// allowance, 0 if it did, which the save then checks. The fixture opens nothing itself, so
// reopen() has to come before any field is touched.
const QString kMarried = QStringLiteral("已婚");
// A box is compared whole, as one string with title, text, icon, buttons and default button, so a
// changed title or button fails a test just as a changed wording does.
const QString kNoSpouse = QStringLiteral("提示|未婚离异丧偶不享受探亲配偶假|i|OK|1");
const QString kUnderOneYear = QStringLiteral("提示|工作未满一年不享受探亲配偶假|i|OK|1");
const QString kBadId = QStringLiteral("提示|身份证号码不符|i|OK|1");

// A window, its type, its flag, and employee Y1 as it grants him with the
// rows the database comes with, and the reason his lookup leaves.
struct Visit {
    const char* window;
    const char* title;
    const char* type;
    // The employee column that grants or refuses this visit; findPerson() writes its value under
    // this name.
    const char* flag;
    // The values that differ from the fixture's employee, laid over his by reopen() and carried on
    // by the tests to the further employees they add.
    QVariantMap employee;
    // Kept as text because it goes into the entitlement line as it stands; where a number is
    // needed it is converted, and times 10 it is the allowance in tenths.
    const char* days;
    // Differs from the type where the lookup itself writes the reason: for an unmarried employee
    // the parents' window adds how often he may go.
    const char* reason;
};

// He has to be married here, since this window refuses the unmarried before it reads anything else
// about him.
const Visit kSpouse{"w_tqj_po", "请探亲假（配偶）", "探亲假（配偶）", "tqjpo", {{"hun", QStringLiteral("已婚")}}, "30",
                    "探亲假（配偶）"};
// No changes to the employee: as an unmarried man he gets the once-a-year visit, which explains
// both the 20 days and the longer reason.
const Visit kParents{"w_tqj_fm", "请探亲假（父母）", "探亲假（父母）", "tqjfm", {}, "20", "探亲假（父母）+ 每年一次"};
// Copies the two above, so it must stand below them: objects in one file are initialised in the
// order they are written. The parents' window has to stay last as well, because some tests go on
// with the window their loop leaves open.
const Visit kVisits[] = {kSpouse, kParents};

QString dateOf(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

class HomeVisit : public LeaveWindowTest {
protected:
    // Opens `v`'s window afresh: a new database, nothing of the last window left.
    void reopen(const Visit& v) { reopenWindow(v.window, v.employee); }
    // The texts of a Visit are UTF-8 bytes and hold Chinese characters, so fromUtf8 is needed;
    // fromLatin1 would serve for the window, flag and day strings, which are plain ASCII.
    static QString type(const Visit& v) { return QString::fromUtf8(v.type); }
    // Builds the line a granting lookup writes, for example 张三可休探亲假（父母）20天。 An empty name is
    // allowed and gives the line of a window with nobody loaded.
    static QString entitlement(const Visit& v, const QString& name, const QString& days)
    {
        return name + QStringLiteral("可休") + type(v) + days + QStringLiteral("天。");
    }
    // tqjb holds only these rows: (id, dw, gl1, gl2, y_day).
    void tqjb(const QString& values)
    {
        // The rows that come with the database go first; otherwise they could answer for an age or
        // a visit the test means to leave without a row. The second column tells the visits apart:
        // 2 is read for the spouse, 3 for rb_4, 4 for rb_5 and 5 for rb_6.
        exec(QStringLiteral("delete from tqjb"));
        exec(QStringLiteral("insert into tqjb (id, dw, gl1, gl2, y_day) values ") + values);
    }
    // Employee Yn of `v`'s employee values with this status and flag, looked up.
    void findPerson(const Visit& v, int n, const QVariant& zt, const QVariant& flag)
    {
        QVariantMap e = v.employee;
        // A null value is put in as well, not skipped, so the column is stored without a value
        // instead of keeping the one of the fixture's employee.
        e.insert(QStringLiteral("zt"), zt);
        e.insert(QString::fromLatin1(v.flag), flag);
        person(n, e);
        // The code is "00" and the number, so 2 gives 002. Above 9 it grows to four characters, as
        // in 0020.
        find(QStringLiteral("00%1").arg(n));
    }
    QRadioButton* rb(const char* name) { return get<QRadioButton>(name); }
    // Checked and enabled states of rb_4, rb_5, rb_6 as "c e", "- e", "- d"...
    QString frequencies()
    {
        QStringList out;
        for (const char* n : {"rb_4", "rb_5", "rb_6"})
            out << QString::fromLatin1(rb(n)->isChecked() ? "c" : "-") + QString::fromLatin1(rb(n)->isEnabled() ? "e" : "d");
        return out.join(u' ');
    }
    // Forgets the boxes of earlier steps before the click, so that what boxes() returns afterwards
    // was raised by the click alone.
    void choose(const char* radio)
    {
        MessageBoxScript::clear();
        ts::click(rb(radio));
    }
    // A period of `days` calendar days from 2025/07/01.
    void period(int days) { dates(QStringLiteral("2025/07/01"), dateOf(QDate(2025, 7, 1).addDays(days - 1))); }
    QVariantMap saved(const Visit& v, const QVariantMap& values)
    {
        // These are what the window writes when the operator changes nothing. The values of the
        // test are inserted afterwards and replace them, so a test that types its own reason
        // passes liy again.
        QVariantMap m = {{"type", type(v)}, {"liy", QString::fromUtf8(v.reason)}};
        for (auto it = values.begin(); it != values.end(); ++it)
            m.insert(it.key(), it.value());
        return recordOf(m);
    }
};

} // namespace

TEST_P(HomeVisit, OpeningAndNothingGrantedBeforeASearch)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(v.title));
        EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
        auto* years = get<QComboBox>("ddlb_1");
        EXPECT_EQ(years->currentText(), QStringLiteral("2025")); // shown although no item has it
        // The current year is written into the edit line of the combo box without being an item of
        // its list, so code that looks the year up by index would not find it.
        EXPECT_EQ(years->findText(QStringLiteral("2025")), -1);
        EXPECT_TRUE(years->isEnabled());
        auto* types = get<QComboBox>("ddlb_2");
        EXPECT_EQ(types->count(), 1);
        EXPECT_EQ(types->currentText(), type(v));
        EXPECT_FALSE(types->isEditable());
        EXPECT_EQ(text("sle_15"), type(v));
        EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
        EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
        EXPECT_EQ(em_3()->text(), QStringLiteral("0"));
        EXPECT_EQ(em_3()->maximum(), 10.0);
        EXPECT_EQ(em_3()->accessibleName(), QStringLiteral("路程"));
        EXPECT_TRUE(unlocked());
        EXPECT_TRUE(rb("rb_1")->isChecked());
        EXPECT_FALSE(get<pf::GridView>("dw_1")->isVisible());
        EXPECT_EQ(get<QPushButton>("cb_5")->text(), QStringLiteral("查年度休假情况"));
        EXPECT_EQ(get("sle_16")->accessibleName(), QStringLiteral("本年度已休探亲假（配偶）"));
        EXPECT_EQ(get("sle_17")->accessibleName(), QStringLiteral("本年度已休探亲假（父母）"));
        EXPECT_LT(get("sle_17")->x(), get("sle_16")->x()); // the parents' first
        for (const char* f : {"sle_16", "sle_17"}) {
            EXPECT_TRUE(get(f)->isReadOnly()) << f;
            EXPECT_EQ(text(f), QString()) << f;
        }
        EXPECT_EQ(line("st_29"), QStringLiteral("日"));
        EXPECT_EQ(line("st_31"), QStringLiteral("日"));
        EXPECT_TRUE(red("st_10"));
        EXPECT_TRUE(red("st_20"));
        EXPECT_EQ(text("sle_14"), QString());
        // the allowance is 0 and nobody is loaded
        dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/16"));
        // Each of the two dates warns when it is left: even one day is more than the 0 granted
        // before a lookup. The save then tells of the missing employee and not of the allowance.
        EXPECT_EQ(boxes(), (QStringList{kDatesOverAllowance, kDatesOverAllowance}));
        EXPECT_EQ(save(), QStringList{kNoEmployee});
        EXPECT_TRUE(records().isEmpty());
    }
    // The loop ended with the parents' window, which is still open; the three frequency buttons
    // are looked for there and not in the spouse window.
    EXPECT_EQ(frequencies(), QStringLiteral("-e -e -e"));
    EXPECT_EQ(get<QGroupBox>("gb_2")->title(), QString());
    EXPECT_EQ(rb("rb_5")->text(), QStringLiteral("每两年一次"));
}

TEST_P(HomeVisit, TheYearsSumsLeaveOutRefusedRecords)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        int n = 0;
        // The counter is shared by all calls and gives each record an id of its own; a repeated id
        // would make the insert fail. The defaults are the year and the employee the lookup sums.
        const auto add = [&](const char* type, double days, const char* status, const char* year = "2025",
                             const char* xlh = "Y1") {
            addLeave(QStringLiteral("J%1").arg(++n), QString::fromUtf8(type), days, QString::fromLatin1(status),
                     QString::fromLatin1(year), QString::fromLatin1(xlh));
        };
        for (const char* t : {"病假", "事假", "年休假", "探亲假（配偶）", "探亲假（父母）"}) {
            add(t, 2, "0");
            add(t, 1.5, "1");
            add(t, 1, "3");
            add(t, 5, "2");          // refused
            add(t, 7, "0", "2024");  // another year
            add(t, 9, "0", "2025", "Y9");
        }
        add("探亲假（配偶）", 0.5, "1");
        add("探亲假（父母）", 3, "1");
        find(QStringLiteral("001"));
        EXPECT_TRUE(boxes().isEmpty());
        // 2 + 1.5 + 1 = 4.5 for each type: the states 0, 1 and 3 count. The 5 days refused, the 7
        // of another year and the 9 of another employee stay out.
        EXPECT_EQ(text("sle_5"), QStringLiteral("4.5"));
        EXPECT_EQ(text("sle_6"), QStringLiteral("4.5"));
        EXPECT_EQ(text("sle_13"), QStringLiteral("4.5"));
        // The two extra records tell the fields apart: 4.5 + 0.5 = 5 for the spouse and 4.5 + 3 =
        // 7.5 for the parents.
        EXPECT_EQ(text("sle_16"), QStringLiteral("5"));
        EXPECT_EQ(text("sle_17"), QStringLiteral("7.5"));
        // days taken are shown, never taken off the allowance
        EXPECT_EQ(line("st_10"), entitlement(v, QStringLiteral("张三"), QString::fromLatin1(v.days)));

        // another year counts at the next lookup only
        ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral("2024"));
        // Typing a year does not read anything by itself, so the sums of 2025 stand until the next
        // lookup, which finds one record of 7 days in 2024 for each type.
        EXPECT_EQ(text("sle_16"), QStringLiteral("5"));
        find(QStringLiteral("001"));
        for (const char* f : {"sle_5", "sle_6", "sle_13", "sle_16", "sle_17"})
            EXPECT_EQ(text(f), QStringLiteral("7")) << f;

        person(2, v.employee);
        find(QStringLiteral("002"));
        for (const char* f : {"sle_5", "sle_6", "sle_13", "sle_16", "sle_17"})
            EXPECT_EQ(text(f), QStringLiteral("0")) << f;
    }
}

TEST_P(HomeVisit, RefusalsOnTheReasonLineGrantNothing)
{
    const QVariant null;
    // The order of the checks shows in the reason: with both a bad status and flag 0 the status is
    // named. A missing status is no refusal and lets the flag decide, while an empty text refuses
    // in either column.
    const struct Case {
        const char* what;
        QVariant zt, flag;
        const char* reason;
    } cases[] = {
        {"not in service", QStringLiteral("离职"), QStringLiteral("1"), "原因：不在职不享受。"},
        {"status before the flag", QStringLiteral("退休"), QStringLiteral("0"), "原因：不在职不享受。"},
        {"an empty status", QStringLiteral(""), QStringLiteral("1"), "原因：不在职不享受。"},
        {"no status passes: on to the flag", null, QStringLiteral("0"), "原因：不享受。"},
        {"flag 0", QStringLiteral("在职"), QStringLiteral("0"), "原因：不享受。"},
        {"an empty flag", QStringLiteral("在职"), QStringLiteral(""), "原因：不享受。"},
    };
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        // An entitled employee comes first so that there is a line and an allowance which the
        // refused lookups have to take away.
        find(QStringLiteral("001"));
        const QString earlier = entitlement(v, QStringLiteral("张三"), QString::fromLatin1(v.days));
        ASSERT_EQ(line("st_10"), earlier);
        int n = 1;
        for (const Case& c : cases) {
            findPerson(v, ++n, c.zt, c.flag);
            EXPECT_TRUE(boxes().isEmpty()) << c.what;
            EXPECT_EQ(line("st_20"), QString::fromUtf8(c.reason)) << c.what;
            EXPECT_EQ(line("st_10"), QString()) << c.what; // the earlier employee's is gone
            EXPECT_EQ(text("sle_2"), QStringLiteral("员工%1").arg(n)) << c.what;
            EXPECT_EQ(text("sle_16"), QStringLiteral("0")) << c.what; // the summary is read first
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
            // The refused employee is loaded, so the save gets past the employee check and stops
            // at the allowance of 0.
            EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.what;
        }
        EXPECT_TRUE(records().isEmpty());
        // an entitled lookup leaves no reason of before
        find(QStringLiteral("001"));
        // The last lookup before this one was refused, so its reason was still on the line and had
        // to be cleared.
        EXPECT_EQ(line("st_20"), QString());
        EXPECT_EQ(line("st_10"), earlier);
    }
}

TEST_P(HomeVisit, NoStatusOrFlagGrantsTheDaysAndOnlyTheFlagOneNamesThem)
{
    const QVariant null;
    const struct Case {
        const char* what;
        QVariant zt, flag;
        bool named;
    } cases[] = {
        {"no status", null, QStringLiteral("1"), true},
        {"no flag", QStringLiteral("在职"), null, false},
    };
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        int n = 1;
        for (const Case& c : cases) {
            // A fresh window for each case keeps the record list at exactly one. The employee
            // number runs on, so the stored key also shows which case wrote it.
            reopen(v);
            findPerson(v, ++n, c.zt, c.flag);
            EXPECT_TRUE(boxes().isEmpty()) << c.what;
            EXPECT_EQ(line("st_20"), QString()) << c.what;
            // The allowance is in tenths: 30 days are 300 and 20 days are 200. It is granted with
            // a missing flag too, although the line stays blank then, so the line alone does not
            // tell whether days are due.
            EXPECT_EQ(entry()->allowanceTenths(), QString::fromLatin1(v.days).toInt() * 10) << c.what;
            EXPECT_EQ(line("st_10"), c.named ? entitlement(v, QStringLiteral("员工%1").arg(n), QString::fromLatin1(v.days))
                                             : QString())
                << c.what;
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/05"));
            EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << c.what;
            ASSERT_EQ(records().size(), 1) << c.what;
            EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QStringLiteral("Y%1").arg(n)) << c.what;
            EXPECT_EQ(records()[0].value(QStringLiteral("day")).toDouble(), 5.0) << c.what;
        }
    }
}

TEST_P(HomeVisit, UnderOneYearStopsBeforeTheSums)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        // The record has the window's own type and so fills one of the two fields, sle_16 or
        // sle_17. The other shows 0, and adding them gives 2 in both windows.
        addLeave(QStringLiteral("J1"), type(v), 2, QStringLiteral("0"));
        find(QStringLiteral("001"));
        ASSERT_EQ(text("sle_16").toDouble() + text("sle_17").toDouble(), 2.0);
        const struct Case {
            int days;
            const char* service;
            // The stop works on the rounded years that are shown: 346 / 365 = 0.948 becomes 0.9
            // and stops, 347 / 365 = 0.951 becomes 1 and passes. A joining date 30 days ahead
            // gives -0.1 and stops as well.
            bool stops;
        } cases[] = {{346, "0.9", true}, {-30, "-0.1", true}, {347, "1", false}};
        int n = 1;
        for (const Case& c : cases) {
            QVariantMap e = v.employee;
            e.insert(QStringLiteral("times"), dateOf(kToday.addDays(-c.days)));
            e.insert(QStringLiteral("zt"), QStringLiteral("离职")); // told only when the stop is passed
            person(++n, e);
            find(QStringLiteral("00%1").arg(n));
            EXPECT_EQ(text("sle_4"), QString::fromLatin1(c.service)) << c.days;
            // The age is worked out before the stop and is shown for stopped employees too; the
            // sums come after it and stay blank.
            EXPECT_EQ(text("sle_10"), QStringLiteral("45")) << c.days;
            if (c.stops) {
                EXPECT_EQ(boxes(), QStringList{kUnderOneYear}) << c.days;
                EXPECT_EQ(line("st_20"), QString()) << c.days;
                // no sum of the employee before stays up beside this one
                for (const char* f : {"sle_5", "sle_6", "sle_13", "sle_16", "sle_17"})
                    EXPECT_EQ(text(f), QString()) << f;
            } else {
                EXPECT_TRUE(boxes().isEmpty()) << c.days;
                EXPECT_EQ(line("st_20"), QStringLiteral("原因：不在职不享受。")) << c.days;
                EXPECT_EQ(text("sle_16"), QStringLiteral("0")) << c.days;
            }
            EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y%1").arg(n)); // refused, but loaded
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
            EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.days;
        }
        // no joining date: no years of service, and no stop
        QVariantMap e = v.employee;
        // A null joining date leaves the years of service blank, which is not the same as 0 years:
        // the check for one year is passed and the full days are granted.
        e.insert(QStringLiteral("times"), QVariant());
        person(9, e);
        find(QStringLiteral("009"));
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(text("sle_4"), QString());
        EXPECT_EQ(line("st_10"), entitlement(v, QStringLiteral("员工9"), QString::fromLatin1(v.days)));
    }
}

TEST_P(HomeVisit, TravelDaysAnsweredNoThenYesAndTheRecordWritten)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        find(QStringLiteral("001"));
        period(5);
        ASSERT_EQ(text("sle_14"), QStringLiteral("5"));
        // Zero travel days are not worth a question: no box appears, and the answer prepared for
        // it is not used.
        travel(QStringLiteral("0"), 1);
        EXPECT_TRUE(boxes().isEmpty());
        travel(QStringLiteral("2.5"), 2);
        EXPECT_EQ(boxes(), QStringList{travelQuestion("2.5")});
        // After a refusal the field holds the text .0 and not the 0 it shows on opening, so a
        // check on its text has to know which of the two came last.
        EXPECT_EQ(em_3()->text(), QStringLiteral(".0"));
        EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/07/05"));
        EXPECT_EQ(text("sle_14"), QStringLiteral("5"));
        EXPECT_TRUE(unlocked());

        travel(QStringLiteral("2.5"), 1);
        EXPECT_EQ(boxes(), QStringList{travelQuestion("2.5")});
        // The end date can move by whole days only: 2.5 takes it from 07/05 to 07/07, while the
        // count takes the half day too, 5 + 2.5 = 7.5.
        EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/07/07")); // the whole days
        EXPECT_EQ(text("sle_14"), QStringLiteral("7.5"));
        EXPECT_TRUE(locked());
        // the lock outlives a lookup
        find(QStringLiteral("001"));
        EXPECT_TRUE(locked());

        EXPECT_EQ(save(true), (QStringList{kSaved, kPrintQuestion}));
        EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
        EXPECT_TRUE(get<QPushButton>("cb_2")->isEnabled());
        // The save has to end its transaction itself; one left open would take in whatever is
        // written next on the shared connection.
        EXPECT_FALSE(pf::sqlca().inTransaction());
        const auto rs = records();
        ASSERT_EQ(rs.size(), 1);
        // The charged days and the travel days are stored apart: day is 7.5 - 2.5 = 5 and int1 is
        // 2.5, while endr keeps the lengthened end.
        expectRecord(rs[0], saved(v, {{"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/07")},
                                      {"day", 5.0}, {"int1", 2.5}}));
        EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增路程假"));
        EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
        // Answering the print question with yes opens the slip. It is closed here, so that the
        // next window's turn looks for its own slip and not for this one.
        QWidget* slip = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
        ASSERT_TRUE(slip);
        slip->close();
    }
}

TEST_P(HomeVisit, NoTravelDaysStoreZeroAndTheReasonAsTyped)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        find(QStringLiteral("001"));
        ts::retype(get("sle_15"), QStringLiteral("  回老家  "));
        ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral(" 2026 "));
        period(3);
        travel(QStringLiteral("3"), 2);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        // The print question was answered with no, so no record id is handed over to a slip.
        EXPECT_EQ(vadu::s_xjxlh, QString()); // no slip asked for
        const auto rs = records();
        ASSERT_EQ(rs.size(), 1);
        // Blanks around the reason and the year are cut off before they are stored. Travel days
        // turned down are stored as 0, not as a missing value.
        expectRecord(rs[0], saved(v, {{"year", QStringLiteral("2026")}, {"liy", QStringLiteral("回老家")},
                                      {"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/03")},
                                      {"day", 3.0}, {"int1", 0.0}}));
    }
}

TEST_P(HomeVisit, CheckAAtItsBoundaries)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        const int allowance = QString::fromLatin1(v.days).toInt();
        // With 20 days granted: 21 is over; 20 and one travel day make 21 but charge 20, and pass.
        // A period of 0 days with one travel day counts 1 and charges 0, so there is nothing to
        // save; 0 days alone end the same way.
        const struct Case {
            const char* what;
            int days;
            const char* travel;
            QStringList boxes;
        } cases[] = {
            {"one day over", allowance + 1, nullptr, {kOverAllowance}},
            {"travel days bring it down", allowance, "1", {kSaved, kPrintQuestion}},
            {"all travel", 0, "1", {kNoDays}},
            {"the end before the start", 0, nullptr, {kNoDays}},
            {"exactly the allowance", allowance, nullptr, {kSaved, kPrintQuestion}},
        };
        reopen(v);
        for (const Case& c : cases) {
            // Each case needs the clear: a saved case has switched the save button off, and
            // confirmed travel days have locked the fields, which another lookup does not undo.
            press("cb_2");
            find(QStringLiteral("001"));
            period(c.days);
            // Typing the dates may already have warned; those boxes are dropped so that the
            // comparison sees the save's own.
            MessageBoxScript::clear();
            if (c.travel)
                travel(QString::fromLatin1(c.travel), 1);
            later(1);
            EXPECT_EQ(save(), c.boxes) << c.what;
        }
        const auto rs = records();
        ASSERT_EQ(rs.size(), 2);
        // Two of the five cases were written, in the order of the table: the one with a travel day
        // first, then the exact allowance.
        EXPECT_EQ(rs[0].value(QStringLiteral("day")).toDouble(), allowance);
        EXPECT_EQ(rs[0].value(QStringLiteral("int1")).toDouble(), 1.0);
        EXPECT_EQ(rs[1].value(QStringLiteral("day")).toDouble(), allowance);

        // leaving a date warns of more days than due, and of an end before the start
        press("cb_2");
        find(QStringLiteral("001"));
        MessageBoxScript::clear();
        const QDate start(2025, 7, 1);
        // The last day counts as well, so start + (allowance - 1) is exactly the allowance, and
        // one day later is the first to warn.
        checkDates(dateOf(start), dateOf(start.addDays(allowance - 1)));
        EXPECT_TRUE(boxes().isEmpty());
        checkDates(dateOf(start), dateOf(start.addDays(allowance)));
        EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
        checkDates(dateOf(start), dateOf(start));
        EXPECT_EQ(text("sle_14"), QStringLiteral("1"));
        // An end one day before the start counts 0 and two days before counts -1: the number is
        // shown as calculated and not held at 0.
        checkDates(dateOf(start), dateOf(start.addDays(-1)));
        EXPECT_EQ(boxes(), QStringList{kEndBeforeStart});
        EXPECT_EQ(text("sle_14"), QStringLiteral("0"));
        checkDates(dateOf(start), dateOf(start.addDays(-2)));
        EXPECT_EQ(text("sle_14"), QStringLiteral("-1"));
    }
}

TEST_P(HomeVisit, TwoSavesInOneSecondWriteOne)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        find(QStringLiteral("001"));
        period(2);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        press("cb_2");
        find(QStringLiteral("001"));
        period(3);
        // The id is made from the second, and the clock has not moved since the first save, so the
        // insert meets a key already there. The checks passed; it is the database that refuses.
        EXPECT_EQ(save(), QStringList{kSaveFailed});
        EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
        // The failed insert must not leave its transaction open, or the retry below would run
        // inside it.
        EXPECT_FALSE(pf::sqlca().inTransaction());
        EXPECT_EQ(records().size(), 1);
        later(1);
        // The form kept its employee and dates through the failure, so moving the clock is enough.
        // The new id ends in 100001, one second after the first.
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        const auto rs = records();
        ASSERT_EQ(rs.size(), 2);
        EXPECT_EQ(rs[1].value(QStringLiteral("id")).toString(), QStringLiteral("J250616100001"));
        EXPECT_EQ(rs[1].value(QStringLiteral("day")).toDouble(), 3.0);
    }
}

TEST_P(HomeVisit, TheClearKeepsTheHomeVisitDaysTheModeAndTheList)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        addLeave(QStringLiteral("J1"), QStringLiteral("探亲假（配偶）"), 3, QStringLiteral("1"));
        addLeave(QStringLiteral("J2"), QStringLiteral("探亲假（父母）"), 4, QStringLiteral("1"));
        QVariantMap e = v.employee;
        e.insert(QStringLiteral("name"), QStringLiteral("张三丰"));
        e.insert(QStringLiteral("py"), QStringLiteral("zsf"));
        person(2, e);
        // Two employees have a pinyin beginning with z, which opens the list. The lookup by code
        // that follows loads 张三 and leaves the list open, so the clear can be tested on it.
        find(QStringLiteral("z"), "rb_3");
        ASSERT_TRUE(get<pf::GridView>("dw_1")->isVisible());
        find(QStringLiteral("001"));
        ASSERT_EQ(text("sle_16"), QStringLiteral("3"));
        ts::retype(get("sle_15"), QStringLiteral("看望"));
        ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral("2019"));
        period(2);
        travel(QStringLiteral("1"), 1);
        ASSERT_TRUE(locked());
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        // The lookup by code has changed the search mode, so rb_3 is set once more to have
        // something that the clear must leave alone.
        rb("rb_3")->setChecked(true);

        press("cb_2");
        for (const char* f : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9",
                              "sle_10", "sle_11", "sle_12", "sle_13", "sle_14"})
            EXPECT_EQ(text(f), QString()) << f;
        // The home-visit sums of the last employee stay up after the clear, unlike sle_5, sle_6
        // and sle_13, so what these two fields show does not prove that somebody is loaded.
        EXPECT_EQ(text("sle_16"), QStringLiteral("3"));
        EXPECT_EQ(text("sle_17"), QStringLiteral("4"));
        EXPECT_EQ(text("sle_15"), type(v));
        EXPECT_EQ(line("st_10"), QString());
        EXPECT_EQ(line("st_20"), QString());
        EXPECT_EQ(em_3()->text(), QStringLiteral(".0"));
        EXPECT_TRUE(unlocked());
        EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
        EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
        EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
        EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
        EXPECT_EQ(get<QComboBox>("ddlb_2")->currentText(), type(v));
        EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
        EXPECT_TRUE(rb("rb_3")->isChecked());
        EXPECT_TRUE(get<pf::GridView>("dw_1")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));

        // the allowance of before stays, but nobody is loaded: nothing is written
        period(2);
        // Two days would fit the allowance that is still held; the employee check comes first and
        // keeps the record from being written.
        EXPECT_EQ(save(), QStringList{kNoEmployee});
        press("cb_5");
        // The history opens even with nobody loaded and is handed an empty key, for which it lists
        // nothing.
        EXPECT_EQ(vadu::s_xlh, QString());
        EXPECT_EQ(historyIds(), QStringList());
        ASSERT_TRUE(history());
        history()->close();
        EXPECT_EQ(records().size(), 3);
    }
    // the parents' window: every frequency enabled and none chosen
    EXPECT_EQ(frequencies(), QStringLiteral("-e -e -e"));
}

TEST_P(HomeVisit, TheHistoryGetsTheTrimmedYearTheTypeAndThisWindowsEmployee)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        addLeave(QStringLiteral("J1"), type(v), 3, QStringLiteral("2"), QStringLiteral("2015"));
        addLeave(QStringLiteral("J2"), type(v), 3, QStringLiteral("1"), QStringLiteral("2016"));
        find(QStringLiteral("001"));
        // The key is a global that other windows write too. The history must be given this
        // window's own employee, so the button has to set the global again from what the window
        // loaded.
        vadu::s_xlh = QStringLiteral("Y7"); // another sheet's employee
        ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral(" 2015 "));
        press("cb_5");
        EXPECT_EQ(handedOver(), QStringLiteral("Y1|2015|") + type(v));
        // J1 is of 2015, the year typed with blanks around it; J2 is of 2016 and stays out. If the
        // blanks were passed on, the year would match neither.
        EXPECT_EQ(historyIds(), QStringList{"J1"}); // a refused record is listed too
        ASSERT_TRUE(history());
        history()->close();
        // 退出 with unsaved input only closes
        period(2);
        MessageBoxScript::clear();
        press("cb_3");
        // A closed window is deleted through a posted event, which is not delivered here without
        // an event loop; sending it now lets the registry forget the window before it is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pf::WindowRegistry::find(QString::fromLatin1(v.window)), nullptr);
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1"));
    }
}

TEST_P(HomeVisit, SearchesByCodeNameAndPinyin)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        QVariantMap e = v.employee;
        e.insert(QStringLiteral("name"), QStringLiteral("张三丰"));
        e.insert(QStringLiteral("py"), QStringLiteral("zsf"));
        person(2, e);
        find(QStringLiteral("001"));
        ASSERT_EQ(text("sle_2"), QStringLiteral("张三"));
        // a code nobody has: the notice, the box emptied, the employee kept
        find(QStringLiteral("999"));
        // A failed search empties the search box but does not unload anybody: the save below still
        // writes a record for 张三.
        EXPECT_EQ(boxes(), QStringList{kNotFound});
        EXPECT_EQ(text("sle_1"), QString());
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
        period(1);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));

        // a unique pinyin loads at once
        find(QStringLiteral("zsf"), "rb_3");
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三丰"));
        EXPECT_FALSE(get<pf::GridView>("dw_1")->isVisible());
        // a part of two names: the list, nobody loaded until a pick
        find(QStringLiteral("张"), "rb_2");
        auto* list = get<pf::GridView>("dw_1");
        ASSERT_TRUE(list->isVisible());
        // 张三 and 张三丰 both match. Until one is picked, the employee loaded before stays on the
        // panel.
        ASSERT_EQ(list->store().rowCount(), 2);
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三丰"));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() - 5));
        EXPECT_TRUE(list->isVisible()); // no background click hides it
        // The store counts rows from 1 and the model from 0. The code is read to find the row of
        // 001, so the test does not depend on the order in which an engine returns the two.
        const int row = list->store().itemString(1, QStringLiteral("code")) == QStringLiteral("001") ? 0 : 1;
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // A pick sends the chosen code through a normal code search: the mode goes back to rb_1,
        // the code stands in the box and the entitlement is worked out anew.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(rb("rb_1")->isChecked());
        EXPECT_EQ(text("sle_1"), QStringLiteral("001"));
        EXPECT_EQ(vadu::s_sss, QStringLiteral("001"));
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
        EXPECT_EQ(line("st_10"), entitlement(v, QStringLiteral("张三"), QString::fromLatin1(v.days)));
        // a code search while the list is shown leaves it shown
        find(QStringLiteral("张"), "rb_2");
        find(QStringLiteral("002"));
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三丰"));
        // no match at all: the notice, the box emptied, the list hidden
        find(QStringLiteral("王"), "rb_2");
        EXPECT_TRUE(boxes().contains(kNotFound));
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(text("sle_1"), QString());
    }
}

TEST_P(HomeVisit, AnUnreadableRuleTableGrantsNothing)
{
    for (const Visit& v : kVisits) {
        SCOPED_TRACE(v.window);
        reopen(v);
        find(QStringLiteral("001"));
        exec(QStringLiteral("alter table tqjb rename to tqjb_away"));
        MessageBoxScript::clear();
        find(QStringLiteral("001"));
        expectReadError();
        // Blank and not 0: with the rule unreadable the lookup leaves no sums on the panel either.
        EXPECT_EQ(text("sle_16"), QString());
        period(1);
        EXPECT_EQ(save(), QStringList{kOverAllowance});
        EXPECT_TRUE(records().isEmpty());
        // The table gets its name back because the steps after the loop go on with this database
        // and the parents' window, still open on it.
        exec(QStringLiteral("alter table tqjb_away rename to tqjb"));
    }
    // a click reads the table again: still nothing for the employee the lookup could not finish
    choose("rb_4");
    EXPECT_TRUE(boxes().isEmpty());
    // The table can be read again, but the lookup did not finish, so the employee counts as
    // refused until he is looked up once more.
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    // a click that cannot read it takes back what the lookup granted
    find(QStringLiteral("001"));
    ASSERT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("20")));
    exec(QStringLiteral("alter table tqjb rename to tqjb_away"));
    choose("rb_5");
    // The same error after a successful lookup: the 20 days granted before must go, or they could
    // be saved under a frequency whose days nobody has read.
    expectReadError();
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    EXPECT_TRUE(records().isEmpty());
}

// ---- the spouse window ----

TEST_P(HomeVisit, TheUnmarriedDivorcedAndWidowedHaveNoSpouseToVisit)
{
    reopen(kSpouse);
    find(QStringLiteral("001"));
    const QString earlier = entitlement(kSpouse, QStringLiteral("张三"), QStringLiteral("30"));
    // Sets a line and 30 days that each refused employee below has to make disappear.
    ASSERT_EQ(line("st_10"), earlier);
    const QVariant null;
    const struct Case {
        QVariant hun;
        QVariant sfz;
        QStringList boxes;
    } cases[] = {
        {QStringLiteral("未婚"), idOfAge(30), {kNoSpouse}},
        {QStringLiteral("离异"), idOfAge(30), {kNoSpouse}},
        {QStringLiteral("丧偶"), idOfAge(30), {kNoSpouse}},
        {QStringLiteral("未婚"), QStringLiteral("1234"), {kBadId, kNoSpouse}},
    };
    int n = 1;
    for (const Case& c : cases) {
        // also under one year and not in service: the marital status is told first, alone
        person(++n, {{"hun", c.hun}, {"sfz", c.sfz}, {"times", QStringLiteral("2025/06/01")},
                     {"zt", QStringLiteral("离职")}});
        find(QStringLiteral("00%1").arg(n));
        // The identity number is examined before the marital status, so a bad one adds its notice
        // in front. The short service and the status 离职 are not told, as the lookup ends at the
        // marital status.
        EXPECT_EQ(boxes(), c.boxes) << n;
        EXPECT_EQ(text("sle_9"), c.hun.toString()) << n;
        // the figures the lookup did not reach are nobody's
        for (const char* f : {"sle_4", "sle_5", "sle_6", "sle_10", "sle_13", "sle_16", "sle_17"})
            EXPECT_EQ(text(f), QString()) << f;
        EXPECT_EQ(line("st_20"), QString()) << n;
        EXPECT_EQ(line("st_10"), QString()) << n; // 张三's line went with his panel
        EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y%1").arg(n));
        period(1);
        EXPECT_EQ(save(), QStringList{kOverAllowance}) << n;
    }
    EXPECT_TRUE(records().isEmpty());

    // any other status, none or an empty one, visits the spouse
    for (const QVariant& hun : {null, QVariant(QStringLiteral("")), QVariant(QStringLiteral("再婚"))}) {
        // The refusal goes by three exact words. A missing value, an empty text or another word
        // passes, so a new marital status would be granted the visit unless it is added to them.
        person(++n, {{"hun", hun}});
        find(QStringLiteral("00%1").arg(n));
        EXPECT_TRUE(boxes().isEmpty()) << n;
        EXPECT_EQ(line("st_10"), entitlement(kSpouse, QStringLiteral("员工%1").arg(n), QStringLiteral("30"))) << n;
        EXPECT_EQ(entry()->allowanceTenths(), 300) << n;
    }
}

TEST_P(HomeVisit, TheSpouseRowByAge)
{
    reopen(kSpouse);
    // Both ends of a range belong to it, hence 29 and 30 in different rows. The third row has no
    // number of days. The last two hold every age for other visits, and their 7 or 8 days would
    // show up if the visit were left out of the search.
    tqjb(QStringLiteral("('1', '2', 0, 29, 30), ('2', '2', 30, 60, 25), ('3', '2', 61, 70, null), "
                        "('4', '3', 0, 150, 7), ('5', '5', 0, 150, 8)"));
    const struct Case {
        const char* what;
        QString sfz;
        const char* age;
        const char* days;
    } cases[] = {
        {"29: the first row's upper bound", idOfAge(29), "29", "30"},
        {"a day short of 30", idNumber(kToday.addDays(-365 * 30 + 1)), "29", "30"},
        {"30: the second row's lower bound", idOfAge(30), "30", "25"},
        {"60: its upper bound", idOfAge(60), "60", "25"},
        {"a row without days", idOfAge(65), "65", "0"},
        {"no row for the age", idOfAge(75), "75", "0"},
        {"a 15-digit number", QStringLiteral("110101") + kToday.addDays(-365 * 40).toString(QStringLiteral("yyMMdd"))
                                  + QStringLiteral("123"),
         "40", "25"},
    };
    int n = 1;
    for (const Case& c : cases) {
        person(++n, {{"hun", kMarried}, {"sfz", c.sfz}});
        find(QStringLiteral("00%1").arg(n));
        EXPECT_TRUE(boxes().isEmpty()) << c.what;
        // Ages go by years of 365 days: 365 * 30 - 1 days are still 29, one day more is 30. The
        // 15-digit number has a two-digit year and is read as age 40.
        EXPECT_EQ(text("sle_10"), QString::fromLatin1(c.age)) << c.what;
        EXPECT_EQ(line("st_10"), entitlement(kSpouse, QStringLiteral("员工%1").arg(n), QString::fromLatin1(c.days)))
            << c.what;
    }
    // the last had no row: nothing of the one before stays
    period(1);
    // 007 is the employee aged 75, for whom no row exists, looked up right after one who was
    // granted 25 days. The dates were entered before the lookup; the save still goes by the
    // allowance of the employee now loaded.
    find(QStringLiteral("007"));
    EXPECT_EQ(save(), QStringList{kOverAllowance});

    // a number of the wrong length: the notice, age 0, the row for 0
    person(20, {{"hun", kMarried}, {"sfz", QStringLiteral("11010119800101123")}});
    // The number has 17 digits, neither 15 nor 18. After the notice the lookup goes on with age 0,
    // which lies in the row from 0 to 29.
    find(QStringLiteral("0020"));
    EXPECT_EQ(boxes(), QStringList{kBadId});
    EXPECT_EQ(text("sle_10"), QStringLiteral("0"));
    EXPECT_EQ(line("st_10"), entitlement(kSpouse, QStringLiteral("员工20"), QStringLiteral("30")));
}

// ---- the parents' window ----

TEST_P(HomeVisit, TheFrequencyIsPresetByMaritalStatus)
{
    reopen(kParents);
    // Each visit has its own number of days over all ages, so the days in the line show which row
    // was read: 20 for once a year, 45 for every two years, 12 for every four, and 30 would be the
    // spouse's.
    tqjb(QStringLiteral("('1', '2', 0, 150, 30), ('2', '3', 0, 150, 20), ('3', '4', 0, 150, 45), "
                        "('4', '5', 0, 150, 12)"));
    const QString once = QStringLiteral("探亲假（父母）+ 每年一次");
    find(QStringLiteral("001"));
    // An unmarried employee starts with once a year, may change to every two years and cannot
    // choose every four.
    EXPECT_EQ(frequencies(), QStringLiteral("ce -e -d"));
    EXPECT_EQ(text("sle_15"), once);
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("20")));
    EXPECT_EQ(line("st_20"), QString());

    const QVariant null;
    int n = 1;
    for (const QVariant& hun : {QVariant(kMarried), QVariant(QStringLiteral("离异")), QVariant(QStringLiteral("丧偶")),
                                QVariant(QStringLiteral("")), null}) {
        person(++n, {{"hun", hun}});
        ts::retype(get("sle_15"), QStringLiteral("探亲"));
        find(QStringLiteral("00%1").arg(n));
        // Whoever is not plainly unmarried gets every four years with no other choice, and a
        // missing or empty marital status falls on this side too.
        EXPECT_EQ(frequencies(), QStringLiteral("-d -d ce")) << n;
        // This preset leaves the reason as it was typed, while the once-a-year preset writes its
        // own, as the lookup of 001 after the loop shows.
        EXPECT_EQ(text("sle_15"), QStringLiteral("探亲")) << n; // kept
        EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("员工%1").arg(n), QStringLiteral("12"))) << n;
        period(12);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << n;
        press("cb_2");
        // Each turn writes a record, so the clock has to move on or the next id would repeat.
        later(1);
    }
    // unmarried after married: once a year, and every two years still to choose
    find(QStringLiteral("001"));
    // The buttons disabled for the employees before must be enabled again, not just checked
    // differently.
    EXPECT_EQ(frequencies(), QStringLiteral("ce -e -d"));
    EXPECT_EQ(text("sle_15"), once);
    choose("rb_5");
    EXPECT_EQ(frequencies(), QStringLiteral("-e ce -d"));
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("45")));

    // a stop after the preset: the preset stands
    person(9, {{"hun", kMarried}, {"times", dateOf(kToday.addDays(-100))}});
    find(QStringLiteral("009"));
    // 100 days of service are 0.3 years. The frequency is set before this stop and is not taken
    // back by it.
    EXPECT_EQ(boxes(), QStringList{kUnderOneYear});
    EXPECT_EQ(frequencies(), QStringLiteral("-d -d ce"));
}

TEST_P(HomeVisit, EachFrequencyReadsItsRowForTheAgeShown)
{
    reopen(kParents);
    // At 29 the two frequencies give 20 and 45 days, at 45 they give 15 and 40. The rows for every
    // two years end at 60, which leaves older employees without one.
    tqjb(QStringLiteral("('1', '3', 0, 29, 20), ('2', '3', 30, 150, 15), ('3', '4', 0, 29, 45), "
                        "('4', '4', 30, 60, 40), ('5', '5', 0, 150, 12)"));
    person(2, {{"sfz", idOfAge(29)}, {"name", QStringLiteral("李四")}});
    find(QStringLiteral("002"));
    ASSERT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("李四"), QStringLiteral("20")));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
    // Setting the text does not count the days, so sle_14 still has the 10 of the dates before.
    // The click has to count them itself: 07/01 to 07/20 is 20, and with 45 days now granted that
    // can be saved.
    em("em_2")->setText(QStringLiteral("2025/07/20")); // changed, not left: the click counts it
    choose("rb_5");
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(text("sle_15"), QStringLiteral("探亲假（父母）+ 每两年一次"));
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("李四"), QStringLiteral("45")));
    EXPECT_EQ(text("sle_14"), QStringLiteral("20"));
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(0).value(QStringLiteral("liy")).toString(), QStringLiteral("探亲假（父母）+ 每两年一次"));
    EXPECT_EQ(records().value(0).value(QStringLiteral("day")).toDouble(), 20.0);

    press("cb_2");
    find(QStringLiteral("001")); // 45 years old
    choose("rb_5");
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("40")));
    choose("rb_4");
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("15")));
    EXPECT_EQ(text("sle_15"), QStringLiteral("探亲假（父母）+ 每年一次"));
    // The clear has put both dates back to the same day, and the click counts it as one.
    EXPECT_EQ(text("sle_14"), QStringLiteral("1"));
    period(16);
    later(1);
    // 16 days would have fitted the 40 of every two years; the allowance belongs to the frequency
    // chosen last, which gives 15.
    EXPECT_EQ(save(), QStringList{kOverAllowance});
    // every four years has no handler of its own
    press("cb_2");
    choose("rb_6");
    EXPECT_TRUE(boxes().isEmpty());
    // The text is the one the clear has written, without a frequency, and neither the line nor the
    // day count is filled by this click.
    EXPECT_EQ(text("sle_15"), QStringLiteral("探亲假（父母）"));
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(text("sle_14"), QString());

    // a click with the end before the start: told, and counted
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/03"), QStringLiteral("2025/07/01"));
    // The boxes raised while the dates were typed are dropped by choose(), so the warning seen
    // here comes from the click. 07/03 to 07/01 counts -1.
    choose("rb_4");
    EXPECT_EQ(boxes(), QStringList{kEndBeforeStart});
    EXPECT_EQ(text("sle_14"), QStringLiteral("-1"));
    // no row for a frequency at this age gives nothing
    person(3, {{"sfz", idOfAge(61)}});
    find(QStringLiteral("003"));
    choose("rb_5");
    // At 61 the range for every two years is over, so the days from the lookup's once-a-year row,
    // 15, must give way to 0.
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("员工3"), QStringLiteral("0")));
}

TEST_P(HomeVisit, NoClickGrantsARefusedEmployeeOrNobody)
{
    reopen(kParents);
    const struct Case {
        const char* what;
        QVariantMap employee;
    } cases[] = {
        {"under one year", {{"times", dateOf(kToday.addDays(-200))}}},
        {"not in service", {{"zt", QStringLiteral("离职")}}},
        {"flag 0", {{"tqjfm", QStringLiteral("0")}}},
        {"an empty flag", {{"tqjfm", QStringLiteral("")}}},
    };
    int n = 1;
    for (const Case& c : cases) {
        // Each round begins with an entitled employee, so a click that merely kept or restored the
        // former allowance would be caught.
        find(QStringLiteral("001"));
        ASSERT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("20")));
        person(++n, c.employee);
        find(QStringLiteral("00%1").arg(n));
        for (const char* radio : {"rb_4", "rb_5"}) {
            choose(radio);
            // The click writes a line with 0 days where the lookup had left it blank. Both
            // frequencies are tried, because each click reads a row that holds days for this age
            // and must not hand them out.
            EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("员工%1").arg(n), QStringLiteral("0")))
                << c.what;
            period(1);
            EXPECT_EQ(save(), QStringList{kOverAllowance}) << c.what << radio;
        }
    }
    // the clear ends the refusal, but with nobody loaded a click grants nothing either
    press("cb_2");
    choose("rb_5");
    // With nobody loaded the line has no name in front and grants 0 days, and the save tells of
    // the missing employee before it looks at them.
    EXPECT_EQ(line("st_10"), entitlement(kParents, QString(), QStringLiteral("0")));
    period(1);
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());
    // the next lookup of an entitled employee grants again
    find(QStringLiteral("001"));
    choose("rb_5");
    // The refusal belongs to the employee and not to the window, so after this lookup the click
    // gives the 45 days of the row the database comes with.
    EXPECT_EQ(line("st_10"), entitlement(kParents, QStringLiteral("张三"), QStringLiteral("45")));
}

TEST_P(HomeVisit, AClickCountsTheDaysAgainKeepingConfirmedTravelDays)
{
    reopen(kParents);
    find(QStringLiteral("001"));
    period(5);
    travel(QStringLiteral("2"), 1);
    ASSERT_EQ(text("sle_14"), QStringLiteral("7"));
    choose("rb_4");
    // The end date already includes the travel days, 07/01 to 07/07, so counting the dates gives 7
    // again. Adding the 2 once more would charge 7 days instead of 5.
    EXPECT_EQ(text("sle_14"), QStringLiteral("7"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(0).value(QStringLiteral("day")).toDouble(), 5.0);

    // the half day the end date could not carry stays in the count
    press("cb_2");
    find(QStringLiteral("001"));
    period(5);
    travel(QStringLiteral("1.5"), 1);
    ASSERT_EQ(em("em_2")->text(), QStringLiteral("2025/07/06"));
    // Of 1.5 travel days the end date takes one, to 07/06. The dates then count 6, and the half
    // day has to be added from the travel field to keep 6.5 and a charge of 5.
    ASSERT_EQ(text("sle_14"), QStringLiteral("6.5"));
    choose("rb_5");
    EXPECT_EQ(text("sle_14"), QStringLiteral("6.5"));
    later(1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(1).value(QStringLiteral("day")).toDouble(), 5.0);
    EXPECT_EQ(records().value(1).value(QStringLiteral("int1")).toDouble(), 1.5);

    // travel days confirmed before a date was left: the travel days alone, nothing to charge...
    press("cb_2");
    find(QStringLiteral("001"));
    travel(QStringLiteral("2"), 1);
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/18"));
    // After the clear no days have been counted, so the 2 travel days are all there is, and 2 - 2
    // leaves nothing to charge even though the dates on show cover 06/16 to 06/18.
    EXPECT_EQ(text("sle_14"), QStringLiteral("2"));
    later(1);
    EXPECT_EQ(save(), QStringList{kNoDays});
    // ...until a click counts the dates
    choose("rb_4");
    // The click counts 06/16 to 06/18 as 3; less the 2 travel days, one day is charged and the
    // save goes through.
    EXPECT_EQ(text("sle_14"), QStringLiteral("3"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(2).value(QStringLiteral("day")).toDouble(), 1.0);
}

// Makes one test per engine out of each TEST_P above, so a failure that depends on the database
// shows under that engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, HomeVisit, ::testing::ValuesIn(ts::engines()), engineParam);
