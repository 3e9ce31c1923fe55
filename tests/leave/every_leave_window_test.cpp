// What all ten leave windows do alike: no record for an employee without a
// key, a code or a name, and no line of the employee looked up before beside
// the one looked up now.
#include "leave_window_driver.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <algorithm>
#include <string>

namespace leavetest {
namespace {

const QVariantMap kMarriedWoman = {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}};

// Every leave window, with what makes an employee of the fixture's one
// entitled in it: a married woman for maternity leave, a married man to
// visit his wife; elsewhere the unmarried man of 45 with 25 years of service.
struct Window {
    const char* name;
    QVariantMap employee;
};

const Window kWindows[] = {
    {"w_nxj", {}},
    {"w_bsj", {}},
    {"w_hj", {}},
    {"w_sangj", {}},
    {"w_cj", kMarriedWoman},
    {"w_cj_2t", kMarriedWoman},
    {"w_lcj", kMarriedWoman},
    {"w_cj_qt", kMarriedWoman},
    {"w_tqj_po", {{"hun", QStringLiteral("已婚")}}},
    {"w_tqj_fm", {}},
};

QVariantMap with(QVariantMap values, const QVariantMap& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

class EveryLeaveWindow : public LeaveWindowTest {};

TEST_P(EveryLeaveWindow, WritesNoRecordWithoutTheEmployeesKeyCodeOrName)
{
    const QVariant null;
    const struct Nameless {
        const char* what;
        QVariantMap employee;
        QString found; // looked up by code, or by this name
    } cases[] = {
        {"an empty name", {{"id", "Y2"}, {"code", "002"}, {"name", ""}}, {}},
        {"no name", {{"id", "Y3"}, {"code", "003"}, {"name", null}}, {}},
        {"a name of blanks", {{"id", "Y4"}, {"code", "004"}, {"name", "  "}}, {}},
        {"an empty code", {{"id", "Y5"}, {"code", ""}, {"name", QStringLiteral("无工号")}}, QStringLiteral("无工号")},
        {"an empty key", {{"id", ""}, {"code", "006"}, {"name", QStringLiteral("无键")}}, {}},
    };
    for (const Window& win : kWindows) {
        SCOPED_TRACE(win.name);
        reopenWindow(win.name, win.employee);
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const Nameless& c : cases) {
            ts::addEmployee(with(win.employee, c.employee));
            if (c.found.isEmpty())
                find(c.employee.value(QStringLiteral("code")).toString());
            else
                find(c.found, "rb_2");
            const auto value = [&c](const char* column) {
                return c.employee.value(QString::fromLatin1(column)).toString();
            };
            ASSERT_EQ(entry()->currentKey() + u'|' + entry()->currentCode() + u'|' + entry()->currentName(),
                      value("id") + u'|' + value("code") + u'|' + value("name"))
                << c.what << ": loaded";
            MessageBoxScript::clear();
            dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
            EXPECT_EQ(save(), QStringList{kNoEmployee}) << c.what;
            EXPECT_TRUE(records().isEmpty()) << c.what;
        }
        // The same leave for 张三, who has all three, is saved.
        find(QStringLiteral("001"));
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        const auto stored = records();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.at(0).text(QStringLiteral("xm")), QStringLiteral("张三"));
    }
}

TEST_P(EveryLeaveWindow, ALookupLeavesNoLineOfTheEmployeeBefore)
{
    const QVariant null;
    const QVariantMap retired = {{"zt", QStringLiteral("退休")}};
    const char* const prompt = "请按『计算』按钮进行计算";
    const char* const notInService = "原因：不在职不享受。";
    const char* const notEntitled = "原因：不享受。";
    // 员工2 looked up, `then` clicked, and then 员工3: the lines 员工3's
    // lookup leaves.
    const struct Case {
        const char* window;
        QVariantMap before, now;
        const char* then; // a button or radio clicked for 员工2; none: ""
        const char* st_10;
        const char* st_20;
    } cases[] = {
        {"w_nxj", {{"nxj", "0"}}, {}, "", "员工32025年度可休年假15天。", ""},
        {"w_nxj", {}, retired, "", "", notInService},
        {"w_bsj", retired, {}, "", "", ""},
        {"w_hj", {{"hunj", "0"}}, {}, "", "员工3 可休婚假 10 天。", ""},
        {"w_hj", {}, {{"hun", QStringLiteral("已婚")}}, "", "", "原因：已婚不享受。"},
        {"w_sangj", retired, {}, "", "员工3可休丧假3天。", ""},
        {"w_sangj", {}, retired, "", "", notInService},
        {"w_cj", {}, retired, "cb_4", "", notInService},
        {"w_cj", retired, {}, "", prompt, ""},
        {"w_cj_2t", retired, {}, "", prompt, ""},
        {"w_lcj", {}, {}, "rb_4", "", ""},
        {"w_lcj", retired, {}, "", "", ""},
        {"w_cj_qt", retired, {}, "", "员工3 可休哺乳假 180 天。", ""},
        {"w_tqj_po", {}, {{"tqjpo", "0"}}, "", "", notEntitled},
        {"w_tqj_po", retired, {{"hun", QStringLiteral("未婚")}}, "", "", ""}, // a notice box refuses him
        {"w_tqj_fm", {}, {{"tqjfm", null}}, "", "", ""},                      // granted, the line written for "1" only
        {"w_tqj_fm", retired, {{"tqjfm", null}}, "", "", ""},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", row " + std::to_string(++row));
        const auto w0 = std::find_if(std::begin(kWindows), std::end(kWindows),
                                     [&c](const Window& x) { return qstrcmp(x.name, c.window) == 0; });
        ASSERT_NE(w0, std::end(kWindows));
        reopenWindow(c.window, w0->employee);
        if (IsSkipped() || HasFatalFailure())
            return;
        person(2, with(w0->employee, c.before));
        person(3, with(w0->employee, c.now));
        find(QStringLiteral("002"));
        if (*c.then)
            ts::click(get<QAbstractButton>(c.then));
        ASSERT_FALSE(line("st_10").isEmpty() && line("st_20").isEmpty()) << "员工2 has a line";
        MessageBoxScript::clear();
        find(QStringLiteral("003"));
        EXPECT_EQ(text("sle_2"), QStringLiteral("员工3"));
        EXPECT_EQ(line("st_10"), QString::fromUtf8(c.st_10));
        EXPECT_EQ(line("st_20"), QString::fromUtf8(c.st_20));
    }
}

// The longest name the register holds, looked up, shows from its first
// character, whole in the field's tooltip.
TEST_P(EveryLeaveWindow, ALongNameShowsFromItsStart)
{
    const QString name = QStringLiteral("欧阳上官司马诸葛东方");
    for (const Window& win : kWindows) {
        SCOPED_TRACE(win.name);
        reopenWindow(win.name, win.employee);
        if (IsSkipped() || HasFatalFailure())
            return;
        person(2, with(win.employee, {{"name", name}}));
        find(QStringLiteral("002"));
        auto* sle2 = get<QLineEdit>("sle_2");
        ASSERT_EQ(sle2->text(), name);
        EXPECT_EQ(sle2->cursorPosition(), 0);
        EXPECT_EQ(sle2->toolTip(), name);
    }
}

// Each paste brings characters GBK has no form for, each met for the first
// time after others were refused: every one is refused in every window, and
// what is stored is what the reason showed.
TEST_P(EveryLeaveWindow, TheReasonRefusesEveryCharacterGbkLacksWhateverWasRefusedBefore)
{
    const struct Paste {
        const char* text;
        const char* kept;
        int bytes; // GBK bytes of what is kept
    } pastes[] = {{"ßa", "a", 1}, {"가d", "d", 1},    {"张한", "张", 2}, {"•x", "x", 1},
                  {"ก", "", 0},   {"ệ三y", "三y", 3}, {"䶮", "", 0}};
    int window = 0;
    for (const Window& win : kWindows) {
        if (qstrcmp(win.name, "w_nxj") == 0) // no reason field
            continue;
        SCOPED_TRACE(win.name);
        reopenWindow(win.name, win.employee);
        if (IsSkipped() || HasFatalFailure())
            return;
        auto* reason = get<QLineEdit>("sle_15");
        // The windows take the pastes in turns, so each meets some first.
        for (size_t k = 0; k < std::size(pastes); ++k) {
            const Paste& p = pastes[(k + size_t(window)) % std::size(pastes)];
            ts::retype(reason, QString());
            ts::paste(reason, QString::fromUtf8(p.text));
            EXPECT_EQ(reason->text(), QString::fromUtf8(p.kept)) << p.text;
            EXPECT_EQ(pf::gbkLen(reason->text()), p.bytes) << p.text;
        }
        ++window;
        find(QStringLiteral("001")); // some lookups write the reason
        ts::retype(reason, QString());
        ts::paste(reason, QStringLiteral("ßa가d한"));
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
        const auto stored = records();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.at(0).text(QStringLiteral("liy")), QStringLiteral("ad"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EveryLeaveWindow, ::testing::ValuesIn(ts::engines()), engineParam);

} // namespace
} // namespace leavetest
