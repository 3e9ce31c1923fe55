// The grid over the row buffer as Qt's views see it: inserts, removals and
// changes announced so the current cell and an open editor stay; drop-down
// lists read when the grid is bound.
#include "department_defs.h"
#include "platform/datastore_fetch.h"
#include "platform/dataviews.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

namespace {

// Departments, the name a drop-down over the position list.
DataDef withPositions()
{
    // The text must equal the name positions() gives its definition; the drop-down is tied to its
    // list by that string alone.
    return et::departments(QStringLiteral("t_positions"));
}

// The list behind the drop-down. It is sorted by id though only zw is selected, so 科员 (id 1) comes
// before 科长 (id 2), and the drop-down test counts on that order.
DataDef positions()
{
    DataDef d;
    d.name = QStringLiteral("t_positions");
    d.select = QStringLiteral("select zw from zwb order by id");
    d.columns = {et::shownText("zw", "Zw", 400)};
    return d;
}

// Qt's own model checks, their complaints collected instead of printed.
QStringList& complaints()
{
    // A message handler is a plain function that can capture nothing, so collect() and the test
    // meet in this static. It outlives a test and has to be cleared before use.
    static QStringList c;
    return c;
}

void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Warnings and anything graver are kept, since the model tester reports its failures as
    // warnings.
    if (type != QtDebugMsg && type != QtInfoMsg)
        complaints() << text;
}

// New departments in the compact form an import keeps its rows in.
FetchedRows departments(std::initializer_list<const char*> ids)
{
    FetchedRows rows(2);
    for (const char* id : ids) {
        const QString key = QString::fromLatin1(id);
        const QString name = QStringLiteral("部门") + key;
        // Values go in column order, id then bm, and endRow() closes the pair. The pointer is to
        // bytes but the length counts UTF-16 units: 部门7 passes 3, not 6.
        rows.addUtf16(reinterpret_cast<const char*>(key.utf16()), key.size());
        rows.addUtf16(reinterpret_cast<const char*>(name.utf16()), name.size());
        rows.endRow();
    }
    return rows;
}

// Sets up departments 1 to 4 and two positions for each test. The tests count on these numbers:
// open() accepts only a retrieve of four rows.
class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        // Registered before a grid is bound, because withPositions() carries only the list's name
        // and binding has to find the definition behind it.
        DataDefs::add(positions());
        for (const char* id : {"1", "2", "3", "4"})
            add(QStringLiteral("bmb"), QString::fromLatin1(id), QStringLiteral("部门") + QString::fromLatin1(id));
        add(QStringLiteral("zwb"), QStringLiteral("1"), QStringLiteral("科员"));
        add(QStringLiteral("zwb"), QStringLiteral("2"), QStringLiteral("科长"));
    }
    // Returns void because the ASSERT macros need that; a failure leaves add() but not the SetUp()
    // that called it.
    static void add(const QString& table, const QString& id, const QString& name)
    {
        const QString column = table == QLatin1String("bmb") ? QStringLiteral("bm") : QStringLiteral("zw");
        ASSERT_TRUE(sqlca().insertRow(table, {{QStringLiteral("id"), id}, {column, name}}));
        ASSERT_EQ(sqlca().commit(), 0);
    }
    // The grid shown, bound and filled.
    bool open(GridView& g)
    {
        g.setDataObject(withPositions());
        g.resize(900, 500);
        // The window has to be active, as the editor tests find their editor through
        // QApplication::focusWidget(), which is null while the application has no focus. If
        // showing fails, the grid is not bound at all.
        if (!ts::showActive(&g) || g.setTransObject(&sqlca()) != 1)
            return false;
        return g.retrieve() == 4;
    }
    static QString currentId(GridView& g) { return g.store().itemString(g.getRow(), QStringLiteral("id")); }
};

TEST_F(GridModelTest, TheCurrentCellStaysOnItsRowAsRowsComeAndGo)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(open(g));
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
    // Model rows count from 0 and store rows from 1, so model row 2 is store row 3, the department
    // with id 3.
    g.setCurrentIndex(g.model()->index(2, 1));
    ASSERT_EQ(currentId(g), QStringLiteral("3"));

    // A row put in before row 1 pushes id 3 from row 3 to row 4; the current cell must move with
    // it and keep its column.
    g.store().insertRow(1);
    EXPECT_EQ(g.getRow(), 4);
    EXPECT_EQ(currentId(g), QStringLiteral("3"));
    EXPECT_EQ(g.currentIndex().column(), 1);
    g.store().insertRow();
    EXPECT_EQ(currentId(g), QStringLiteral("3"));
    // The two deletes take the row just inserted at the top and department 1. Both lie above the
    // current cell, so its row goes from 4 to 2, and the count is back at 4 + 2 - 2 = 4.
    g.store().deleteRow(1);
    g.store().deleteRow(1); // the first department, above the current one
    EXPECT_EQ(g.getRow(), 2);
    EXPECT_EQ(currentId(g), QStringLiteral("3"));

    g.store().setItem(1, QStringLiteral("bm"), QStringLiteral("科员"));
    EXPECT_EQ(currentId(g), QStringLiteral("3"));
    // The spy has listened since before the inserts and deletes, so one signal in all means those
    // were not announced as changed data. Both corners are model cell (0, 1), so just the cell
    // that was set is repainted.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex(), g.model()->index(0, 1));
    EXPECT_EQ(changes[0][1].toModelIndex(), g.model()->index(0, 1));
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(g.model()->rowCount(), 4);
}

// Rows a file brings reach the views as one insertion after the last row,
// not one each, nor as a reset that loses the current cell.
TEST_F(GridModelTest, AppendedRowsArriveAsOneInsertion)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(open(g));
    g.setCurrentIndex(g.model()->index(1, 1));
    QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    // The result is the store number of the first new row, 5 after the four there are. The
    // signal's arguments 1 and 2 give the same rows counted from 0: first 4, last 6.
    EXPECT_EQ(g.store().appendRows(departments({"7", "8", "9"})), 5);
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts[0][1].toInt(), 4);
    EXPECT_EQ(inserts[0][2].toInt(), 6);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(currentId(g), QStringLiteral("2"));
    EXPECT_EQ(g.model()->index(6, 1).data().toString(), QStringLiteral("部门9"));
    // Appended rows must not pass for retrieved ones: store row 7, the last of them, is new and
    // already holds data.
    EXPECT_EQ(g.store().rowStatus(7), RowStatus::NewModified);
}

// Types on both sides of an insertion. The final 222 is the 22 entered before it and the 2 after
// it, so the editor kept its text and was not filled again from the store.
TEST_F(GridModelTest, AnEditorOpenInACellStaysOpenWhenARowIsAdded)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(open(g));
    g.editCell(2, QStringLiteral("id"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    ts::retype(editor, QStringLiteral("22"));
    // The QPointer turns null if the insertion destroys the editor, so the next assertion stops
    // the test before the dead widget is touched. From here on the name hides the fixture's
    // open().
    const QPointer<QWidget> open = editor;
    g.store().insertRow();
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    ts::type(editor, QStringLiteral("2"));
    ASSERT_TRUE(g.acceptText());
    EXPECT_EQ(g.store().itemString(2, QStringLiteral("id")), QStringLiteral("222"));
    EXPECT_EQ(g.store().rowCount(), 5);
}

// Runs each kind of change the store offers here past Qt's tester: retrieve, insert, set, delete,
// append, reset and a new definition.
TEST_F(GridModelTest, QtsModelChecksFindNothingWrong)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    DataDef d = withPositions();
    // The summary gives the model one row more than the store, so the announced row numbers are
    // also checked with a total line below the data.
    d.summary = {SummaryItem{.column = QStringLiteral("id"), .text = QStringLiteral("合计")}};
    g.setDataObject(d);
    g.setTransObject(&sqlca());
    complaints().clear();
    // The handler is process-wide, so the previous one is put back before the result is examined.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        // In Warning mode a failed check is logged and the run goes on, so one run gathers them
        // all in complaints(). The inner block ends the tester while collect() is still installed.
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        g.retrieve();
        g.store().insertRow(2);
        g.store().insertRow();
        g.store().setItem(1, QStringLiteral("bm"), QStringLiteral("科长"));
        g.store().deleteRow(3);
        g.store().deleteRow(g.store().rowCount());
        g.store().appendRows(departments({"7", "8", "9"}));
        g.retrieve();
        g.store().reset();
        // Replaces the definition by one without a summary while the tester still watches, so
        // losing the total line has to be announced properly too.
        g.setDataObject(withPositions());
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(complaints(), QStringList());
}

// The sum must follow the buffer itself, with no update or new retrieve between the change and the
// reading.
TEST_F(GridModelTest, TheTotalLineFollowsTheRows)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    DataDef d;
    d.name = QStringLiteral("t_rules");
    d.select = QStringLiteral("select id, y_day from hjb where dw = :sex order by id");
    d.arguments = {QStringLiteral("sex")};
    Column days;
    days.name = QStringLiteral("y_day");
    days.type = ColType::Long;
    days.displayWidth = 200;
    d.columns = {et::shownText("id", "序列号", 300), days};
    d.updateTable = QStringLiteral("hjb");
    d.keys = {QStringLiteral("id")};
    d.summary = {SummaryItem{.column = QStringLiteral("y_day"), .sumOf = QStringLiteral("y_day"), .decimals = 0}};
    g.setDataObject(d);
    g.setTransObject(&sqlca());
    // The argument fills :sex in the select. SetUp() puts nothing into hjb, so the test first
    // makes sure there are rows to add up.
    const int n = g.retrieve({QStringLiteral("男")});
    ASSERT_GT(n, 0);
    QAbstractItemModel* m = g.model();
    // The total is the last model row, and its place moves as rows come and go, so the row count
    // is read afresh on each call.
    const auto total = [&] { return m->data(m->index(m->rowCount() - 1, 1)).toInt(); };
    const int before = total();

    const int added = g.store().insertRow();
    g.store().setItem(added, QStringLiteral("y_day"), 5);
    // The n retrieved rows, the added one and the total line make n + 2.
    EXPECT_EQ(m->rowCount(), n + 2);
    EXPECT_EQ(total(), before + 5);
    g.store().deleteRow(added);
    EXPECT_EQ(total(), before);
}

// Empties the list's table after binding; the two entries can then come only from what the binding
// read.
TEST_F(GridModelTest, DropDownListsAreReadWhenTheGridIsBound)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(open(g));
    // Nothing reads the list again: not a paint, not an editor.
    ASSERT_TRUE(sqlca().execute(QStringLiteral("delete from zwb")));
    ASSERT_EQ(sqlca().commit(), 0);
    // grab() forces a paint, and editCell() below opens an editor: the two moments at which a late
    // read of the list would find the table empty.
    g.grab();
    g.editCell(1, QStringLiteral("bm"));
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("科长"));
}

// With the list's table gone, binding must return -1 and leave the error in the transaction, for a
// grid and a form alike.
TEST_F(GridModelTest, AListThatCannotBeReadIsReportedByTheBinding)
{
    ASSERT_TRUE(sqlca().execute(QStringLiteral("drop table zwb")));
    ASSERT_EQ(sqlca().commit(), 0);

    GridView g(nullptr, QStringLiteral("dw_1"));
    g.setDataObject(withPositions());
    EXPECT_EQ(g.setTransObject(&sqlca()), -1);
    EXPECT_TRUE(sqlca().failed());
    EXPECT_FALSE(sqlca().SQLErrText.isEmpty());

    FormView f(nullptr, QStringLiteral("dw_1"));
    f.setDataObject(withPositions());
    f.addField(QStringLiteral("bm"), 0, 0, 400, 80);
    // The grid's failure has left its code in the shared transaction. Without this reset failed()
    // would hold below even if the form reported nothing.
    sqlca().SQLCode = 0;
    EXPECT_EQ(f.setTransObject(&sqlca()), -1);
    EXPECT_TRUE(sqlca().failed());
    EXPECT_FALSE(sqlca().SQLErrText.isEmpty());

    // A grid without such lists binds as before.
    GridView plain(nullptr, QStringLiteral("dw_2"));
    plain.setDataObject(et::departments());
    EXPECT_EQ(plain.setTransObject(&sqlca()), 1);
}

} // namespace
