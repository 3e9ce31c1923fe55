// The leave record as the leave windows write it: 23 values in table order,
// empty texts stored as "" and absent figures as NULL, on both engines.
#include "data/leave_records.h"
#include "data/named_row.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using ts::Engine;

namespace {

// A record as an annual leave would have it. Days are kept in tenths, so 45 means 4.5 days and 15
// means 1.5. Fields not set here keep their defaults, which the insert test below relies on.
data::LeaveRecord annualRecord()
{
    data::LeaveRecord r;
    r.id = QStringLiteral("J250616100000");
    r.xlh = QStringLiteral("Y1");
    r.code = QStringLiteral("001");
    r.xm = QStringLiteral("张三");
    r.year = QStringLiteral("2025");
    r.type = QStringLiteral("年休假");
    r.liy = QStringLiteral("年休假");
    r.star = QStringLiteral("2025/07/01");
    r.endr = QStringLiteral("2025/07/05");
    r.dayTenths = 45;
    r.xjfs = QStringLiteral("一次");
    r.bm = QString(); // a department never chosen
    r.int1Tenths = 15;
    return r;
}

} // namespace

TEST(LeaveRecordValues, AllColumnsInTableOrderAndNoNullText)
{
    const pf::ColumnValues v = data::columnValues(annualRecord());
    // An ASSERT, because the loop below indexes the column list by the position of the value.
    ASSERT_EQ(v.size(), data::xjxxbColumns().size());
    for (qsizetype i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i].first, data::xjxxbColumns()[i]);
    for (const auto& [column, value] : v) {
        // A text column must carry a QString even when the field was never set, since an empty
        // variant would be written as NULL.
        if (data::xjxxbColumn(column).type == pf::ColType::Text) {
            EXPECT_FALSE(value.isNull()) << column.toStdString();
            EXPECT_EQ(value.typeId(), QMetaType::QString) << column.toStdString();
        }
    }
}

class LeaveRecordInsert : public ts::DatabaseTest {
protected:
    // Reads a record back with the same column list that names the values, so that each value is
    // found under its own column. A missing row is reported and gives an empty NamedRow.
    data::NamedRow stored(const QString& id)
    {
        const QStringList& columns = data::xjxxbColumns();
        const auto row = t.selectRow(QStringLiteral("select %1 from xjxxb where id = ?").arg(columns.join(u", ")), {id});
        EXPECT_TRUE(row) << t.SQLErrText.toStdString();
        return row ? data::NamedRow(columns, *row) : data::NamedRow();
    }
};

TEST_P(LeaveRecordInsert, EmptyTextsAreStoredEmptyAndAbsentFiguresAsNull)
{
    ASSERT_TRUE(data::insertLeaveRecord(t, annualRecord())) << t.SQLErrText.toStdString();
    const data::NamedRow r = stored(QStringLiteral("J250616100000"));
    // NULL also turns into an empty string in toString(), so only the separate isNull() check
    // tells the two apart.
    for (const char* column : {"bm", "pzr1", "pzr2", "yj1", "yj2", "char2", "char3", "char4"}) {
        EXPECT_FALSE(r.value(QString::fromLatin1(column)).isNull()) << column;
        EXPECT_EQ(r.value(QString::fromLatin1(column)).toString(), QString()) << column;
    }
    EXPECT_EQ(r.value(QStringLiteral("char1")).toString(), QStringLiteral("0"));
    // The tenths are converted on the way in: 45 is stored as 4.5 and 15 as 1.5.
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("day")).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("int1")).toDouble(), 1.5);
    // int2 was never set and is stored as NULL, whereas mun1 is a real 0.
    EXPECT_TRUE(r.value(QStringLiteral("int2")).isNull());
    EXPECT_FALSE(r.value(QStringLiteral("mun1")).isNull());
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("mun1")).toDouble(), 0.0);

    // no extra days, a miscarriage flag
    data::LeaveRecord other = annualRecord();
    // The first record is still in the table, so this one needs an id of its own.
    other.id = QStringLiteral("J250616100001");
    // A figure that has been reset is stored as NULL and not as 0. int2, in contrast to the day
    // figures, isn't counted in tenths: 1 is stored as 1.
    other.int1Tenths.reset();
    other.int2 = 1;
    ASSERT_TRUE(data::insertLeaveRecord(t, other)) << t.SQLErrText.toStdString();
    const data::NamedRow o = stored(other.id);
    EXPECT_TRUE(o.value(QStringLiteral("int1")).isNull());
    EXPECT_EQ(o.value(QStringLiteral("int2")).toInt(), 1);
}

TEST_P(LeaveRecordInsert, ATextTooLongForItsColumnIsRefused)
{
    data::LeaveRecord r = annualRecord();
    r.xm = QStringLiteral("欧阳一二三四五六七八"); // 20 bytes, the column holds 16
    // The insert fails as a whole instead of cutting the name to fit. The select below has no
    // condition, so it also shows that no shortened row was written.
    EXPECT_FALSE(data::insertLeaveRecord(t, r));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_FALSE(t.selectRow(QStringLiteral("select id from xjxxb")));
}

// Runs each LeaveRecordInsert test once per engine, as both must treat empty texts and NULL alike.
INSTANTIATE_TEST_SUITE_P(Engines, LeaveRecordInsert, ::testing::ValuesIn(ts::engines()), ts::engineParam);
