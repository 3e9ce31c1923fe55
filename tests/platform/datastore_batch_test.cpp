// The update's writes in batches, on both engines: many rows a statement,
// and still all or nothing, a deletion that meets a row gone meanwhile
// fails, widths checked, NULLs and empty texts stored as they were.
#include "platform/datastore.h"
#include "platform/datastore_fetch.h"
#include "platform/unit_of_work.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pf;

namespace {

using ts::Engine;

Column col(const char* name, ColType type = ColType::Text)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    return c;
}

// Employees by key: texts (py at most 10 bytes), a whole number, a decimal.
DataDef employees()
{
    DataDef d;
    d.name = QStringLiteral("t_batch");
    d.select = QStringLiteral("select id, name, py, nl, ygz from main order by id");
    d.columns = {col("id"), col("name"), col("py"), col("nl", ColType::Long), col("ygz", ColType::Decimal)};
    d.updateTable = QStringLiteral("main");
    d.keys = {QStringLiteral("id")};
    return d;
}

// Row i of a kind: every fourth without a name, every fifth with an empty
// one, every third without a number.
QVariantList employee(const QString& prefix, int i)
{
    const QString key = prefix + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
    QVariant name = QStringLiteral("员工%1").arg(i);
    if (i % 4 == 0)
        name = QVariant();
    else if (i % 5 == 0)
        name = QString(QLatin1StringView(""));
    return {key, name, QStringLiteral("yg"), i % 3 == 0 ? QVariant() : QVariant(qlonglong(20 + i % 40)),
            i % 3 == 1 ? QVariant() : QVariant(1000.25 + i)};
}

FetchedRows rowsOf(const QList<QVariantList>& rows)
{
    FetchedRows out(5);
    for (const QVariantList& r : rows) {
        for (const QVariant& v : r)
            out.addValue(v);
        out.endRow();
    }
    return out;
}

class BatchTest : public ts::DatabaseTest {
protected:
    void seed(const QString& prefix, int n)
    {
        QList<Binds> rows;
        for (int i = 0; i < n; ++i)
            rows << employee(prefix, i);
        ASSERT_TRUE(unitOfWork(t, [&] {
            return t.executeBatch(QStringLiteral("insert into main (id, name, py, nl, ygz) values (?, ?, ?, ?, ?)"),
                                  rows);
        })) << t.SQLErrText.toStdString();
    }
    // The table as text, NULL told from the empty text.
    QStringList stored()
    {
        QStringList out;
        for (const Row& r : t.selectAll(QStringLiteral("select id, name, py, nl, ygz from main order by id"))) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("<null>") : QStringLiteral("'%1'").arg(v.toString()));
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList expected(const QString& prefix, int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i) {
            const QVariantList r = employee(prefix, i);
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("<null>")
                                     : QStringLiteral("'%1'").arg(v.typeId() == QMetaType::Double
                                                                      ? QString::number(v.toDouble())
                                                                      : v.toString()));
            out << cells.join(u'|');
        }
        return out;
    }
    int save(DataStore& s)
    {
        int result = 0;
        unitOfWork(t, [&] {
            result = s.update();
            return result == 1;
        });
        return result;
    }
};

// The rows of a table replaced by as many others, across the batch size.
TEST_P(BatchTest, ReplacingEveryRowWritesEachRowOnceAsItWasGiven)
{
    for (int n : {0, 1, 499, 500, 501, 1001}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(t.execute(QStringLiteral("delete from main")));
        seed(QStringLiteral("O"), n);
        DataStore s(employees());
        s.setTransObject(&t);
        ASSERT_EQ(s.retrieve(), n);
        if (n > 0) {
            ASSERT_TRUE(s.deleteRows(1, n));
        }
        QList<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows << employee(QStringLiteral("N"), i);
        s.appendRows(rowsOf(rows));
        ASSERT_EQ(save(s), 1) << s.lastError().toStdString();
        EXPECT_EQ(stored(), expected(QStringLiteral("N"), n));
        EXPECT_FALSE(s.hasPendingChanges());
        EXPECT_EQ(s.rowCount(), n);
    }
}

// A row removed by someone else meanwhile, in the first batch or in a later
// one: nothing is deleted, and the rows stay pending for another save.
TEST_P(BatchTest, ADeletionThatMeetsARowGoneMeanwhileFailsAndDeletesNothing)
{
    for (int gone : {0, 250, 500, 700}) {
        SCOPED_TRACE(gone);
        ASSERT_TRUE(t.execute(QStringLiteral("delete from main")));
        seed(QStringLiteral("O"), 701);
        DataStore s(employees());
        s.setTransObject(&t);
        ASSERT_EQ(s.retrieve(), 701);
        ASSERT_TRUE(s.deleteRows(1, 701));
        ASSERT_TRUE(t.execute(QStringLiteral("delete from main where id = ?"),
                              {employee(QStringLiteral("O"), gone).first()}));
        EXPECT_EQ(save(s), -1);
        EXPECT_EQ(s.lastError(), QStringLiteral("Row changed or removed since it was retrieved."));
        EXPECT_EQ(stored().size(), 700);
        EXPECT_EQ(s.deletedCount(), 701);
    }
}

// A text too wide for its column anywhere in a batch of new rows, or after
// whole batches were written: the save fails and the table keeps its rows.
TEST_P(BatchTest, ATextTooWideInTheMiddleOfABatchLeavesNothingWritten)
{
    seed(QStringLiteral("O"), 3);
    for (int wide : {0, 250, 499, 500, 799}) {
        SCOPED_TRACE(wide);
        DataStore s(employees());
        s.setTransObject(&t);
        ASSERT_EQ(s.retrieve(), 3);
        ASSERT_TRUE(s.deleteRows(1, 3));
        QList<QVariantList> rows;
        for (int i = 0; i < 800; ++i)
            rows << employee(QStringLiteral("N"), i);
        rows[wide][2] = QStringLiteral("拼音拼音拼音"); // 12 GBK bytes in a column of 10
        s.appendRows(rowsOf(rows));
        EXPECT_EQ(save(s), -1);
        EXPECT_TRUE(s.lastError().startsWith(QStringLiteral("Value too long for column main.py: 12 bytes")))
            << s.lastError().toStdString();
        EXPECT_EQ(stored(), expected(QStringLiteral("O"), 3));
        EXPECT_EQ(s.rowCount(), 800);
        EXPECT_EQ(s.rowStatus(1), RowStatus::NewModified);
    }
}

// Imported rows are new rows whose values count as set; a row changed
// after them is written by its key once they are in.
TEST_P(BatchTest, AppendedRowsAreNewAndAChangedRowAfterThemIsWrittenByKey)
{
    seed(QStringLiteral("O"), 2);
    DataStore s(employees());
    s.setTransObject(&t);
    ASSERT_EQ(s.retrieve(), 2);
    QList<QVariantList> rows{employee(QStringLiteral("N"), 1), employee(QStringLiteral("N"), 3)};
    rows[1][3] = QVariant(); // no number either
    int inserted = 0, first = -1, last = -1;
    s.addObserver({}, [&](DataStore::Change what, int row, int col) {
        if (what != DataStore::Change::RowsInserted)
            return;
        ++inserted;
        first = row;
        last = col;
    });
    EXPECT_EQ(s.appendRows(rowsOf(rows)), 3);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(s.rowStatus(3), RowStatus::NewModified);
    EXPECT_TRUE(s.isModified(3, 1));
    EXPECT_FALSE(s.isModified(4, 3)); // a NULL is no value set
    EXPECT_EQ(s.itemString(4, QStringLiteral("id")), QStringLiteral("N00003"));
    ASSERT_TRUE(s.setItem(4, QStringLiteral("py"), QStringLiteral("xg")));
    EXPECT_TRUE(s.isModified(4, 0));
    ASSERT_TRUE(s.setItem(2, QStringLiteral("py"), QStringLiteral("gx")));
    ASSERT_EQ(save(s), 1) << s.lastError().toStdString();
    const auto py = t.selectAll(QStringLiteral("select id, py from main order by id"));
    QStringList got;
    for (const Row& r : py)
        got << r[0].toString() + u'=' + r[1].toString();
    EXPECT_EQ(got, (QStringList{"N00001=yg", "N00003=xg", "O00000=yg", "O00001=gx"}));
    EXPECT_EQ(s.rowStatus(3), RowStatus::NotModified);
    EXPECT_FALSE(s.hasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
