// The department and position lists and the seven leave-rule editors, driven
// as an operator drives them: open from the registry, click, type, pick.
#include "staff/editor_grid.h"
#include "staff/register.h"

#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

using pf::BoxRecord;
using pf::Buttons;
using pf::Icon;
using pf::MessageBoxScript;
using staff::GridEditor;

namespace {

// ---- operator helpers ----

GridEditor* openEditor(const QString& name)
{
    // The cast gives null when the registry opens nothing or a window of another class, and
    // callers that check the result stop there. The window has to be shown and active because
    // later helpers find the open cell through QApplication::focusWidget().
    auto* w = qobject_cast<GridEditor*>(pf::WindowRegistry::open(name, pf::OpenAs::Modal));
    if (w) {
        EXPECT_TRUE(ts::showActive(w));
    }
    return w;
}

// Looks a button up by its accessible name and returns the first match among the window's
// children. A missing button is recorded as a non-fatal failure and gives null, so the caller has
// to cope with null.
QPushButton* buttonOf(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (ts::accessibleName(b) == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The null check keeps a missing button to the one failure buttonOf has already recorded, and the
// test runs on without the click.
void press(QWidget* w, const QString& text)
{
    if (QPushButton* b = buttonOf(w, text))
        ts::click(b);
}

using ts::typeInCell;

// Clicks into a cell with a code table and picks a label.
QComboBox* pickInCell(pf::GridView* g, int row, const QString& column, const QString& label)
{
    // Rows are counted from 1. Opening the cell is expected to put the focus on its combo box,
    // which is how the next line gets hold of the editor.
    g->editCell(row, column);
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    // An EXPECT is used since a GoogleTest ASSERT returns without a value and so cannot stand in a
    // function that returns a pointer. Hence the separate null check before the box is used.
    EXPECT_TRUE(box) << column.toStdString();
    if (box)
        box->setCurrentIndex(box->findText(label));
    return box;
}

// Gives the text as displayed, so a column with a code table yields its label and not the stored
// code: 再婚 where the table holds 1. Store rows count from 1 and model rows from 0, so row 2 is
// read at model index 1.
QString shown(pf::GridView* g, int row, const QString& column)
{
    QAbstractItemModel* m = g->model();
    return m->data(m->index(row - 1, g->viewColumn(column))).toString();
}

QStringList headings(pf::GridView* g)
{
    QStringList out;
    QAbstractItemModel* m = g->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The defaults fit a plain notice with a single OK button. Buttons are numbered from 1, so a
// question whose default is Cancel passes OKCancel and 2.
void expectBox(const BoxRecord& b, const QString& title, const QString& text, Icon icon,
               Buttons buttons = Buttons::OK, int defaultButton = 1)
{
    EXPECT_EQ(b.title, title);
    EXPECT_EQ(b.text, text);
    EXPECT_EQ(b.icon, icon);
    EXPECT_EQ(b.buttons, buttons);
    EXPECT_EQ(b.defaultButton, defaultButton);
}

// The one box shown since the last look.
BoxRecord onlyBox()
{
    // Taking the records also empties the list, so each call covers just the boxes since the
    // previous one. value(0) returns an empty record when no box was shown, where indexing an
    // empty list would abort the run after the size check had failed.
    const QList<BoxRecord> boxes = MessageBoxScript::take();
    EXPECT_EQ(boxes.size(), 1);
    return boxes.value(0);
}

// Turns each row of a query into one string with the cells joined by an equals sign, so a whole
// table can be compared in one line: code 1 with name 办公室 becomes "1=办公室". The order is the
// query's own, so a query that can return several rows needs an order by.
QStringList rows(const QString& sql)
{
    QStringList out;
    for (const pf::Row& r : pf::sqlca().selectAll(sql)) {
        QStringList cells;
        // A null QVariant converts to an empty string, so it is spelled out as NULL here;
        // otherwise a null name and an empty one would read the same.
        for (const QVariant& v : r)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cells.join(u'=');
    }
    return out;
}

// Puts rows of a code and one name straight into a table, without going through an editor. Table
// and column become SQL identifiers, and a null QVariant as the name stores a database null. A
// failed insert leaves this helper at once but not the test that called it.
void insertList(const QString& table, const QString& column, const QList<std::pair<QString, QVariant>>& values)
{
    for (const auto& [id, name] : values)
        ASSERT_TRUE(pf::sqlca().insertRow(table, {{QStringLiteral("id"), id}, {column, name}}))
            << pf::sqlca().SQLErrText.toStdString();
    // The rows are committed before a window opens, so an editor save that fails later cannot take
    // them back along with its own changes.
    pf::sqlca().commit();
}

// Base of the editor tests: sqlca connected, the staff windows registered and the message box
// script empty. The script and the window registry are shared by the whole process, so an answer
// or a window left behind by one test would reach the next.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        staff::registerWindows();
        MessageBoxScript::clear();
    }
    void TearDown() override
    {
        // Windows are closed before the script is cleared, so a box raised while closing is
        // dropped as well.
        ts::closeWindows();
        MessageBoxScript::clear();
    }
};

// ---- department and position lists ----

struct ListCase {
    // The texts are UTF-8 and are read through QString::fromUtf8. Table and column are pasted into
    // SQL text, so they must be plain identifiers; the tests also expect the table to have an id
    // column beside the name column.
    const char* window;
    const char* title;
    const char* table;
    const char* column;
    const char* heading;
};

// GoogleTest finds this overload through the argument's type and prints the window's name for a
// failing case instead of the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.window;
}

const ListCase kListCases[] = {
    {"w_setup_bm", "部门设置", "bmb", "bm", "部门"},
    {"w_setup_zw", "职务设置", "zwb", "zw", "职务"},
};

// The parameter comes in through WithParamInterface because EditorTest itself has none. That lets
// the same base serve the plain TEST_F cases further down.
class ListEditorTest : public EditorTest, public ::testing::WithParamInterface<ListCase> {
protected:
    QString window() const { return QString::fromUtf8(GetParam().window); }
    QString table() const { return QString::fromUtf8(GetParam().table); }
    QString column() const { return QString::fromUtf8(GetParam().column); }
    QStringList stored() const
    {
        // Codes are text and sort as text, so expected lists must be written in that order: "2"
        // comes before "9", and a code in Latin digits before one in Chinese characters.
        return rows(QStringLiteral("select id, %1 from %2 order by id").arg(column(), table()));
    }
    void seed(const QList<std::pair<QString, QVariant>>& values) { insertList(table(), column(), values); }
};

TEST_P(ListEditorTest, OpensModalWithItsRowsNoteAndFourButtons)
{
    seed({{"1", QStringLiteral("办公室")}, {"2", QStringLiteral("教务处")}});
    GridEditor* w = openEditor(window());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->minimumSize(), w->maximumSize()); // fixed size
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);

    pf::GridView* g = w->grid();
    EXPECT_EQ(g->objectName(), QStringLiteral("dw_1"));
    EXPECT_EQ(headings(g), (QStringList{QStringLiteral("序列号"), QString::fromUtf8(GetParam().heading)}));
    EXPECT_TRUE(ts::columnsInView(g));
    ASSERT_EQ(g->store().rowCount(), 2);
    EXPECT_EQ(shown(g, 2, column()), QStringLiteral("教务处"));
    QAbstractItemModel* m = g->model();
    // Row shading alternates from the first row on: model row 0 is pale green, model row 1 white.
    // The two seeded rows are needed to see both colours.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    // Both columns can be edited here, the code included, unlike the rule editors, which do not
    // show their id.
    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(m->flags(m->index(0, c)) & Qt::ItemIsEditable);

    auto* note = w->findChild<QLabel*>(QStringLiteral("st_1"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), QStringLiteral("注：系列号是唯一索引，请勿重复！"));
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    const QStringList names = {"cb_1", "cb_2", "cb_3", "cb_4"};
    const QStringList texts = {"增加", "删除", "存盘", "退出"};
    for (int i = 0; i < 4; ++i) {
        auto* b = w->findChild<QPushButton*>(names[i]);
        ASSERT_TRUE(b) << names[i].toStdString();
        EXPECT_EQ(b->text(), texts[i]);
        EXPECT_EQ(ts::accessibleName(b), texts[i]);
    }
    // a second open brings the same window forward without a second read
    EXPECT_EQ(pf::WindowRegistry::open(window(), pf::OpenAs::Modal), w);
    EXPECT_TRUE(MessageBoxScript::take().isEmpty());
}

TEST_P(ListEditorTest, AddedRowsAreTypedAndSavedTogetherTheLastCellStillBeingTyped)
{
    seed({{"1", QStringLiteral("办公室")}});
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();

    press(w, QStringLiteral("增加"));
    press(w, QStringLiteral("增加"));
    ASSERT_EQ(g->store().rowCount(), 3);
    EXPECT_EQ(g->getRow(), 3); // the second new row is current
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())); // no cell opened for typing
    EXPECT_TRUE(rows(QStringLiteral("select id from %1").arg(table())).size() == 1); // nothing written yet

    typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("2"));
    typeInCell(g, 2, column(), QStringLiteral("教务处"));
    typeInCell(g, 3, QStringLiteral("id"), QStringLiteral("3"));
    typeInCell(g, 3, column(), QStringLiteral("总务处")); // not left before 存盘
    press(w, QStringLiteral("存盘"));

    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
    EXPECT_EQ(stored(), (QStringList{"1=办公室", "2=教务处", "3=总务处"}));
    // Once stored, the rows must no longer count as pending, or the next save would try to write
    // them again.
    EXPECT_FALSE(g->store().hasPendingChanges());
}

TEST_P(ListEditorTest, AddScrollsTheNewRowIntoView)
{
    QList<std::pair<QString, QVariant>> many;
    // Sixty rows with the codes 10 to 69 are more than the grid is expected to show at once. The
    // added row is therefore number 61 and would stay out of sight without scrolling.
    for (int i = 10; i < 70; ++i)
        many.append({QString::number(i), QStringLiteral("科%1").arg(i)});
    seed(many);
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    press(w, QStringLiteral("增加"));
    ASSERT_EQ(g->getRow(), 61);
    // Lets queued layout and scroll events run first, so that the rectangle compared below is the
    // one the operator would see.
    QApplication::processEvents();
    EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));
}

TEST_P(ListEditorTest, DeleteAsksByNameCancelKeepsOkRemovesUntilSave)
{
    seed({{"1", QStringLiteral("办公室")}, {"2", QStringLiteral("教务处")}});
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    g->setRow(2);

    // The answer is queued before the click because the question is asked and answered inside it.
    // 2 is Cancel in an OKCancel box and 1 is OK.
    MessageBoxScript::answer(2);
    press(w, QStringLiteral("删除"));
    expectBox(onlyBox(), QStringLiteral("删除！"), QStringLiteral("确实删除*教务处*吗?"), Icon::Exclamation,
              Buttons::OKCancel, 2);
    EXPECT_EQ(g->store().rowCount(), 2);
    EXPECT_FALSE(g->store().hasPendingChanges());

    MessageBoxScript::answer(1);
    press(w, QStringLiteral("删除"));
    // Drops the record of the question, so that the onlyBox() after the save finds just the save's
    // own message.
    MessageBoxScript::take();
    ASSERT_EQ(g->store().rowCount(), 1);
    EXPECT_EQ(shown(g, 1, column()), QStringLiteral("办公室"));
    EXPECT_EQ(stored().size(), 2); // still in the table until 存盘

    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
    EXPECT_EQ(stored(), QStringList{"1=办公室"});
}

TEST_P(ListEditorTest, DeleteThenExitLeavesTheRowInTheTable)
{
    seed({{"1", QStringLiteral("办公室")}});
    GridEditor* w = openEditor(window());
    w->grid()->setRow(1);
    MessageBoxScript::answer(1);
    press(w, QStringLiteral("删除"));
    EXPECT_EQ(w->grid()->store().rowCount(), 0);
    press(w, QStringLiteral("退出"));
    // Delivers the deferred deletion of the closed window, which no event loop does here. Until it
    // has run the old window could still be registered, and opening the name again would bring it
    // forward instead of reading the table anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pf::WindowRegistry::find(window()));

    w = openEditor(window());
    EXPECT_EQ(w->grid()->store().rowCount(), 1);
    EXPECT_EQ(stored(), QStringList{"1=办公室"});
}

TEST_P(ListEditorTest, DeleteNamesANullNameAsEmptyAndAnEmptyNameAsNothing)
{
    // One database null and one empty text: the question names the first 空 and puts nothing
    // between the stars for the second, so the two must stay distinct from the table to the
    // message.
    seed({{"1", QVariant()}, {"2", QStringLiteral("")}});
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    g->setRow(1);
    press(w, QStringLiteral("删除")); // unscripted: Cancel, the default
    EXPECT_EQ(onlyBox().text, QStringLiteral("确实删除*空*吗?"));
    g->setRow(2);
    press(w, QStringLiteral("删除"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("确实删除**吗?"));

    // a row added and never typed in has no name either
    press(w, QStringLiteral("增加"));
    MessageBoxScript::answer(1);
    press(w, QStringLiteral("删除"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("确实删除*空*吗?"));
    // The two seeded rows are left, because the confirmed deletion took the row just added. That
    // row never reached the table, so the save that follows has nothing to write or delete for it.
    EXPECT_EQ(g->store().rowCount(), 2);
    press(w, QStringLiteral("存盘"));
    // Called for its check that exactly one box appeared; the record itself is not needed.
    onlyBox();
    EXPECT_EQ(stored().size(), 2);
}

TEST_P(ListEditorTest, DeleteWithoutRowsAsksNothing)
{
    GridEditor* w = openEditor(window());
    ASSERT_EQ(w->grid()->store().rowCount(), 0);
    press(w, QStringLiteral("删除"));
    EXPECT_TRUE(MessageBoxScript::take().isEmpty());
}

TEST_P(ListEditorTest, ARepeatedCodeFailsTheWholeSaveThenSavesAllOnceCorrected)
{
    seed({{"1", QStringLiteral("办公室")}, {"2", QStringLiteral("教务处")}});
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();

    // The save below mixes three kinds of change: row 1 is renamed, code 2 is deleted, and a new
    // row repeats code 1. After the deletion one row is left, so the new row becomes row 2.
    typeInCell(g, 1, column(), QStringLiteral("校长办公室")); // an earlier change of the same save
    g->setRow(2);
    MessageBoxScript::answer(1);
    press(w, QStringLiteral("删除"));
    MessageBoxScript::take();
    press(w, QStringLiteral("增加"));
    typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("1"));
    typeInCell(g, 2, column(), QStringLiteral("总务处"));
    press(w, QStringLiteral("存盘"));

    expectBox(onlyBox(), QStringLiteral("错误"), QStringLiteral("数据保存出错!"), Icon::StopSign);
    EXPECT_EQ(stored(), (QStringList{"1=办公室", "2=教务处"})); // nothing of that save
    EXPECT_EQ(g->store().rowCount(), 2);
    EXPECT_EQ(shown(g, 1, column()), QStringLiteral("校长办公室")); // the edits stay

    typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("3"));
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
    // After a failed save the rename and the deletion must still be pending. Correcting the one
    // code to 3 then lets the same save carry out the lot: code 1 renamed, code 2 gone, code 3
    // added.
    EXPECT_EQ(stored(), (QStringList{"1=校长办公室", "3=总务处"}));
}

TEST_P(ListEditorTest, TwoNewRowsWithOneCodeFailTogether)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    for (int r = 1; r <= 2; ++r) {
        press(w, QStringLiteral("增加"));
        typeInCell(g, r, QStringLiteral("id"), QStringLiteral("7"));
        typeInCell(g, r, column(), QStringLiteral("科%1").arg(r));
    }
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存出错!"));
    // Neither row clashes with anything stored, as the table starts empty. The first insert would
    // succeed alone, so an empty table shows that it was undone with the second.
    EXPECT_TRUE(stored().isEmpty());
}

// A cell takes no more than its column holds (the code 8 bytes, the name 30),
// typed or pasted, and the save stores what the cells show.
TEST_P(ListEditorTest, ACellStopsAtItsColumnsWidth)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    press(w, QStringLiteral("增加"));
    typeInCell(g, 1, QStringLiteral("id"), QStringLiteral("部门代码X"));
    // Each Chinese character counts as two bytes, so the four of 部门代码 fill the 8 bytes of the code
    // and the X is refused.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("部门代码"));
    const QString name = QString(16, QChar(u'甲')); // 32 bytes
    typeInCell(g, 1, column(), name);
    press(w, QStringLiteral("增加"));
    typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("2"));
    g->editCell(2, column());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // With the whole text selected, the paste replaces what the cell holds, so the width is
    // measured on the pasted text alone.
    editor->selectAll();
    ts::paste(editor, QStringLiteral("X") + name);
    // X takes one byte and fourteen characters take 28, which makes 29. A fifteenth would need 31,
    // so it is left out whole and one of the 30 bytes stays unused.
    EXPECT_EQ(editor->text(), QStringLiteral("X") + QString(14, QChar(u'甲')));
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功!"));
    EXPECT_EQ(stored(), (QStringList{"2=X" + QString(14, QChar(u'甲')), "部门代码=" + QString(15, QChar(u'甲'))}));
}

// A cell refuses a character that GBK has no form for, typed or pasted, and
// keeps the rest, so the table holds only what a GBK file can.
TEST_P(ListEditorTest, ACellRefusesACharacterGbkHasNoFormFor)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    press(w, QStringLiteral("增加"));
    typeInCell(g, 1, QStringLiteral("id"), QStringLiteral("1"));
    typeInCell(g, 1, column(), QStringLiteral("财😀务䶮科"));
    // The cell is still open, so the text is read from its editor, which must have refused the
    // characters during typing and not at the save.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("财务科"));
    press(w, QStringLiteral("增加"));
    typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("2"));
    g->editCell(2, column());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    ts::paste(editor, QStringLiteral("😀教务处䶮"));
    EXPECT_EQ(editor->text(), QStringLiteral("教务处"));
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功!"));
    EXPECT_EQ(stored(), (QStringList{"1=财务科", "2=教务处"}));
}

TEST_P(ListEditorTest, SaveWithNothingChangedSucceedsAndWritesNothing)
{
    seed({{"1", QStringLiteral("办公室")}});
    GridEditor* w = openEditor(window());
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
    EXPECT_EQ(stored(), QStringList{"1=办公室"});

    // a row added and never typed in is not written
    press(w, QStringLiteral("增加"));
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
    // A new row without any input is skipped by the save. Were it sent, it would have no code and
    // fail, as a row with just a name does.
    EXPECT_EQ(stored(), QStringList{"1=办公室"});
}

TEST_P(ListEditorTest, ARowWithoutCodeFailsTheSaveAnEmptyCodeIsTaken)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    press(w, QStringLiteral("增加"));
    // The name makes this row count as changed, so it is sent to the database, where its null code
    // is refused. The failed save keeps the row in the grid, and the second half of the test goes
    // on with it.
    typeInCell(g, 1, column(), QStringLiteral("甲")); // no code typed at all
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("错误"), QStringLiteral("数据保存出错!"), Icon::StopSign);
    EXPECT_TRUE(stored().isEmpty());

    typeInCell(g, 1, QStringLiteral("id"), QStringLiteral("x"));
    typeInCell(g, 1, QStringLiteral("id"), QString()); // typed, then cleared: the empty text
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功!"));
    // The code prints as nothing before the equals sign. A null code would print as NULL, so this
    // shows that the empty text itself was stored.
    EXPECT_EQ(stored(), QStringList{"=甲"});
}

TEST_P(ListEditorTest, LeavingDropsPendingChangesWithoutAQuestion)
{
    seed({{"1", QStringLiteral("办公室")}});
    // Runs once with the exit button and once with the window's own close, since both ways out
    // must drop the changes silently. The table is untouched by the first pass, so the second
    // starts from the same row.
    for (const bool closeBox : {false, true}) {
        GridEditor* w = openEditor(window());
        pf::GridView* g = w->grid();
        typeInCell(g, 1, column(), QStringLiteral("改了"));
        g->setRow(1);
        press(w, QStringLiteral("增加"));
        // This cell is left open on purpose: text not yet taken over into the row has to be
        // dropped just like the finished edit in row 1.
        typeInCell(g, 2, QStringLiteral("id"), QStringLiteral("2"));
        if (closeBox)
            w->close();
        else
            press(w, QStringLiteral("退出"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(MessageBoxScript::take().isEmpty());
        EXPECT_FALSE(pf::WindowRegistry::find(window()));
        EXPECT_EQ(stored(), QStringList{"1=办公室"});

        w = openEditor(window());
        EXPECT_EQ(w->grid()->store().rowCount(), 1);
        EXPECT_EQ(shown(w->grid(), 1, column()), QStringLiteral("办公室"));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(ListEditorTest, ChangedCodeAndNameAreWrittenByKey)
{
    seed({{"1", QStringLiteral("办公室")}, {"2", QStringLiteral("教务处")}});
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    // Changing the code itself means the update must find its row by the code that was read, 1,
    // and not by the new value 9, which no stored row has.
    typeInCell(g, 1, QStringLiteral("id"), QStringLiteral("9"));
    typeInCell(g, 2, column(), QStringLiteral("教务处一"));
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功!"));
    EXPECT_EQ(stored(), (QStringList{"2=教务处一", "9=办公室"}));
}

// The table name serves as the suffix of each test's name. GoogleTest needs suffixes that are
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, ListEditorTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.table); });

// ---- leave-rule editors ----

struct RuleCase {
    // The expected look of one rule editor. Width and height are compared with unitSize(),
    // headings must be in display order, and readOnly lists database column names, not headings.
    const char* window;
    const char* title;
    int width, height;
    const char* table;
    QStringList headings;
    QStringList readOnly;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.window;
}

// An empty readOnly list means that the test of read-only columns loops over nothing for that
// editor and just checks y_day and id. The rows themselves are not seeded by these tests: they
// rely on the rule tables being filled once the fixture has connected.
const RuleCase kRuleCases[] = {
    {"w_setup_cj", "产假政策设置", 2322, 1592, "cjb", {"政策内容", "性别", "休假天数"}, {"type", "sex"}},
    {"w_setup_hj", "婚假政策设置", 2162, 1504, "hjb", {"性别", "年龄段起", "年龄段止", "休假天数", "婚姻状况", "资格"}, {"dw"}},
    {"w_setup_tqj", "探亲假政策设置", 2853, 1544, "tqjb",
     {"对象", "婚姻", "休假类型", "工龄起", "工龄止", "休假天数", "资格"}, {"dx", "hun", "type"}},
    {"w_setup_nxj", "年休假政策设置", 2469, 1552, "gxjb", {"工龄起", "工龄止", "休假天数", "分段休应扣除的天数", "资格"}, {}},
    {"w_setup_nxj_sj", "年休假（事假条件）设置", 1906, 1500, "sjb", {"工龄起", "工龄止", "休假天数", "资格"}, {}},
    {"w_setup_nxj_bj", "年休假（病假条件）设置", 1883, 1488, "bjb", {"工龄起", "工龄止", "休假天数", "资格"}, {}},
    {"w_setup_sangj", "丧假政策设置", 1961, 1404, "sangjb", {"工龄起", "工龄止", "休假天数", "资格"}, {}},
};

class RuleEditorTest : public EditorTest, public ::testing::WithParamInterface<RuleCase> {
protected:
    QString window() const { return QString::fromUtf8(GetParam().window); }
    QString table() const { return QString::fromUtf8(GetParam().table); }
    // Every stored row, in key order.
    QStringList stored() const
    {
        // Selecting every column makes a change to any value show up in the row's text, which is
        // what the comparisons of before and after depend on.
        return rows(QStringLiteral("select * from %1 order by id").arg(table()));
    }
    // A column's value in the row the grid shows at `row`.
    QVariant valueOf(pf::GridView* g, int row, const QString& column) const
    {
        // The key is taken from the grid's store, because id is not among the displayed columns.
        // This ties a displayed row to its table row whatever the grid's order is.
        const auto r = pf::sqlca().selectRow(QStringLiteral("select %1 from %2 where id = ?").arg(column, table()),
                                             {g->store().itemString(row, QStringLiteral("id"))});
        return r ? r->value(0) : QVariant();
    }
};

TEST_P(RuleEditorTest, ShowsItsTitleHeadingsRowsAndTwoButtons)
{
    const RuleCase& c = GetParam();
    GridEditor* w = openEditor(window());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(w->unitSize(), QSize(c.width, c.height));
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);

    pf::GridView* g = w->grid();
    EXPECT_EQ(headings(g), c.headings);
    EXPECT_TRUE(ts::columnsInView(g));
    EXPECT_EQ(g->store().rowCount(), stored().size());
    QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    // The remainder lets a table with a single row use the same check: 1 % 1 is 0, so the first
    // row is looked at again and pale green is expected. With two or more rows it is the second
    // row, which is white. The table must not be empty here.
    EXPECT_EQ(m->data(m->index(1 % g->store().rowCount(), 0), Qt::BackgroundRole).value<QColor>(),
              g->store().rowCount() > 1 ? QColor(255, 255, 255) : QColor(240, 255, 240));

    const auto buttons = w->findChildren<QPushButton*>();
    // Exactly two buttons also means that rules cannot be added or deleted here, unlike in the
    // department and position lists.
    ASSERT_EQ(buttons.size(), 2);
    auto* save = w->findChild<QPushButton*>(QStringLiteral("cb_1"));
    auto* exit = w->findChild<QPushButton*>(QStringLiteral("cb_2"));
    ASSERT_TRUE(save && exit);
    EXPECT_EQ(ts::accessibleName(save), QStringLiteral("存盘"));
    EXPECT_EQ(ts::accessibleName(exit), QStringLiteral("退出"));
    EXPECT_LT(save->x(), exit->x());
    EXPECT_GT(save->y(), g->geometry().bottom());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("st_1")));
}

TEST_P(RuleEditorTest, DaysStillBeingTypedAreSavedBySave)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    const QStringList before = stored();
    typeInCell(g, 1, QStringLiteral("y_day"), QStringLiteral("77"));
    press(w, QStringLiteral("存盘"));
    // The rule editors' message ends in a full-width exclamation mark and has the information
    // icon, while the list editors use a half-width mark and no icon. The two expectations are not
    // interchangeable.
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功！"), Icon::Information);
    EXPECT_EQ(valueOf(g, 1, QStringLiteral("y_day")).toInt(), 77);
    // only that one value changed
    const QStringList after = stored();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    // Each comparison adds 1 for a row whose text differs. The typed 77 must therefore not be a
    // value the row already holds, or the count would be 0.
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, 1);
}

TEST_P(RuleEditorTest, SaveWithNothingChangedSucceedsAndWritesNothing)
{
    const QStringList before = stored();
    GridEditor* w = openEditor(window());
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功！"), Icon::Information);
    EXPECT_EQ(stored(), before);
}

TEST_P(RuleEditorTest, ReadOnlyColumnsTakeNoEditor)
{
    GridEditor* w = openEditor(window());
    pf::GridView* g = w->grid();
    QAbstractItemModel* m = g->model();
    for (const QString& column : GetParam().readOnly) {
        const int vc = g->viewColumn(column);
        // Stops on a misspelt or hidden column. Its index would be -1, and the invalid model index
        // made from it could pass the next check without testing a column.
        ASSERT_GE(vc, 0) << column.toStdString();
        EXPECT_FALSE(m->flags(m->index(0, vc)) & Qt::ItemIsEditable) << column.toStdString();
        // Asks for the editor directly as well, since the flag alone would not show that a call to
        // editCell() is refused too.
        g->editCell(1, column);
        EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << column.toStdString();
    }
    EXPECT_TRUE(m->flags(m->index(0, g->viewColumn(QStringLiteral("y_day")))) & Qt::ItemIsEditable);
    EXPECT_EQ(g->viewColumn(QStringLiteral("id")), -1);
}

TEST_P(RuleEditorTest, ClosingDropsUnsavedEdits)
{
    const QStringList before = stored();
    GridEditor* w = openEditor(window());
    typeInCell(w->grid(), 1, QStringLiteral("y_day"), QStringLiteral("5"));
    w->grid()->setRow(2);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MessageBoxScript::take().isEmpty());
    EXPECT_EQ(stored(), before);

    w = openEditor(window());
    // The value is compared with the table's current one by key and not with a constant, because
    // each rule table has its own number of days in its first row.
    EXPECT_EQ(w->grid()->store().item(1, QStringLiteral("y_day")).toLongLong(),
              valueOf(w->grid(), 1, QStringLiteral("y_day")).toLongLong());
    press(w, QStringLiteral("退出"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pf::WindowRegistry::find(window()));
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleEditorTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.table); });

// Cases of one editor where the behaviour is the same for all.

TEST_F(EditorTest, LettersInANumberFailTheWholeSaveAndTheEditsStayForTheNext)
{
    GridEditor* w = openEditor(QStringLiteral("w_setup_nxj"));
    pf::GridView* g = w->grid();
    const QStringList before = rows(QStringLiteral("select * from gxjb order by id"));
    // A valid edit goes along with the bad one in the next row. The stored rows must stay as they
    // were, so the save may not write the good half alone.
    typeInCell(g, 1, QStringLiteral("gl2"), QStringLiteral("1.5"));
    typeInCell(g, 2, QStringLiteral("k_day"), QStringLiteral("2x")); // still being typed
    press(w, QStringLiteral("存盘"));
    // A failed save also has the information icon here, where the list editors show a stop sign
    // and a different text.
    expectBox(onlyBox(), QStringLiteral("错误"), QStringLiteral("数据保存失败！"), Icon::Information);
    EXPECT_EQ(rows(QStringLiteral("select * from gxjb order by id")), before);
    EXPECT_EQ(shown(g, 1, QStringLiteral("gl2")), QStringLiteral("1.5"));

    typeInCell(g, 2, QStringLiteral("k_day"), QStringLiteral("2"));
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功！"), Icon::Information);
    // The columns are id, gl2 and k_day. Row 1 takes the 1.5 that survived the failed save and
    // keeps its k_day of 0; row 2 keeps its gl2 of 9.99 and takes the corrected 2.
    EXPECT_EQ(rows(QStringLiteral("select id, gl2, k_day from gxjb where id in ('1', '2') order by id")),
              (QStringList{"1=1.5=0", "2=9.99=2"}));
}

TEST_F(EditorTest, LettersLeftInACellAreNeverStored)
{
    GridEditor* w = openEditor(QStringLiteral("w_setup_sangj"));
    pf::GridView* g = w->grid();
    typeInCell(g, 1, QStringLiteral("gl1"), QStringLiteral("abc"));
    g->editCell(1, QStringLiteral("gl2")); // leaving the cell refuses the text
    // The refused text gives way to the value the cell had before, 0, so the save that follows has
    // no letters to send.
    EXPECT_EQ(shown(g, 1, QStringLiteral("gl1")), QStringLiteral("0"));
    g->setRow(1);
    press(w, QStringLiteral("存盘"));
    MessageBoxScript::take();
    EXPECT_EQ(rows(QStringLiteral("select gl1 from sangjb")), QStringList{"0"});
}

TEST_F(EditorTest, MarriageGridOffersOnlyItsCodeLabelsAndStoresTheirValues)
{
    GridEditor* w = openEditor(QStringLiteral("w_setup_hj"));
    pf::GridView* g = w->grid();
    // The query at the end looks for id 1, so the first displayed row has to be that record.
    ASSERT_EQ(g->store().itemString(1, QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(shown(g, 1, QStringLiteral("k_day")), QStringLiteral("初婚"));
    EXPECT_EQ(shown(g, 5, QStringLiteral("k_day")), QStringLiteral("再婚"));
    EXPECT_EQ(shown(g, 1, QStringLiteral("ok")), QStringLiteral("有"));

    QComboBox* kind = pickInCell(g, 1, QStringLiteral("k_day"), QStringLiteral("再婚"));
    ASSERT_TRUE(kind);
    // The combo box belongs to the open cell, so its entries are checked before the next pick
    // moves to another cell.
    EXPECT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(0), QStringLiteral("初婚"));
    EXPECT_EQ(kind->itemText(1), QStringLiteral("再婚"));
    EXPECT_FALSE(kind->isEditable());
    QComboBox* ok = pickInCell(g, 1, QStringLiteral("ok"), QStringLiteral("无"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->count(), 2);
    EXPECT_EQ(ok->itemText(0), QStringLiteral("有"));
    EXPECT_EQ(ok->itemText(1), QStringLiteral("无"));
    press(w, QStringLiteral("存盘"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功！"));
    // The table holds the codes and not the labels: 再婚 is stored as 1 and 无 as 0.
    EXPECT_EQ(rows(QStringLiteral("select k_day, ok from hjb where id = '1'")), QStringList{"1=0"});
    EXPECT_EQ(shown(g, 1, QStringLiteral("k_day")), QStringLiteral("再婚"));
}

TEST_F(EditorTest, TheAnnualGridsAndHomeVisitGridOfferHasOrNot)
{
    for (const char* name : {"w_setup_nxj", "w_setup_nxj_sj", "w_setup_nxj_bj", "w_setup_sangj", "w_setup_tqj"}) {
        GridEditor* w = openEditor(QString::fromLatin1(name));
        QComboBox* ok = pickInCell(w->grid(), 1, QStringLiteral("ok"), QStringLiteral("无"));
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(ok->count(), 2) << name;
        press(w, QStringLiteral("存盘"));
        EXPECT_EQ(onlyBox().text, QStringLiteral("数据保存成功！")) << name;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The values are read back after the windows have closed. Each pick was made in the first
    // displayed row, which is expected to be the one with id 1, and 无 is stored as 0.
    for (const char* table : {"gxjb", "sjb", "bjb", "sangjb", "tqjb"})
        EXPECT_EQ(rows(QStringLiteral("select ok from %1 where id = '1'").arg(QString::fromLatin1(table))),
                  QStringList{"0"})
            << table;
}

TEST_F(EditorTest, AnEmptyRuleTableShowsAnEmptyGridAndSavesFine)
{
    // An empty condition list removes every row, which the row count of 0 below confirms.
    ASSERT_TRUE(pf::sqlca().deleteRows(QStringLiteral("sjb"), {}));
    pf::sqlca().commit();
    GridEditor* w = openEditor(QStringLiteral("w_setup_nxj_sj"));
    EXPECT_EQ(w->grid()->store().rowCount(), 0);
    press(w, QStringLiteral("存盘"));
    expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功！"), Icon::Information);
}

TEST_F(EditorTest, AnUnreadableTableLeavesTheEditorUsable)
{
    // The table is dropped before the window opens, so it is the editor's first read that fails.
    ts::exec(QStringLiteral("drop table bmb"));
    GridEditor* w = openEditor(QStringLiteral("w_setup_bm"));
    ASSERT_TRUE(w);
    // The failed read is reported, not shown as an empty list.
    const QString read = ts::readErrorText();
    EXPECT_TRUE(read.contains(QStringLiteral("bmb"))) << read.toStdString();
    EXPECT_EQ(w->grid()->store().rowCount(), 0);
    press(w, QStringLiteral("增加"));
    EXPECT_EQ(w->grid()->store().rowCount(), 1);
    typeInCell(w->grid(), 1, QStringLiteral("id"), QStringLiteral("1"));
    press(w, QStringLiteral("存盘"));
    // The table is still missing, so the save has to fail too, with the ordinary message of a
    // failed save.
    expectBox(onlyBox(), QStringLiteral("错误"), QStringLiteral("数据保存出错!"), Icon::StopSign);
}

TEST_F(EditorTest, EveryEditorIsRegisteredByItsName)
{
    for (const char* name : {"w_setup_bm", "w_setup_zw", "w_setup_nxj", "w_setup_nxj_sj", "w_setup_nxj_bj",
                             "w_setup_hj", "w_setup_sangj", "w_setup_tqj", "w_setup_cj"})
        EXPECT_TRUE(pf::WindowRegistry::isRegistered(QString::fromLatin1(name))) << name;
}

} // namespace

namespace {

// ---- a cell typed in after deletions, on both engines ----

struct EditAfterDeletion {
    // Each case states the row numbers as they stand at that moment, counted from 1. In the last
    // case row 2 goes first and then row 1, so codes 02 and 01 are deleted and 03 is left as row
    // 1.
    const char* name;
    QList<int> deleted; // rows clicked and deleted, in turn
    int typedRow;       // then clicked and typed in, the cell not left
    QStringList saved;
};

// Each case starts from 01, 02 and 03, and the test adds 改 to the name in the typed row. In the
// first case deleting row 1 moves 02 up, so the typing in row 1 must be stored under 02 and not
// under the deleted 01.
const EditAfterDeletion kEditsAfterDeletions[] = {
    {"the row moved up into the first row's place", {1}, 1, {"02=财务科改", "03=教务处"}},
    {"the row above a deleted last row", {3}, 2, {"01=办公室", "02=财务科改"}},
    {"the row left after two deletions", {2, 1}, 1, {"03=教务处改"}},
};

class EditAfterDeletionTest : public ts::EngineTest {
protected:
    void SetUp() override
    {
        ts::EngineTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it is checked here
        // before connecting to an engine that may not be there.
        if (IsSkipped())
            return;
        ts::connectSqlca(GetParam());
        staff::registerWindows();
        MessageBoxScript::clear();
    }
    void TearDown() override
    {
        ts::closeWindows();
        MessageBoxScript::clear();
    }
};

TEST_P(EditAfterDeletionTest, TheCellStillBeingTypedIsPartOfTheSave)
{
    // The parameter is the engine, so the editors and the cases are loops inside the test; the
    // trace names both for a failure.
    for (const ListCase& list : kListCases) {
        const QString table = QString::fromUtf8(list.table);
        const QString column = QString::fromUtf8(list.column);
        const QString stored = QStringLiteral("select id, %1 from %2 order by id").arg(column, table);
        for (const EditAfterDeletion& c : kEditsAfterDeletions) {
            SCOPED_TRACE(std::string(list.window) + ": " + c.name);
            // All passes share one database, so each refills the table first. The window of the
            // pass before must be gone by then, which the closing lines of the loop see to.
            ts::exec(QStringLiteral("delete from %1").arg(table));
            insertList(table, column,
                       {{"01", QStringLiteral("办公室")}, {"02", QStringLiteral("财务科")}, {"03", QStringLiteral("教务处")}});
            GridEditor* w = openEditor(QString::fromUtf8(list.window));
            ASSERT_TRUE(w);
            pf::GridView* g = w->grid();
            for (int row : c.deleted) {
                // Clicking makes the row current, which decides what the button deletes, and also
                // opens its cell. The deletion therefore happens with an editor open, as it would
                // for an operator.
                ts::clickCell(g, row, column);
                MessageBoxScript::answer(1);
                press(w, QStringLiteral("删除"));
                EXPECT_EQ(onlyBox().title, QStringLiteral("删除！"));
            }
            // Read after the deletions, so it is the name that has moved into this row, and the
            // retyped text extends that one.
            const QString before = g->store().itemString(c.typedRow, column);
            QWidget* cell = ts::clickCell(g, c.typedRow, column);
            ASSERT_TRUE(qobject_cast<QLineEdit*>(cell));
            ts::retype(cell, before + QStringLiteral("改"));
            press(w, QStringLiteral("存盘"));

            expectBox(onlyBox(), QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::None);
            EXPECT_EQ(rows(stored), c.saved);
            EXPECT_FALSE(g->store().hasPendingChanges());
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_P(EditAfterDeletionTest, ExitDropsTheDeletionAndTheCellBeingTyped)
{
    insertList(QStringLiteral("bmb"), QStringLiteral("bm"),
               {{"01", QStringLiteral("办公室")}, {"02", QStringLiteral("财务科")}});
    GridEditor* w = openEditor(QStringLiteral("w_setup_bm"));
    pf::GridView* g = w->grid();
    ts::clickCell(g, 1, QStringLiteral("bm"));
    MessageBoxScript::answer(1);
    press(w, QStringLiteral("删除"));
    MessageBoxScript::take();
    // The first row is now 财务科, which moved up when 办公室 was deleted. Both the deletion and this
    // open cell are pending when the exit button is pressed.
    ts::retype(ts::clickCell(g, 1, QStringLiteral("bm")), QStringLiteral("财务科改"));
    press(w, QStringLiteral("退出"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MessageBoxScript::take().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select id, bm from bmb order by id")), (QStringList{"01=办公室", "02=财务科"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, EditAfterDeletionTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
