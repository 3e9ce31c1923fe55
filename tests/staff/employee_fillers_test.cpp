/*
 * Fills combo boxes from the database and compares their items and current text with the rows
 * behind them. Each test begins with bmb and zwb emptied, inserts its own names and passes a new
 * QComboBox to a filler. A filler is expected to append to the list, to leave the last appended
 * value as the current text and to return 1 even when nothing could be read. Where order matters,
 * the expectation is taken from the cursor or from the list itself, not from the order of the
 * inserts.
 */
#include "employee_fixture.h"
#include "staff/employee_fillers.h"

#include <QComboBox>
#include <QSet>

namespace {

QStringList items(const QComboBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.itemText(i);
    return out;
}

class FillerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        ts::exec("delete from bmb");
        ts::exec("delete from zwb");
    }
    void addDepartments(const QVariantList& names)
    {
        // Ids count up from 1 and are bound as text; a null QVariant in the list becomes a NULL
        // bm.
        int id = 1;
        for (const QVariant& n : names)
            ts::exec("insert into bmb (id, bm) values (?, ?)", {QString::number(id++), n});
    }
};

TEST_F(FillerTest, EmptyTableGivesNoItemsAndAnEmptyText)
{
    QComboBox list;
    EXPECT_EQ(staff::uf_get_bm(&list), 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentText(), QString());
}

TEST_F(FillerTest, RepeatedValueIsOfferedOnceAndTheLastFetchedIsTheText)
{
    addDepartments({"A", "A", "B"});
    QComboBox list;
    EXPECT_EQ(staff::uf_get_bm(&list), 1);
    const QStringList got = items(list);
    EXPECT_EQ(QStringList(got).size(), 2);
    EXPECT_TRUE(got.contains("A") && got.contains("B"));
    EXPECT_EQ(list.currentText(), got.last());
}

TEST_F(FillerTest, TextIsTheLastValueInTheDatabasesOrder)
{
    addDepartments({"X", "Y", "Z"});
    QStringList order;
    // Runs the filler's own cursor directly, so the expected order is whatever the database
    // delivers for that statement.
    for (const pf::Row& r : pf::sqlca().selectAll(staff::bmSource().cursor))
        order << r[0].toString();
    QComboBox list;
    staff::uf_get_bm(&list);
    EXPECT_EQ(items(list), order);
    EXPECT_EQ(list.currentText(), order.last());
}

TEST_F(FillerTest, CallingTwiceAppendsEveryValueAgainAndNothingIsEmptiedFirst)
{
    addDepartments({"A", "B"});
    QComboBox list;
    list.addItem("已有");
    staff::uf_get_bm(&list);
    staff::uf_get_bm(&list);
    const QStringList got = items(list);
    // One item from before plus two from each call makes five; positions 1 and 2 come from the
    // first call, 3 and 4 from the second.
    EXPECT_EQ(got.size(), 5);
    EXPECT_EQ(got.first(), QStringLiteral("已有"));
    EXPECT_EQ(got.mid(1, 2), got.mid(3, 2));
    EXPECT_EQ(list.currentText(), got.last());
}

TEST_F(FillerTest, NullValueAddsNoItem)
{
    // The count is 2 here while the table has three rows. If the NULL is among the first two
    // fetched, one name is left over and the list gets one item; if it comes last, both names
    // arrive.
    addDepartments({"A", QVariant(), "B"});
    QComboBox list;
    EXPECT_EQ(staff::uf_get_bm(&list), 1);
    const QStringList got = items(list);
    EXPECT_FALSE(got.contains(QString()));
    EXPECT_LE(got.size(), 2); // the count leaves the NULL out and bounds the fetches
    EXPECT_GE(got.size(), 1);
    EXPECT_EQ(list.currentText(), got.last());
}

struct SourceCase {
    const char* label;
    const char* count;
    int expected;
};

class FillerBounds : public FillerTest, public ::testing::WithParamInterface<SourceCase> {};

// The count bounds the fetches; a cursor that runs out first ends them.
TEST_P(FillerBounds, FetchesAtMostTheCountAndStopAtTheEnd)
{
    addDepartments({"A", "B", "C"});
    QComboBox list;
    const staff::FillerSource source{QString::fromLatin1(GetParam().count), staff::bmSource().cursor};
    EXPECT_EQ(staff::uf_get_list(&list, source), 1);
    const QStringList got = items(list);
    EXPECT_EQ(got.size(), GetParam().expected);
    EXPECT_EQ(QStringList(got).size(), QSet<QString>(got.begin(), got.end()).size());
    // For an empty list the index is -1, and value() then yields an empty string instead of
    // reading out of range, so the zero cases share this check.
    EXPECT_EQ(list.currentText(), got.value(got.size() - 1));
}

// The cursor has three rows: a count of 2 cuts it to two, a count of 7 still gives three, and a
// failing or negative count gives none. The filler returns 1 in all four.
INSTANTIATE_TEST_SUITE_P(Cases, FillerBounds,
                         ::testing::Values(SourceCase{"FewerThanTheCursor", "select 2", 2},
                                           SourceCase{"MoreThanTheCursor", "select 7", 3},
                                           SourceCase{"CountFails", "select count(*) from no_such_table", 0},
                                           SourceCase{"CountNegative", "select -1", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FillerTest, EachFillerReadsItsOwnTable)
{
    ts::exec("insert into zwb (id, zw) values ('1', '科长')");
    addDepartments({"办公室"});
    QComboBox zw, bm, zt, type;
    EXPECT_EQ(staff::uf_get_zw(&zw), 1);
    EXPECT_EQ(staff::uf_get_bm(&bm), 1);
    EXPECT_EQ(staff::uf_get_zt(&zt), 1);
    EXPECT_EQ(staff::uf_get_type(&type), 1);
    EXPECT_EQ(items(zw), QStringList{"科长"});
    EXPECT_EQ(items(bm), QStringList{"办公室"});
    // The test inserts nothing for uf_get_zt and uf_get_type, so these lines depend on the values
    // present after the connection is set up.
    EXPECT_TRUE(items(zt).contains(QStringLiteral("在职")));
    EXPECT_EQ(items(type).size(), 8);
    EXPECT_TRUE(items(type).contains(QStringLiteral("探亲假（配偶）")));
    EXPECT_EQ(type.currentText(), items(type).last());
}

TEST_F(FillerTest, EditableListTakesTheTextToo)
{
    addDepartments({"A", "B"});
    QComboBox list;
    list.setEditable(true);
    staff::uf_get_bm(&list);
    EXPECT_EQ(list.currentText(), items(list).last());
}

} // namespace
