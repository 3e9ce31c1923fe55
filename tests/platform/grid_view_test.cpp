// How a grid shows its columns: every one in view at open, at its layout
// width at least; a value its column cuts in the cell's tooltip; a total
// and a figure whole.
#include "data/leave_records.h"
#include "department_defs.h"
#include "platform/dataviews.h"
#include "platform/windows.h"
#include "support/builders.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

namespace {

const QString kLong = QStringLiteral("探亲假（父母）探亲假（配偶）"); // 28 of bm's 30 bytes

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        window.resize(1200, 400);
        for (const auto& [id, bm] : {std::pair{"1", QStringLiteral("办公室")}, std::pair{"2", kLong}}) {
            ASSERT_TRUE(sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QString::fromLatin1(id)},
                                                                  {QStringLiteral("bm"), bm}}));
            ASSERT_EQ(sqlca().commit(), 0);
        }
    }
    // A grid of the departments at (10, 10), `width` pixels wide, shown.
    GridView* grid(int width, bool floating = false)
    {
        auto* g = new GridView(&window, QStringLiteral("dw_1"));
        g->setFloating(floating);
        g->setGeometry(10, 10, width, 200);
        g->setDataObject(et::departments());
        EXPECT_EQ(g->setTransObject(&sqlca()), 1);
        EXPECT_EQ(g->retrieve(), 2);
        g->show();
        EXPECT_TRUE(ts::showActive(&window));
        return g;
    }

    QWidget window;
};

TEST_F(GridViewTest, AViewTooNarrowForItsColumnsWidensUntilTheyAreInView)
{
    GridView* g = grid(100); // the columns take 66 + 131 pixels
    EXPECT_TRUE(ts::columnsInView(g));
    EXPECT_EQ(g->x(), 10);
    EXPECT_EQ(g->columnWidth(0), ux(300));
    EXPECT_EQ(g->columnWidth(1), ux(600)); // no room beyond the layout widths
    EXPECT_EQ(ts::cellToolTip(g, 2, QStringLiteral("bm")), kLong);
    EXPECT_EQ(ts::cellToolTip(g, 1, QStringLiteral("bm")), QString());
    EXPECT_EQ(ts::cellToolTip(g, 1, QStringLiteral("id")), QString());

    // A retrieve, and the view given its width again, fit it afresh.
    ASSERT_EQ(g->retrieve(), 2);
    EXPECT_TRUE(ts::columnsInView(g));
    g->resize(100, 200);
    QTest::qWait(0);
    EXPECT_TRUE(ts::columnsInView(g));
}

TEST_F(GridViewTest, RoomInTheViewGoesToTheValuesItCutsAndAListOverTheWindowWidensForThem)
{
    GridView* roomy = grid(1000);
    EXPECT_EQ(roomy->width(), 1000);
    EXPECT_TRUE(ts::columnsInView(roomy));
    EXPECT_GT(roomy->columnWidth(1), ux(600));
    EXPECT_EQ(ts::cellToolTip(roomy, 2, QStringLiteral("bm")), QString());
    delete roomy;

    GridView* list = grid(100, true);
    EXPECT_TRUE(ts::columnsInView(list));
    EXPECT_EQ(ts::cellToolTip(list, 2, QStringLiteral("bm")), QString());
    EXPECT_LE(list->geometry().right(), window.width());

    // A window too narrow for the whole value: the list stops at its edge,
    // the value shows in its tooltip.
    window.resize(250, 400);
    list->resize(100, 200);
    QTest::qWait(0);
    EXPECT_TRUE(ts::columnsInView(list));
    EXPECT_LE(list->geometry().right(), window.width());
    EXPECT_EQ(ts::cellToolTip(list, 2, QStringLiteral("bm")), kLong);
}

TEST_F(GridViewTest, AGridAmongControlsStopsAtTheControlBesideIt)
{
    auto* beside = new QWidget(&window);
    beside->setGeometry(150, 0, 200, 300);
    GridView* g = grid(100);
    EXPECT_LE(g->geometry().right(), 150);
    // Nothing is beside a list drawn over the window.
    GridView* list = grid(100, true);
    EXPECT_TRUE(ts::columnsInView(list));
}

TEST_F(GridViewTest, ATotalIsNeverCut)
{
    for (int i = 1; i <= 4; ++i)
        ts::addLeaveRecord({{"id", QStringLiteral("J%1").arg(i)}, {"day", i % 2 ? 5001.5 : 5001.0}});
    DataDef d;
    d.name = QStringLiteral("t_days");
    d.select = QStringLiteral("select id, day from xjxxb order by id");
    Column id = et::shownText("id", "序号", 200);
    Column day = et::shownText("day", "天", 60); // narrower than the total
    day.type = ColType::Decimal;
    day.decimals = 1;
    d.columns = {id, day};
    d.summary = {{QStringLiteral("id"), QStringLiteral("共："), {}, 1},
                 {QStringLiteral("day"), {}, QStringLiteral("day"), 1}};
    GridView g(&window, QStringLiteral("dw_1"));
    g.setGeometry(10, 10, 200, 200);
    g.setDataObject(d);
    ASSERT_EQ(g.setTransObject(&sqlca()), 1);
    ASSERT_EQ(g.retrieve(), 4);
    ASSERT_TRUE(ts::showActive(&window));
    const QModelIndex total = g.model()->index(4, 1);
    ASSERT_EQ(total.data().toString(), QStringLiteral("20005.0"));
    EXPECT_GE(g.columnWidth(1), g.sizeHintForIndex(total).width());
    EXPECT_TRUE(ts::columnsInView(&g));
}

// A figure column is as wide as the widest value its type holds, with its
// sign, whatever rows it shows and however much a text beside it wants.
TEST_F(GridViewTest, AFigureColumnHoldsTheWidestValueOfItsTypeWhole)
{
    const struct {
        const char* column;
        QVariant widest;
        const char* shown;
    } figures[] = {
        {"int2", qint64(-2147483648LL), "-2147483648"}, // integer
        {"day", -9999999.9, "-9999999.9"},              // numeric(8,1)
        {"mun1", -9999999999.99, "-9999999999.99"},     // numeric(12,2)
    };
    QVariantMap widest{{"id", "J1"}, {"liy", QString(50, QChar(u'理'))}};
    for (const auto& f : figures)
        widest.insert(QString::fromLatin1(f.column), f.widest);
    ts::addLeaveRecord(widest);
    DataDef d;
    d.name = QStringLiteral("t_figures");
    d.select = QStringLiteral("select id, liy, int2, day, mun1 from xjxxb where id = :id");
    d.arguments = {QStringLiteral("id")};
    d.columns = {et::shownText("id", "序号", 200), et::shownText("liy", "理由", 300)};
    for (const auto& f : figures) {
        Column c = data::xjxxbColumn(QString::fromLatin1(f.column));
        c.heading = QStringLiteral("数");
        c.displayWidth = 60; // narrower than any of the values
        d.columns << c;
    }
    GridView g(&window, QStringLiteral("dw_1"));
    g.setGeometry(10, 10, 100, 200);
    g.setDataObject(d);
    ASSERT_EQ(g.setTransObject(&sqlca()), 1);
    ASSERT_EQ(g.retrieve({QStringLiteral("J1")}), 1);
    ASSERT_TRUE(ts::showActive(&window));
    EXPECT_TRUE(ts::columnsInView(&g));
    QList<int> widths;
    for (const auto& f : figures) {
        const QString column = QString::fromLatin1(f.column);
        ASSERT_EQ(g.model()->index(0, g.viewColumn(column)).data().toString(), QString::fromLatin1(f.shown));
        EXPECT_TRUE(ts::cellToolTip(&g, 1, column).isEmpty()) << f.column << " is cut";
        widths << g.columnWidth(g.viewColumn(column));
    }
    EXPECT_FALSE(ts::cellToolTip(&g, 1, QStringLiteral("liy")).isEmpty()); // the text gets no more room

    // Without rows the figure columns are as wide.
    ASSERT_EQ(g.retrieve({QStringLiteral("J9")}), 0);
    QTest::qWait(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.columnWidth(g.viewColumn(QString::fromLatin1(figures[i].column))), widths[i]) << figures[i].column;
}

} // namespace
