// The approval window driven as an operator: find an employee, pick a
// pending record, decide, edit the slip, save, delete, preview and print;
// the leave record read back column by column on both engines.
#include "platform/faults.h"
#include "platform/report.h"
#include "records/approval_window.h"
#include "records_fixture.h"
#include "staff/employee_search.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace slipcheck {
// Declared here by hand, with its definition in another source file. If its parameters change
// there, the linker notices rather than the compiler.
QString pdfText(const QString& file);
}

namespace {

// Title and text joined by a bar, the form in which ts::boxTexts gives the boxes shown.
const QString kNotFound = QStringLiteral("提示|找不到相关信息！");
const QString kSaved = QStringLiteral("提示|数据保存成功！");
const QString kFailed = QStringLiteral("错误|数据保存失败！");

// Opens the window over four employees and four leave records, and gives the tests helpers that
// work through its controls. Each test runs once for every engine the suite is instantiated with.
class Approval : public rt::RecordsTest {
protected:
    void SetUp() override
    {
        rt::RecordsTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // rows would be added and the window opened for a test that is not to run.
        if (IsSkipped())
            return;
        // 001 is the employee whose leave the tests decide on. Y2 and Y3 carry j4 = 1, which puts
        // them among the approvers on the slip. Y4 shares the name and initials of Y2 but not the
        // j4, so a search for either finds two people.
        ts::addEmployee({{"id", "Y1"}, {"code", "001"}, {"name", "张三"}, {"py", "zs"}, {"zw", "科员"}, {"sex", "男"}});
        ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "李四"}, {"py", "ls"}, {"j4", "1"}});
        ts::addEmployee({{"id", "Y3"}, {"code", "003"}, {"name", "王五"}, {"py", "ww"}, {"j4", "1"}});
        ts::addEmployee({{"id", "Y4"}, {"code", "004"}, {"name", "李四"}, {"py", "ls"}});
        // J1 and J2 are pending, with char1 at 0. J3 and J4 are decided already and belong to the
        // same employee, so a list that forgot to filter by status would show four records.
        rt::addLeave({{"id", "J1"}});
        rt::addLeave({{"id", "J2"}, {"type", "病假"}, {"liy", "感冒"}, {"year", "2024"}, {"int1", QVariant()}});
        rt::addLeave({{"id", "J3"}, {"char1", "1"}});
        rt::addLeave({{"id", "J4"}, {"char1", "2"}});
        w = open<records::w_xjd_pz>("w_xjd_pz");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the three pointers without checking them.
        ASSERT_TRUE(w);
        slip = w->slip();
        search = w->search();
    }

    QPushButton* button(const char* name) { return child<QPushButton>(w, name); }
    void press(const char* name) { ts::click(button(name)); }
    QComboBox* decision() { return child<QComboBox>(w, "ddlb_1"); }

    void find(QRadioButton* mode, const QString& text) { et::enter(mode, search->sle_1(), text); }
    // The ids of the pending list, sorted so that a test doesn't depend on the order of the rows.
    // Rows of a DataStore count from 1.
    QStringList pending()
    {
        QStringList ids;
        const pf::DataStore& rows = w->pendingList()->store();
        for (int r = 1; r <= rows.rowCount(); ++r)
            ids << rows.itemString(r, QStringLiteral("id"));
        ids.sort();
        return ids;
    }
    // Finds 001 and double-clicks the pending record `id`.
    void pick(const QString& id, const QString& code = QStringLiteral("001"))
    {
        find(search->rb_1(), code);
        const pf::DataStore& rows = w->pendingList()->store();
        // A row number from 1 up means found. A failed ASSERT leaves this helper only; the test
        // that called it goes on.
        const int row = rows.find([&](int r) { return rows.itemString(r, QStringLiteral("id")) == id; });
        ASSERT_GT(row, 0) << id.toStdString();
        et::doubleClickRow(w->pendingList(), row);
    }
    // Reads the value held in the slip's store; `fieldText` reads what the input field on screen
    // shows. The two are separate so that a test can say which one it means.
    QString shown(const char* column) { return slip->store().itemString(1, QString::fromLatin1(column)); }
    // Null for a column that the slip merely shows, without an input field.
    QWidget* field(const char* column) { return slip->field(QString::fromLatin1(column)); }

    // The operator changes a field and moves on with Tab.
    void edit(const char* column, const QString& text)
    {
        QWidget* f = field(column);
        ASSERT_TRUE(f) << column;
        // In a list the text has to be one of its entries, so it is chosen; in the other fields it
        // is typed over what was there.
        if (auto* list = qobject_cast<QComboBox*>(f))
            et::choose(list, text);
        else
            ts::retype(f, text);
        ts::pressTab(f);
    }
    // What the operator sees in a column's input field. Call it just for a column that has one on
    // the slip.
    QString fieldText(const char* column)
    {
        QWidget* f = field(column);
        // A ListField is asked for its shown text, because a stored name that is no longer among
        // the entries is on display without being the current entry.
        if (auto* list = qobject_cast<pf::ListField*>(f))
            return list->shownText();
        if (auto* box = qobject_cast<QPlainTextEdit*>(f))
            return box->toPlainText();
        return qobject_cast<QLineEdit*>(f)->text();
    }

    // Set by SetUp and not owned here. After the exit button the window deletes itself and these
    // pointers must not be used any more.
    records::w_xjd_pz* w = nullptr;
    pf::ReportView* slip = nullptr;
    staff::EmployeeSearch* search = nullptr;
};

// Both lists exist from the start and are merely hidden, so they can be asked for their names
// before a search.
TEST_P(Approval, OpensEmptyWithAgreeChosenAndTheCursorInTheSearchBox)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("领导批假登记"));
    EXPECT_EQ(slip->store().rowCount(), 0);
    EXPECT_EQ(decision()->currentText(), QStringLiteral("同意"));
    EXPECT_EQ(decision()->count(), 3);
    EXPECT_FALSE(decision()->isEditable());
    EXPECT_TRUE(search->rb_1()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), search->sle_1());
    EXPECT_FALSE(search->pickListShown());
    EXPECT_TRUE(w->pendingList()->isHidden());
    EXPECT_EQ(search->pickList()->objectName(), QStringLiteral("dw_3"));
    EXPECT_EQ(button("cb_3")->text(), QStringLiteral("预览"));
    // No row, so no field to type into.
    for (QWidget* f : slip->fields())
        EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString();
    for (const char* name : {"cb_6", "cb_5", "cb_1", "cb_2", "cb_4"})
        EXPECT_TRUE(button(name)->isVisible());
}

TEST_P(Approval, ACodeListsItsPendingRecordsAndAPickShowsOneOnTheSlip)
{
    // The blanks around the code must not matter: the search finds the same records as 001 without
    // them.
    find(search->rb_1(), QStringLiteral(" 001 "));
    EXPECT_EQ(ts::boxTexts(), QStringList());
    EXPECT_TRUE(w->pendingList()->isVisible());
    EXPECT_EQ(pending(), (QStringList{"J1", "J2"}));
    const pf::DataDef& list = w->pendingList()->store().def();
    // The list reads 23 columns but shows three. The model's columns count the shown ones, so a
    // column's place in the definition is not its place on screen.
    EXPECT_EQ(list.columns.size(), 23);
    EXPECT_FALSE(list.alternateRows);
    QStringList headings;
    for (int c = 0; c < w->pendingList()->model()->columnCount(); ++c)
        headings << w->pendingList()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Xm", "Year", "Type"}));

    // J2 was added with a null int1 and values of its own for type, reason and year, so the slip
    // can't pass by showing J1 or defaults.
    pick(QStringLiteral("J2"));
    EXPECT_TRUE(w->pendingList()->isHidden());
    ASSERT_EQ(slip->store().rowCount(), 1);
    EXPECT_EQ(shown("id"), QStringLiteral("J2"));
    EXPECT_EQ(slip->text(QStringLiteral("t_1")), QStringLiteral("东方机械厂"));
    EXPECT_EQ(slip->shownText(QStringLiteral("compute_1")), QStringLiteral("2025年6月16日"));
    EXPECT_EQ(slip->shownText(QStringLiteral("t_5")), QStringLiteral("其中含路程假"));
    EXPECT_EQ(fieldText("star"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(fieldText("int1"), QString()); // no extra days stored
    EXPECT_EQ(slip->shownText(QStringLiteral("liy")), QStringLiteral("感冒"));
    EXPECT_EQ(slip->shownText(QStringLiteral("main_zw_1")), QStringLiteral("科员"));
    EXPECT_EQ(slip->shownText(QStringLiteral("main_sex_1")), QStringLiteral("男"));
    // The window writes no global.
    EXPECT_TRUE(vadu::s_sss.isEmpty());
}

TEST_P(Approval, BothListsShowEveryColumnAndTheLongestTypeWhole)
{
    rt::addLeave({{"id", "J5"}, {"type", "探亲假（父母）"}});
    find(search->rb_1(), QStringLiteral("001"));
    pf::GridView* list = w->pendingList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(ts::columnsInView(list));
    // The store counts rows from 1 and the model from 0, hence row - 1 in the next step.
    const int row = list->store().find([&](int r) { return list->store().itemString(r, "id") == u"J5"; });
    const QModelIndex type = list->model()->index(row - 1, list->viewColumn(QStringLiteral("type")));
    EXPECT_GE(list->columnWidth(type.column()), list->sizeHintForIndex(type).width()); // not cut at all
    // 李 alone is enough to find both people called 李四, and more than one match is what opens the
    // pick list.
    find(search->rb_2(), QStringLiteral("李"));
    ASSERT_TRUE(search->pickListShown());
    EXPECT_TRUE(ts::columnsInView(search->pickList()));
}

TEST_P(Approval, CodeSearchesAnswerAsTheLeaveRecordsSay)
{
    // In main, but without a leave record: the notice; the list shown keeps its rows.
    find(search->rb_1(), QStringLiteral("001"));
    // The notice depends on whether the code has any leave record, not on whether one is pending:
    // 002 has none at all, while 003 further down has a decided one and gets an empty list
    // instead.
    find(search->rb_1(), QStringLiteral("002"));
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_TRUE(w->pendingList()->isVisible());
    EXPECT_EQ(pending(), (QStringList{"J1", "J2"}));
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("002"));

    // Records, none pending: an empty list and no notice.
    rt::addLeave({{"id", "J5"}, {"xlh", "Y3"}, {"code", "003"}, {"char1", "3"}});
    find(search->rb_1(), QStringLiteral("003"));
    EXPECT_EQ(ts::boxTexts(), QStringList());
    EXPECT_TRUE(w->pendingList()->isVisible());
    EXPECT_EQ(pending(), QStringList());
    // A double-click without a row picks nothing.
    QTest::mouseDClick(w->pendingList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The list stays open and the slip empty, since it is a pick that closes the list, not the
    // double-click as such.
    EXPECT_TRUE(w->pendingList()->isVisible());
    EXPECT_EQ(slip->store().rowCount(), 0);

    // A code with records but no employee (an import): listed; the slip
    // needs the employee, so it stays without a row, silently.
    rt::addLeave({{"id", "J9"}, {"xlh", "Y9"}, {"code", "009"}});
    find(search->rb_1(), QStringLiteral("009"));
    EXPECT_EQ(pending(), QStringList{"J9"});
    et::doubleClickRow(w->pendingList(), 1);
    EXPECT_EQ(ts::boxTexts(), QStringList());
    EXPECT_EQ(slip->store().rowCount(), 0);
    // The heading is filled in although there is no row, so a pick did take place and found no
    // employee to join.
    EXPECT_EQ(slip->text(QStringLiteral("t_1")), QStringLiteral("东方机械厂"));
}

TEST_P(Approval, NamesAndInitialsFindTheCodeFirst)
{
    // One 王五: the mode turns to 工号 with the code, which has no record.
    find(search->rb_2(), QStringLiteral("王五"));
    // A single match is carried straight into a code search: the box gets 003, and the notice
    // comes from that second step, as 王五 has no leave record.
    EXPECT_TRUE(search->rb_1()->isChecked());
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("003"));
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_FALSE(search->pickListShown());

    // Two 李四 by initials: the pick list; a pick runs the code search.
    find(search->rb_3(), QStringLiteral("ls"));
    ASSERT_TRUE(search->pickListShown());
    EXPECT_EQ(search->pickList()->store().rowCount(), 2);
    // Added while the pick list is already open, so J6 can be found only if the pick runs a new
    // search in the database.
    rt::addLeave({{"id", "J6"}, {"xlh", "Y4"}, {"code", "004"}, {"xm", "李四"}});
    const pf::DataStore& people = search->pickList()->store();
    // `find` gives the row number from 1, the same count that doubleClickRow takes. The code tells
    // the two people apart, as their names are equal.
    et::doubleClickRow(search->pickList(),
                       people.find([&](int r) { return people.itemString(r, QStringLiteral("code")) == u"004"; }));
    EXPECT_FALSE(search->pickListShown());
    EXPECT_TRUE(search->rb_1()->isChecked());
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("004"));
    EXPECT_EQ(pending(), QStringList{"J6"});
    EXPECT_TRUE(vadu::s_sss.isEmpty());

    // Nobody at all: the notice, an empty box, no list.
    find(search->rb_2(), QStringLiteral("钱七"));
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_EQ(search->sle_1()->text(), QString());
    EXPECT_FALSE(search->pickListShown());
}

TEST_P(Approval, ABackgroundClickHidesBothListsAndAControlClickNeither)
{
    find(search->rb_1(), QStringLiteral("001"));
    // The name search leaves the pending list open, which is how both lists come to be shown at
    // once.
    find(search->rb_2(), QStringLiteral("李"));
    ASSERT_TRUE(search->pickListShown());
    ASSERT_TRUE(w->pendingList()->isVisible());
    ts::click(search->rb_2());
    EXPECT_TRUE(search->pickListShown());
    EXPECT_TRUE(w->pendingList()->isVisible());
    // The point is given in the window's layout units and converted to pixels. It must fall on
    // bare background; over a control the click would leave the lists open.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(pf::ux(2400), pf::uy(2200)));
    EXPECT_FALSE(search->pickListShown());
    EXPECT_TRUE(w->pendingList()->isHidden());
}

// A decision as the trace names it, as the operator chooses it, and as char1 stores it.
struct Decision {
    const char* label;
    const char* choice;
    const char* status;
};

TEST_P(Approval, EachDecisionWithTheSlipsEditsIsSavedByKey)
{
    for (const Decision& d :
         {Decision{"agree", "同意", "1"}, Decision{"refuse", "不同意", "2"}, Decision{"reduce", "减假", "3"}}) {
        SCOPED_TRACE(d.label);
        // Every decision gets a record of its own, JD1 to JD3, so that the values saved in one
        // round can't make the next one pass.
        rt::addLeave({{"id", QStringLiteral("JD%1").arg(d.status)}});
        pick(QStringLiteral("JD%1").arg(d.status));
        et::choose(decision(), QString::fromUtf8(d.choice));
        // These eight edits touch every input field of the slip, in their tab order. The names
        // with the xjxxb_ prefix belong to the columns yj1 and yj2.
        edit("int1", QStringLiteral("1.5"));
        edit("star", QStringLiteral("2025/07/02"));
        edit("endr", QStringLiteral("2025/07/05"));
        edit("day", QStringLiteral("2.5"));
        edit("xjxxb_yj2", QStringLiteral("同意休假"));
        edit("pzr2", QStringLiteral("李四"));
        edit("xjxxb_yj1", QStringLiteral("情况属实"));
        edit("pzr1", QStringLiteral("王五"));
        press("cb_5");
        EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
        // The whole record is compared with the fixture's default row plus these changes, so a
        // column written by mistake fails the test as well.
        EXPECT_EQ(rt::recordOf(QStringLiteral("JD%1").arg(d.status)),
                  rt::expected({{"id", QStringLiteral("JD%1").arg(d.status)},
                                {"char1", d.status},
                                {"int1", 1.5},
                                {"star", "2025/07/02"},
                                {"endr", "2025/07/05"},
                                {"day", 2.5},
                                {"yj2", "同意休假"},
                                {"pzr2", "李四"},
                                {"yj1", "情况属实"},
                                {"pzr1", "王五"}}));
        // The slip keeps showing the record as saved, the decision its text.
        EXPECT_EQ(fieldText("day"), QStringLiteral("2.5"));
        EXPECT_EQ(decision()->currentText(), QString::fromUtf8(d.choice));
        EXPECT_FALSE(slip->store().hasPendingChanges());
    }
    // Y2 and Y3 are the two. The slip also shows columns of main, and a save must not reach that
    // table.
    EXPECT_EQ(ts::count(QStringLiteral("select count(*) from main where j4 = '1'")), 2); // main untouched
}

TEST_P(Approval, ReducingWithoutEditsChangesOnlyTheStatus)
{
    pick(QStringLiteral("J1"));
    et::choose(decision(), QStringLiteral("减假"));
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    // The other fields were not touched, so they must keep the stored values rather than be
    // written as blank or zero.
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")), rt::expected({{"id", "J1"}, {"char1", "3"}}));
}

TEST_P(Approval, ASecondSaveOverwritesTheFirstAndTheNextPickKeepsTheChoice)
{
    pick(QStringLiteral("J1"));
    et::choose(decision(), QStringLiteral("不同意"));
    press("cb_5");
    EXPECT_EQ(rt::columnOf(QStringLiteral("J1"), QStringLiteral("char1")), QStringLiteral("2"));
    et::choose(decision(), QStringLiteral("同意"));
    press("cb_5");
    EXPECT_EQ(rt::columnOf(QStringLiteral("J1"), QStringLiteral("char1")), QStringLiteral("1"));
    // Saved again unchanged: the status is sent once more, and succeeds.
    press("cb_5");
    // The boxes are collected until they are asked for, so this one check covers the three saves.
    EXPECT_EQ(ts::boxTexts(), (QStringList{kSaved, kSaved, kSaved}));

    // Chosen before the pick on purpose: a pick that set the decision back to 同意 would save J2
    // with 1 instead of 3.
    et::choose(decision(), QStringLiteral("减假"));
    pick(QStringLiteral("J2"));
    EXPECT_EQ(decision()->currentText(), QStringLiteral("减假"));
    press("cb_5");
    EXPECT_EQ(rt::columnOf(QStringLiteral("J2"), QStringLiteral("char1")), QStringLiteral("3"));
}

TEST_P(Approval, OnlyTheApprovalColumnsAreWrittenNeverTheCopiedOnes)
{
    pick(QStringLiteral("J1"));
    edit("pzr2", QStringLiteral("王五"));
    // Meanwhile the record's department and the employee change elsewhere.
    asAnotherOperator(QStringLiteral("update xjxxb set bm = ?, xm = ? where id = ?"), {"人事处", "张叁", "J1"});
    asAnotherOperator(QStringLiteral("update main set zw = ? where id = ?"), {"科长", "Y1"});
    // The slip still holds the department, name and post read at the pick. A save that wrote its
    // whole row would put these old values over the ones changed in the meantime.
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")),
              rt::expected({{"id", "J1"}, {"char1", "1"}, {"pzr2", "王五"}, {"bm", "人事处"}, {"xm", "张叁"}}));
    EXPECT_EQ(ts::count(QStringLiteral("select count(*) from main where id = 'Y1' and zw = '科长'")), 1);
    EXPECT_EQ(rt::columnOf(QStringLiteral("J1"), QStringLiteral("pzr1")), QString()); // as it was
}

// Two states have no record to save: a window just opened, and one where a search has listed
// records but none was picked.
TEST_P(Approval, SavingWithNothingShownDoesNothing)
{
    press("cb_5");
    find(search->rb_1(), QStringLiteral("001"));
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList());
    // J1 and J2 are still pending, so the decision standing in the list was not written to either.
    EXPECT_EQ(ts::count(QStringLiteral("select count(*) from xjxxb where char1 = '0'")), 2);
}

TEST_P(Approval, ARecordDeletedMeanwhileFailsTheSaveAndKeepsTheEdits)
{
    pick(QStringLiteral("J1"));
    et::choose(decision(), QStringLiteral("不同意"));
    edit("xjxxb_yj2", QStringLiteral("不予批准"));
    edit("day", QStringLiteral("3"));
    asAnotherOperator(QStringLiteral("delete from xjxxb where id = ?"), {"J1"});
    // The update finds no row to change, and that must count as a failure although the database
    // reports no error.
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kFailed});
    EXPECT_TRUE(rt::recordOf(QStringLiteral("J1")).isEmpty()); // nothing written back in its place
    EXPECT_EQ(fieldText("xjxxb_yj2"), QStringLiteral("不予批准"));
    EXPECT_EQ(fieldText("day"), QStringLiteral("3"));
    // The edits stay marked as unsaved, so a later save would send them again.
    EXPECT_TRUE(slip->store().hasPendingChanges());
    // The connection is shared by the whole program, so a failed save has to end its transaction;
    // left open, it would take in whatever is done next.
    EXPECT_FALSE(pf::sqlca().inTransaction());
}

// After the first save the slip has no changes. The second one still sends the status, and this is
// what reveals the missing record; with nothing to send it would report success.
TEST_P(Approval, ASaveWithNothingChangedStillTellsARecordDeletedMeanwhile)
{
    pick(QStringLiteral("J1"));
    press("cb_5");
    ASSERT_EQ(ts::boxTexts(), QStringList{kSaved});
    asAnotherOperator(QStringLiteral("delete from xjxxb where id = ?"), {"J1"});
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kFailed});
    EXPECT_TRUE(rt::recordOf(QStringLiteral("J1")).isEmpty());
}

// An opinion takes no more than its column's 100 bytes, typed or pasted, so
// the save stores what the slip shows.
TEST_P(Approval, AnOpinionStopsAtItsColumnsWidth)
{
    pick(QStringLiteral("J1"));
    const QString fits = QString(50, QChar(u'意')); // 100 GBK bytes
    // The 51st character would start at byte 101, so it is not taken.
    edit("xjxxb_yj1", fits + QStringLiteral("意"));
    EXPECT_EQ(fieldText("xjxxb_yj1"), fits);
    QWidget* other = field("xjxxb_yj2");
    ts::retype(other, QStringLiteral("a"));
    // The "a" takes one byte, leaving 99 for the paste. 49 characters fill 98 of them; the 50th
    // would need two bytes where one is left, so the field ends at 99 bytes and not with half a
    // character.
    ts::paste(other, fits);
    ts::pressTab(other);
    const QString pasted = QStringLiteral("a") + QString(49, QChar(u'意'));
    EXPECT_EQ(fieldText("xjxxb_yj2"), pasted);
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")),
              rt::expected({{"id", "J1"}, {"char1", "1"}, {"yj1", fits}, {"yj2", pasted}}));
}

// An opinion refuses a character that GBK has no form for, typed or pasted,
// and keeps the rest, so the record can be exported to a GBK file.
TEST_P(Approval, AnOpinionRefusesACharacterGbkHasNoFormFor)
{
    pick(QStringLiteral("J1"));
    // Two characters without a GBK form stand between good ones: dropping them must not end the
    // input or take a neighbour along.
    edit("xjxxb_yj1", QStringLiteral("同意😀休䶮假"));
    EXPECT_EQ(fieldText("xjxxb_yj1"), QStringLiteral("同意休假"));
    QWidget* other = field("xjxxb_yj2");
    ts::retype(other, QStringLiteral("准"));
    // The paste starts and ends with a character to be refused, and what is left, 予批准, must join
    // the 准 typed before it.
    ts::paste(other, QStringLiteral("😀予䶮批准😀"));
    ts::pressTab(other);
    EXPECT_EQ(fieldText("xjxxb_yj2"), QStringLiteral("准予批准"));
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")),
              rt::expected({{"id", "J1"}, {"char1", "1"}, {"yj1", "同意休假"}, {"yj2", "准予批准"}}));
}

TEST_P(Approval, DeleteAsksAndDeletesOnlyTheRecord)
{
    // Nothing shown: no question.
    press("cb_6");
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());

    pick(QStringLiteral("J1"));
    // The answer is the number of the button, here 2 for Cancel. It has to be set before the
    // press, as the box is answered while the click is still being handled.
    pf::MessageBoxScript::answer(2);
    press("cb_6");
    // Takes the full records of the boxes and clears them, so the check after the second press
    // sees its own boxes alone.
    QList<pf::BoxRecord> boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("删除！"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("确实删除张三2025年度的年休假数据吗?"));
    EXPECT_EQ(boxes[0].icon, pf::Icon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, pf::Buttons::OKCancel);
    // Cancel is the default, so an Enter pressed by habit deletes nothing.
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")), rt::expected({{"id", "J1"}}));
    EXPECT_EQ(slip->store().rowCount(), 1);

    pf::MessageBoxScript::answer(1);
    press("cb_6");
    // A successful deletion reports with the same text as a save.
    EXPECT_EQ(ts::boxTexts(), (QStringList{QStringLiteral("删除！|确实删除张三2025年度的年休假数据吗?"), kSaved}));
    EXPECT_TRUE(rt::recordOf(QStringLiteral("J1")).isEmpty());
    EXPECT_EQ(slip->store().rowCount(), 0);
    EXPECT_FALSE(slip->store().hasPendingChanges());
    // Four records from SetUp less the one deleted; the employee stays.
    EXPECT_EQ(ts::count(QStringLiteral("select count(*) from xjxxb")), 3);
    EXPECT_EQ(ts::count(QStringLiteral("select count(*) from main where id = 'Y1'")), 1);

    // After the delete the slip is empty: neither button does anything.
    press("cb_6");
    press("cb_5");
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_P(Approval, AFailedDeleteStaysPendingAndTheNextSaveSendsIt)
{
    pick(QStringLiteral("J1"));
    // With the record gone already, the deletion finds no row and fails in the same way as a save
    // would.
    asAnotherOperator(QStringLiteral("delete from xjxxb where id = ?"), {"J1"});
    pf::MessageBoxScript::answer(1);
    press("cb_6");
    EXPECT_EQ(ts::boxTexts(), (QStringList{QStringLiteral("删除！|确实删除张三2025年度的年休假数据吗?"), kFailed}));
    // The row has left the slip although the database refused the deletion; it is kept as a
    // pending change instead.
    EXPECT_EQ(slip->store().rowCount(), 0);
    EXPECT_TRUE(slip->store().hasPendingChanges());

    // The record comes back (an import); the pending deletion is sent by 存盘.
    rt::addLeave({{"id", "J1"}});
    // The slip is empty here, yet 存盘 has work to do because of the pending deletion. After a
    // deletion that succeeded, the same press does nothing.
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    EXPECT_TRUE(rt::recordOf(QStringLiteral("J1")).isEmpty());
    EXPECT_FALSE(slip->store().hasPendingChanges());
}

TEST_P(Approval, TheSlipsFieldsTakeTheirKindOfInput)
{
    // 老领导 is not an employee, so this stored approver is missing from the entries the list will
    // offer.
    rt::addLeave({{"id", "JX"}, {"int1", 2.5}, {"pzr2", "老领导"}});
    pick(QStringLiteral("JX"));
    // Only the eight approval fields are editable, in this tab order.
    QStringList order;
    // The fields come in tab order, and the walk below checks that the Tab key follows it.
    for (QWidget* f : slip->fields())
        order << f->objectName();
    EXPECT_EQ(order, (QStringList{"int1", "star", "endr", "day", "xjxxb_yj2", "pzr2", "xjxxb_yj1", "pzr1"}));
    for (const char* shownOnly : {"bm", "xm", "main_sex", "main_zw", "type", "liy"})
        EXPECT_EQ(field(shownOnly), nullptr) << shownOnly;
    field("int1")->setFocus();
    // Starts at 1 because int1 has the focus already; seven Tabs then reach the other seven
    // fields.
    for (int i = 1; i < order.size(); ++i) {
        ts::pressTab(QApplication::focusWidget());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]);
    }

    // A fraction of a day shows with its one place, and typing keeps to one.
    EXPECT_EQ(fieldText("int1"), QStringLiteral("2.5"));
    // The second decimal is refused as it is typed, not rounded: 3.75 leaves 3.7, where rounding
    // would give 3.8.
    edit("int1", QStringLiteral("3.75"));
    EXPECT_EQ(fieldText("int1"), QStringLiteral("3.7"));
    edit("day", QStringLiteral("4x"));
    EXPECT_EQ(fieldText("day"), QStringLiteral("4"));
    // Dates are plain text of at most twelve characters, not checked.
    edit("star", QStringLiteral("2025/07/03 am"));
    // The text has 13 characters and loses its last one, the m.
    EXPECT_EQ(fieldText("star"), QStringLiteral("2025/07/03 a"));

    // The approvers offer the employees who may approve; a stored name that
    // is not among them is shown as stored, and stays unless changed.
    auto* pzr2 = qobject_cast<pf::ListField*>(field("pzr2"));
    ASSERT_TRUE(pzr2);
    EXPECT_FALSE(pzr2->isEditable());
    QStringList offered;
    for (int i = 0; i < pzr2->count(); ++i)
        offered << pzr2->itemText(i);
    offered.sort();
    // The two employees with j4 = 1. Y4 is called 李四 too but has no j4, and would show as a second
    // entry if the list left out that condition.
    EXPECT_EQ(offered, (QStringList{"李四", "王五"}));
    EXPECT_EQ(pzr2->shownText(), QStringLiteral("老领导"));
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
    // 老领导 is saved back unharmed although it can't be chosen, and the limited texts are stored
    // exactly as the fields showed them.
    EXPECT_EQ(rt::recordOf(QStringLiteral("JX")),
              rt::expected(
                  {{"id", "JX"}, {"char1", "1"}, {"int1", 3.7}, {"day", 4}, {"star", "2025/07/03 a"}, {"pzr2", "老领导"}}));
}

TEST_P(Approval, TheApproversAreReadAfreshWithEachPick)
{
    pick(QStringLiteral("J1"));
    // The change is made after the first pick has read the approvers, so 张三 can appear only if the
    // second pick reads them again.
    asAnotherOperator(QStringLiteral("update main set j4 = '1' where id = ?"), {"Y1"});
    pick(QStringLiteral("J2"));
    auto* pzr1 = qobject_cast<pf::ListField*>(field("pzr1"));
    ASSERT_TRUE(pzr1);
    EXPECT_GE(pzr1->findText(QStringLiteral("张三")), 0);
}

TEST_P(Approval, APickThatCannotReadTheApproversLeavesNoRecordToSave)
{
    pick(QStringLiteral("J1"));
    edit("xjxxb_yj1", QStringLiteral("情况属实"));
    // Taken while the slip holds an unsaved opinion, so the comparison at the end also shows that
    // this edit was not written.
    const QStringList before = rt::recordOf(QStringLiteral("J1"));
    find(search->rb_1(), QStringLiteral("001"));
    const pf::DataStore& rows = w->pendingList()->store();
    // The row is looked up before the fault is set, so the read that fails is one made by the
    // pick.
    const int j2 = rows.find([&](int r) { return rows.itemString(r, QStringLiteral("id")) == u"J2"; });
    ASSERT_GT(j2, 0);
    // Clears the boxes gathered so far, so what follows is the message of the failed read alone.
    ts::boxTexts();
    pf::FaultScript::failRead(1); // the approvers' list
    et::doubleClickRow(w->pendingList(), j2);
    EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text());
    // J1 must leave the slip even though J2 could not be shown. Otherwise the next save would
    // write the decision meant for J2 to J1.
    EXPECT_EQ(slip->store().rowCount(), 0);
    // The decision is not written onto the record shown before.
    press("cb_5");
    EXPECT_EQ(ts::boxTexts(), QStringList());
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")), before);
}

TEST_P(Approval, PreviewTogglesAndSaveWorksInEitherView)
{
    QPushButton* cb3 = button("cb_3");
    // The same button turns the preview on and off, and its text names what the next click does.
    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("关闭"));
    EXPECT_EQ(slip->previewSetting(), QStringLiteral("yes"));
    pick(QStringLiteral("J1"));
    EXPECT_EQ(slip->previewSetting(), QStringLiteral("yes")); // a pick keeps it
    // A row is on the slip now, so the fields are hidden because of the preview, not for want of a
    // record.
    for (QWidget* f : slip->fields())
        EXPECT_FALSE(f->isVisible());
    et::choose(decision(), QStringLiteral("不同意"));
    // The save works from the slip's data and not from its fields, so their being hidden must not
    // matter.
    press("cb_5");
    EXPECT_EQ(rt::columnOf(QStringLiteral("J1"), QStringLiteral("char1")), QStringLiteral("2"));
    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("预览"));
    EXPECT_EQ(slip->previewSetting(), QStringLiteral("no"));
    for (QWidget* f : slip->fields())
        EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ts::boxTexts(), QStringList{kSaved});
}

TEST_P(Approval, PrintsTheSlipAsShownWithItsUnsavedEdits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rt::addLeave({{"id", "JP"}, {"type", "探亲假（父母）"}, {"liy", "看望父母"}, {"int1", 2.5}, {"day", 4.5}});
    pick(QStringLiteral("JP"));
    // None of these edits is saved before the print, so their texts can reach the paper only from
    // the slip itself.
    edit("xjxxb_yj2", QStringLiteral("同意休假"));
    edit("pzr2", QStringLiteral("李四"));
    edit("xjxxb_yj1", QStringLiteral("情况属实"));
    edit("pzr1", QStringLiteral("王五"));
    edit("endr", QStringLiteral("2025/07/06"));
    const QString file = dir.filePath(QStringLiteral("approval.pdf"));
    // The program prints through one shared printer, so turning it to a PDF file here lets the
    // button's own print run unchanged.
    pf::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    pf::currentPrinter().setOutputFileName(file);
    press("cb_1");
    // The name is cleared at once, so that a later print doesn't write over this file.
    pf::currentPrinter().setOutputFileName(QString());
    const QString text = slipcheck::pdfText(file);
    ASSERT_FALSE(text.isEmpty());
    for (const char* s : {"请假条",     "2025年6月16日",  "单位",         "东方机械厂", "部门",       "办公室",
                          "姓名",       "张三",           "性别",         "男",         "职务",       "科员",
                          "假别",       "探亲假（父母）", "其中含路程假", "从",         "2025/07/01", "到",
                          "2025/07/06", "理由",           "看望父母",     "领导意见",   "同意休假",   "批准人",
                          "李四",       "主管意见",       "情况属实",     "王五"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Text taken from a PDF may have blanks or line breaks between items placed side by side, so
    // the label, number and unit are matched with any space between them. This ties 2.5 to the
    // travel days and 4.5 to the total.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("其中含路程假\\s*2\\.5\\s*天")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("共\\s*4\\.5\\s*天")))) << text.toStdString();
    // Printing saves nothing.
    EXPECT_EQ(rt::recordOf(QStringLiteral("JP")),
              rt::expected({{"id", "JP"}, {"type", "探亲假（父母）"}, {"liy", "看望父母"}, {"int1", 2.5}, {"day", 4.5}}));
    EXPECT_EQ(ts::boxTexts(), QStringList());
}

TEST_P(Approval, APrintWithNoPrinterSaysSoOnceAndChangesNothing)
{
    pick(QStringLiteral("J1"));
    edit("pzr2", QStringLiteral("李四"));
    // as on a machine without a print system: no printer, no file named
    pf::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    pf::currentPrinter().setOutputFileName(QString());
    press("cb_1");
    // The full form gives title, text, icon, buttons and default button. Comparing with a list of
    // one also shows that the message came once.
    EXPECT_EQ(ts::describedBoxes(), QStringList{QStringLiteral("提示|打印失败!|stop|OK|1")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")), rt::expected({{"id", "J1"}}));
}

TEST_P(Approval, ExitClosesWithoutAQuestionAndDropsTheEdits)
{
    pick(QStringLiteral("J1"));
    edit("day", QStringLiteral("1"));
    // A QPointer turns null when its object is destroyed, so it can be asked about the window
    // after `w` itself has become unusable.
    QPointer<QWidget> gone = w;
    press("cb_4");
    // A widget closed with deleteLater goes away when the event loop handles the request. No loop
    // runs here, so the test delivers those events itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // An unsaved edit is dropped without a box, and the record stays as it was.
    EXPECT_EQ(ts::boxTexts(), QStringList());
    EXPECT_EQ(rt::recordOf(QStringLiteral("J1")), rt::expected({{"id", "J1"}}));
}

// The TEST_P bodies run only through this line, once for each engine, with the engine's name in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Approval, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
