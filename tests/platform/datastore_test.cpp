/*
 * Exercises the data store and its grid and form views against a database: rows are retrieved,
 * edited and saved, and the table is then read again with plain SQL to see what was stored. The
 * first group works on the global connection sqlca(), and the later group runs once for each
 * engine through the fixture's connection t. Store rows count from 1 and column indexes from 0.
 * retrieve gives the number of rows or -1, while update gives 1 or -1 and leaves the commit to the
 * caller, so a save is an update followed by a commit, or an update inside unitOfWork.
 */
#include "department_defs.h"
#include "platform/datastore_fetch.h"
#include "platform/dataviews.h"
#include "platform/faults.h"
#include "platform/unit_of_work.h"
#include "support/gui.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

namespace {

// The tests expect three rows of hjb for each of 男 and 女, with k_day 1 in the third. The argument
// named here is filled by position from the list given to retrieve, so {男} becomes :sex.
DataDef ruleDef()
{
    DataDef d;
    d.name = QStringLiteral("t_hjb");
    d.select = QStringLiteral("select id, dw, gl1, gl2, y_day, k_day, ok from hjb where dw = :sex order by id");
    d.arguments = {QStringLiteral("sex")};
    // The columns follow the order of the select list. A code table pairs the label shown with the
    // value stored, so 再婚 on screen is 1 in the table. The key id takes no part in what an update
    // writes, yet it still identifies the row.
    d.columns = {
        Column{.name = QStringLiteral("id"), .updatable = false},
        Column{.name = QStringLiteral("dw"), .heading = QStringLiteral("性别"), .displayWidth = 200, .readOnly = true},
        Column{.name = QStringLiteral("gl1"), .type = ColType::Decimal, .heading = QStringLiteral("年龄段起"), .displayWidth = 200},
        Column{.name = QStringLiteral("gl2"), .type = ColType::Decimal, .heading = QStringLiteral("年龄段止"), .displayWidth = 200},
        Column{.name = QStringLiteral("y_day"), .type = ColType::Long, .heading = QStringLiteral("休假天数"), .displayWidth = 200},
        Column{.name = QStringLiteral("k_day"), .type = ColType::Long, .heading = QStringLiteral("婚姻状况"), .displayWidth = 200,
               .codeTable = {{QStringLiteral("初婚"), 0}, {QStringLiteral("再婚"), 1}}},
        Column{.name = QStringLiteral("ok"), .heading = QStringLiteral("资格"), .displayWidth = 200,
               .codeTable = {{QStringLiteral("有"), QStringLiteral("1")}, {QStringLiteral("无"), QStringLiteral("0")}}},
    };
    d.updateTable = QStringLiteral("hjb");
    d.keys = {QStringLiteral("id")};
    return d;
}

// Reads through the same connection as the stores under test, so it also sees writes that are not
// committed yet. A row 1, 甲 becomes "1=甲", and the order by id makes the list comparable as a
// whole.
QStringList depts()
{
    QStringList out;
    for (const Row& r : sqlca().selectAll(QStringLiteral("select id, bm from bmb order by id")))
        out << r[0].toString() + u'=' + r[1].toString();
    return out;
}

// The men's marriage rules in a shown, active grid, ready for typing.
bool showRules(GridView& g)
{
    // The definition and the connection have to be in place before retrieve. The window must be
    // active as well, since the tests find the open editor through the application's focus widget.
    g.setDataObject(ruleDef());
    g.setTransObject(&sqlca());
    g.resize(800, 400);
    if (!ts::showActive(&g))
        return false;
    return g.retrieve({QStringLiteral("男")}) == 3;
}

// Each test starts from a fresh call of connectSqlca, and the tests count on bmb holding no rows
// at that point.
class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ts::connectSqlca(); }
};

} // namespace

TEST_F(DataStoreTest, RetrieveWithNamedArgumentsAndReadItems)
{
    DataStore s(ruleDef());
    s.setTransObject(&sqlca());
    EXPECT_EQ(s.retrieve({QStringLiteral("女")}), 3);
    EXPECT_EQ(s.itemString(1, QStringLiteral("dw")), QStringLiteral("女"));
    EXPECT_EQ(s.item(2, QStringLiteral("gl1")).toDouble(), 23.0);
    EXPECT_EQ(s.item(1, QStringLiteral("y_day")).toLongLong(), 3);
    // find returns the number of the first row the predicate accepts. Because rows start at 1, 0
    // is free to mean that none was found.
    EXPECT_EQ(s.find([&](int r) { return s.item(r, QStringLiteral("k_day")).toInt() == 1; }), 3);
    EXPECT_EQ(s.find([](int) { return false; }), 0);
    // Reading past the last row gives a null value instead of failing.
    EXPECT_TRUE(s.item(99, 0).isNull());
    EXPECT_EQ(s.retrieve({QStringLiteral("无")}), 0);

    // A select that cannot run gives -1, which keeps it apart from the 0 of a select that ran and
    // matched nothing.
    DataDef broken = ruleDef();
    broken.select = QStringLiteral("select nothing from nowhere");
    DataStore b(broken);
    b.setTransObject(&sqlca());
    EXPECT_EQ(b.retrieve(), -1);
    EXPECT_EQ(b.rowCount(), 0);
}

TEST_F(DataStoreTest, UpdateWritesNewChangedAndRemovedRowsByKey)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("办公室")}});
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("2")}, {QStringLiteral("bm"), QStringLiteral("教务处")}});
    sqlca().commit();

    DataStore s(et::departments());
    s.setTransObject(&sqlca());
    ASSERT_EQ(s.retrieve(), 2);
    EXPECT_FALSE(s.hasPendingChanges());
    // The 1 means success and is no count of rows written: here nothing is pending and the answer
    // is the same.
    EXPECT_EQ(s.update(), 1); // nothing to write
    // One change of each kind is made before a single update: row 1 is modified, row 2 deleted and
    // a third row added. The deletion takes row 2 out of the store, so the new row is addressed by
    // the number insertRow returns.
    EXPECT_TRUE(s.setItem(1, QStringLiteral("bm"), QStringLiteral("校长办公室")));
    EXPECT_EQ(s.rowStatus(1), RowStatus::DataModified);
    EXPECT_TRUE(s.deleteRow(2));
    const int r = s.insertRow();
    // A new row stays New until a value is set in it, and then becomes NewModified.
    EXPECT_EQ(s.rowStatus(r), RowStatus::New);
    s.setItem(r, QStringLiteral("id"), QStringLiteral("3"));
    s.setItem(r, QStringLiteral("bm"), QStringLiteral("总务处"));
    EXPECT_EQ(s.rowStatus(r), RowStatus::NewModified);

    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    sqlca().commit();
    // Id 1 was rewritten in place, id 2 removed and id 3 inserted, so one update covered all three
    // statements.
    EXPECT_EQ(depts(), (QStringList{"1=校长办公室", "3=总务处"}));
    EXPECT_FALSE(s.hasPendingChanges());
    // After a successful save the stored values are the new starting point: the changed row is
    // NotModified again and the delete buffer is empty.
    EXPECT_EQ(s.rowStatus(1), RowStatus::NotModified);
    EXPECT_EQ(s.deletedCount(), 0);
}

TEST_F(DataStoreTest, RowsDeletedTogetherGoToTheDeleteBufferAndNewOnesAreDropped)
{
    for (const char* id : {"1", "2", "3"})
        sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("bm"), QStringLiteral("科")}});
    DataStore s(et::departments());
    s.setTransObject(&sqlca());
    ASSERT_EQ(s.retrieve(), 3);
    // The store now has four rows, of which the fourth exists in memory alone.
    const int r = s.insertRow();
    s.setItem(r, QStringLiteral("id"), QStringLiteral("4"));
    // The range is inclusive and must lie within 1 to rowCount. Neither 0 to 2 nor 2 to 5 fits
    // four rows, and such a call removes nothing, not even the part that would fit.
    EXPECT_FALSE(s.deleteRows(0, 2));
    EXPECT_FALSE(s.deleteRows(2, 5));
    ASSERT_TRUE(s.deleteRows(2, 4));
    EXPECT_EQ(s.rowCount(), 1);
    // Rows 2 and 3 came from the table and need a DELETE, so they are buffered. Row 4 was never
    // stored and is simply dropped, which leaves 2 and not 3.
    EXPECT_EQ(s.deletedCount(), 2);
    EXPECT_EQ(s.itemString(1, QStringLiteral("id")), QStringLiteral("1"));
    ASSERT_TRUE(unitOfWork([&] { return s.update() == 1; })) << s.lastError().toStdString();
    EXPECT_EQ(depts(), QStringList{"1=科"});
}

TEST_F(DataStoreTest, AFailedUpdateKeepsEveryPendingChangeForTheNextSave)
{
    DataStore s(et::departments());
    s.setTransObject(&sqlca());
    s.retrieve();
    // Both new rows get id 1, so the second insert collides with the first. The name carries the
    // row number, giving 科1 and 科2, to tell them apart later.
    for (const char* id : {"1", "1"}) {
        const int r = s.insertRow();
        s.setItem(r, QStringLiteral("id"), QString::fromLatin1(id));
        s.setItem(r, QStringLiteral("bm"), QStringLiteral("科%1").arg(r));
    }
    ASSERT_TRUE(sqlca().begin());
    EXPECT_EQ(s.update(), -1);
    EXPECT_FALSE(s.lastError().isEmpty());
    // The first insert had gone through before the second failed. The rollback takes it out again,
    // so the table is empty.
    sqlca().rollback();
    EXPECT_TRUE(depts().isEmpty());
    // Row 1 must not count as saved although its own statement succeeded. If it did, the next
    // update would skip it and the row would be lost.
    EXPECT_EQ(s.rowStatus(1), RowStatus::NewModified);
    EXPECT_EQ(s.rowStatus(2), RowStatus::NewModified);

    // Correcting the one bad id is enough: the same store then writes both rows, with no need to
    // enter the first again.
    s.setItem(2, QStringLiteral("id"), QStringLiteral("2"));
    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    sqlca().commit();
    EXPECT_EQ(depts(), (QStringList{"1=科1", "2=科2"}));
}

TEST_F(DataStoreTest, AnUpdateWhoseTransactionIsNotCommittedStaysPending)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("甲")}});
    DataStore s(et::departments());
    s.setTransObject(&sqlca());
    ASSERT_EQ(s.retrieve(), 1);
    s.setItem(1, QStringLiteral("bm"), QStringLiteral("乙"));
    // The row was modified and then deleted, so what remains to be written is a DELETE. The store
    // is empty afterwards, and the row inserted next becomes row 1.
    s.deleteRow(1);
    const int r = s.insertRow();
    s.setItem(r, QStringLiteral("id"), QStringLiteral("2"));
    s.setItem(r, QStringLiteral("bm"), QStringLiteral("丙"));

    // The statements succeed, the COMMIT does not: nothing counts as written.
    FaultScript::failCommit();
    EXPECT_FALSE(unitOfWork([&] { return s.update() == 1; }));
    // The fault is lifted before the table is read and before the later saves, which are to run
    // without it.
    FaultScript::clear();
    EXPECT_EQ(depts(), QStringList{"1=甲"});
    // update had reported success inside the unit of work, yet the buffered deletion and the new
    // row are both still pending, because the statuses settle with the commit and not with the
    // statements.
    EXPECT_EQ(s.deletedCount(), 1);
    EXPECT_EQ(s.rowStatus(1), RowStatus::NewModified);

    // A body that fails after the update rolls it back the same way.
    EXPECT_FALSE(unitOfWork([&] { return s.update() == 1 && false; }));
    EXPECT_EQ(depts(), QStringList{"1=甲"});
    EXPECT_EQ(s.deletedCount(), 1);

    // The third attempt finds the same two changes, deletes id 1 and inserts id 2. Had either
    // failed attempt cleared them, this save would have written nothing and 甲 would still be
    // there.
    ASSERT_TRUE(unitOfWork([&] { return s.update() == 1; })) << sqlca().SQLErrText.toStdString();
    EXPECT_EQ(depts(), QStringList{"2=丙"});
    EXPECT_FALSE(s.hasPendingChanges());
}

TEST_F(DataStoreTest, ARowGoneSinceRetrieveFailsTheUpdate)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("甲")}});
    sqlca().commit();
    DataStore s(et::departments());
    s.setTransObject(&sqlca());
    s.retrieve();
    // The table is emptied behind the store's back, with no condition given, while the store still
    // holds its copy of row 1.
    sqlca().deleteRows(QStringLiteral("bmb"), {});
    sqlca().commit();
    s.setItem(1, QStringLiteral("bm"), QStringLiteral("乙"));
    // The UPDATE is valid SQL but matches no row. Treating that as success would lose the user's
    // change silently, so it counts as a failure.
    EXPECT_EQ(s.update(), -1);
    sqlca().rollback();
}

TEST_F(DataStoreTest, ValuesMustFitTheirColumn)
{
    DataStore s(ruleDef());
    s.setTransObject(&sqlca());
    s.retrieve({QStringLiteral("男")});
    // Text is converted to the column's type when it is set, and text that does not convert is
    // refused at once instead of at the save.
    EXPECT_FALSE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("abc")));
    EXPECT_FALSE(s.setItem(1, QStringLiteral("gl1"), QStringLiteral("1.2.3")));
    EXPECT_TRUE(s.setItem(1, QStringLiteral("gl1"), QStringLiteral("18.5")));
    EXPECT_EQ(s.item(1, QStringLiteral("gl1")).toDouble(), 18.5);
    // Emptying a number column is allowed and stores NULL, not 0.
    EXPECT_TRUE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("")));
    EXPECT_TRUE(s.item(1, QStringLiteral("y_day")).isNull());
    // This is a well-formed number, but 99999999999 lies beyond 2147483647, the largest 32-bit
    // value, and a Long column refuses it.
    EXPECT_FALSE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("99999999999")));
}

TEST_F(DataStoreTest, GridShowsHeadingsLabelsAndAlternateRows)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    DataDef d = ruleDef();
    d.alternateRows = true;
    g.setDataObject(d);
    g.setTransObject(&sqlca());
    ASSERT_EQ(g.retrieve({QStringLiteral("男")}), 3);
    QAbstractItemModel* m = g.model();
    // The hidden id shifts the view against the store: dw is column 1 in the store but column 0
    // here. The checks below therefore ask viewColumn for the position by name.
    ASSERT_EQ(m->columnCount(), 6); // id not shown
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("性别"));
    // The model counts rows from 0, so index 2 is store row 3. Its stored k_day of 1 is shown as
    // the label.
    EXPECT_EQ(m->data(m->index(2, g.viewColumn(QStringLiteral("k_day")))).toString(), QStringLiteral("再婚"));
    EXPECT_EQ(m->data(m->index(0, g.viewColumn(QStringLiteral("ok")))).toString(), QStringLiteral("有"));
    // The tint falls on model rows 0 and the plain white on row 1, that is, on store rows 1 and 2.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_FALSE(m->flags(m->index(0, g.viewColumn(QStringLiteral("dw")))) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, g.viewColumn(QStringLiteral("y_day")))) & Qt::ItemIsEditable);
    // A retrieve that finds rows makes the first one current.
    EXPECT_EQ(g.getRow(), 1);
}

TEST_F(DataStoreTest, AValueStillBeingTypedIsSavedAndLettersInANumberFailTheSave)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(showRules(g));

    // editCell opens the cell's editor and gives it the focus, which is how the test gets hold of
    // it.
    g.editCell(1, QStringLiteral("y_day"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    static_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, QStringLiteral("12"));
    // No Enter or change of cell comes before this call. update first takes over the text of the
    // open editor, otherwise the 12 would be missing from the save.
    ASSERT_EQ(g.store().update(), 1);
    sqlca().commit();
    auto r = sqlca().selectRow(QStringLiteral("select y_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 12);

    g.editCell(1, QStringLiteral("y_day"));
    editor = QApplication::focusWidget();
    static_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, QStringLiteral("1x"));
    // "1x" does not convert to a Long. The save has to fail here, because going on with the old
    // value would report success for an entry that was dropped.
    EXPECT_EQ(g.store().update(), -1);
    sqlca().rollback();
    r = sqlca().selectRow(QStringLiteral("select y_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 12);
}

TEST_F(DataStoreTest, CodeTableColumnsStoreTheValueOfTheLabelPicked)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(showRules(g));
    g.editCell(1, QStringLiteral("k_day"));
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    // The list offers the two labels of the code table and no blank entry.
    EXPECT_EQ(box->count(), 2);
    // The index is looked up by label, so the test does not depend on the order of the list. As
    // with typed text, the choice still sits in the open editor when update is called.
    box->setCurrentIndex(box->findText(QStringLiteral("再婚")));
    ASSERT_EQ(g.store().update(), 1);
    sqlca().commit();
    auto r = sqlca().selectRow(QStringLiteral("select k_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 1);
}

TEST_F(DataStoreTest, FormShowsRowOneAndWritesFieldsBack)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("甲")}});
    sqlca().commit();
    DataDef d = et::departments();
    // The select is narrowed to one id, since the form shows the first row of what it retrieves.
    // Table and keys still come from the department definition, so the form can save.
    d.select = QStringLiteral("select id, bm from bmb where id = :id");
    d.arguments = {QStringLiteral("id")};
    FormView f(nullptr, QStringLiteral("dw_1"));
    f.setDataObject(d);
    f.setTransObject(&sqlca());
    auto* bm = qobject_cast<QLineEdit*>(f.addField(QStringLiteral("bm"), 0, 0, 400, 80));
    ASSERT_TRUE(bm);
    f.show();
    f.activateWindow();
    // The field can take the keyboard focus only in an active window, so the test waits for that
    // before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.retrieve({QStringLiteral("1")}), 1);
    EXPECT_EQ(bm->text(), QStringLiteral("甲"));
    bm->setFocus();
    // With the old text selected, typing replaces it. Without this the field would end up holding
    // both characters.
    bm->selectAll();
    ts::type(bm, QStringLiteral("乙"));
    ASSERT_EQ(f.store().update(), 1); // the focused field is taken first
    sqlca().commit();
    EXPECT_EQ(depts(), QStringList{"1=乙"});
    // With no row to show the field is cleared, so the text of the previous row does not linger.
    EXPECT_EQ(f.retrieve({QStringLiteral("none")}), 0);
    EXPECT_EQ(bm->text(), QString());
}

// ---- retrieval on both engines, through the real ODBC path ----

namespace {

using ts::Engine;

Column col(const char* name, ColType type = ColType::Text, int decimals = 2)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.decimals = decimals;
    return c;
}

// No update table and no keys are set, so a store built on this serves for retrieving.
DataDef def(const QString& select, const QList<Column>& columns, const QStringList& arguments = {})
{
    DataDef d;
    d.name = QStringLiteral("t_retrieve");
    d.select = select;
    d.columns = columns;
    d.arguments = arguments;
    return d;
}

// The ASSERT in exec leaves exec alone and not the calling test. A failed statement marks the test
// as failed, but the lines after it still run.
class RetrieveTest : public ts::DatabaseTest {
protected:
    // Raw statements: a test may store what the program's own writes refuse.
    void exec(const QString& sql, const Binds& binds = {})
    {
        ASSERT_TRUE(t.execute(sql, binds)) << t.SQLErrText.toStdString();
    }
    int retrieve(DataStore& s, const QVariantList& args = {})
    {
        s.setTransObject(&t);
        return s.retrieve(args);
    }
};

// One row carries the awkward values side by side: a character that needs two UTF-16 units, an
// empty text, NULLs, a negative number and a fraction with three places.
TEST_P(RetrieveTest, ValuesComeAsTheirColumnsHoldThem)
{
    exec(QStringLiteral("insert into main (id, code, name, py, bm, nl, ygz, day, int1, mun1) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张𠀀三"), QString(""), QVariant(), 42, 1234.56,
          QVariant(), -7, 0.125});
    // Values are matched to columns by position, not by name. That allows ygz to be read twice,
    // once as Decimal and once as text under the name ygz_text, and lets code be read as a Long.
    DataStore s(def(QStringLiteral("select id, name, py, bm, nl, ygz, day, int1, mun1, ygz, code from main"),
                    {col("id"), col("name"), col("py"), col("bm"), col("nl", ColType::Long),
                     col("ygz", ColType::Decimal), col("day", ColType::Decimal), col("int1", ColType::Long),
                     col("mun1", ColType::Decimal), col("ygz_text"), col("code_long", ColType::Long)}));
    ASSERT_EQ(retrieve(s), 1);
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_EQ(s.item(1, 0), QVariant(QStringLiteral("Y1")));
    EXPECT_EQ(s.item(1, 1), QVariant(QStringLiteral("张𠀀三"))); // a character outside the 16-bit range
    EXPECT_FALSE(s.item(1, 2).toString().isNull()); // an empty text is no NULL
    // Qt treats a null and an empty QString as equal, so this comparison alone would also pass for
    // a null text. The check before it makes the difference.
    EXPECT_EQ(s.item(1, 2), QVariant(QString()));
    EXPECT_TRUE(s.item(1, 3).isNull());
    EXPECT_EQ(s.item(1, 4), QVariant(qlonglong(42)));
    EXPECT_EQ(s.item(1, 5).toDouble(), 1234.56);
    EXPECT_TRUE(s.item(1, 6).isNull());
    EXPECT_EQ(s.item(1, 7), QVariant(qlonglong(-7)));
    EXPECT_EQ(s.item(1, 8).toDouble(), 0.13); // two places, whatever the engine kept
    EXPECT_EQ(s.item(1, 9), QVariant(QStringLiteral("1234.56")));
    // The stored text "001" becomes the number 1 because its column is declared Long.
    EXPECT_EQ(s.item(1, 10), QVariant(qlonglong(1)));
    EXPECT_TRUE(s.item(1, 11).isNull()); // a column the select lacks
    EXPECT_TRUE(s.item(2, 0).isNull());
}

TEST_P(RetrieveTest, ManyRowsArriveWholeAndInOrder)
{
    // The ids are padded to five digits, 7 becoming 00007, so that their order as text is also
    // their order as numbers and row r can be checked against id r.
    QList<Binds> rows;
    for (int i = 1; i <= 2500; ++i)
        rows << Binds{QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("部门%1").arg(i)};
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.executeBatch(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), rows));
    ASSERT_EQ(t.commit(), 0);

    // In blocks through the driver, not row by row through Qt.
    FetchedRows blocks;
    // Called directly because the store's result would look the same whichever way the rows came.
    // Done shows that the block path itself delivered them.
    EXPECT_EQ(fetchInBlocks(t, QStringLiteral("select id, bm from bmb"), {}, &blocks), BlockFetch::Done);
    EXPECT_EQ(blocks.rowCount(), 2500);

    DataStore s(et::departments());
    ASSERT_EQ(retrieve(s), 2500);
    EXPECT_EQ(t.SQLNRows, 2500);
    // Besides the two ends, the rows checked lie on both sides of 1024 and 2048, where a row lost
    // or repeated between blocks would shift those after it.
    for (int r : {1, 2, 1023, 1024, 1025, 2048, 2049, 2500}) {
        EXPECT_EQ(s.itemString(r, QStringLiteral("id")), QStringLiteral("%1").arg(r, 5, 10, QChar(u'0')));
        EXPECT_EQ(s.itemString(r, QStringLiteral("bm")), QStringLiteral("部门%1").arg(r));
    }
}

TEST_P(RetrieveTest, ATextLongerThanItsColumnSaysArrivesWhole)
{
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QStringLiteral("1"), QStringLiteral("甲")});
    // The value comes to 9002 characters with the 甲 in front. The different last character shows
    // that the end arrived and not just the right length.
    const QString tail = QString(9000, u'长') + QStringLiteral("尾");
    DataStore s(def(QStringLiteral("select id, bm || :tail from bmb"), {col("id"), col("bm")}, {QStringLiteral("tail")}));
    ASSERT_EQ(retrieve(s, {tail}), 1);
    EXPECT_EQ(s.itemString(1, QStringLiteral("bm")), QStringLiteral("甲") + tail);
}

TEST_P(RetrieveTest, ArgumentsAreBoundByTheirType)
{
    exec(QStringLiteral("insert into main (id, code, name, nl, ygz) values (?, ?, ?, ?, ?)"),
         {QStringLiteral("Y1"), QStringLiteral("001"), QStringLiteral("张三"), 42, 1234.5});
    exec(QStringLiteral("insert into main (id, code, name, nl, ygz) values (?, ?, ?, ?, ?)"),
         {QStringLiteral("Y2"), QStringLiteral("002"), QStringLiteral("李四"), 30, 800.0});
    const QList<Column> ids = {col("id")};
    DataStore byAge(def(QStringLiteral("select id from main where nl = :n"), ids, {QStringLiteral("n")}));
    // Y1 has nl 42 and Y2 has 30, so an integer argument of 42 selects exactly one.
    ASSERT_EQ(retrieve(byAge, {42}), 1);
    EXPECT_EQ(byAge.itemString(1, QStringLiteral("id")), QStringLiteral("Y1"));
    DataStore bySalary(def(QStringLiteral("select id from main where ygz > :x order by id"), ids, {QStringLiteral("x")}));
    // The fraction has to survive binding as a number: 1234.5 is above 900.25 and 800 is below.
    ASSERT_EQ(retrieve(bySalary, {900.25}), 1);
    EXPECT_EQ(bySalary.itemString(1, QStringLiteral("id")), QStringLiteral("Y1"));
    DataStore byName(def(QStringLiteral("select id from main where name = :s or name like :p order by id"), ids,
                         {QStringLiteral("s"), QStringLiteral("p")}));
    // The quotes in the first value are plain data. Were the text pasted into the statement, its
    // '1'='1' would be true for both rows and the count would be 2. The values fill :s and :p in
    // the order of the definition's argument list.
    ASSERT_EQ(retrieve(byName, {QStringLiteral("x' or '1'='1"), QStringLiteral("李%")}), 1);
    EXPECT_EQ(byName.itemString(1, QStringLiteral("id")), QStringLiteral("Y2"));
    // A missing argument is NULL, which no row equals.
    EXPECT_EQ(retrieve(byName), 0);
    // Finding nothing is reported as code 100 on the connection, while retrieve returns 0 and not
    // -1.
    EXPECT_EQ(t.SQLCode, 100);

    // A null text is NULL too, as Qt binds it; an empty one is a text.
    exec(QStringLiteral("insert into main (id, code) values (?, ?)"), {QStringLiteral("Y3"), QString("")});
    DataStore byCode(def(QStringLiteral("select id from main where code = :c"), ids, {QStringLiteral("c")}));
    EXPECT_EQ(retrieve(byCode, {QString()}), 0);
    ASSERT_EQ(retrieve(byCode, {QString("")}), 1);
    EXPECT_EQ(byCode.itemString(1, QStringLiteral("id")), QStringLiteral("Y3"));
}

TEST_P(RetrieveTest, AFailedSelectIsAnErrorAndLeavesNoRows)
{
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QStringLiteral("1"), QStringLiteral("甲")});
    DataStore s(et::departments());
    // A successful retrieve comes first so that the store holds a row which the failing one has to
    // clear.
    ASSERT_EQ(retrieve(s), 1);
    DataDef broken = et::departments();
    broken.select = QStringLiteral("select id, bm from no_such_table");
    s.setDef(broken);
    EXPECT_EQ(retrieve(s), -1);
    EXPECT_TRUE(t.failed());
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    // The store passes on the connection's own message, so callers may read either.
    EXPECT_EQ(s.lastError(), t.SQLErrText);
    EXPECT_EQ(s.rowCount(), 0);
}

TEST_P(RetrieveTest, AnUpdateFindsARowByTheKeyItWasRetrievedWith)
{
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QStringLiteral("1"), QStringLiteral("甲")});
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QStringLiteral("2"), QStringLiteral("乙")});
    DataStore s(et::departments());
    ASSERT_EQ(retrieve(s), 2);
    // The key itself is edited. The UPDATE must look for the old id 1 while writing 7, since a
    // search for 7 would match nothing.
    ASSERT_TRUE(s.setItem(1, QStringLiteral("id"), QStringLiteral("7")));
    ASSERT_TRUE(s.setItem(1, QStringLiteral("bm"), QStringLiteral("丙")));
    EXPECT_EQ(s.itemString(2, QStringLiteral("bm")), QStringLiteral("乙")); // untouched rows read as retrieved
    ASSERT_TRUE(t.begin());
    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    ASSERT_EQ(t.commit(), 0);
    QStringList stored;
    for (const Row& r : t.selectAll(QStringLiteral("select id, bm from bmb order by id")))
        stored << r[0].toString() + u'=' + r[1].toString();
    EXPECT_EQ(stored, (QStringList{"2=乙", "7=丙"}));
    // The next save starts from what was saved.
    ASSERT_TRUE(s.setItem(1, QStringLiteral("bm"), QStringLiteral("丁")));
    ASSERT_TRUE(t.begin());
    // This time the row has to be found by 7. If the store still searched for the id first
    // retrieved, it would match no row and the update would fail.
    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    ASSERT_EQ(t.commit(), 0);
    EXPECT_EQ(t.selectRow(QStringLiteral("select bm from bmb where id = ?"), {QStringLiteral("7")})->at(0).toString(),
              QStringLiteral("丁"));
}

TEST_P(RetrieveTest, AnEmptyKeyFindsItsRow)
{
    // An empty text is a real key value and not NULL, so "id = ?" can match it. Bound as NULL it
    // would equal no row, and the update below would fail.
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QString(""), QString("")});
    DataStore s(et::departments());
    ASSERT_EQ(retrieve(s), 1);
    ASSERT_TRUE(s.setItem(1, QStringLiteral("bm"), QStringLiteral("乙")));
    ASSERT_TRUE(t.begin());
    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    ASSERT_EQ(t.commit(), 0);
    const auto stored = t.selectRow(QStringLiteral("select bm from bmb where id = ?"), {QString("")});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("乙"));
}

TEST_P(RetrieveTest, ARowWithoutAKeyIsRefusedBeforeAnyStatement)
{
    DataStore s(et::departments());
    ASSERT_EQ(retrieve(s), 0);
    // Only bm is set, so the id of the new row stays NULL and the update has no key to work with.
    const int row = s.insertRow(0);
    ASSERT_TRUE(s.setItem(row, QStringLiteral("bm"), QStringLiteral("甲")));
    ASSERT_TRUE(t.begin());
    EXPECT_EQ(s.update(), -1);
    EXPECT_FALSE(s.lastError().isEmpty());
    t.rollback();
    EXPECT_EQ(t.selectAll(QStringLiteral("select id from bmb")).size(), 0);
}

TEST_P(RetrieveTest, ARetrieveInsideAUnitOfWorkSeesItsOwnWrites)
{
    DataStore s(et::departments());
    ASSERT_TRUE(t.begin());
    exec(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), {QStringLiteral("1"), QStringLiteral("甲")});
    EXPECT_EQ(retrieve(s), 1);
    // The rollback must still undo the insert. If the retrieve had ended the transaction, the row
    // would survive and the next retrieve would give 1.
    ASSERT_EQ(t.rollback(), 0);
    EXPECT_EQ(retrieve(s), 0);
}

TEST_P(RetrieveTest, NoCursorOrLockOutlivesTheRetrieve)
{
    QList<Binds> rows;
    for (int i = 1; i <= 1500; ++i)
        rows << Binds{QString::number(i), QStringLiteral("部门")};
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.executeBatch(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), rows));
    ASSERT_EQ(t.commit(), 0);
    // The option strings are meant for SQLite's driver, so the other engine is connected without
    // them.
    const bool sqlite = GetParam() == Engine::SQLite;
    const auto connect = [&](Transaction& c, const char* options) {
        ts::connectAgain(c, sqlite ? QString::fromLatin1(options) : QString());
    };
    // SQLite's driver reading row by row, so a cursor left open would hold
    // the database.
    Transaction reader;
    connect(reader, ";StepAPI=1");
    DataStore s(et::departments());
    s.setTransObject(&reader);
    ASSERT_EQ(s.retrieve(), 1500);

    // Another connection may take the table at once, and every page of the
    // log can be written back: nothing of the read is held.
    Transaction other;
    // The short timeout makes a lock that is still held show up as a quick failure instead of a
    // long wait.
    connect(other, ";Timeout=200");
    ASSERT_TRUE(other.begin());
    if (!sqlite) {
        // This lock mode conflicts even with the lock a plain select takes, and nowait turns a
        // conflict into an immediate error. It therefore succeeds only if the reader has let go of
        // the table.
        EXPECT_TRUE(other.execute(QStringLiteral("lock table bmb in access exclusive mode nowait")))
            << other.SQLErrText.toStdString();
    }
    EXPECT_TRUE(other.execute(QStringLiteral("delete from bmb"))) << other.SQLErrText.toStdString();
    EXPECT_EQ(other.commit(), 0) << other.SQLErrText.toStdString();
    if (sqlite) {
        // The first column of the answer is SQLite's busy flag: 0 when the checkpoint ran through,
        // 1 when a reader or writer blocked it.
        const auto busy = other.selectRow(QStringLiteral("pragma wal_checkpoint(truncate)"));
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->at(0).toInt(), 0);
    }
    other.disconnect();
    // The reader sees the other connection's committed delete, so it is not held to an old
    // snapshot either.
    EXPECT_EQ(s.retrieve(), 0);
}

// Every RetrieveTest case runs once for each engine that ts::engines() lists, and engineParam
// supplies the name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, RetrieveTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
