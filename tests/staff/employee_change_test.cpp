/*
 * Drives the employee edit window through its real widgets against a test database, then checks
 * what the form shows, which message boxes appeared and which rows of main and xjxxb remain. A
 * fixture seeds two employees with leave records and opens the window afresh for each test. Tests
 * load an employee by typing a code into the search box, edit fields looked up by column name, and
 * press cb_3 to save, cb_1 to delete or cb_4 to close. A reply to the delete question has to be
 * scripted before the click that raises it, and the recorded boxes are read afterwards.
 */
#include "employee_fixture.h"
#include "staff/w_change.h"
#include "staff/employee_search.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class ChangeTest : public et::WindowTest {
protected:
    void SetUp() override
    {
        et::WindowTest::SetUp();
        // One flag is '0' and the other '1', so a single load shows both renderings: hsj appears
        // as 无 and j4 as 有.
        ts::addEmployee({{"id", "Y1"}, {"code", "001"}, {"name", "张三"}, {"py", "zs"}, {"bm", "办公室"},
                         {"hsj", "0"}, {"j4", "1"}});
        ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "李四"}, {"py", "ls"}});
        // The records point at their employee through xlh, which holds main.id. Y1 owns two and Y2
        // one, so a delete that reaches too far or not far enough shows up in the counts.
        ts::addLeaveRecord({{"id", "J1"}, {"xlh", "Y1"}, {"code", "001"}, {"type", "病假"}, {"day", 2}});
        ts::addLeaveRecord({{"id", "J2"}, {"xlh", "Y1"}, {"code", "001"}, {"type", "病假"}, {"day", 2}});
        ts::addLeaveRecord({{"id", "J3"}, {"xlh", "Y2"}, {"code", "002"}, {"type", "病假"}, {"day", 2}});
        w = open<staff::w_change>("w_change");
    }

    void find(const QString& code)
    {
        QLineEdit* box = w->search()->sle_1();
        ts::retype(box, code);
        ts::pressEnter(box);
    }
    QWidget* field(const char* column) { return w->form()->field(QString::fromLatin1(column)); }
    // The cast gives null when the column is missing or is shown by another kind of widget. Most
    // tests dereference the result at once, so use this for text columns and list() for
    // drop-downs.
    QLineEdit* line(const char* column) { return qobject_cast<QLineEdit*>(field(column)); }
    QComboBox* list(const char* column) { return qobject_cast<QComboBox*>(field(column)); }
    QPushButton* button(const char* name) { return child<QPushButton>(w, name); }
    // Taking the boxes also clears them, so a later check sees just the boxes raised since.
    // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is recorded
    // and value(0) yields an empty record instead of reading past the end.
    pf::BoxRecord onlyBox()
    {
        const auto boxes = pf::MessageBoxScript::take();
        EXPECT_EQ(boxes.size(), 1);
        return boxes.value(0);
    }

    staff::w_change* w = nullptr;
};

TEST_F(ChangeTest, OpensEmpty)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("员工数据修改"));
    EXPECT_EQ(w->form()->store().rowCount(), 0);
    EXPECT_FALSE(w->search()->pickListShown());
    EXPECT_EQ(QApplication::focusWidget(), w->search()->sle_1());
    for (const char* name : {"cb_1", "cb_3", "cb_4", "dw_1", "dw_2", "sle_1", "gb_1", "rb_1"})
        EXPECT_TRUE(w->findChild<QWidget*>(QString::fromLatin1(name))) << name;
}

TEST_F(ChangeTest, LoadShowsTheEmployeeInTheForm)
{
    find("001");
    EXPECT_EQ(line("code")->text(), QStringLiteral("001"));
    EXPECT_EQ(line("name")->text(), QStringLiteral("张三"));
    EXPECT_EQ(list("bm")->currentText(), QStringLiteral("办公室"));
    EXPECT_EQ(list("hsj")->currentText(), QStringLiteral("无"));
    EXPECT_EQ(list("j4")->currentText(), QStringLiteral("有"));
    EXPECT_EQ(list("sex")->currentText(), QStringLiteral("男"));
    EXPECT_EQ(field("code")->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(list("bj")->isEnabled());
    EXPECT_EQ(line("sfz")->accessibleName(), QStringLiteral("身份证"));
}

TEST_F(ChangeTest, SaveWritesTheEditsOfTheLoadedEmployee)
{
    find("001");
    ts::retype(line("name"), QStringLiteral("张三丰"));
    et::choose(list("hsj"), QStringLiteral("有"));
    et::choose(list("zt"), QStringLiteral("离职"));
    ts::click(button("cb_3"));
    const pf::BoxRecord b = onlyBox();
    EXPECT_EQ(ts::boxText(b), QStringLiteral("提示|数据保存成功！"));
    EXPECT_EQ(b.icon, pf::Icon::Information);
    // The where clause carries the expectations, so a count of 1 means every column matched. The
    // choice 有 must be stored as '1', and py must still be 'zs': changing the name does not
    // recompute it.
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1' and name = ? and hsj = '1' and zt = ? and py = 'zs'",
                        {QStringLiteral("张三丰"), QStringLiteral("离职")}),
              1);
    // The flags stay as they were: nothing follows from the status.
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1' and nxj = '1' and code = '001'"), 1);
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y2' and name = ?", {QStringLiteral("李四")}), 1);

    // A second save has nothing to write and succeeds again.
    ts::click(button("cb_3"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功！"});
}

TEST_F(ChangeTest, SaveWithNothingLoadedReportsSuccess)
{
    ts::click(button("cb_3"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功！"});
}

TEST_F(ChangeTest, SaveOfARowRemovedMeanwhileFailsAndKeepsTheEdits)
{
    find("002");
    // The row vanishes behind the form's back, so the save finds nothing to update. That has to be
    // reported as a failure, not as a success that wrote zero rows.
    ts::exec("delete from main where id = 'Y2'");
    ts::retype(line("name"), QStringLiteral("李四光"));
    ts::click(button("cb_3"));
    const pf::BoxRecord b = onlyBox();
    EXPECT_EQ(ts::boxText(b), QStringLiteral("错误|数据保存失败！"));
    EXPECT_EQ(line("name")->text(), QStringLiteral("李四光"));
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y2'"), 0);
}

// Each text field takes no more than its column holds, typed or pasted, and
// the save stores what the form shows.
TEST_F(ChangeTest, TextFieldsTakeAtMostTheirColumnsBytes)
{
    find("002");
    // The limit is in bytes, so a Chinese character costs more than a letter. At two bytes each,
    // ten characters of name make 20. In sfz the leading letter makes the count odd: 1 + 9 × 2 =
    // 19, and a tenth character would need 21, so it is dropped whole rather than split.
    struct Case { const char* column; QString input; QString kept; } cases[] = {
        {"name", QStringLiteral("一二三四五六七八九十十一"), QStringLiteral("一二三四五六七八九十")},
        {"py", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij")},
        {"sfz", QStringLiteral("a一二三四五六七八九十"), QStringLiteral("a一二三四五六七八九")},
        {"times", QStringLiteral("2001/09/01 08:00:00"), QStringLiteral("2001/09/01 08:00")},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ts::keepsTypedAndPasted(line(c.column), c.input, c.kept));
        ts::pressTab(line(c.column));
    }
    ts::click(button("cb_3"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功！"});
    // The expected values are picked by position, 0 for name and 2 for sfz, so reordering the
    // cases means changing these indexes too.
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y2' and name = ? and py = 'abcdefghij' and sfz = ? "
                        "and times = '2001/09/01 08:00'",
                        {cases[0].kept, cases[2].kept}),
              1);
}

// 月工资 takes what a number can be and nothing else, so the save stores
// what the field shows.
TEST_F(ChangeTest, TheSalaryTakesOnlyANumber)
{
    find("002");
    QLineEdit* salary = line("ygz");
    ASSERT_TRUE(salary);
    et::expectSalaryCases(salary);
    // The letters are refused and the digits stay, leaving 2500.5 both in the field and in the
    // column.
    ts::retype(salary, QStringLiteral("2500.5ZZ"));
    ts::pressTab(salary);
    ts::click(button("cb_3"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功！"});
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y2' and ygz = 2500.5"), 1);
    EXPECT_EQ(salary->text(), QStringLiteral("2500.5"));
}

// One reply to the delete question: the label names the test, answer is the button number handed
// to the script (1 for OK, 2 for Cancel), and deleted says whether the rows should be gone.
struct Answer {
    const char* label;
    int answer;
    bool deleted;
};

class DeleteAnswer : public ChangeTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(DeleteAnswer, DeletesTheEmployeeAndLeaveRecordsOnlyOnOk)
{
    find("001");
    // This name is typed but never saved. The question must quote it, which shows that the prompt
    // reads the form and not the database.
    ts::retype(line("name"), QStringLiteral("未存"));
    pf::MessageBoxScript::answer(GetParam().answer);
    ts::click(button("cb_1"));
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_GE(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("删除！"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("确实删除*未存*的所有数据吗?"));
    EXPECT_EQ(boxes[0].icon, pf::Icon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, pf::Buttons::OKCancel);
    // Button 2 is Cancel, so pressing Enter by reflex does not delete anything.
    EXPECT_EQ(boxes[0].defaultButton, 2);
    if (GetParam().deleted) {
        // This has to be an ASSERT, because the next line indexes the second box.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(ts::boxText(boxes[1]), QStringLiteral("提示|数据保存成功！"));
        EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1'"), 0);
        EXPECT_EQ(ts::count("select count(*) from xjxxb where xlh = 'Y1'"), 0);
        EXPECT_EQ(w->form()->store().rowCount(), 0);
    } else {
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1'"), 1);
        EXPECT_EQ(ts::count("select count(*) from xjxxb where xlh = 'Y1'"), 2);
        EXPECT_EQ(line("name")->text(), QStringLiteral("未存"));
    }
    // Other employees and their records are never touched.
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y2'"), 1);
    EXPECT_EQ(ts::count("select count(*) from xjxxb where xlh = 'Y2'"), 1);
    EXPECT_EQ(w->search()->sle_1()->text(), QStringLiteral("001"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteAnswer,
                         ::testing::Values(Answer{"Ok", 1, true}, Answer{"Cancel", 2, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ChangeTest, DeleteWithNothingLoadedDoesNothing)
{
    ts::click(button("cb_1"));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ChangeTest, DeleteOfAnEmployeeWithoutRecordsAndANullName)
{
    // A null name is quoted as 空 in the question. Y3 also has no leave records, so removing zero
    // rows from xjxxb must not count as a failure.
    ts::addEmployee({{"id", "Y3"}, {"code", "003"}, {"name", QVariant()}});
    find("003");
    pf::MessageBoxScript::answer(1);
    ts::click(button("cb_1"));
    EXPECT_EQ(ts::boxTexts(), (QStringList{"删除！|确实删除*空*的所有数据吗?", "提示|数据保存成功！"}));
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y3'"), 0);
}

TEST_F(ChangeTest, FailureAtTheLeaveRecordsChangesNothing)
{
    find("001");
    // With the table renamed, the statement on the leave records fails. The employee must then
    // survive in the database and in the form, and the message differs from the one for a failure
    // on main.
    ts::exec("alter table xjxxb rename to xjxxb_away");
    pf::MessageBoxScript::answer(1);
    ts::click(button("cb_1"));
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(ts::boxText(boxes[1]), QStringLiteral("提示|数据保存出错!"));
    EXPECT_EQ(boxes[1].icon, pf::Icon::StopSign);
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1'"), 1);
    EXPECT_EQ(w->form()->store().itemString(1, "id"), QStringLiteral("Y1"));
}

TEST_F(ChangeTest, FailureAtTheEmployeeUndoesBothAndKeepsTheOperatorsEdits)
{
    find("001");
    ts::retype(line("py"), QStringLiteral("qqb"));
    // The trigger rejects just the delete of Y1 from main. Both leave records must still be there
    // afterwards, so their removal has to be rolled back along with it.
    ts::exec("create trigger keep_y1 before delete on main when old.id = 'Y1' "
             "begin select raise(abort, 'kept'); end");
    pf::MessageBoxScript::answer(1);
    ts::click(button("cb_1"));
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(ts::boxText(boxes[1]), QStringLiteral("错误|数据保存失败！"));
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1'"), 1);
    EXPECT_EQ(ts::count("select count(*) from xjxxb where xlh = 'Y1'"), 2);

    // The form shows the employee with the edit typed, and no removal is
    // left pending for the next save.
    ASSERT_EQ(w->form()->store().rowCount(), 1);
    EXPECT_EQ(w->form()->store().deletedCount(), 0);
    EXPECT_EQ(line("name")->text(), QStringLiteral("张三"));
    EXPECT_EQ(line("py")->text(), QStringLiteral("qqb"));
    // Now that nothing blocks the delete any more, a removal still pending would take effect on
    // this save. Finding Y1 with py 'qqb' shows that the save was a plain update.
    ts::exec("drop trigger keep_y1");
    ts::click(button("cb_3"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功！"});
    EXPECT_EQ(ts::count("select count(*) from main where id = 'Y1' and py = 'qqb'"), 1);
}

TEST_F(ChangeTest, SearchingAnotherEmployeeDropsUnsavedEdits)
{
    find("001");
    ts::retype(line("name"), QStringLiteral("改了"));
    find("002");
    EXPECT_EQ(line("name")->text(), QStringLiteral("李四"));
    // Loading 001 again brings back the stored name, so the edit was neither written nor
    // remembered when the search moved on, and no question was asked.
    find("001");
    EXPECT_EQ(line("name")->text(), QStringLiteral("张三"));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ChangeTest, ExitCloses)
{
    ts::click(button("cb_4"));
    // A deferred delete waits for an event loop, which the test does not run, so it is delivered
    // by hand before the registry is checked. Do not use w after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pf::WindowRegistry::find("w_change"));
}

} // namespace
