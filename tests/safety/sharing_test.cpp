// Several operators on one database: a second program on the same SQLite
// file, and a PostgreSQL server that goes away and comes back.
#include "platform/unit_of_work.h"
#include "program_fixture.h"
#include "support/openwatch.h"

#include <QElapsedTimer>

using st::ProgramTest;
using ts::Engine;

namespace {

pf::ColumnValues position(const QString& id)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("zw"), QStringLiteral("科长")}};
}

// Adds one department in the open department editor and saves it.
void addDepartmentIn(ProgramTest& p, const QString& id)
{
    auto* g = p.get<pf::GridView>("dw_1");
    p.press("cb_1");
    ts::typeInCell(g, g->store().rowCount(), QStringLiteral("id"), id);
    ts::typeInCell(g, g->store().rowCount(), QStringLiteral("bm"), QStringLiteral("部门") + id);
    p.press("cb_3");
}

// Another program on the same database: its own connection, its own saves.
class SecondProgram {
public:
    explicit SecondProgram(const QString& conn)
    {
        t.DBMS = QStringLiteral("ODBC");
        t.DBParm = QStringLiteral("ConnectString='%1'").arg(conn);
        EXPECT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    }
    bool save(const QString& id)
    {
        return pf::unitOfWork(t, [&] { return t.insertRow(QStringLiteral("zwb"), position(id)); });
    }
    pf::Transaction t;
};

class SharedFile : public ::testing::Test, public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start(Engine::SQLite));
        addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"));
    }
    void TearDown() override { finish(); }
    void addDepartment(const QString& id) { addDepartmentIn(*this, id); }
};

TEST_F(SharedFile, AnIdleProgramHoldsNoLockAfterALookup)
{
    open("w_change");
    findByCode(QStringLiteral("001"));
    ASSERT_EQ(get<pf::FormView>("dw_1")->store().rowCount(), 1);
    EXPECT_FALSE(pf::sqlca().inTransaction());

    SecondProgram other(ts::lastConnectString());
    EXPECT_TRUE(other.save(QStringLiteral("1"))) << other.t.SQLErrText.toStdString();
    // No reader keeps an old snapshot: the log can be emptied into the file.
    const auto checkpoint = other.t.selectRow(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(checkpoint) << other.t.SQLErrText.toStdString();
    EXPECT_EQ(checkpoint->at(0).toInt(), 0);
    // And the idle program's next look sees the other's save.
    open("w_setup_zw", pf::OpenAs::Modal);
    EXPECT_EQ(get<pf::GridView>("dw_1")->store().rowCount(), 1);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(SharedFile, ALockHeldElsewhereFailsTheSaveQuicklyAndTheNextSaveSucceeds)
{
    SecondProgram other(ts::lastConnectString());
    ASSERT_TRUE(other.t.begin());
    ASSERT_TRUE(other.t.insertRow(QStringLiteral("zwb"), position(QStringLiteral("1"))));

    // Readers do not wait for the writer.
    open("w_setup_bm", pf::OpenAs::Modal);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    QElapsedTimer clock;
    clock.start();
    addDepartment(QStringLiteral("7"));
    // The data source's short busy timeout, not the driver's 100 s default.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"错误|数据保存出错!"});
    EXPECT_FALSE(pf::sqlca().inTransaction());

    ASSERT_EQ(other.t.commit(), 0);
    press("cb_3");
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"提示|数据保存成功!"});
    const auto stored = pf::sqlca().selectRow(QStringLiteral("select bm from bmb where id = '7'"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("部门7"));
}

TEST_F(SharedFile, EachSaveThatMeetsAFullDiskFailsAndKeepsTheOneConnection)
{
    const QString file = pf::sqliteDatabaseFile(ts::lastConnectString());
    const auto descriptors = [&] { return ts::openDescriptors(file); };
    open("w_nxj");
    findByCode(QStringLiteral("001"));
    leaveDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    pf::MessageBoxScript::take();
    const int opened = descriptors();
    ASSERT_GT(opened, 0);
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        pf::FaultScript::failCommitAsOnAFullDisk();
        press("cb_1");
        EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"提示|数据保存出错!"});
        EXPECT_EQ(descriptors(), opened);
    }
    press("cb_1");
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()).value(0), QStringLiteral("提示|数据保存成功!"));
    EXPECT_EQ(pf::sqlca().selectAll(QStringLiteral("select id from xjxxb")).size(), 1);
    EXPECT_EQ(descriptors(), opened);
}

// Another program holds a lock the leave save needs, its write transaction on
// SQLite, a lock on the leave records' table on a server: the save fails
// after a short wait and can be repeated once the lock is gone.
class LockHeldElsewhere : public ::testing::TestWithParam<Engine>, public ProgramTest {
protected:
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ASSERT_TRUE(start(GetParam()));
        addEmployee(QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"));
    }
    void TearDown() override { finish(); }
};

TEST_P(LockHeldElsewhere, TheLeaveSaveWaitsNoLongerThanTheTimeoutEither)
{
    open("w_nxj");
    findByCode(QStringLiteral("001"));
    leaveDates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    pf::MessageBoxScript::take();
    SecondProgram other(ts::lastConnectString());
    ASSERT_TRUE(other.t.begin());
    if (GetParam() == Engine::SQLite) {
        ASSERT_TRUE(other.t.insertRow(QStringLiteral("zwb"), position(QStringLiteral("1"))));
    } else {
        ASSERT_TRUE(other.t.execute(QStringLiteral("lock table xjxxb in exclusive mode")));
    }
    QElapsedTimer clock;
    clock.start();
    press("cb_1");
    // Not a speed figure: seconds, where the engine alone would wait far longer.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"提示|数据保存出错!"});
    EXPECT_FALSE(pf::sqlca().inTransaction());
    ASSERT_EQ(other.t.rollback(), 0);
    press("cb_1");
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()).value(0), QStringLiteral("提示|数据保存成功!"));
    EXPECT_EQ(pf::sqlca().selectAll(QStringLiteral("select id from xjxxb")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LockHeldElsewhere, ::testing::ValuesIn(ts::engines()), ts::engineParam);

class ServerRestart : public ::testing::Test, public ProgramTest {
protected:
    void SetUp() override
    {
        if (!ts::available(Engine::PostgreSQL))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ASSERT_FALSE(server.conn.isEmpty()) << "the test's own server did not start";
        startOn(server.conn);
    }
    void TearDown() override { finishOn(); }
    void addDepartment(const QString& id) { addDepartmentIn(*this, id); }
    st::OwnServer server;
};


TEST_F(ServerRestart, TheEventAfterTheOneThatMetTheLostConnectionWorks)
{
    open("w_setup_bm", pf::OpenAs::Modal);
    const auto save = [&] {
        press("cb_3");
        return st::boxTexts(pf::MessageBoxScript::take());
    };
    addDepartment(QStringLiteral("1"));
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"提示|数据保存成功!"});

    ASSERT_TRUE(server.run("restart"));
    // The save that meets the broken connection fails as any failed save does.
    addDepartment(QStringLiteral("2"));
    EXPECT_EQ(st::boxTexts(pf::MessageBoxScript::take()), QStringList{"错误|数据保存出错!"});
    EXPECT_TRUE(pf::sqlca().connectionLost());
    // The next one connects again first, and the row still pending goes in.
    EXPECT_EQ(save(), QStringList{"提示|数据保存成功!"});
    EXPECT_FALSE(pf::sqlca().connectionLost());
    EXPECT_EQ(pf::sqlca().selectAll(QStringLiteral("select id from bmb")).size(), 2);

    // A lookup that meets it reports the database's error, not "not found".
    st::closeWindows();
    open("w_change");
    ASSERT_TRUE(server.run("restart"));
    findByCode(QStringLiteral("001"));
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误"));
    EXPECT_NE(boxes[0].text, QStringLiteral("找不到相关信息！"));
    EXPECT_EQ(get<pf::FormView>("dw_1")->store().rowCount(), 0);
    findByCode(QStringLiteral("001"));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    EXPECT_EQ(get<pf::FormView>("dw_1")->store().rowCount(), 1);
}

} // namespace
