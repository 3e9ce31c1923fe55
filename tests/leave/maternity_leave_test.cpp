// The two maternity windows driven as an operator, on both engines: find an
// employee, tick the options, press 计算, enter dates, save; the stops and
// refusals of the lookup, the clear, and the rows written.
#include "leave_window_driver.h"
#include "staff/employee_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <functional>

using namespace leavetest;

namespace {

// Key of the employee with code 1001, whom nearly every test loads. Saved leave rows carry it in
// xlh, and currentKey() and vadu::s_xlh are compared with it.
const QString kKey = QStringLiteral("Y150101080000");
// The tests loop over both names and branch on the first. cbx_2 and cbx_5 exist only in w_cj and
// ddlb_4 only in w_cj_2t, so steps that touch those controls must stay behind that branch.
const char* const kWindows[] = {"w_cj", "w_cj_2t"};

// A married woman in service, 35 years old, ten years in the unit.
QVariantMap mother(const QString& id, const QString& code, const QString& name, const QVariantMap& over = {})
{
    // The defaults pass each stop of the lookup: female, married, in service. The birth date
    // inside sfz, 1990-01-01, makes her 35 on the test day of 2025-06-16.
    QVariantMap e = {{"id", id},
                     {"code", code},
                     {"name", name},
                     {"py", "wf"},
                     {"zw", "教师"},
                     {"bm", "教务处"},
                     {"sex", "女"},
                     {"hun", "已婚"},
                     {"sfz", "110101199001011234"},
                     {"times", "2015/01/01"},
                     {"zt", "在职"},
                     {"cj", "1"}};
    // An entry in over replaces the default of the same key or adds a new one. A QVariant() is
    // kept as an empty value and does not restore the default, which is how tests build a person
    // without a sex or a status.
    for (auto it = over.begin(); it != over.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

// Fixture for both windows, run once per database engine. Tests act through the helpers below and
// read results back from the fields, the entry object and the stored rows.
class Maternity : public LeaveWindowTest {
protected:
    // A skip raised inside a called function only leaves that function, so SetUp asks IsSkipped()
    // before it runs SQL. The update gives rule row 13, the "other" option, 10 days; with a null
    // there the option adds nothing, as AMissingRuleRowOrNoDaysAddsNothing shows.
    void SetUp() override
    {
        freshDatabase(mother(kKey, QStringLiteral("1001"), QStringLiteral("王芳")));
        if (!IsSkipped())
            exec(QStringLiteral("update cjb set y_day = 10 where dw = '13'"));
    }
    // `name` opened alone on this test's database.
    void open(const char* name)
    {
        // Windows left over from an earlier step go first, so each pass of a loop starts with
        // fresh options, an allowance of 0 and an enabled save button.
        ts::closeWindows();
        showWindow(name);
    }
    // A click toggles: a second call unticks the box. Code that needs a certain state asks
    // ticked() first.
    void tick(const char* box) { ts::click(get<QCheckBox>(box)); }
    bool ticked(const char* box) { return get<QCheckBox>(box)->isChecked(); }
    void choose(const char* list, const char* item) { et::choose(get<QComboBox>(list), QString::fromUtf8(item)); }
    // Typed into an editable list, then the focus moves on.
    void typeInto(const char* list, const QString& t)
    {
        ts::retype(get<QComboBox>(list)->lineEdit(), t);
        get("sle_1")->setFocus();
    }
    // 计算 pressed: the allowance in days and the reason it wrote.
    std::pair<double, QString> calculate()
    {
        // The allowance is held in tenths of a day, so 980 comes back as 98.0. The expected values
        // are whole days, which a double holds exactly, so plain equality is enough in the tests.
        press("cb_4");
        return {entry()->allowanceTenths() / 10.0, text("sle_15")};
    }
    // Adds one earlier leave row for the 1001 employee, always of type 产假 and year 2023. The
    // status goes to char1, where "2" means refused, and int2 set to 1 marks a miscarriage. The id
    // must be unique among the rows still in the table.
    void addMaternity(const QString& id, double days, const QString& status, const QVariant& int2 = {},
                      const QString& liy = QStringLiteral("正常产假"))
    {
        ts::addLeaveRecord({{"id", id},
                            {"xlh", kKey},
                            {"code", "1001"},
                            {"type", "产假"},
                            {"liy", liy},
                            {"day", days},
                            {"char1", status},
                            {"int2", int2},
                            {"year", "2023"}});
    }
};

// One combination of options with the result expected from 计算. The texts are UTF-8 literals,
// converted where they are compared.
struct OptionCase {
    const char* what;
    QStringList ticks; // in the order the operator ticks them
    const char* babies;
    const char* firstChild; // w_cj_2t's list
    double days;
    const char* reason;
};

} // namespace

// Checks the state before anybody is looked up. The later tests lean on it: a fresh window has no
// extra babies, the 150-day entry in ddlb_4 and an allowance of 0.
TEST_P(Maternity, OpeningShowsTheOptionsAsDesigned)
{
    for (const char* name : kWindows) {
        const bool first = QLatin1String(name) == QLatin1String("w_cj");
        open(name);
        EXPECT_EQ(w->windowTitle(), first ? QStringLiteral("产假（正常一胎）") : QStringLiteral("产假（政策二胎）"));
        EXPECT_EQ(text("sle_15"), first ? QStringLiteral("正常产假") : QStringLiteral("政策二胎"));
        EXPECT_EQ(get<QComboBox>("ddlb_2")->currentText(), QStringLiteral("产假"));
        EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
        // The year is also kept in a global, which has to agree with the list right after opening.
        EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
        EXPECT_EQ(get<pf::DateMask>("em_1")->text(), QStringLiteral("2025/06/16"));
        EXPECT_EQ(text("sle_14"), QString());
        EXPECT_TRUE(ticked("cbx_1"));
        EXPECT_FALSE(get<QCheckBox>("cbx_1")->isEnabled());
        EXPECT_EQ(get<QComboBox>("ddlb_3")->currentText(), QStringLiteral("0"));
        EXPECT_EQ(get<QGroupBox>("gb_2")->title(), QStringLiteral("产假选项"));
        EXPECT_EQ(get<QPushButton>("cb_4")->text(), QStringLiteral("计算"));
        EXPECT_EQ(get<QPushButton>("cb_5")->text(), QStringLiteral("查年度休假情况"));
        EXPECT_EQ(entry()->allowanceTenths(), 0);
        // findChild is used here because a missing box is a valid answer: the second-child window
        // has neither the late-childbearing box nor the certificate.
        EXPECT_EQ(w->findChild<QCheckBox*>(QStringLiteral("cbx_2")) != nullptr, first) << name;
        EXPECT_EQ(w->findChild<QCheckBox*>(QStringLiteral("cbx_5")) != nullptr, first) << name;
        if (!first) {
            EXPECT_EQ(get<QComboBox>("ddlb_4")->currentText(), QStringLiteral("第一胎已休150天"));
            EXPECT_FALSE(get<QComboBox>("ddlb_4")->isEditable());
        }
    }
}

// The days add up from a base of 98: late childbearing 30, difficult labour 15, each extra baby
// 15, other 10, certificate 35. Ticked backwards with two babies that is 98 + 30 + 15 + 30 + 10 =
// 183, and the reason still lists the parts in the window's fixed order.
TEST_P(Maternity, FirstChildOptionsAloneAndTogetherInTheirOrder)
{
    open("w_cj");
    find(QStringLiteral("1001"));
    const OptionCase cases[] = {
        {"normal birth alone", {}, "0", "", 98, "正常产假"},
        {"late childbearing", {"cbx_2"}, "0", "", 128, "正常产假+晚育"},
        {"difficult labour", {"cbx_3"}, "0", "", 113, "正常产假+难产"},
        {"two extra babies", {}, "2", "", 128, "正常产假+增加2胎"},
        {"other", {"cbx_4"}, "0", "", 108, "正常产假+其他"},
        {"certificate", {"cbx_5"}, "0", "", 133, "正常产假+独生子光荣证"},
        {"ticked backwards, told in order", {"cbx_4", "cbx_3", "cbx_2"}, "2", "", 183, "正常产假+晚育+难产+增加2胎+其他"},
        {"all but babies", {"cbx_5", "cbx_4", "cbx_3", "cbx_2"}, "0", "", 188, "正常产假+晚育+难产+其他+独生子光荣证"},
    };
    for (const OptionCase& c : cases) {
        // The window stays open across the cases, so ticks from the case before are taken off
        // first. Without this the next tick() on the same box would untick it.
        for (const char* box : {"cbx_2", "cbx_3", "cbx_4", "cbx_5"})
            if (ticked(box))
                tick(box);
        // The babies are set before the ticks because picking a number from the list unticks the
        // certificate; the other way round, a pick could undo a tick of this case.
        choose("ddlb_3", c.babies);
        for (const QString& box : c.ticks)
            tick(box.toLatin1().constData());
        ts::retype(get("sle_15"), QStringLiteral("typed before")); // lost to the calculation
        const auto [days, reason] = calculate();
        EXPECT_EQ(days, c.days) << c.what;
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.what;
        EXPECT_EQ(line("st_10"), QStringLiteral("王芳 可休产假 ") + QString::number(c.days) + QStringLiteral(" 天。"))
            << c.what;
        // A second press with nothing changed must give the same days and text. It would fail if
        // the calculation added to the old allowance or appended to the old reason.
        EXPECT_EQ(calculate(), std::make_pair(c.days, QString::fromUtf8(c.reason))) << c.what << ": twice";
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// The base is again 98, plus the part of 150 days the first child's leave did not use: 90 days
// taken adds 60, giving 158, and 150 taken adds 0. The last case is 158 + 15 + 15 + 10 = 198.
TEST_P(Maternity, SecondChildOptionsWithTheFirstChildsLeave)
{
    open("w_cj_2t");
    find(QStringLiteral("1001"));
    const OptionCase cases[] = {
        {"nothing changed: 150 days before", {}, "0", "第一胎已休150天", 98, "政策二胎+第一胎已休150天"},
        {"90 days before", {}, "0", "第一胎已休90天", 158, "政策二胎+第一胎已休90天"},
        {"other, once, at the end", {"cbx_4"}, "0", "第一胎已休150天", 108, "政策二胎+第一胎已休150天+其他"},
        {"everything", {"cbx_4", "cbx_3"}, "1", "第一胎已休90天", 198, "政策二胎+第一胎已休90天+难产+增加1胎+其他"},
    };
    for (const OptionCase& c : cases) {
        // Only these two boxes need resetting here; cbx_1 is fixed, and this window has no cbx_2
        // or cbx_5.
        for (const char* box : {"cbx_3", "cbx_4"})
            if (ticked(box))
                tick(box);
        choose("ddlb_3", c.babies);
        choose("ddlb_4", c.firstChild);
        for (const QString& box : c.ticks)
            tick(box.toLatin1().constData());
        EXPECT_EQ(calculate(), std::make_pair(c.days, QString::fromUtf8(c.reason))) << c.what;
        EXPECT_EQ(line("st_10"), QStringLiteral("王芳 可休产假 ") + QString::number(c.days) + QStringLiteral(" 天。"))
            << c.what;
    }
    // no employee: the line starts with the blank after the empty name
    press("cb_2");
    // The clear keeps the options, so the last case's 198 days are counted again although nobody
    // is loaded.
    calculate();
    EXPECT_EQ(line("st_10"), QStringLiteral(" 可休产假 198 天。"));
}

// Each extra baby adds 15 days whether picked or typed: 4 gives 98 + 60 = 158 and 10 gives 98 +
// 150 = 248. Blanks around the number are dropped; a negative number, letters and 0 add neither
// days nor text.
TEST_P(Maternity, ExtraBabiesChosenOrTyped)
{
    for (const char* name : kWindows) {
        open(name);
        find(QStringLiteral("1001"));
        const bool first = QLatin1String(name) == QLatin1String("w_cj");
        // The second-child window names the first child's leave in its reason even when that adds
        // no days, so its expected text starts longer.
        const QString start = first ? QStringLiteral("正常产假") : QStringLiteral("政策二胎+第一胎已休150天");
        const struct {
            const char* typed;
            double days;
            const char* suffix;
        } cases[] = {{"4", 158, "+增加4胎"}, {" 10 ", 248, "+增加10胎"}, {"-2", 98, ""}, {"abc", 98, ""}, {"0", 98, ""}};
        for (const auto& c : cases) {
            typeInto("ddlb_3", QString::fromLatin1(c.typed));
            EXPECT_EQ(calculate(), std::make_pair(c.days, start + QString::fromUtf8(c.suffix))) << name << c.typed;
        }
        choose("ddlb_3", "3");
        EXPECT_EQ(calculate(), std::make_pair(143.0, start + QStringLiteral("+增加3胎"))) << name;
        // Counted after five typed values and one pick, so an entry added by typing would show up
        // here.
        EXPECT_EQ(get<QComboBox>("ddlb_3")->count(), 7) << "a typed number never joins the list";
    }
}

// Age is counted in years of 365 days. 24 * 365 = 8760 days before 2025-06-16 is 2001-06-22, which
// already counts as 24 although the calendar birthday is six days away; one day younger still
// shows 23.
TEST_P(Maternity, LateChildbearingFrom24Years)
{
    ts::addEmployee(mother(QStringLiteral("Y23"), QStringLiteral("2301"), QStringLiteral("小二三"),
                           {{"sfz", idNumber(kToday.addDays(1 - 24 * 365))}}));
    ts::addEmployee(mother(QStringLiteral("Y24"), QStringLiteral("2401"), QStringLiteral("小二四"),
                           {{"sfz", idNumber(kToday.addDays(-24 * 365))}}));
    open("w_cj");
    find(QStringLiteral("2301"));
    ASSERT_EQ(text("sle_10"), QStringLiteral("23"));
    // The refusal puts the box back to unticked, so the second click is a fresh attempt and must
    // be refused with the same message.
    for (int click = 0; click < 2; ++click) {
        tick("cbx_2");
        EXPECT_FALSE(ticked("cbx_2"));
        EXPECT_EQ(boxes(), QStringList{notice("未到晚育年龄!")});
    }
    find(QStringLiteral("2401"));
    ASSERT_EQ(text("sle_10"), QStringLiteral("24"));
    tick("cbx_2");
    EXPECT_TRUE(ticked("cbx_2"));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(calculate().first, 128);
    // Taking the tick off again raises no message.
    tick("cbx_2");
    EXPECT_FALSE(ticked("cbx_2"));
    EXPECT_TRUE(boxes().isEmpty());

    // no employee, no age: refused
    press("cb_2");
    // The clear emptied the age field. The box was unticked just before, so this click is an
    // attempt to tick it and meets the age check.
    tick("cbx_2");
    EXPECT_FALSE(ticked("cbx_2"));
    EXPECT_EQ(boxes(), QStringList{notice("未到晚育年龄!")});
}

// Each side resets the other: ticking the certificate sets the babies to 0, giving 98 + 35 = 133,
// and picking 2 babies unticks the certificate, giving 98 + 30 = 128.
TEST_P(Maternity, TheCertificateAndExtraBabiesExcludeEachOther)
{
    open("w_cj");
    find(QStringLiteral("1001"));
    choose("ddlb_3", "3");
    tick("cbx_5");
    EXPECT_EQ(get<QComboBox>("ddlb_3")->currentText(), QStringLiteral("0"));
    EXPECT_EQ(calculate(), std::make_pair(133.0, QStringLiteral("正常产假+独生子光荣证")));
    choose("ddlb_3", "2");
    EXPECT_FALSE(ticked("cbx_5"));
    EXPECT_EQ(calculate(), std::make_pair(128.0, QStringLiteral("正常产假+增加2胎")));
    // choosing "0" and unticking change nothing of the other
    tick("cbx_5");
    choose("ddlb_3", "0");
    EXPECT_TRUE(ticked("cbx_5"));
    // Picking 1 unticks the certificate, the first click ticks it and sets the list to 0, and the
    // second unticks it. The list stays at 0: the earlier 1 does not come back.
    choose("ddlb_3", "1");
    tick("cbx_5");
    tick("cbx_5");
    EXPECT_EQ(get<QComboBox>("ddlb_3")->currentText(), QStringLiteral("0"));
}

TEST_P(Maternity, TypingExtraBabiesLeavesTheCertificateTicked)
{
    // Only an item picked from the list unticks the certificate; a number
    // typed over the list's text, however it is left, is counted beside it.
    const struct {
        // Ways of leaving the edit field after typing. The first does nothing itself, so the field
        // is left only by the press of 计算 that follows.
        const char* how;
        std::function<void(QLineEdit*)> leave;
    } ways[] = {
        {"calculate clicked", [](QLineEdit*) {}},
        {"Enter", [](QLineEdit* e) { ts::pressEnter(e); }},
        {"Tab", [](QLineEdit* e) { ts::pressTab(e); }},
    };
    open("w_cj");
    find(QStringLiteral("1001"));
    for (const auto& way : ways) {
        // Picking 0 does not touch the certificate, so the list can be reset first and the box
        // ticked only if it is off. Each way then starts from the same state.
        choose("ddlb_3", "0");
        if (!ticked("cbx_5"))
            tick("cbx_5");
        QLineEdit* typed = get<QComboBox>("ddlb_3")->lineEdit();
        typed->setFocus();
        typed->selectAll();
        // Real key events go into the selected text, so the list's own editing code runs as it
        // would for an operator. Both options then count: 98 + 30 + 35 = 163.
        QTest::keyClicks(typed, QStringLiteral("2"));
        way.leave(typed);
        EXPECT_TRUE(ticked("cbx_5")) << way.how;
        EXPECT_EQ(calculate(), std::make_pair(163.0, QStringLiteral("正常产假+增加2胎+独生子光荣证"))) << way.how;
        EXPECT_TRUE(ticked("cbx_5")) << way.how;
    }
    // the same number picked from the open list is a selection
    auto* list = get<QComboBox>("ddlb_3");
    // The popup has to be open before the item's rectangle is asked for, since the click goes to
    // the place where the item is shown.
    list->showPopup();
    QAbstractItemView* items = list->view();
    const QRect two = items->visualRect(items->model()->index(list->findText(QStringLiteral("2")), 0));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, two.center());
    EXPECT_EQ(list->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(ticked("cbx_5"));
    EXPECT_EQ(calculate(), std::make_pair(128.0, QStringLiteral("正常产假+增加2胎")));
    EXPECT_TRUE(boxes().isEmpty());
}

// A stop comes before anything is loaded, so the employee from the search before remains in the
// fields, in the entry object and in the global key. Only the message box tells the operator that
// the search was turned down.
TEST_P(Maternity, StopsLeaveTheWindowAsItWas)
{
    ts::addEmployee(mother(QStringLiteral("Y2"), QStringLiteral("2001"), QStringLiteral("张先生"), {{"sex", "男"}}));
    // Both a man and unmarried: he gets the message for men, which shows that the sex is checked
    // before the marital status.
    ts::addEmployee(mother(QStringLiteral("Y3"), QStringLiteral("3001"), QStringLiteral("单身男"),
                           {{"sex", "男"}, {"hun", "未婚"}}));
    ts::addEmployee(mother(QStringLiteral("Y4"), QStringLiteral("4001"), QStringLiteral("李小姐"), {{"hun", "未婚"}}));
    // Only 男 and 未婚 stop the lookup. A divorced person and an empty sex go through, and this
    // record has both.
    ts::addEmployee(mother(QStringLiteral("Y5"), QStringLiteral("5001"), QStringLiteral("赵离异"),
                           {{"hun", "离异"}, {"sex", QVariant()}}));
    for (const char* name : kWindows) {
        open(name);
        // before anybody: the window stays empty
        find(QStringLiteral("2001"));
        EXPECT_EQ(boxes(), QStringList{notice("先生无此休假资格!")}) << name;
        EXPECT_EQ(text("sle_2"), QString()) << name;
        EXPECT_EQ(line("st_10"), QString()) << name;

        find(QStringLiteral("1001"));
        calculate();
        // Taken after a calculation, so the line holds a result for 王芳 that a stop could
        // overwrite.
        const QString st10 = line("st_10");
        const struct {
            const char* code;
            const char* box;
        } stops[] = {{"2001", "先生无此休假资格!"}, {"3001", "先生无此休假资格!"}, {"4001", "未婚无此休假资格!"}};
        for (const auto& s : stops) {
            find(QString::fromLatin1(s.code));
            EXPECT_EQ(boxes(), QStringList{notice(s.box)}) << name << s.code;
            EXPECT_EQ(text("sle_2"), QStringLiteral("王芳")) << name << s.code;
            EXPECT_EQ(text("sle_16"), QStringLiteral("0")) << name << s.code;
            EXPECT_EQ(line("st_10"), st10) << name << s.code;
            // 980 tenths are the 98 days calculated before the stop.
            EXPECT_EQ(entry()->allowanceTenths(), 980) << name << s.code;
            EXPECT_EQ(entry()->currentKey(), kKey) << name << s.code;
            EXPECT_EQ(vadu::s_xlh, kKey) << name << s.code;
        }
        // 计算 after a stop still counts for the employee before
        calculate();
        EXPECT_EQ(line("st_10"), st10) << name;

        // divorced, and without a sex: loaded
        find(QStringLiteral("5001"));
        EXPECT_TRUE(boxes().isEmpty()) << name;
        EXPECT_EQ(text("sle_2"), QStringLiteral("赵离异")) << name;
        EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y5")) << name;
        EXPECT_EQ(line("st_10"), QStringLiteral("请按『计算』按钮进行计算")) << name;
    }
}

TEST_P(Maternity, NotInServiceIsANoteThatTheCalculationAndTheSaveGoPast)
{
    // The three records differ only in the status: retired and the empty text are noted as not in
    // service, while a null status is not.
    ts::addEmployee(mother(QStringLiteral("Y2"), QStringLiteral("2001"), QStringLiteral("孙四"), {{"zt", "退休"}}));
    ts::addEmployee(mother(QStringLiteral("Y3"), QStringLiteral("3001"), QStringLiteral("空状态"), {{"zt", ""}}));
    ts::addEmployee(mother(QStringLiteral("Y4"), QStringLiteral("4001"), QStringLiteral("无状态"), {{"zt", QVariant()}}));
    const QString prompt = QStringLiteral("请按『计算』按钮进行计算");
    const struct {
        const char* key;
        const char* code;
        const char* name;
        bool noted;
    } people[] = {{"Y2", "2001", "孙四", true}, {"Y3", "3001", "空状态", true}, {"Y4", "4001", "无状态", false}};
    for (const char* name : kWindows) {
        const bool first = QLatin1String(name) == QLatin1String("w_cj");
        for (const auto& p : people) {
            // The id of a saved record is made from the clock's second, and the clock does not
            // move during the loop. A row left by the pass before would make the next save fail
            // and would spoil the count of one record.
            exec(QStringLiteral("delete from xjxxb"));
            open(name);
            find(QStringLiteral("1001"));
            calculate(); // 98 days for 王芳
            find(QString::fromLatin1(p.code));
            EXPECT_TRUE(boxes().isEmpty()) << name << p.code;
            EXPECT_EQ(text("sle_2"), QString::fromUtf8(p.name)) << name << p.code;
            EXPECT_EQ(line("st_20"), p.noted ? QStringLiteral("原因：不在职不享受。") : QString()) << name << p.code;
            // The note sets the allowance to 0. Without a note the lookup leaves it alone, so the
            // 98 days calculated for 王芳 are still there until 计算 is pressed for the new person.
            EXPECT_EQ(entry()->allowanceTenths(), p.noted ? 0 : 980) << name << p.code;
            // the first-child window ends the lookup at the note, and 王芳's days are gone from
            // the line; the other still prompts
            EXPECT_EQ(line("st_10"), first && p.noted ? QString() : prompt) << name << p.code;

            // 计算 counts her options all the same
            if (!first)
                choose("ddlb_4", "第一胎已休90天");
            // In the second window the 90-day entry was just picked, which gives 98 + 60 = 158;
            // the first window has only its base of 98.
            const double days = first ? 98 : 158;
            EXPECT_EQ(calculate().first, days) << name << p.code;
            EXPECT_EQ(line("st_10"), QString::fromUtf8(p.name) + QStringLiteral(" 可休产假 ") + QString::number(days)
                                         + QStringLiteral(" 天。"))
                << name << p.code;
            tick("cbx_3");
            EXPECT_EQ(calculate().first, days + 15) << name << p.code;
            // Both ends count, so this is 10 days, well within the 113 or 173 days just
            // calculated.
            checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
            EXPECT_TRUE(boxes().isEmpty()) << name << p.code; // within her days
            EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << name << p.code;
            ASSERT_EQ(records().size(), 1) << name << p.code;
            EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QString::fromLatin1(p.key)) << name << p.code;
            EXPECT_EQ(records()[0].value(QStringLiteral("day")).toDouble(), 10.0) << name << p.code;
            // Only the ending is compared because the two windows begin the reason differently;
            // difficult labour is the last part in both.
            EXPECT_TRUE(records()[0].text(QStringLiteral("liy")).endsWith(QStringLiteral("+难产"))) << name << p.code;
        }
    }
}

// sle_16 adds up the days of the rows that are not refused. The first-child window objects when
// that sum is above 0 and no row marks a miscarriage. With 98 days and a miscarriage of 42 the sum
// is 140 and there is no objection.
TEST_P(Maternity, AFirstChildIsToldByTheMiscarriageCount)
{
    const struct Case {
        const char* what;
        // The status decides only whether the days are summed. A refused miscarriage adds no days,
        // yet its int2 still counts, so 98 days remain and the note does not appear.
        QList<std::tuple<double, const char*, QVariant, const char*>> records; // days, status, int2, reason
        const char* sle16;
        bool refused;
    } cases[] = {
        {"no earlier leave", {}, "0", false},
        {"98 approved days", {{98, "1", QVariant(), "正常产假"}}, "98", true},
        {"98 days and a miscarriage", {{98, "1", QVariant(), "正常产假"}, {42, "0", 1, "流产"}}, "140", false},
        {"a refused miscarriage still counts", {{98, "1", QVariant(), "正常产假"}, {42, "2", 1, "流产"}}, "98", false},
        {"only refused records", {{98, "2", QVariant(), "正常产假"}}, "0", false},
        {"only breastfeeding leave", {{180, "0", QVariant(), "哺乳假"}}, "180", true},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("delete from xjxxb"));
        // The numbering starts again for each case, which works only because the rows of the case
        // before were just deleted.
        int n = 0;
        for (const auto& [days, status, int2, liy] : c.records)
            addMaternity(QStringLiteral("J%1").arg(++n), days, QString::fromLatin1(status), int2, QString::fromUtf8(liy));
        for (const char* name : kWindows) {
            const bool first = QLatin1String(name) == QLatin1String("w_cj");
            open(name);
            find(QStringLiteral("1001"));
            EXPECT_EQ(text("sle_16"), QString::fromLatin1(c.sle16)) << name << c.what;
            // The second-child window shows the same sum of days but does not object to it.
            const bool refused = first && c.refused;
            EXPECT_EQ(line("st_20"), refused ? QStringLiteral("原因：非一胎，请按其他类型。") : QString())
                << name << c.what;
            EXPECT_EQ(line("st_10"), refused ? QString() : QStringLiteral("请按『计算』按钮进行计算")) << name << c.what;
            // the note is advice: 计算 counts her days all the same
            EXPECT_EQ(calculate().first, 98) << name << c.what;
            EXPECT_EQ(line("st_10"), QStringLiteral("王芳 可休产假 98 天。")) << name << c.what;
        }
    }
}

TEST_P(Maternity, AMissingRuleRowOrNoDaysAddsNothing)
{
    // Row 3 holds the days for difficult labour and row 13 those for "other". With one row gone
    // and the other null, both add 0 and the total is 98 + 30 = 128, though the reason still names
    // them.
    exec(QStringLiteral("delete from cjb where dw = '3'"));
    exec(QStringLiteral("update cjb set y_day = null where dw = '13'"));
    open("w_cj");
    find(QStringLiteral("1001"));
    tick("cbx_2");
    tick("cbx_3");
    tick("cbx_4");
    // each option starts from 0: no row repeats the late-childbearing days
    EXPECT_EQ(calculate(), std::make_pair(128.0, QStringLiteral("正常产假+晚育+难产+其他")));
    EXPECT_EQ(line("st_10"), QStringLiteral("王芳 可休产假 128 天。"));
    EXPECT_TRUE(boxes().isEmpty());
}

// The clear empties the person and the dates, puts the reason back to its opening text and leaves
// the ticks, the lists and the last allowance as they were.
TEST_P(Maternity, TheClearKeepsTheOptionsAndTheAllowance)
{
    for (const char* name : kWindows) {
        const bool first = QLatin1String(name) == QLatin1String("w_cj");
        open(name);
        find(QStringLiteral("1001"));
        tick("cbx_3");
        choose("ddlb_3", "2");
        if (!first)
            choose("ddlb_4", "第一胎已休90天");
        // 98 + 15 + 30 = 143 days in the first window and, with 60 more for the 90-day entry, 203
        // in the second.
        const double days = calculate().first;
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
        press("cb_2");
        // sle_15 is left out of this list because it gets its opening text back and is checked on
        // its own below.
        for (const char* field : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9",
                                  "sle_10", "sle_11", "sle_12", "sle_13", "sle_14", "sle_16"})
            EXPECT_EQ(text(field), QString()) << name << field;
        EXPECT_EQ(text("sle_15"), first ? QStringLiteral("正常产假") : QStringLiteral("政策二胎")) << name;
        EXPECT_EQ(line("st_10"), QString()) << name;
        EXPECT_EQ(line("st_20"), QString()) << name;
        EXPECT_TRUE(ticked("cbx_3")) << name;
        EXPECT_TRUE(ticked("cbx_1")) << name;
        EXPECT_EQ(get<QComboBox>("ddlb_3")->currentText(), QStringLiteral("2")) << name;
        if (!first) {
            EXPECT_EQ(get<QComboBox>("ddlb_4")->currentText(), QStringLiteral("第一胎已休90天"));
        }
        EXPECT_EQ(entry()->currentKey(), QString()) << name;
        EXPECT_EQ(QApplication::focusWidget(), get("sle_1")) << name;
        // the allowance of the last calculation still drives the date warning
        EXPECT_EQ(entry()->allowanceTenths(), qint64(days * 10)) << name;
        find(QStringLiteral("1001"));
        // The last day still allowed. With 143 days from 2025/07/01, both ends counted, that is
        // 2025/11/20, hence the - 1; no message may appear.
        checkDates(QStringLiteral("2025/07/01"),
              QDate(2025, 7, 1).addDays(int(days) - 1).toString(QStringLiteral("yyyy/MM/dd")));
        EXPECT_TRUE(boxes().isEmpty()) << name;
        // One day further is day 144, or 2025/11/21 in the first window, and brings the warning.
        // 计算 was not pressed again, so the limit can only come from the calculation before the
        // clear.
        checkDates(QStringLiteral("2025/07/01"), QDate(2025, 7, 1).addDays(int(days)).toString(QStringLiteral("yyyy/MM/dd")));
        EXPECT_EQ(boxes(), QStringList{notice("休假日大于可休日，请返回修改！")}) << name;
    }
}

TEST_P(Maternity, ASaveWritesOneRecordAndStaysDisabledUntilTheClear)
{
    for (const char* name : kWindows) {
        // Both windows save under the same second and so under the same record id; the first
        // window's row has to go before the second can write.
        exec(QStringLiteral("delete from xjxxb"));
        open(name);
        find(QStringLiteral("1001"));
        // before 计算 the allowance is 0: a warning, and the save still writes
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/10"));
        EXPECT_EQ(boxes(), QStringList{notice("休假日大于可休日，请返回修改！")}) << name;
        // The operator's own wording is saved in place of the calculated one, with the blanks at
        // both ends removed, as the record below shows.
        ts::retype(get("sle_15"), QStringLiteral("  改写的事由 "));
        // the second window's operator asks for the slip
        const bool slip = QLatin1String(name) == QLatin1String("w_cj_2t");
        if (slip) {
            // Two answers are queued because a save shows two boxes: the success message takes the
            // first and the print question the second.
            MessageBoxScript::answer(1);
            MessageBoxScript::answer(1);
        }
        press("cb_1");
        EXPECT_EQ(boxes(), (QStringList{kSaved, kPrintQuestion})) << name;
        // The id reads as J, the date 250616 and the time 100000. These globals outlive a window,
        // so the pass that expects them empty has to come before the one that prints the slip.
        EXPECT_EQ(vadu::s_xjxlh, slip ? QStringLiteral("J250616100000") : QString()) << name;
        EXPECT_EQ(vadu::s_tsmc, slip ? QStringLiteral("另增其他假") : QString()) << name;
        QWidget* slipWindow = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
        EXPECT_EQ(slipWindow && slipWindow->isVisible(), slip) << name;
        // Closed here so that the slip window does not stay open over the rest of the pass.
        if (slipWindow)
            slipWindow->close();

        const auto rows = records();
        ASSERT_EQ(rows.size(), 1) << name;
        expectRecord(rows[0], recordOf({{"xlh", kKey}, {"code", QStringLiteral("1001")}, {"xm", QStringLiteral("王芳")},
                                        {"type", QStringLiteral("产假")}, {"liy", QStringLiteral("改写的事由")},
                                        {"star", QStringLiteral("2025/07/01")}, {"endr", QStringLiteral("2025/07/10")},
                                        {"bm", QStringLiteral("教务处")}, {"day", 10.0}, {"int1", 0.0}}));

        // 确定 stays disabled through searches and calculations
        EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled()) << name;
        // A new search and a calculation do not bring the save button back; only the clear does,
        // so one entry cannot be written twice by accident.
        find(QStringLiteral("1001"));
        calculate();
        EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled()) << name;
        press("cb_2");
        EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled()) << name;
    }
}

// Record ids have a resolution of one second, so a second save at the same clock time collides
// with the first. It must fail with a message and leave the stored row as it was.
TEST_P(Maternity, TwoSavesInOneSecond)
{
    open("w_cj");
    find(QStringLiteral("1001"));
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // Nothing was calculated, so the allowance is 0 and the dates raised a warning. It is dropped
    // here so that the boxes checked later come from the save alone.
    MessageBoxScript::clear();
    press("cb_1");
    MessageBoxScript::clear();
    press("cb_2");
    find(QStringLiteral("1001"));
    checkDates(QStringLiteral("2025/08/01"), QStringLiteral("2025/08/02"));
    MessageBoxScript::clear();
    press("cb_1");
    EXPECT_EQ(boxes(), QStringList{kSaveFailed});
    // Unlike a successful save, a failed one leaves the button enabled, so the operator can press
    // it again without a clear.
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].text(QStringLiteral("star")), QStringLiteral("2025/07/01"));

    // a second later the same save goes through
    pf::Clock::set(QDateTime(kToday, QTime(10, 0, 1)));
    press("cb_1");
    // Only the first box is compared, since the print question follows it.
    EXPECT_EQ(MessageBoxScript::take().first().text, QStringLiteral("数据保存成功!"));
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records()[1].text(QStringLiteral("id")), QStringLiteral("J250616100001"));
}

// The save checks the employee first and the day count second. On a fresh window both are missing
// and the message is about the employee.
TEST_P(Maternity, NoSaveWithoutAnEmployeeOrADayCount)
{
    for (const char* name : kWindows) {
        open(name);
        press("cb_1");
        EXPECT_EQ(boxes(), QStringList{kNoEmployee}) << name;
        find(QStringLiteral("1001"));
        press("cb_1"); // no date left yet: no day count
        EXPECT_EQ(boxes(), QStringList{notice("无此假可休!")}) << name;
        // An end before the start gives a day count of 0, which the save refuses just like an
        // empty one.
        checkDates(QStringLiteral("2025/07/02"), QStringLiteral("2025/07/01"));
        EXPECT_EQ(text("sle_14"), QStringLiteral("0")) << name;
        EXPECT_EQ(boxes(), QStringList{notice("结束日期小于开始日期，请正确选择结束日期！")}) << name;
        press("cb_1");
        EXPECT_EQ(boxes(), QStringList{notice("无此假可休!")}) << name;
        press("cb_2");
        // Now there is a valid count of one day but nobody loaded, so the refusal can only come
        // from the employee check.
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        MessageBoxScript::clear();
        press("cb_1");
        EXPECT_EQ(boxes(), QStringList{kNoEmployee}) << name;
        EXPECT_TRUE(records().isEmpty()) << name;
    }
}

// A code that matches two people is treated like one that matches nobody, so the wrong person is
// never loaded by chance.
TEST_P(Maternity, ACodeTwoEmployeesShareLoadsNobody)
{
    ts::addEmployee(mother(QStringLiteral("Y2"), QStringLiteral("2001"), QStringLiteral("甲")));
    ts::addEmployee(mother(QStringLiteral("Y3"), QStringLiteral("2001"), QStringLiteral("乙")));
    for (const char* name : kWindows) {
        open(name);
        find(QStringLiteral("1001"));
        find(QStringLiteral("2001"));
        EXPECT_EQ(boxes(), QStringList{notice("找不到相关信息！")}) << name;
        EXPECT_EQ(text("sle_2"), QStringLiteral("王芳")) << name;
        EXPECT_EQ(entry()->currentKey(), kKey) << name;
        // The typed code stays in the search field while 王芳 is still loaded. The field and the
        // loaded employee differ here, so currentKey() tells whose leave would be saved.
        EXPECT_EQ(text("sle_1"), QStringLiteral("2001")) << name;
    }
}

TEST_P(Maternity, ThePickListOnABackgroundClickAndAPick)
{
    // The same name as the 1001 employee, so a search by name finds two people and opens the pick
    // list.
    ts::addEmployee(mother(QStringLiteral("Y2"), QStringLiteral("2001"), QStringLiteral("王芳")));
    for (const char* name : kWindows) {
        open(name);
        find(QStringLiteral("王芳"), "rb_2");
        auto* list = get<pf::GridView>("dw_1");
        ASSERT_TRUE(list->isVisible()) << name;
        ASSERT_EQ(list->store().rowCount(), 2) << name;
        // A click on the bare window hides the list in the first-child window but not in the
        // second-child one. The difference is part of the expected behaviour.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(pf::ux(20), pf::uy(2200)));
        const bool hides = QLatin1String(name) == QLatin1String("w_cj");
        EXPECT_EQ(list->isVisible(), !hides) << name;
        // The list has to be on screen again before a row in it can be clicked.
        if (hides)
            find(QStringLiteral("王芳"), "rb_2");
        // The second row has index 1 in the Qt model but number 2 in the store, which counts from
        // 1; the check of the code below relies on both meaning the same row.
        const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        EXPECT_FALSE(list->isVisible()) << name;
        EXPECT_TRUE(get<QRadioButton>("rb_1")->isChecked()) << name;
        // The expected code is read from the list itself, so the test does not depend on the order
        // in which an engine returns the two people.
        EXPECT_EQ(text("sle_1"), list->store().itemString(2, QStringLiteral("code"))) << name;
        EXPECT_EQ(entry()->currentCode(), text("sle_1")) << name;
        EXPECT_EQ(line("st_10"), QStringLiteral("请按『计算』按钮进行计算")) << name;
    }
}

TEST_P(Maternity, TheHistoryGetsTheEmployeeTheYearAndTheType)
{
    for (const char* name : kWindows) {
        open(name);
        find(QStringLiteral("1001"));
        // The blanks around the typed year must not reach the history window: the handed-over text
        // is key, year and type joined by bars, with a plain 2024.
        get<QComboBox>("ddlb_1")->setEditText(QStringLiteral(" 2024 "));
        press("cb_5");
        EXPECT_EQ(handedOver(), kKey + QStringLiteral("|2024|产假")) << name;
        ASSERT_TRUE(history()) << name;
        history()->close();
    }
}

TEST_P(Maternity, ReadsThatFailGrantNothing)
{
    open("w_cj");
    find(QStringLiteral("1001"));
    ASSERT_EQ(calculate().first, 98);
    // Renaming the table makes the next read of the rules fail while the rows survive. The 98 days
    // calculated before must then not remain: the allowance drops to 0 and the result line is
    // emptied.
    exec(QStringLiteral("alter table cjb rename to cjb_away"));
    MessageBoxScript::clear();
    calculate();
    expectReadError();
    EXPECT_EQ(entry()->allowanceTenths(), 0);
    EXPECT_EQ(line("st_10"), QString());
    exec(QStringLiteral("alter table cjb_away rename to cjb"));
    // With the table back, 计算 alone is enough, because it reads the rules again and the employee
    // stayed loaded.
    EXPECT_EQ(calculate().first, 98);

    // a lookup that cannot read the leave taken loads her with nothing to grant
    exec(QStringLiteral("alter table xjxxb rename to xjxxb_away"));
    MessageBoxScript::clear();
    find(QStringLiteral("1001"));
    expectReadError();
    EXPECT_EQ(text("sle_16"), QString());
    exec(QStringLiteral("alter table xjxxb_away rename to xjxxb"));
    // The leave taken is read by the lookup and not by 计算. After a failed read the allowance
    // therefore stays 0 even though the table is back, until a new search reads it and the 98 days
    // return.
    EXPECT_EQ(calculate().first, 0);
    find(QStringLiteral("1001"));
    EXPECT_EQ(calculate().first, 98);
}

// Runs each test of the fixture once for every engine in ts::engines(), with engineParam supplying
// the name of each run.
INSTANTIATE_TEST_SUITE_P(Engines, Maternity, ::testing::ValuesIn(ts::engines()), engineParam);
