// The other-maternity window driven as an operator, on both engines: the
// kind preselected by sex before the unmarried employee is turned away, the
// form that then shows two employees and takes no save, the not-in-service
// note, the kinds' cjb rows, the clear that frees both kinds, the save.
#include "leave/common/entry_window.h"
#include "leave_window_driver.h"

using namespace leavetest;

namespace {

// Builds the line the window shows in st_10, for example "张三 可休护理假 15 天。". The spaces are added
// whatever the name is, so an empty name leaves a leading one, as the window does when a kind is
// chosen with nobody loaded.
QString kindLine(const QString& name, const char* word, int days)
{
    return name + u' ' + QString::fromUtf8(word) + u' ' + QString::number(days) + QStringLiteral(" 天。");
}

// Opens w_cj_qt afresh for each test. With Y1 a married man, looking up 001 completes and grants
// 护理假, 15 days unless a test changes the cjb rows, so tests use him as the known good lookup
// before or after a special case.
class OtherMaternityLeave : public LeaveWindowTest {
protected:
    // Y1 张三 is a married man.
    void SetUp() override { openWindow("w_cj_qt", {{"hun", QStringLiteral("已婚")}}); }

    // The cast is not checked at run time, so w must be the entry window that SetUp opened.
    leave::LeaveEntryWindow* window() { return static_cast<leave::LeaveEntryWindow*>(w); }
    // Tenths of a day: 15 days read as 150 and 180 days as 1800.
    qint64 allowance() { return window()->allowanceTenths(); }
    QRadioButton* radio(const char* name) { return get<QRadioButton>(name); }
    // A click, not setChecked, which would check even a disabled button. The lookup test needs the
    // click on the other kind to have no effect.
    void choose(const char* name) { ts::click(radio(name)); }
    // Which kind is checked and which can be clicked: "rb_4", "rb_6" or "".
    QString checkedKind()
    {
        // The "" here is empty but not null; QString compares the two as equal, so tests may
        // expect QString() for no kind.
        return QString::fromLatin1(radio("rb_4")->isChecked() ? "rb_4" : radio("rb_6")->isChecked() ? "rb_6" : "");
    }
    // Joins the names in a fixed order, rb_4 first, so both kinds free read "rb_4rb_6" and none
    // free reads "".
    QString enabledKinds()
    {
        return QString::fromLatin1(radio("rb_4")->isEnabled() ? "rb_4" : "")
            + QString::fromLatin1(radio("rb_6")->isEnabled() ? "rb_6" : "");
    }
};

} // namespace

TEST_P(OtherMaternityLeave, OpeningShowsBothKindsFreeAndNoneChosen)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("产假（其它）"));
    EXPECT_EQ(get<QComboBox>("ddlb_2")->count(), 1);
    EXPECT_EQ(get<QComboBox>("ddlb_2")->currentText(), QStringLiteral("产假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("产假（其它）"));
    EXPECT_EQ(radio("rb_4")->text(), QStringLiteral("哺乳假"));
    EXPECT_EQ(radio("rb_6")->text(), QStringLiteral("护理假"));
    EXPECT_EQ(checkedKind(), QString());
    EXPECT_EQ(enabledKinds(), QStringLiteral("rb_4rb_6"));
    EXPECT_EQ(w->findChild<QRadioButton*>(QStringLiteral("rb_5")), nullptr);
    EXPECT_EQ(get("sle_16")->accessibleName(), QStringLiteral("本单位曾休产假"));
    // No kind is chosen yet, so no row has given any days.
    EXPECT_EQ(allowance(), 0);
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
}

// Only the exact text 男 leads to rb_6. Everything else falls to rb_4: 女, an empty or null sex, and
// 男士, which merely begins with the same character.
TEST_P(OtherMaternityLeave, TheLookupChoosesTheKindBySex)
{
    // Moves 护理假 from the usual 15 days to 20, so the first case passes only if the days come from
    // the row.
    exec(QStringLiteral("update cjb set y_day = 20 where dw = '14'"));
    const struct {
        QVariant sex;
        const char* kind;
        const char* reason;
        const char* word;
        int days;
    } cases[] = {
        {QStringLiteral("男"), "rb_6", "护理假", "可休护理假", 20},
        {QStringLiteral("女"), "rb_4", "哺乳假", "可休哺乳假", 180},
        {QStringLiteral(""), "rb_4", "哺乳假", "可休哺乳假", 180},
        {QVariant(), "rb_4", "哺乳假", "可休哺乳假", 180},
        {QStringLiteral("男士"), "rb_4", "哺乳假", "可休哺乳假", 180},
    };
    // Y1 is already there, so the cases become employees 2 to 6, with codes 002 to 006 and keys Y2
    // to Y6.
    int n = 1;
    // The window is not cleared between cases, so each lookup has to replace the kind, the enabled
    // button and the days left by the one before.
    for (const auto& c : cases) {
        // the maternity flag is read and tested nowhere
        person(++n, {{"sex", c.sex}, {"hun", QStringLiteral("已婚")}, {"cj", QStringLiteral("0")}});
        // A typed reason is put in first, so the check below shows that the lookup overwrites it.
        ts::retype(get("sle_15"), QStringLiteral("改过的事由"));
        find(QStringLiteral("00%1").arg(n));
        const QString name = QStringLiteral("员工%1").arg(n);
        EXPECT_TRUE(boxes().isEmpty()) << n;
        EXPECT_EQ(checkedKind(), QString::fromLatin1(c.kind)) << n;
        EXPECT_EQ(enabledKinds(), QString::fromLatin1(c.kind)) << n;
        EXPECT_EQ(text("sle_15"), QString::fromUtf8(c.reason)) << n;
        EXPECT_EQ(allowance(), c.days * 10) << n;
        EXPECT_EQ(line("st_10"), kindLine(name, c.word, c.days)) << n;
        EXPECT_EQ(window()->currentKey(), QStringLiteral("Y%1").arg(n)) << n;
        // the other kind cannot be clicked; the chosen one reads its row again
        choose(QLatin1String(c.kind) == QLatin1String("rb_4") ? "rb_6" : "rb_4");
        // The click on the disabled kind must change neither the checked button nor the days.
        EXPECT_EQ(checkedKind(), QString::fromLatin1(c.kind)) << n;
        EXPECT_EQ(allowance(), c.days * 10) << n;
        // Both rows grow by a day behind the window's back. Clicking the kind already checked must
        // then show 21 or 181 days, which proves that the click reads the row again and does not
        // reuse the lookup's figure.
        exec(QStringLiteral("update cjb set y_day = y_day + 1 where dw in ('12', '14')"));
        choose(c.kind);
        EXPECT_EQ(allowance(), (c.days + 1) * 10) << n;
        EXPECT_EQ(line("st_10"), kindLine(name, c.word, c.days + 1)) << n;
        // Puts the days back, as the next case counts on 180 again.
        exec(QStringLiteral("update cjb set y_day = y_day - 1 where dw in ('12', '14')"));
    }
}

TEST_P(OtherMaternityLeave, AnUnmarriedEmployeeLeavesAFormOfTwoEmployeesThatTakesNoSave)
{
    person(2, {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("未婚")}});
    find(QStringLiteral("001"));
    ASSERT_EQ(line("st_10"), kindLine(QStringLiteral("张三"), "可休护理假", 15));

    // The lookup preselects the kind before it tests the marriage, and fills the panel and key
    // only after that test. Stopping in between leaves her kind beside his data, and this mixture
    // is what the checks below pin down.
    find(QStringLiteral("002"));
    EXPECT_EQ(boxes(), QStringList{notice("未婚无此休假资格!")});
    // her kind, reason and days; his panel and key
    EXPECT_EQ(checkedKind(), QStringLiteral("rb_4"));
    EXPECT_EQ(enabledKinds(), QStringLiteral("rb_4"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("哺乳假"));
    EXPECT_EQ(allowance(), 1800);
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(text("sle_8"), QStringLiteral("男"));
    EXPECT_EQ(window()->currentKey(), QStringLiteral("Y1"));
    EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1"));
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_TRUE(boxes().isEmpty());
    // The key still reads Y1 and the dates fit, yet the save answers as if nobody were loaded.
    // Otherwise his record would be written with her kind and reason.
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    // her kind still gives its days, the line naming her, as found; the save stays refused
    choose("rb_4");
    EXPECT_EQ(allowance(), 1800);
    EXPECT_EQ(line("st_10"), kindLine(QStringLiteral("员工2"), "可休哺乳假", 180));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    // the history is his, whose key the window holds
    press("cb_5");
    EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1"));
    if (QWidget* h = history())
        h->close();
    // a miss changes nothing of it
    find(QStringLiteral("999"));
    // A code that finds nobody ends the lookup before it touches the kind or the panel, so the
    // refusal from the earlier lookup stays in force.
    EXPECT_EQ(boxes(), QStringList{kNotFound});
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());

    // a lookup that completes makes it one employee again
    find(QStringLiteral("001"));
    // The completed lookup replaces her kind with his and lifts the refusal, so the record below
    // carries his name and his reason together.
    EXPECT_EQ(checkedKind(), QStringLiteral("rb_6"));
    EXPECT_EQ(line("st_10"), kindLine(QStringLiteral("张三"), "可休护理假", 15));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].text(QStringLiteral("xm")), QStringLiteral("张三"));
    EXPECT_EQ(records()[0].text(QStringLiteral("liy")), QStringLiteral("护理假"));

    // and so does the clear, which leaves nobody loaded
    press("cb_2");
    // The same refusal with nobody loaded before: the kind is preselected again, but the panel and
    // key stay empty as there is no earlier employee to keep.
    find(QStringLiteral("002"));
    EXPECT_EQ(boxes(), QStringList{notice("未婚无此休假资格!")});
    EXPECT_EQ(text("sle_2"), QString());
    EXPECT_EQ(window()->currentKey(), QString());
    press("cb_2");
    // The refused lookup had left only rb_4 enabled, so the clear has to free the kinds even when
    // no employee was loaded.
    EXPECT_EQ(enabledKinds(), QStringLiteral("rb_4rb_6"));
    find(QStringLiteral("001"));
    // A record's id carries the time, as in J250616100000, so the clock moves on before the second
    // save.
    later(1);
    checkDates(QStringLiteral("2025/08/01"), QStringLiteral("2025/08/01"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().size(), 2);
}

// The status only affects the note and the line. The kind, its days, the panel, the key and the
// save work as for anyone in service.
TEST_P(OtherMaternityLeave, NotInServiceIsNotedEmptiesTheLineAndKeepsTheKindsDays)
{
    // An empty status counts as not in service, while a null one draws no note.
    const struct {
        QVariant zt;
        bool noted;
    } statuses[] = {{QStringLiteral("离职"), true}, {QStringLiteral(""), true}, {QVariant(), false}};
    int n = 1;
    for (const auto& s : statuses) {
        person(++n, {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}, {"zt", s.zt}});
        // Each round saves one leave, so the earlier ones are removed for the count of one below
        // to hold.
        exec(QStringLiteral("delete from xjxxb"));
        press("cb_2");
        // Loads him first, so that rb_6, 15 days and his name are in the window and the checks on
        // her cannot pass on leftovers.
        find(QStringLiteral("001"));
        find(QStringLiteral("00%1").arg(n));
        const QString her = kindLine(QStringLiteral("员工%1").arg(n), "可休哺乳假", 180);
        EXPECT_TRUE(boxes().isEmpty()) << n;
        EXPECT_EQ(line("st_20"), s.noted ? QStringLiteral("原因：不在职不享受。") : QString()) << n;
        EXPECT_EQ(line("st_10"), s.noted ? QString() : her) << n;
        EXPECT_EQ(checkedKind(), QStringLiteral("rb_4")) << n;
        EXPECT_EQ(text("sle_15"), QStringLiteral("哺乳假")) << n;
        EXPECT_EQ(allowance(), 1800) << n;
        EXPECT_EQ(window()->currentKey(), QStringLiteral("Y%1").arg(n)) << n;
        EXPECT_EQ(text("sle_2"), QStringLiteral("员工%1").arg(n)) << n;
        // Clicking the kind that is already checked writes the line the note had emptied; this
        // path does not look at the status.
        choose("rb_4");
        EXPECT_EQ(allowance(), 1800) << n;
        EXPECT_EQ(line("st_10"), her) << n;
        // her 180 days, in full
        checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/12/27"));
        // Both ends count: July to November give 31 + 31 + 30 + 31 + 30 = 153 days, and 27 in
        // December make 180, exactly the allowance, so no warning comes.
        EXPECT_EQ(text("sle_14"), QStringLiteral("180")) << n;
        EXPECT_TRUE(boxes().isEmpty()) << n;
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << n;
        ASSERT_EQ(records().size(), 1) << n;
        EXPECT_EQ(records()[0].text(QStringLiteral("xlh")), QStringLiteral("Y%1").arg(n)) << n;
        EXPECT_EQ(records()[0].value(QStringLiteral("day")).toDouble(), 180.0) << n;
        // the next employee in service is granted, and no note of hers stays
        find(QStringLiteral("001"));
        EXPECT_EQ(line("st_10"), kindLine(QStringLiteral("张三"), "可休护理假", 15)) << n;
        EXPECT_EQ(line("st_20"), QString()) << n;
    }
}

TEST_P(OtherMaternityLeave, AKindWithoutItsRowGivesNoneAndAKindNeedsNoEmployee)
{
    // Nobody is loaded yet. The kind still gives its reason and days, and the line starts with the
    // space that follows the empty name.
    choose("rb_4");
    EXPECT_EQ(line("st_10"), QStringLiteral(" 可休哺乳假 180 天。"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("哺乳假"));
    EXPECT_EQ(allowance(), 1800);
    // Two ways to have no days, a missing row for 哺乳假 and a null y_day for 护理假. Both must read as
    // 0 and still complete the lookup.
    exec(QStringLiteral("delete from cjb where dw = '12'"));
    exec(QStringLiteral("update cjb set y_day = null where dw = '14'"));
    find(QStringLiteral("001"));
    EXPECT_EQ(line("st_10"), kindLine(QStringLiteral("张三"), "可休护理假", 0));
    person(2, {{"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}});
    find(QStringLiteral("002"));
    EXPECT_EQ(line("st_10"), kindLine(QStringLiteral("员工2"), "可休哺乳假", 0));
    EXPECT_EQ(allowance(), 0);
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    // A single day is already over an allowance of 0, so leaving the dates warns.
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})); // the save does not compare
}

TEST_P(OtherMaternityLeave, TheClearFreesBothKindsAndKeepsTheAllowance)
{
    find(QStringLiteral("001"));
    ASSERT_EQ(enabledKinds(), QStringLiteral("rb_6"));
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/03"));
    // The clear has to replace this typed reason with the window's opening text, not with an empty
    // field.
    ts::retype(get("sle_15"), QStringLiteral("改过的事由"));
    press("cb_2");
    EXPECT_EQ(checkedKind(), QString());
    EXPECT_EQ(enabledKinds(), QStringLiteral("rb_4rb_6"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("产假（其它）"));
    // sle_15 is left out of the list, since it goes back to its opening text while these become
    // empty.
    for (const char* field : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9",
                              "sle_10", "sle_11", "sle_12", "sle_13", "sle_14", "sle_16"})
        EXPECT_EQ(text(field), QString()) << field;
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(window()->currentKey(), QString());
    EXPECT_EQ(window()->currentName(), QString());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
    EXPECT_TRUE(boxes().isEmpty()); // unchecking runs no click
    // the nursing days still drive the date warning, with nobody loaded
    EXPECT_EQ(allowance(), 150);
    // From 1 to 16 July is 16 days, 160 tenths against the 150 kept from before the clear, so the
    // warning comes.
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/16"));
    EXPECT_EQ(boxes(), QStringList{kDatesOverAllowance});
    EXPECT_EQ(save(), QStringList{kNoEmployee});
}

TEST_P(OtherMaternityLeave, TheSaveWritesTheKindAsReasonAndNoMiscarriageFlag)
{
    find(QStringLiteral("001"));
    // From 1 to 15 July is 15 days, equal to the allowance. The limit itself is still allowed.
    checkDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/15"));
    EXPECT_TRUE(boxes().isEmpty());
    // Answers yes to the print question, which hands the new record's id over and opens the slip
    // window.
    EXPECT_EQ(save(true), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增其他假"));
    EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
    QWidget* slip = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
    ASSERT_TRUE(slip);
    slip->close();
    const auto rows = records();
    ASSERT_EQ(rows.size(), 1);
    // int1 is stored as a zero and int2 stays null.
    expectRecord(rows[0], recordOf({{"type", QStringLiteral("产假")},
                                    {"liy", QStringLiteral("护理假")},
                                    {"star", QStringLiteral("2025/07/01")},
                                    {"endr", QStringLiteral("2025/07/15")},
                                    {"day", 15.0},
                                    {"int1", 0.0},
                                    {"int2", QVariant()}}));
    // The save button stays disabled after a save until the clear, so the same form cannot be
    // written twice.
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    press("cb_2");
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
}

TEST_P(OtherMaternityLeave, APickRunsTheLookupByCode)
{
    // Two employees share the name, so the search by name must offer a list and cannot load either
    // at once.
    person(2, {{"name", QStringLiteral("王芳")}, {"sex", QStringLiteral("女")}, {"hun", QStringLiteral("已婚")}});
    person(3, {{"name", QStringLiteral("王芳")}, {"sex", QStringLiteral("女")}, {"hun", QStringLiteral("未婚")}});
    find(QStringLiteral("001"));
    find(QStringLiteral("王芳"), "rb_2");
    auto* list = get<pf::GridView>("dw_1");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->store().rowCount(), 2);
    // The list alone changes nothing: he stays loaded until a row is picked.
    EXPECT_EQ(window()->currentKey(), QStringLiteral("Y1"));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(pf::ux(20), pf::uy(2200)));
    EXPECT_TRUE(list->isVisible()); // no background click hides it
    // The order of the two rows is not assumed; the loop looks for code 003 and needs it to be in
    // the list. Store rows count from 1 and the model's from 0, hence the - 1 below.
    int unmarried = 1;
    while (list->store().itemString(unmarried, QStringLiteral("code")) != QLatin1String("003"))
        ++unmarried;
    const QPoint at = list->visualRect(list->model()->index(unmarried - 1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(boxes(), QStringList{notice("未婚无此休假资格!")});
    EXPECT_FALSE(list->isVisible());
    // The pick switches the search back to code, puts 003 in the field and runs the ordinary
    // lookup, so the unmarried employee is turned away here too, with the same mixed form and the
    // same refused save.
    EXPECT_TRUE(radio("rb_1")->isChecked());
    EXPECT_EQ(text("sle_1"), QStringLiteral("003"));
    EXPECT_EQ(vadu::s_sss, QStringLiteral("003"));
    EXPECT_EQ(checkedKind(), QStringLiteral("rb_4"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
}

TEST_P(OtherMaternityLeave, APreselectionThatCannotReadItsRowGrantsNothing)
{
    // With the table renamed, reading the kind's row fails with an error, unlike a missing row,
    // which merely gives 0 days.
    exec(QStringLiteral("alter table cjb rename to cjb_away"));
    find(QStringLiteral("001"));
    expectReadError();
    // the lookup goes on: he is loaded, with no days
    EXPECT_EQ(window()->currentKey(), QStringLiteral("Y1"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(checkedKind(), QStringLiteral("rb_6"));
    EXPECT_EQ(allowance(), 0);
    EXPECT_EQ(line("st_10"), QString());
    // The kind's reason is not written when its row cannot be read, so the opening text stays
    // although rb_6 is checked.
    EXPECT_EQ(text("sle_15"), QStringLiteral("产假（其它）"));
    exec(QStringLiteral("alter table cjb_away rename to cjb"));
    // Once the table is back, a click on the kind already checked is enough to get the days and
    // the reason, with no new lookup.
    choose("rb_6");
    EXPECT_EQ(allowance(), 150);
    EXPECT_EQ(text("sle_15"), QStringLiteral("护理假"));
}

// Runs every test above once for each engine that ts::engines() lists.
INSTANTIATE_TEST_SUITE_P(Engines, OtherMaternityLeave, ::testing::ValuesIn(ts::engines()), engineParam);
