// A network to the server that is lost: the server's packets no longer
// arrive, and nothing tells the program so. The event that meets it fails
// with the database's error within seconds rather than freezing the window,
// and the first event after the network is back works.
#include "program_fixture.h"

#include <QElapsedTimer>
#include <memory>
#include <tuple>
#include <unistd.h>

using st::ProgramTest;
using ts::Engine;

namespace {

class LostNetwork : public ::testing::Test, public ProgramTest {
protected:
    void SetUp() override
    {
        // The same gate as every server test, and a network of its own needs
        // administrator rights.
        if (!ts::available(Engine::PostgreSQL))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        if (geteuid() != 0)
            GTEST_SKIP() << "a network of the test's own needs administrator rights";
        server = std::make_unique<st::OwnServer>("pg-netns");
        if (server->conn.isEmpty())
            GTEST_SKIP() << "no network of its own could be made here";
        startOn(server->conn);
    }
    void TearDown() override
    {
        finishOn();
        server.reset();
    }
    // A lookup in the open window: how long it took, and the boxes it showed.
    std::pair<qint64, QList<st::Box>> lookUp()
    {
        QElapsedTimer clock;
        clock.start();
        findByCode(QStringLiteral("001"));
        return {clock.elapsed(), pf::MessageBoxScript::take()};
    }
    int rowsShown() { return get<pf::FormView>("dw_1")->store().rowCount(); }

    std::unique_ptr<st::OwnServer> server;
};

TEST_F(LostNetwork, AnEventFailsWithinSecondsAndTheFirstOneAfterTheNetworkIsBackWorks)
{
    open("w_change");
    auto [took, boxes] = lookUp();
    ASSERT_TRUE(boxes.isEmpty());
    ASSERT_EQ(rowsShown(), 1);

    ASSERT_TRUE(server->run("drop"));
    // Not speed figures: seconds, where TCP alone would retry for many minutes.
    std::tie(took, boxes) = lookUp();
    EXPECT_LT(took, 60000);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误"));
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_TRUE(pf::sqlca().connectionLost());
    // Still gone: connecting again gives up as soon.
    std::tie(took, boxes) = lookUp();
    EXPECT_LT(took, 60000);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误"));

    ASSERT_TRUE(server->run("restore"));
    std::tie(took, boxes) = lookUp();
    EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? std::string() : boxes[0].text.toStdString());
    EXPECT_EQ(rowsShown(), 1);
    EXPECT_FALSE(pf::sqlca().connectionLost());
}

} // namespace
