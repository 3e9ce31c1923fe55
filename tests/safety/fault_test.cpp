// Every writing event of the program, with the database made to fail at each
// of its statements and at its COMMIT in turn: the operator sees the failure
// box of that window and never its success box, and the database holds
// exactly what it held before the event. The last round fails nothing and
// must succeed.
#include "program_fixture.h"

#include <functional>

using st::ProgramTest;
using ts::Engine;

namespace {

// What the operator should see after a failed save. The box is held in the form st::boxText()
// gives, so the two compare as plain strings.
struct Expected {
    QString box; // "title|text"
    pf::Icon icon;
};

// One save as data for FaultTest. seed fills the tables once; prepare and act then run in every
// round, and prepare must bring the window to the same state each time. failure is asked with the
// number of the step that failed, since a save may answer differently by statement.
struct WritingEvent {
    const char* name;
    std::function<void(ProgramTest&)> seed;    // once, before the first round
    std::function<void(ProgramTest&)> prepare; // each round: open the window, type
    std::function<void(ProgramTest&)> act;     // the click that saves
    std::function<Expected(int step)> failure; // step 0 is the COMMIT
    QString success;
};

// For saves that show the same box whichever step fails. The result holds its own copy of the box
// and can be called long after this function has returned.
std::function<Expected(int)> always(const char* box, pf::Icon icon)
{
    const Expected e{QString::fromUtf8(box), icon};
    return [e](int) { return e; };
}

// Leaves exactly two rows, ids 1 and 2, which the row numbers in listEditor() rely on. Table and
// column names cannot be bound as parameters and are put into the text; the values are bound.
void seedLists(ProgramTest&, const char* table, const char* column)
{
    ProgramTest::exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
    for (const auto& [id, name] : {std::pair{"1", "甲"}, std::pair{"2", "乙"}})
        ProgramTest::exec(QStringLiteral("insert into %1 (id, %2) values (?, ?)")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                          {QString::fromLatin1(id), QString::fromUtf8(name)});
}

// A list editor's save: one row changed, one removed, one added.
WritingEvent listEditor(const char* window, const char* table, const char* column)
{
    // The functions run long after this call, so they capture by copy. The pointers stay valid
    // because the callers pass string literals. The window's name also serves as the event's name
    // in the test's title.
    return {window,
            [=](ProgramTest& p) { seedLists(p, table, column); },
            [=](ProgramTest& p) {
                p.open(window, pf::OpenAs::Modal);
                auto* g = p.get<pf::GridView>("dw_1");
                const QString col = QString::fromLatin1(column);
                ts::typeInCell(g, 1, col, QStringLiteral("甲改"));
                // The model counts rows from 0 while typeInCell() counts from 1, so index 1 is the
                // second row, 乙. The click makes it the current row for the delete.
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualRect(g->model()->index(1, g->viewColumn(col))).center());
                // The answer is queued before the button is pressed, because the question comes up
                // during the press.
                pf::MessageBoxScript::answer(1);
                p.press("cb_2"); // 删除
                p.press("cb_1"); // 增加
                // Deleting 乙 left one row and the added one follows it, so the new row is row 2
                // again.
                ts::typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("3"));
                ts::typeInCell(g, 2, col, QStringLiteral("丙"));
                pf::MessageBoxScript::take();
            },
            [](ProgramTest& p) { p.press("cb_3"); },
            always("错误|数据保存出错!", pf::Icon::StopSign),
            QStringLiteral("提示|数据保存成功!")};
}

// A leave-rule editor's save: the days of the first two rows changed.
WritingEvent ruleEditor(const char* window)
{
    return {window,
            [](ProgramTest&) {},
            [=](ProgramTest& p) {
                p.open(window, pf::OpenAs::Modal);
                auto* g = p.get<pf::GridView>("dw_1");
                // Types 51 and 52. The bound covers a rule table with fewer than two rows. A
                // failed round leaves the stored days as they were, so the same values are a
                // change again in the next round.
                for (int r = 1; r <= qMin(2, g->store().rowCount()); ++r)
                    ts::typeInCell(g, r, QStringLiteral("y_day"), QString::number(50 + r));
            },
            [](ProgramTest& p) { p.press("cb_1"); },
            always("错误|数据保存失败！", pf::Icon::Information),
            QStringLiteral("提示|数据保存成功！")};
}

// Built on the first call and shared from then on. The test parameter is an index into this list,
// used by event() and by the naming of the tests, so both see the same order.
const QList<WritingEvent>& writingEvents()
{
    static const QList<WritingEvent> events = {
        {"w_input",
         [](ProgramTest&) {
             ProgramTest::exec(QStringLiteral("insert into bmb (id, bm) values ('1', '办公室')"));
             ProgramTest::exec(QStringLiteral("insert into zwb (id, zw) values ('1', '科员')"));
         },
         [](ProgramTest& p) {
             p.open("w_input");
             ts::retype(p.get<QLineEdit>("sle_2"), QStringLiteral("9001"));
             p.enter("sle_3", QStringLiteral("王五"));
             ts::retype(p.get<QLineEdit>("sle_5"), QStringLiteral("110101198001011234"));
             // Tab moves out of the field as an operator would, so what the window does on leaving
             // it is over before the save is clicked.
             ts::pressTab(p.get<QLineEdit>("sle_5"));
         },
         [](ProgramTest& p) { p.press("cb_2"); },
         always("提示|数据保存出错!", pf::Icon::StopSign),
         QStringLiteral("提示|数据保存成功!")},
        {"w_change_save",
         [](ProgramTest&) { ProgramTest::addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三")); },
         [](ProgramTest& p) {
             p.open("w_change");
             p.findByCode(QStringLiteral("001"));
             ts::retype(p.get<pf::FormView>("dw_1")->field(QStringLiteral("name")), QStringLiteral("张三丰"));
         },
         [](ProgramTest& p) { p.press("cb_3"); },
         always("错误|数据保存失败！", pf::Icon::Information),
         QStringLiteral("提示|数据保存成功！")},
        {"w_change_delete",
         [](ProgramTest&) {
             ProgramTest::addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"));
             // Two leave records hang on the employee, so the delete has to touch two tables. A
             // failure in between would show as records gone while the employee remains.
             for (const char* id : {"J1", "J2"})
                 ProgramTest::exec(QStringLiteral("insert into xjxxb (id, xlh, code, type, day) "
                                                  "values (?, 'Y1', '001', '病假', 2)"),
                                   {QString::fromLatin1(id)});
         },
         [](ProgramTest& p) {
             p.open("w_change");
             p.findByCode(QStringLiteral("001"));
         },
         [](ProgramTest& p) {
             pf::MessageBoxScript::answer(1);
             p.press("cb_1");
         },
         // The leave records go first; their failure has a box of its own.
         [](int step) {
             // Statement 1 removes the leave records and has its own box. The COMMIT, step 0, and
             // the statements from 2 on share the other one.
             return step == 1 ? Expected{QStringLiteral("提示|数据保存出错!"), pf::Icon::StopSign}
                              : Expected{QStringLiteral("错误|数据保存失败！"), pf::Icon::Information};
         },
         QStringLiteral("提示|数据保存成功！")},
        listEditor("w_setup_bm", "bmb", "bm"),
        listEditor("w_setup_zw", "zwb", "zw"),
        ruleEditor("w_setup_cj"),
        ruleEditor("w_setup_hj"),
        ruleEditor("w_setup_tqj"),
        ruleEditor("w_setup_nxj"),
        ruleEditor("w_setup_nxj_sj"),
        ruleEditor("w_setup_nxj_bj"),
        ruleEditor("w_setup_sangj"),
        {"w_mm",
         [](ProgramTest&) {},
         [](ProgramTest& p) {
             p.open("w_mm", pf::OpenAs::Modal);
             // The first box takes the present password, the other two the same new one. The
             // present one stays right in every round because a failed change must not have been
             // stored.
             for (const char* box : {"sle_1", "sle_2", "sle_3"})
                 ts::retype(p.get<QLineEdit>(box), QString::fromLatin1(box) == u"sle_1" ? ts::kTestAdminPassword
                                                                                          : QStringLiteral("new-pw"));
         },
         [](ProgramTest& p) { p.press("cb_1"); },
         always("错误|密码修改失败！", pf::Icon::Information),
         QStringLiteral("提示|密码修改成功！")},
        {"w_nxj",
         [](ProgramTest&) {
             ProgramTest::addEmployee(QStringLiteral("Y150101080000"), QStringLiteral("1001"), QStringLiteral("张三"));
         },
         [](ProgramTest& p) {
             p.open("w_nxj");
             p.findByCode(QStringLiteral("1001"));
             p.leaveDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/05"));
         },
         [](ProgramTest& p) { p.press("cb_1"); },
         always("提示|数据保存出错!", pf::Icon::StopSign),
         QStringLiteral("提示|数据保存成功!")},
    };
    return events;
}

// One test for each pair of engine and event. The program fixture is a second base whose start()
// and finish() are called by hand. TearDown also runs after a skip, so finish() is called even
// when start() was not.
class FaultTest : public ::testing::TestWithParam<std::tuple<Engine, int>>, public ProgramTest {
protected:
    void SetUp() override
    {
        if (!ts::available(std::get<0>(GetParam())))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ASSERT_TRUE(start(std::get<0>(GetParam())));
    }
    void TearDown() override { finish(); }
    const WritingEvent& event() const { return writingEvents()[std::get<1>(GetParam())]; }
};

// Raises the failing step until nothing fails. A save of three statements takes five rounds: the
// COMMIT fails in round 0, statements 1 to 3 in the next three, and in round 4 the fault is never
// reached, so the save must succeed.
TEST_P(FaultTest, AFailureAnywhereLeavesTheDatabaseAsItWas)
{
    const WritingEvent& e = event();
    e.seed(*this);
    int step = 0; // 0: the COMMIT fails; n: the n-th statement of the save
    for (;; ++step) {
        // Ends the loop if the fault is hit every time. A save of n statements finishes at step n
        // + 1, so the limit leaves room for 18 statements.
        ASSERT_LT(step, 20) << "the save never ran to its end";
        SCOPED_TRACE(step == 0 ? std::string("COMMIT") : "statement " + std::to_string(step));
        // The window of the failed round still holds its edits; prepare has to begin with a
        // freshly opened one.
        st::closeWindows();
        e.prepare(*this);
        // A fatal check inside prepare leaves just that function, so the round has to be stopped
        // here.
        if (HasFatalFailure())
            return;
        pf::MessageBoxScript::take();
        // Taken after prepare, so that the comparison covers the saving click alone.
        const auto before = ts::databaseContents(pf::sqlca());
        pf::FaultScript::clear();
        if (step == 0)
            pf::FaultScript::failCommit();
        else
            pf::FaultScript::failStatement(step);
        e.act(*this);
        // A fault still pending was never reached. This has to be read before clear(), which takes
        // the fault away.
        const bool failed = !pf::FaultScript::pending();
        pf::FaultScript::clear();
        const QList<st::Box> boxes = pf::MessageBoxScript::take();
        const QStringList texts = st::boxTexts(boxes);
        EXPECT_FALSE(pf::sqlca().inTransaction());
        if (!failed) {
            // Fewer statements than `step`: nothing failed, the save must have.
            EXPECT_GT(step, 1) << "a save that runs no statement";
            EXPECT_TRUE(texts.contains(e.success)) << texts.join(u',').toStdString();
            // Guards against a success box shown for a save that never reached the database.
            EXPECT_NE(ts::databaseContents(pf::sqlca()), before) << "the save wrote nothing";
            break;
        }
        const Expected want = e.failure(step);
        ASSERT_FALSE(boxes.isEmpty());
        // The last box counts, because others may come before it, such as the question a delete
        // asks.
        EXPECT_EQ(st::boxText(boxes.last()), want.box) << texts.join(u',').toStdString();
        EXPECT_EQ(boxes.last().icon, want.icon);
        EXPECT_FALSE(texts.contains(e.success)) << texts.join(u',').toStdString();
        EXPECT_EQ(ts::databaseContents(pf::sqlca()), before);
    }
}

// The range excludes its end, so the 14 events get the indices 0 to 13, and a new entry in the
// list is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Saves, FaultTest,
                         ::testing::Combine(::testing::ValuesIn(ts::engines()),
                                            ::testing::Range(0, int(writingEvents().size()))),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. That is why the two events of w_change carry names of
                             // their own.
                             return ts::engineName(std::get<0>(info.param)) + "_"
                                 + writingEvents()[std::get<1>(info.param)].name;
                         });

} // namespace
