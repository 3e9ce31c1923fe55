// The staff windows' reads that fail: the database's error is shown once,
// never "nothing found" or an empty answer, and the step shows, fills and
// writes nothing it did not read.
#include "program_fixture.h"

using st::ProgramTest;

namespace {

class StaffReadErrors : public ::testing::Test, public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start(ts::Engine::SQLite));
        addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"));
        addEmployee(QStringLiteral("Y2"), QStringLiteral("002"), QStringLiteral("李四"));
        exec(QStringLiteral("insert into bmb (id, bm) values ('1', '办公室')"));
        exec(QStringLiteral("insert into zwb (id, zw) values ('1', '科员')"));
    }
    void TearDown() override { finish(); }
    static void expectReadErrorBox() { EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text()); }
    int formRows() const { return get<pf::FormView>("dw_1")->store().rowCount(); }
};

TEST_F(StaffReadErrors, ASearchThatCannotReadFindsNobodyAndSaysNotNotFound)
{
    open("w_change");
    // 1: the code count, 2: the key of the match, 3: the form's retrieval.
    for (int read : {1, 2, 3}) {
        SCOPED_TRACE(read);
        findByCode(QStringLiteral("002"));
        ASSERT_EQ(formRows(), 1);
        pf::FaultScript::failRead(read);
        findByCode(QStringLiteral("001"));
        expectReadErrorBox();
        // A failed count leaves the window as a miss does; a load that failed
        // leaves no employee shown, so none is saved as if found now.
        if (read == 1) {
            EXPECT_EQ(get<pf::FormView>("dw_1")->store().itemString(1, QStringLiteral("code")), QStringLiteral("002"));
        } else {
            EXPECT_EQ(formRows(), 0);
        }
        EXPECT_EQ(get<QLineEdit>("sle_1")->text(), QStringLiteral("001"));
    }
}

TEST_F(StaffReadErrors, TheNameSearchAndItsPickList)
{
    open("w_change");
    get<QRadioButton>("rb_2")->setChecked(true);
    // 1: the exact count, 2: the pick list.
    for (int read : {1, 2}) {
        SCOPED_TRACE(read);
        pf::FaultScript::failRead(read);
        enter("sle_1", QStringLiteral("张"));
        expectReadErrorBox();
        EXPECT_FALSE(get<pf::GridView>("dw_2")->isVisible());
        EXPECT_EQ(get<QLineEdit>("sle_1")->text(), QStringLiteral("张"));
        EXPECT_EQ(formRows(), 0);
    }
    enter("sle_1", QStringLiteral("张"));
    EXPECT_TRUE(get<pf::GridView>("dw_2")->isVisible());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(StaffReadErrors, TheEntryWindowShowsOneBoxFillsNoListAfterTheFailureAndSavesNothing)
{
    // Reads at open: the pinyin table (until it has been read once on the
    // database), then count and values of positions, departments and
    // statuses.
    struct Case { bool pinyinRead; int read; bool zw, bm; } cases[] = {
        {false, 1, false, false}, {false, 2, false, false}, {true, 1, false, false}, {true, 2, false, false},
        {true, 3, true, false},   {true, 4, true, false},   {true, 5, true, true},   {true, 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        st::closeWindows();
        pf::FaultScript::failRead(c.read);
        open("w_input");
        expectReadErrorBox();
        EXPECT_EQ(get<QComboBox>("ddlb_1")->count(), c.zw ? 1 : 0);
        EXPECT_EQ(get<QComboBox>("ddlb_2")->count(), c.bm ? 1 : 0);
        EXPECT_EQ(get<QComboBox>("ddlb_5")->count(), 0);
        // An employee saved now would be stored without the lists' values.
        EXPECT_FALSE(get<QPushButton>("cb_2")->isEnabled());
        pf::FaultScript::clear();
    }
}

TEST_F(StaffReadErrors, TheEntrysCodeCheckThatCannotReadSavesNothing)
{
    open("w_input");
    ts::retype(get<QLineEdit>("sle_2"), QStringLiteral("9001"));
    enter("sle_3", QStringLiteral("王五"));
    ts::retype(get<QLineEdit>("sle_5"), QStringLiteral("110101198001011234"));
    ts::pressTab(get<QLineEdit>("sle_5"));
    pf::MessageBoxScript::take();
    pf::FaultScript::failRead(1);
    press("cb_2");
    expectReadErrorBox();
    EXPECT_EQ(pf::sqlca().selectAll(QStringLiteral("select id from main where code = '9001'")).size(), 0);
    press("cb_2");
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"提示|数据保存成功!"});
}

} // namespace
