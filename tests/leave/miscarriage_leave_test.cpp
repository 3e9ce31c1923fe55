// The miscarriage window driven as an operator, on both engines: the stops by
// sex and marital status, the pregnancy stages and the cjb row each reads,
// the date check against the stage's days, the save with int2 = 1, the clear.
#include "leave_window_driver.h"

using namespace leavetest;

namespace {

// Employee Y1 张三 as a married woman.
QVariantMap mother(const QVariantMap& over = {})
{
    // A married woman passes both stops, so tests that need somebody entitled start from here and
    // vary one column at a time.
    QVariantMap m = {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}};
    // QVariantMap::insert replaces a value already under the key, so an override wins over the
    // default. An override holding a null QVariant is still inserted, which is how a test asks for
    // a column without a value.
    for (auto it = over.begin(); it != over.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

class MiscarriageLeave : public LeaveWindowTest {
protected:
    // GoogleTest runs this before each test, so every test begins on a newly opened window with
    // nobody looked up and no stage chosen.
    void SetUp() override { openWindow("w_lcj", mother()); }

    // The allowance is counted in tenths of a day: 42 days read as 420 here, while the line in
    // st_10 shows whole days.
    qint64 allowance() { return entry()->allowanceTenths(); }
    QRadioButton* radio(const char* name) { return get<QRadioButton>(name); }
    // Goes through a click and not setChecked, because choosing the stage that is already checked
    // must run its handling again; several tests rely on such a second click.
    void choose(const char* name) { ts::click(radio(name)); }
    QString stageLine(const QString& name, int days)
    {
        // The name comes first with one blank after it, so an empty name gives a line that begins
        // with the blank.
        return name + QStringLiteral(" 可休产假 ") + QString::number(days) + QStringLiteral(" 天。");
    }
};

} // namespace

TEST_P(MiscarriageLeave, OpeningShowsTheStagesWithNoneChosen)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("产假（流产）"));
    auto* types = get<QComboBox>("ddlb_2");
    // The type list holds 产假 alone. The miscarriage shows in the title and the default reason,
    // while the saved type is plain 产假.
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), QStringLiteral("产假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("产假（流产）"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    const std::pair<const char*, const char*> stages[] = {{"rb_4", "妊娠3个月内自然流产"},
                                                          {"rb_5", "妊娠3到7个月自然流产"},
                                                          {"rb_6", "7个月以上自然流产"},
                                                          {"rb_7", "子宫外孕者"}};
    for (const auto& [name, caption] : stages) {
        EXPECT_EQ(radio(name)->text(), QString::fromUtf8(caption));
        EXPECT_EQ(ts::accessibleName(radio(name)), QString::fromUtf8(caption));
        // No stage may be preselected: a checked button beside an allowance of 0 would suggest
        // days that no row has granted.
        EXPECT_FALSE(radio(name)->isChecked()) << name;
        EXPECT_TRUE(radio(name)->isEnabled()) << name;
    }
    EXPECT_EQ(get<QGroupBox>("gb_2")->title(), QString());
    EXPECT_EQ(get("sle_16")->accessibleName(), QStringLiteral("本单位曾休产假"));
    EXPECT_EQ(get<QPushButton>("cb_5")->text(), QStringLiteral("查年度休假情况"));
    EXPECT_EQ(w->findChild<pf::NumberMask*>(QStringLiteral("em_3")), nullptr);
    EXPECT_EQ(allowance(), 0);
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_TRUE(red("st_10"));
    EXPECT_TRUE(red("st_20"));
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    // Neither an employee nor a day count exists yet, and only the missing employee is reported,
    // so that test comes before the one for days. The button itself stays enabled; the refusal
    // comes from the save.
    EXPECT_EQ(save(), QStringList{kNoEmployee});
}

TEST_P(MiscarriageLeave, EachStageReadsItsRowAndReplacesTheAllowance)
{
    find(QStringLiteral("001"));
    ASSERT_TRUE(boxes().isEmpty());
    // The rows do not follow the order of the buttons. The last case returns to rb_4 after larger
    // stages, so an allowance that kept the highest value, or added up, would not come back to 15.
    const struct {
        const char* radio;
        int days; // cjb rows 8, 10, 11, 9 as they come with the database
    } cases[] = {{"rb_4", 15}, {"rb_5", 42}, {"rb_6", 98}, {"rb_7", 30}, {"rb_4", 15}};
    for (const auto& c : cases) {
        // The reason is overwritten first so that the click can be seen to put the default text
        // back.
        ts::retype(get("sle_15"), QStringLiteral("改写的事由"));
        // The second click on the same stage must change nothing: rb_5 gives 420 both times, not
        // 840.
        for (int click = 0; click < 2; ++click) {
            choose(c.radio);
            EXPECT_TRUE(radio(c.radio)->isChecked()) << c.radio;
            EXPECT_EQ(text("sle_15"), QStringLiteral("产假（流产）")) << c.radio;
            EXPECT_EQ(allowance(), c.days * 10) << c.radio << click;
            EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("张三"), c.days)) << c.radio;
        }
    }
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(MiscarriageLeave, AStageNamesTheCurrentEmployeeWhenClicked)
{
    person(2, mother());
    choose("rb_7"); // nobody yet: the line starts with the blank
    EXPECT_EQ(line("st_10"), QStringLiteral(" 可休产假 30 天。"));
    EXPECT_EQ(allowance(), 300);
    find(QStringLiteral("001"));
    EXPECT_EQ(line("st_10"), QString()); // the lookup grants nothing, nor keeps a line it did not write
    EXPECT_EQ(allowance(), 300);
    choose("rb_4");
    EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("张三"), 15));
    // The allowance belongs to the stage and not to the employee. After this lookup the line is
    // blank, yet the 150 tenths from the earlier click still count, until a stage is clicked
    // again.
    find(QStringLiteral("002"));
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(allowance(), 150);
    EXPECT_TRUE(radio("rb_4")->isChecked());
    choose("rb_4");
    EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("员工2"), 15));
}

TEST_P(MiscarriageLeave, AMissingRowOrNoDaysGivesNoneAndTheFirstRowByIdCounts)
{
    // Three states of the table in one test: row 8 is gone, row 10 has no day count, and dw 9
    // occurs twice. The added row has the higher id 99 and 77 days, so reading the wrong one would
    // show as 770.
    exec(QStringLiteral("delete from cjb where dw = '8'"));
    exec(QStringLiteral("update cjb set y_day = null where dw = '10'"));
    exec(QStringLiteral("insert into cjb (id, dw, type, sex, gl1, gl2, y_day, k_day, ok) "
                       "values ('99', '9', '子宫外孕者', '女', 0, 0, 77, 0, '1')"));
    find(QStringLiteral("001"));
    for (const char* missing : {"rb_4", "rb_5"}) {
        // Starting from 98 days each time makes a leftover visible: if the missing row merely
        // skipped the update, 980 would remain.
        choose("rb_6");
        ASSERT_EQ(allowance(), 980);
        choose(missing); // nothing of the stage before stays
        EXPECT_EQ(allowance(), 0) << missing;
        EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("张三"), 0)) << missing;
        // One day against an allowance of 0 already warns, so 0 means no days and not that the
        // check is off.
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
        EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance}) << missing;
    }
    choose("rb_7");
    EXPECT_EQ(allowance(), 300);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(MiscarriageLeave, MenAndUnmarriedEmployeesLeaveTheWindowAsItWas)
{
    person(2, {{"sex", QStringLiteral("男")}, {"hun", QStringLiteral("已婚")}});
    person(3, {{"sex", QStringLiteral("男")}, {"hun", QStringLiteral("未婚")}});
    person(4, {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("未婚")}});
    // Earlier leave gives sle_16 a value of 42, so a refused lookup that recomputed or emptied the
    // panel would be noticed.
    addLeave(QStringLiteral("J1"), QStringLiteral("产假"), 42, QStringLiteral("1"), QStringLiteral("2023"));
    const struct {
        const char* code;
        const char* box;
    } stops[] = {{"002", "先生无此休假资格!"}, {"003", "先生无此休假资格!"}, {"004", "未婚无此休假资格!"}};

    // before anybody: the window stays empty
    find(QStringLiteral("002"));
    EXPECT_EQ(boxes(), QStringList{notice("先生无此休假资格!")});
    EXPECT_EQ(text("sle_2"), QString());
    EXPECT_EQ(entry()->currentKey(), QString());

    find(QStringLiteral("001"));
    choose("rb_5");
    // A stop must come before anything is written: panel, key, global, line and allowance all
    // still belong to the employee loaded before. The man who is also unmarried gets the text for
    // men, so sex is tested ahead of marital status.
    for (const auto& s : stops) {
        find(QString::fromLatin1(s.code));
        EXPECT_EQ(boxes(), QStringList{notice(s.box)}) << s.code;
        EXPECT_EQ(text("sle_2"), QStringLiteral("张三")) << s.code;
        EXPECT_EQ(text("sle_8"), QStringLiteral("女")) << s.code;
        EXPECT_EQ(text("sle_16"), QStringLiteral("42")) << s.code;
        EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("张三"), 42)) << s.code;
        EXPECT_EQ(allowance(), 420) << s.code;
        EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y1")) << s.code;
        EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1")) << s.code;
    }
    // a stage clicked after a stop is for the employee before
    choose("rb_4");
    EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("张三"), 15));

    // Only 男 and 未婚 stop a lookup. Divorced, widowed and an employee with neither value pass, so
    // the rule compares against those two texts and does not demand 已婚.
    const struct {
        int n;
        QVariant sex, hun;
    } passes[] = {{5, QStringLiteral("女"), QStringLiteral("离异")},
                  {6, QStringLiteral("女"), QStringLiteral("丧偶")},
                  {7, QVariant(), QVariant()}};
    for (const auto& p : passes) {
        person(p.n, {{"sex", p.sex}, {"hun", p.hun}});
        find(QStringLiteral("00%1").arg(p.n));
        EXPECT_TRUE(boxes().isEmpty()) << p.n;
        EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y%1").arg(p.n));
        EXPECT_EQ(text("sle_2"), QStringLiteral("员工%1").arg(p.n));
    }
}

TEST_P(MiscarriageLeave, NotInServiceIsOnlyNotedAndAStageGivesItsDays)
{
    // The empty text counts as a status other than in service and is noted; a NULL status is not.
    // The two must not be folded together when the column is read.
    const struct {
        int n;
        QVariant zt;
        bool noted;
    } people[] = {{2, QStringLiteral("退休"), true}, {3, QStringLiteral(""), true}, {4, QVariant(), false}};
    for (const auto& p : people) {
        person(p.n, mother({{"zt", p.zt}}));
        // Each round saves within the same second of the test clock and so builds the same record
        // id. Without emptying the table the second round's save would collide, and the count of
        // one record would not hold.
        exec(QStringLiteral("delete from xjxxb"));
        // The clear also enables cb_1 again, which the save of the round before has disabled.
        press("cb_2");
        find(QStringLiteral("001"));
        // Sets 98 days under another employee, so the checks below can tell what the next lookup
        // leaves standing.
        choose("rb_6");
        find(QStringLiteral("00%1").arg(p.n));
        EXPECT_TRUE(boxes().isEmpty()) << p.n;
        EXPECT_EQ(text("sle_2"), QStringLiteral("员工%1").arg(p.n)) << p.n;
        EXPECT_EQ(line("st_20"), p.noted ? QStringLiteral("原因：不在职不享受。") : QString()) << p.n;
        EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y%1").arg(p.n)) << p.n;
        // the lookup leaves the stage's days; the line naming 张三 is gone
        EXPECT_EQ(allowance(), 980) << p.n;
        EXPECT_EQ(line("st_10"), QString()) << p.n;
        // a stage gives her its days
        choose("rb_7");
        EXPECT_EQ(allowance(), 300) << p.n;
        EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("员工%1").arg(p.n), 30)) << p.n;
        choose("rb_6");
        EXPECT_EQ(allowance(), 980) << p.n;
        EXPECT_EQ(line("st_10"), stageLine(QStringLiteral("员工%1").arg(p.n), 98)) << p.n;
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
        EXPECT_TRUE(boxes().isEmpty()) << p.n;
        // The note on st_20 does not block: an employee not in service gets a stage's days and a
        // saved record like anybody else.
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << p.n;
        ASSERT_EQ(records().size(), 1) << p.n;
        EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QStringLiteral("Y%1").arg(p.n)) << p.n;
        // a lookup of an employee in service leaves no note of hers
        find(QStringLiteral("001"));
        EXPECT_EQ(line("st_20"), QString()) << p.n;
    }
}

TEST_P(MiscarriageLeave, ThePanelAndTheSumsMaternityOverAllYears)
{
    const struct {
        const char* id;
        const char* type;
        double days;
        const char* status;
        const char* year;
    } taken[] = {{"J1", "产假", 42, "0", "2023"}, {"J2", "产假", 10, "1", "2025"}, {"J3", "产假", 5, "3", "2024"},
                 {"J4", "产假", 98, "2", "2025"}, {"J5", "事假", 1.5, "0", "2024"}, {"J6", "病假", 2, "1", "2024"},
                 {"J7", "年休假", 3, "0", "2024"}, {"J8", "事假", 4, "2", "2024"}, {"J9", "病假", 6, "0", "2025"}};
    // Status 2 is left out of the sums and 0, 1 and 3 count. Maternity ignores the year: 42 + 10 +
    // 5 = 57, without the 98 of J4. The other types follow the chosen year: for 2024 that is 1.5,
    // 2 and 3, without the 4 of J8.
    for (const auto& t : taken)
        addLeave(QString::fromLatin1(t.id), QString::fromUtf8(t.type), t.days, QString::fromLatin1(t.status),
                 QString::fromLatin1(t.year));
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral("2024"));
    find(QStringLiteral("001"));
    EXPECT_TRUE(boxes().isEmpty());
    const std::pair<const char*, const char*> shown[] = {
        {"sle_2", "张三"},  {"sle_3", "办公室"}, {"sle_7", "2000/01/01"}, {"sle_8", "女"},
        {"sle_9", "已婚"},  {"sle_10", "45"},   {"sle_11", "110101198001011234"}, {"sle_12", "科员"},
        {"sle_4", "25.5"}, {"sle_5", "1.5"},   {"sle_6", "2"}, {"sle_13", "3"}, {"sle_16", "57"}};
    for (const auto& [field, value] : shown)
        EXPECT_EQ(text(field), QString::fromUtf8(value)) << field;
    // another year counts from the next lookup on
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral("2025"));
    EXPECT_EQ(text("sle_6"), QStringLiteral("2"));
    find(QStringLiteral("001"));
    // Sick leave moves from the 2 days of J6 to the 6 of J9 with the year, while the maternity sum
    // stays at 57.
    EXPECT_EQ(text("sle_6"), QStringLiteral("6"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("57"));

    // An older 15-digit number carries a two-digit year: 800101 is read as 1980/01/01, which makes
    // 45 on 2025/06/16. The 16-digit number below fits neither form; it brings a notice and age 0,
    // but the employee is loaded all the same.
    person(2, mother({{"sfz", QStringLiteral("110101800101123")}}));
    find(QStringLiteral("002"));
    EXPECT_EQ(text("sle_10"), QStringLiteral("45"));
    person(3, mother({{"sfz", QStringLiteral("1101011980010112")}}));
    find(QStringLiteral("003"));
    EXPECT_EQ(boxes(), QStringList{notice("身份证号码不符")});
    EXPECT_EQ(text("sle_10"), QStringLiteral("0"));
    EXPECT_EQ(text("sle_16"), QStringLiteral("0"));
    EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y3"));
}

TEST_P(MiscarriageLeave, TheDateCheckWarnsAgainstTheStagesDaysAndTheSaveWantsADayCount)
{
    find(QStringLiteral("001"));
    // Both date fields already show today, but the day count is filled only when a date field is
    // left, so the save still finds none.
    EXPECT_EQ(save(), QStringList{kNoDays}); // no date left yet
    // a start after the end still standing (today) warns as soon as it is left
    em("em_1")->setFocus();
    em("em_1")->setText(QStringLiteral("2025/06/20"));
    get("sle_1")->setFocus();
    EXPECT_EQ(boxes(), QStringList{kEndBeforeStart});
    // The count includes both ends: from 06/20 to 06/16 is -4 days, plus 1 gives -3. A count below
    // 1 is refused by the save just like an empty one.
    EXPECT_EQ(text("sle_14"), QStringLiteral("-3"));
    EXPECT_EQ(save(), QStringList{kNoDays});

    choose("rb_4");
    const struct {
        const char* from;
        const char* to;
        const char* count;
        QStringList warnings;
    } cases[] = {
        {"2025/07/01", "2025/07/15", "15", {}},
        {"2025/07/01", "2025/07/16", "16", {kDatesOverAllowance}},
        {"2025/07/01", "2025/07/01", "1", {}},
        {"2025/07/02", "2025/07/01", "0", {kEndBeforeStart}},
    };
    // With 15 days allowed, 15 passes and 16 warns, so the limit itself is included. The reversed
    // pair stands last on purpose: its count of 0 is what the save after the loop must refuse.
    for (const auto& c : cases) {
        checkDates(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(boxes(), c.warnings) << c.from << c.to;
        EXPECT_EQ(text("sle_14"), QString::fromLatin1(c.count)) << c.from << c.to;
    }
    EXPECT_EQ(save(), QStringList{kNoDays});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(MiscarriageLeave, TheSaveWritesAMiscarriageRecordAndOffersTheSlip)
{
    find(QStringLiteral("001"));
    choose("rb_5");
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/08/31"));
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance}); // 62 days over 42, saved all the same
    // The blanks around the text are there to be trimmed; the record below holds the reason
    // without them.
    ts::retype(get("sle_15"), QStringLiteral("  自然流产，医嘱休息 "));
    EXPECT_EQ(save(true), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增其他假"));
    // The id is J followed by the date and time to the second, 25-06-16 10:00:00, and the same id
    // is handed to the slip.
    EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
    QWidget* slip = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
    ASSERT_TRUE(slip);
    EXPECT_TRUE(slip->isVisible());
    slip->close();

    const auto rows = records();
    ASSERT_EQ(rows.size(), 1);
    expectRecord(rows[0], recordOf({{"type", QStringLiteral("产假")},
                                    {"liy", QStringLiteral("自然流产，医嘱休息")},
                                    {"star", QStringLiteral("2025/07/01")},
                                    {"endr", QStringLiteral("2025/08/31")},
                                    {"day", 62.0},
                                    {"int1", 0.0},
                                    {"int2", 1}}));

    // one record per entry: 确定 comes back with the clear
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("cb_2")->isEnabled());
    // Neither a new lookup nor another stage may enable the button, or one entry could be saved
    // twice.
    find(QStringLiteral("001"));
    choose("rb_4");
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    press("cb_2");
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());

    // answering No leaves the slip's globals alone
    vadu::s_tsmc.clear();
    vadu::s_xjxlh.clear();
    // Moves the clock by a second so that the second record gets an id of its own.
    later(1);
    find(QStringLiteral("001"));
    checkDates(QStringLiteral("2025/09/01"), QStringLiteral("2025/09/01"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(vadu::s_tsmc, QString());
    EXPECT_EQ(vadu::s_xjxlh, QString());
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records()[1].text(QStringLiteral("liy")), QStringLiteral("产假（流产）"));
    EXPECT_EQ(records()[1].value(QStringLiteral("int2")).toInt(), 1);
}

TEST_P(MiscarriageLeave, TwoSavesInOneSecond)
{
    find(QStringLiteral("001"));
    choose("rb_4");
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    press("cb_2");
    find(QStringLiteral("001"));
    checkDates(QStringLiteral("2025/08/01"), QStringLiteral("2025/08/02"));
    // The id J250616100000 is taken, so the insert fails. The button stays enabled and the entry
    // stays filled in, so the same save succeeds a second later without typing anything again.
    EXPECT_EQ(save(), QStringList{kSaveFailed});
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].text(QStringLiteral("star")), QStringLiteral("2025/07/01"));
    later(1);
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(records()[1].text(QStringLiteral("id")), QStringLiteral("J250616100001"));
}

TEST_P(MiscarriageLeave, TheReasonStopsAtItsColumnsWidth)
{
    find(QStringLiteral("001"));
    choose("rb_4");
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    ts::retype(get("sle_15"), QString(51, u'流')); // 102 bytes for a column of 100
    // The cut falls between whole characters: at two bytes each, 50 of them fill the 100 bytes
    // exactly.
    EXPECT_EQ(text("sle_15"), QString(50, u'流'));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].text(QStringLiteral("liy")), QString(50, u'流'));
}

TEST_P(MiscarriageLeave, TheClearKeepsTheStageTheAllowanceTheModeAndThePickList)
{
    person(2, mother({{"zt", QStringLiteral("退休")}}));
    find(QStringLiteral("002")); // leaves its note on the reason line
    find(QStringLiteral("张三"), "rb_2");
    ASSERT_EQ(entry()->currentKey(), QStringLiteral("Y1"));
    choose("rb_6");
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral("2023"));
    ts::retype(get("sle_15"), QStringLiteral("改过的事由"));
    find(QStringLiteral("员工"), "rb_2"); // no exact name: the pick list
    ASSERT_TRUE(get<pf::GridView>("dw_1")->isVisible());
    // Reading the boxes also empties the list, so the check after the clear sees only what the
    // clear itself raised.
    boxes();

    press("cb_2");
    for (const char* field : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9",
                              "sle_10", "sle_11", "sle_12", "sle_13", "sle_14", "sle_16"})
        EXPECT_EQ(text(field), QString()) << field;
    // sle_15 is missing from the list above because it is not emptied but returns to the default
    // reason.
    EXPECT_EQ(text("sle_15"), QStringLiteral("产假（流产）"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(line("st_20"), QString());
    EXPECT_TRUE(radio("rb_6")->isChecked());
    EXPECT_TRUE(radio("rb_2")->isChecked());
    EXPECT_TRUE(get<pf::GridView>("dw_1")->isVisible());
    EXPECT_EQ(entry()->currentKey(), QString());
    EXPECT_EQ(vadu::s_xlh, QString());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
    EXPECT_TRUE(boxes().isEmpty());
    // the allowance of the stage still drives the date warning
    EXPECT_EQ(allowance(), 980);
    // 31 + 31 + 30 + 6 = 98 days, exactly the allowance kept from rb_6; one day more warns.
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/10/06")); // 98 days
    EXPECT_TRUE(boxes().isEmpty());
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/10/07"));
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(MiscarriageLeave, ACodeTwoEmployeesShareLoadsNobody)
{
    person(2, mother({{"code", QStringLiteral("009")}}));
    person(3, mother({{"code", QStringLiteral("009")}}));
    find(QStringLiteral("001"));
    // A shared code is treated as not found and no match is picked. The typed code stays in sle_1
    // while the panel and key keep the employee before.
    find(QStringLiteral("009"));
    EXPECT_EQ(boxes(), QStringList{kNotFound});
    EXPECT_EQ(text("sle_1"), QStringLiteral("009"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(entry()->currentKey(), QStringLiteral("Y1"));
}

TEST_P(MiscarriageLeave, AStageThatCannotReadItsRowGrantsNothing)
{
    find(QStringLiteral("001"));
    choose("rb_6");
    // Renaming the table makes the query itself fail, unlike a missing row, which writes a line
    // with 0 days. Here the line is blanked and the typed reason kept, but the allowance still
    // drops to 0 so the 98 days do not survive.
    exec(QStringLiteral("alter table cjb rename to cjb_away"));
    ts::retype(get("sle_15"), QStringLiteral("改过的事由"));
    choose("rb_4");
    expectReadError();
    EXPECT_EQ(allowance(), 0);
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(text("sle_15"), QStringLiteral("改过的事由"));
    exec(QStringLiteral("alter table cjb_away rename to cjb"));
    choose("rb_4");
    EXPECT_EQ(allowance(), 150);
}

TEST_P(MiscarriageLeave, TheHistoryGetsTheEmployeeTheYearAndTheType)
{
    press("cb_5"); // nobody: an empty key
    EXPECT_EQ(vadu::s_xlh, QString());
    if (QWidget* h = history())
        h->close();
    find(QStringLiteral("001"));
    // The year field is editable and the blanks are trimmed before the year is handed over.
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral(" 2031 "));
    press("cb_5");
    EXPECT_EQ(handedOver(), QStringLiteral("Y1|2031|产假"));
    ASSERT_TRUE(history());
    EXPECT_TRUE(history()->isVisible());
    history()->close();
}

// Runs every test above once for each engine that ts::engines() returns, with engineParam
// supplying the name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, MiscarriageLeave, ::testing::ValuesIn(ts::engines()), engineParam);
