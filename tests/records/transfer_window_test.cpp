// The employee and leave-record import and export windows, driven as an
// operator drives them, on SQLite and PostgreSQL.
#include "data/employee_defs.h"
#include "data/file_defs.h"
#include "data/leave_records.h"
#include "platform/faults.h"
#include "platform/readers/file_bytes.h"
#include "platform/readers/independent_readers.h"
#include "platform/text.h"
#include "records/files_fixture.h"
#include "records/transfer_window.h"
#include "support/fixture.h"
#include "support/openwatch.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <sys/stat.h>

using ft::Box;
using ft::boxes;
using ft::exec;
using pf::Icon;
using ts::bytesOf;
using ts::rowsIn;
using ts::writeBytes;

namespace {

// ---- the tables' rows ----

// Values of every column; texts never NULL, as the windows that enter rows
// write them, numbers NULL now and then.
pf::ColumnValues employee(int i)
{
    // The name is picked by i % 3, so employee 1 is 欧阳修远, employee 2 is 李四 and employee 3 is 张三丰.
    // The Excel test and the replace test both expect 欧阳修远 for E1, so reordering this list breaks
    // them.
    const QStringList names = {QStringLiteral("张三丰"), QStringLiteral("欧阳修远"), QStringLiteral("李四")};
    pf::ColumnValues v;
    for (const QString& c : data::mainColumns()) {
        // An empty string that is not null, so a column no branch below matches goes in as empty
        // text rather than as NULL.
        QVariant value = QStringLiteral("");
        if (c == u"id")
            value = QStringLiteral("Y2401010000%1").arg(i, 2, 10, QChar(u'0'));
        else if (c == u"code")
            value = QStringLiteral("E%1").arg(i);
        else if (c == u"name")
            value = names[i % names.size()];
        else if (c == u"bm")
            value = QStringLiteral("办公室");
        else if (c == u"sex")
            value = i % 2 ? QStringLiteral("女") : QStringLiteral("男");
        else if (c == u"sfz")
            value = QStringLiteral("11010119800101%1").arg(1000 + i);
        else if (c == u"times")
            value = QStringLiteral("2001/09/01");
        else if (c == u"zt")
            value = QStringLiteral("在职");
        else if (c == u"nl" || c == u"int1")
            value = i % 2 ? QVariant() : QVariant(30 + i);
        else if (c == u"int2")
            value = -7;
        else if (c == u"ygz")
            value = 1234.56 + i;
        else if (c == u"day")
            value = i % 2 ? QVariant() : QVariant(0.5);
        else if (c == u"mun1")
            value = -0.01;
        else if (c.size() <= 5 && c != u"char1" && c != u"char2" && c != u"char3" && c != u"char4" && c != u"py"
                 && c != u"zw" && c != u"hun")
            value = QStringLiteral("1");
        v.append({c, value});
    }
    return v;
}

// Record i of the leave table, the same on each call, so a test can name a key: i = 2 gives
// J240305090002. int1 and int2 take turns at NULL: record 1 has int1 NULL and int2 1, record 2 has
// int1 2.5 and int2 NULL, so two neighbouring records put both cases through a file.
pf::ColumnValues leaveRecord(int i)
{
    pf::ColumnValues v;
    for (const QString& c : data::xjxxbColumns()) {
        QVariant value = QStringLiteral("");
        if (c == u"id")
            value = QStringLiteral("J2403050900%1").arg(i, 2, 10, QChar(u'0'));
        else if (c == u"xlh")
            value = QStringLiteral("Y240101000001");
        else if (c == u"xm")
            value = QStringLiteral("张三丰");
        else if (c == u"year")
            value = QStringLiteral("2024");
        else if (c == u"type")
            value = QStringLiteral("探亲假（父母）");
        else if (c == u"liy")
            value = QStringLiteral("探望父母，路程两天半");
        else if (c == u"star")
            value = QStringLiteral("2024/03/05");
        else if (c == u"day")
            value = 17.5;
        else if (c == u"int1")
            value = i % 2 ? QVariant() : QVariant(2.5);
        else if (c == u"int2")
            value = i % 2 ? QVariant(1) : QVariant();
        else if (c == u"mun1")
            value = 0;
        else if (c == u"char1")
            value = QStringLiteral("0");
        v.append({c, value});
    }
    return v;
}

// What differs between the two windows under test, so that one test body can loop over both. Tests
// hold pointers to the two constants below, and one of them tells the windows apart by address, so
// a copy of a constant would not be recognised.
struct Table {
    const char* window;
    const char* title;
    QString table;
    pf::DataDef (*def)();
    pf::ColumnValues (*row)(int);
    // Expected at column 0, which is also the table's key: tableRows sorts by it and the empty-key
    // test blanks it.
    const char* firstHeading;
    const char* numberHeading; // the heading of the first number column
};

const Table kEmployees{"w_yg_drdc", "员工数据导入导出", QStringLiteral("main"), data::dw_drdc_ry, employee, "序列号",
                       "年龄"};
const Table kLeave{
    "w_xj_drdc", "休假数据导入导出", QStringLiteral("xjxxb"), data::dw_drdc_xj, leaveRecord, "休假系列号", "天数"};

// Inserts and commits rows `from` to from + rows - 1; seed(kEmployees, 2, 10) writes E10 and E11.
// The keys come from the number alone, so seeding an overlapping range would clash. It has to run
// before the window opens, because the window shows the table as read at open. A failed assertion
// here ends this function, not the test that called it.
void seed(const Table& t, int rows, int from = 1)
{
    for (int i = from; i < from + rows; ++i)
        ASSERT_TRUE(pf::sqlca().insertRow(t.table, t.row(i))) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

// The table's rows as the window's data object reads them, by key.
QList<QVariantList> tableRows(const Table& t)
{
    // Read through the same definition as the window, on a store of its own, so the result is what
    // the database holds and not what a grid has pending.
    pf::DataStore s(t.def());
    s.setTransObject(&pf::sqlca());
    EXPECT_GE(s.retrieve(), 0) << s.lastError().toStdString();
    QList<QVariantList> out = ts::rowsOf(s);
    // The order in which rows come back is not relied on. Sorting by the key in column 0 makes two
    // readings comparable with a plain ==, even after the rows were deleted and inserted again.
    std::sort(out.begin(), out.end(),
              [](const QVariantList& a, const QVariantList& b) { return a[0].toString() < b[0].toString(); });
    return out;
}

// Works the windows through their tabs and buttons. On page 0, cb_2 takes the old rows out, cb_3
// imports a file and cb_4 saves; on page 1, cb_5 exports; cb_1 leaves. File dialogs are answered
// from a script that has to be filled before the button is pressed.
class TransferTest : public ft::RecordsTest {
protected:
    // Opens the window by its registered name as a sheet and lets it settle. The result is null
    // when the window is missing or of another type; the check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    records::TransferWindow* open(const Table& t)
    {
        auto* w = qobject_cast<records::TransferWindow*>(
            pf::WindowRegistry::open(QString::fromLatin1(t.window), pf::OpenAs::Sheet));
        EXPECT_TRUE(w);
        ft::settle();
        return w;
    }
    // Changes page with a real click on the middle of the tab, then checks that the click took
    // effect, since a button pressed on a hidden page would make a later failure hard to read.
    static void page(QWidget* w, int index)
    {
        auto* tab = child<QTabWidget>(w, "tab_1");
        QTabBar* bar = tab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ft::settle();
        EXPECT_EQ(tab->currentIndex(), index);
    }
    static QString line(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

    // Appends the file's rows to the import grid. The database stays as it was until cb_4 is
    // pressed, so a test that wants the rows stored has to press that as well.
    void importFile(QWidget* w, const QString& path)
    {
        page(w, 0);
        // Queued before the press, because the press runs the dialog at once and the dialog takes
        // its answer from the script.
        pf::FileDialogScript::choose(path);
        press(w, "cb_3");
    }
    void exportTo(QWidget* w, const QString& path)
    {
        page(w, 1);
        pf::FileDialogScript::choose(path);
        press(w, "cb_5");
    }
    // The whole replacement as an operator does it: old rows out, file in, save. The rows are
    // taken out first because cb_2 empties the grid, so pressed after the import it would take the
    // file's rows too.
    void replaceTableBy(QWidget* w, const QString& path)
    {
        page(w, 0);
        press(w, "cb_2");
        importFile(w, path);
        press(w, "cb_4");
    }
};

const Box kSaved{QStringLiteral("提示"), QStringLiteral("数据保存成功!"), Icon::Information};
// Shown for any save the database refuses in these tests: a key that is already there, and also a
// row that another operator has deleted meanwhile, although the text speaks of keys alone.
const Box kNotSaved{QStringLiteral("错误"), QStringLiteral("数据保存出错,请查明是否主键重复!"), Icon::StopSign};
const Box kFileSaved{QStringLiteral("提示"), QStringLiteral("文件保存成功!"), Icon::Information};

// n is the number of rows the file added, not the number now in the grid: five rows imported over
// three give imported(5) while st_1 reads 8.
Box imported(int n)
{
    return {QStringLiteral("提示"), QStringLiteral("用户导入成功!共%1条数据。").arg(n), Icon::Information};
}

// `text` is the tail from importErrorText, with its leading blank. It is UTF-8 from a narrow
// literal, so it goes through fromUtf8 before it is joined on.
Box importFailed(const char* text)
{
    return {QStringLiteral("提示"), QStringLiteral("用户导入出错!") + QString::fromUtf8(text), Icon::StopSign};
}

// ---- opening ----

TEST_P(TransferTest, BothPagesShowTheTableAsReadAtOpen)
{
    for (const Table* t : {&kEmployees, &kLeave}) {
        seed(*t, 3);
        records::TransferWindow* w = open(*t);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(t->title));
        auto* tab = child<QTabWidget>(w, "tab_1");
        EXPECT_EQ(tab->currentIndex(), 0);
        EXPECT_EQ(tab->tabText(0), QStringLiteral("数据导入"));
        EXPECT_EQ(tab->tabText(1), QStringLiteral("数据导出"));
        EXPECT_EQ(tab->tabToolTip(1), QStringLiteral("数据导出"));
        EXPECT_EQ(line(w, "st_1"), QStringLiteral("共3条数据"));
        EXPECT_EQ(line(w, "st_2"), QStringLiteral("共3条数据"));
        // Both grids are checked against the definition's column count, so a column added to the
        // definition but not shown in a grid fails here.
        for (pf::GridView* g : {w->importGrid(), w->exportGrid()}) {
            QAbstractItemModel* m = g->model();
            EXPECT_EQ(m->columnCount(), t->def().columns.size());
            EXPECT_EQ(m->rowCount(), 3);
            EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(t->firstHeading));
            // look, do not type
            EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        }
        EXPECT_EQ(boxes(), QList<Box>());
        // Closed before the next round, so that the second window opens with no first one beside
        // it.
        w->closeWindow();
        ft::settle();
    }
}

// A table the window could not read is no empty table: the error is shown,
// and a page whose grid was not read takes no action, so nothing is exported
// from it and no save takes the rows it never read as taken out.
TEST_P(TransferTest, ATableThatCannotBeReadAtOpenIsReportedAndNeverWrittenAsEmpty)
{
    // The table is read once at open, for both pages.
    exec(QStringLiteral("delete from main"));
    // One row, E3. It must still be there at the end: with an empty table the test could not tell
    // a kept row from one that was wiped.
    seed(kEmployees, 1, 3);
    // Reading the boxes also empties the list. Calls like this one, with the result unused, drop
    // what the setup showed so that the next comparison sees new boxes alone.
    boxes();

    // Armed just before the window opens, so the read that fails is the window's own and not one
    // made by the setup.
    pf::FaultScript::failRead(1);
    records::TransferWindow* w = open(kEmployees);
    EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text());
    // Cleared before the row count below, which reads the database itself.
    pf::FaultScript::clear();
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共0条数据"));
    EXPECT_EQ(line(w, "st_2"), QStringLiteral("共0条数据"));
    // Taking out, importing, saving and exporting are all off. With the save on, a grid of 0 rows
    // could be taken for a table whose rows were removed. Leaving by cb_1 stays possible.
    for (const char* action : {"cb_2", "cb_3", "cb_4", "cb_5"})
        EXPECT_FALSE(child<QPushButton>(w, action)->isEnabled()) << action;
    EXPECT_TRUE(child<QPushButton>(w, "cb_1")->isEnabled());
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 1);
    w->closeWindow();
    ft::settle();
}

// ---- export and import back ----

TEST_P(TransferTest, EveryExportImportsBackIntoTheEmptiedTableUnchanged)
{
    // Each window goes through both formats, and each pass ends with the table as it began, so the
    // text pass starts from the four rows that the dBase pass put back.
    for (const Table* t : {&kEmployees, &kLeave}) {
        // Four rows hold both odd and even numbers, so NULL numbers and filled ones both make the
        // journey.
        seed(*t, 4);
        const QList<QVariantList> before = tableRows(*t);
        ASSERT_EQ(before.size(), 4);
        for (const char* name : {"back.dbf", "back.txt"}) {
            records::TransferWindow* w = open(*t);
            exportTo(w, inFolder(QString::fromLatin1(name)));
            EXPECT_EQ(boxes(), QList<Box>{kFileSaved}) << name;
            QString file = inFolder(QString::fromLatin1(name));
            // The text export begins with a line of headings, which the import would refuse as a
            // row of data. Everything after the first newline is copied to rows.txt, and that file
            // is imported instead.
            if (file.endsWith(QLatin1String(".txt"))) { // its heading line goes first, as the operator must
                const QByteArray bytes = bytesOf(file);
                file = inFolder(QStringLiteral("rows.txt"));
                writeBytes(file, bytes.mid(bytes.indexOf('\n') + 1));
            }
            // The emptied table is saved before the import, and the count of 0 proves it, so rows
            // found afterwards can only have come from the file.
            page(w, 0);
            press(w, "cb_2");
            press(w, "cb_4");
            EXPECT_EQ(rowsIn(t->table), 0) << name;
            importFile(w, file);
            press(w, "cb_4");
            // In order: the save that emptied the table, the import of four rows, the save that
            // stored them.
            EXPECT_EQ(boxes(), (QList<Box>{kSaved, imported(4), kSaved})) << name;
            EXPECT_EQ(line(w, "st_1"), QStringLiteral("共4条数据"));
            EXPECT_EQ(tableRows(*t), before) << name;
            w->closeWindow();
            ft::settle();
        }
    }
}

TEST_P(TransferTest, TheExcelExportIsAWorkbookOtherProgramsRead)
{
    seed(kEmployees, 2);
    records::TransferWindow* w = open(kEmployees);
    exportTo(w, inFolder(QStringLiteral("staff.xls")));
    EXPECT_EQ(boxes(), QList<Box>{kFileSaved});
    const QJsonArray rows =
        ts::readXls(inFolder(QStringLiteral("staff.xls"))).value("sheets").toArray()[0].toObject().value("rows").toArray();
    // One heading row and the two seeded employees.
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray heading = rows[0].toArray();
    ASSERT_EQ(heading.size(), 35);
    EXPECT_EQ(heading[0].toString(), QStringLiteral("序列号"));
    EXPECT_EQ(heading[11].toString(), QStringLiteral("月工资"));
    EXPECT_TRUE(heading[25].isNull()); // j2 has no heading
    const QList<QVariantList> table = tableRows(kEmployees);
    const QJsonArray first = rows[1].toArray();
    // Row 1 of the sheet is E1: 1 % 3 picks 欧阳修远, the pay is 1234.56 + 1 = 1235.56, and nl is NULL
    // because 1 is odd. E2 in row 2 has nl 30 + 2 = 32. The pay and the age are read as numbers,
    // so a cell written as text would fail.
    EXPECT_EQ(first[0].toString(), table[0][0].toString());
    EXPECT_EQ(first[2].toString(), QStringLiteral("欧阳修远"));
    EXPECT_EQ(first[11].toDouble(), 1235.56);
    EXPECT_TRUE(first[8].isNull()); // nl NULL
    EXPECT_EQ(rows[2].toArray()[8].toDouble(), 32);
}

// The file is read back by a separate reader and not by the import, so an error that the export
// and the import share would still show.
TEST_P(TransferTest, TheDbaseExportIsATableOtherProgramsRead)
{
    seed(kLeave, 2);
    records::TransferWindow* w = open(kLeave);
    exportTo(w, inFolder(QStringLiteral("leave.dbf")));
    EXPECT_EQ(boxes(), QList<Box>{kFileSaved});
    const QJsonObject t = ts::readDbf(inFolder(QStringLiteral("leave.dbf")));
    EXPECT_EQ(t.value("version").toInt(), 3);
    EXPECT_EQ(t.value("codepage").toString(), QStringLiteral("cp936"));
    const QJsonArray fields = t.value("fields").toArray();
    ASSERT_EQ(fields.size(), 23);
    EXPECT_EQ(fields[6].toArray(), (QJsonArray{"liy", "C", 100, 0})); // width from the table's column
    // Column 9 is `day`. A field is listed as name, type, width and decimals, so this asks for a
    // number with one decimal place, which is what 17.5 needs to survive.
    EXPECT_EQ(fields[9].toArray()[1].toString(), QStringLiteral("N"));
    EXPECT_EQ(fields[9].toArray()[3].toInt(), 1);
    const QJsonArray first = t.value("records").toArray()[0].toObject().value("values").toArray();
    // A dBase text field is filled with blanks up to its width, hence the trim before comparing.
    EXPECT_EQ(first[5].toString().trimmed(), QStringLiteral("探亲假（父母）"));
    EXPECT_EQ(first[9].toDouble(), 17.5);
    EXPECT_TRUE(first[20].isNull()); // a NULL number is blank
}

// ---- import ----

TEST_P(TransferTest, TheImportAsksForADbaseOrTextFileAndCountsWhatItAppends)
{
    // Employees 1 to 3, then 10 and 11. All five go into the file, the last two are deleted again,
    // and the window is reopened so that its grid starts from the remaining three.
    seed(kEmployees, 3);
    seed(kEmployees, 2, 10);
    records::TransferWindow* w = open(kEmployees);
    exportTo(w, inFolder(QStringLiteral("all.dbf")));
    exec(QStringLiteral("delete from main where code in ('E10', 'E11')"));
    boxes();
    w->closeWindow();
    ft::settle();
    w = open(kEmployees);
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共3条数据"));
    importFile(w, inFolder(QStringLiteral("all.dbf")));
    EXPECT_EQ(boxes(), QList<Box>{imported(5)});
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共8条数据"));
    // The script also records each dialog that was shown. Entry 0 is the save dialog of the
    // export, entry 1 the open dialog of the import; the open dialog offers no Excel files.
    const QList<pf::FileDialogRecord> dialogs = pf::FileDialogScript::take();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("请选择要另存的文件"));
    EXPECT_EQ(dialogs[0].filters, (QStringList{"Dbase Files (*.dbf)", "Text Files (*.txt)", "Excle Files (*.xls)"}));
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].title, QStringLiteral("请选择需要导入的文件"));
    EXPECT_EQ(dialogs[1].defaultExtension, QStringLiteral("dbf"));
    EXPECT_EQ(dialogs[1].filters, (QStringList{"Dbase Files (*.dbf)", "Text Files (*.txt)"}));
    // Nothing is written before the save: the table still has its three.
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 3);
}

TEST_P(TransferTest, EveryFileTheImportRefusesItRefusesWithItsOwnText)
{
    seed(kEmployees, 2);
    records::TransferWindow* w = open(kEmployees);
    exportTo(w, inFolder(QStringLiteral("staff.txt")));
    exportTo(w, inFolder(QStringLiteral("staff.dbf")));
    boxes();
    const QByteArray exported = bytesOf(inFolder(QStringLiteral("staff.txt")));
    // The first data line, found by skipping the heading line. Splitting drops the newline, so it
    // is put back and `row` is again a complete line that can stand before another one.
    const QByteArray row = exported.mid(exported.indexOf('\n') + 1).split('\n').first() + '\n';
    // Makes a good line with one field exchanged, so that the exchanged field is the sole reason
    // for a refusal. Trimming cuts the line end but no tabs, because the first field (the key) and
    // the last one (mun1, -0.01) are both filled.
    auto withBytes = [&](int field, const QByteArray& value) {
        QList<QByteArray> fields = row.trimmed().split('\t');
        fields[field] = value;
        return fields.join('\t') + "\r\n";
    };
    auto withField = [&](int field, const QString& value) { return withBytes(field, pf::toGbk(value)); };
    // The exported table with a NUL byte inside the ID-card number of its second record.
    QByteArray dbfWithNul = bytesOf(inFolder(QStringLiteral("staff.dbf")));
    // 110101198001011002 is the ID number of employee 2 (1000 + 2 at its end). One byte inside it
    // is overwritten and none is added, so the file keeps its length and its layout and only the
    // value is bad.
    dbfWithNul[dbfWithNul.lastIndexOf("110101198001011002") + 4] = '\0';
    // Each case gives a label, the file's name, its bytes and the expected tail of the message.
    // The overlong name is eleven Chinese characters, 22 bytes in GBK, against the 20 that fit.
    // The NUL case uses QByteArrayLiteral because a plain literal would be cut at the NUL. In the
    // late case a good row comes first, to show that it is not kept when a later one is bad.
    const QList<std::tuple<const char*, const char*, QByteArray, const char*>> cases = {
        {"empty file", "empty.txt", {}, " 空文件！"},
        {"empty dBase file", "empty.dbf", {}, " 空文件！"},
        {"wrong extension", "staff.csv", row, " 非TXT文件！"},
        {"not a dBase III file", "staff2.dbf", exported, " 不是标准的DBF3文件！"},
        {"wrong field count", "few.txt", pf::toGbk(QStringLiteral("Y1\tE1\t张三\r\n")), " 无效输入！"},
        {"a bad number", "number.txt", withField(8, QStringLiteral("三十")), " 无效输入！"},
        {"an overlong text", "long.txt", withField(2, QStringLiteral("一二三四五六七八九十一")), " 无效输入！"},
        {"the export with its heading line", "staff.txt", exported, " 无效输入！"},
        {"a good row, then a bad one", "late.txt", row + withField(11, QStringLiteral("x")), " 无效输入！"},
        {"a NUL byte inside a text", "nul.txt", withBytes(2, QByteArrayLiteral("ab\0cd")), " 无效输入！"},
        {"a NUL byte inside a dBase value", "nul.dbf", dbfWithNul, " 无效输入！"},
        {"no rows", "blank.txt", QByteArray("\r\n\r\n"), " 没有行！"},
        {"no such file", "missing.txt", {}, " 不能打开文件！"},
    };
    for (const auto& [label, name, bytes, text] : cases) {
        const QString path = inFolder(QString::fromLatin1(name));
        // missing.txt must not exist for its case to work, and staff.txt is already there from the
        // export above.
        if (QByteArray(name) != "missing.txt" && QByteArray(name) != "staff.txt")
            writeBytes(path, bytes);
        importFile(w, path);
        EXPECT_EQ(boxes(), QList<Box>{importFailed(text)}) << label;
        // Still the two seeded rows, checked after each case, since the same window goes on to the
        // next one and a row left behind would spoil that count.
        EXPECT_EQ(line(w, "st_1"), QStringLiteral("共2条数据")) << label;
    }
    // One name of ten Chinese characters is twenty bytes: it fits.
    writeBytes(inFolder(QStringLiteral("fits.txt")), withField(2, QStringLiteral("一二三四五六七八九十")));
    importFile(w, inFolder(QStringLiteral("fits.txt")));
    EXPECT_EQ(boxes(), QList<Box>{imported(1)});
    // The fitting row is in the grid but unsaved, so the table still has two.
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 2);
}

// Where field `field` of record `record` (both from 0) of a dBase file
// begins, and how wide it is.
std::pair<int, int> dbfField(const QByteArray& dbf, int record, int field)
{
    // Bytes 8 and 9 hold the length of the header and bytes 10 and 11 that of a record, low byte
    // first: 01 03 is 1 + 3 * 256 = 769. The uchar casts matter where char is signed, as a byte
    // above 127 would otherwise turn negative.
    const int header = uchar(dbf[8]) | uchar(dbf[9]) << 8;
    const int length = uchar(dbf[10]) | uchar(dbf[11]) << 8;
    // The 1 steps over the deletion mark that starts each record.
    int at = header + record * length + 1;
    for (int f = 0; f < field; ++f)
        at += uchar(dbf[32 + f * 32 + 16]);
    return {at, uchar(dbf[32 + field * 32 + 16])};
}

// A dBase file with one field of its first record made `bytes`, padded as
// its type pads it.
QByteArray dbfWith(QByteArray dbf, int field, const QByteArray& bytes, bool text)
{
    const auto [at, width] = dbfField(dbf, 0, field);
    // `bytes` must be no longer than the field. Value and padding together then fill exactly the
    // old width, so every later offset in the file stays right. Text is padded on the right, a
    // number on the left.
    const QByteArray pad(width - int(bytes.size()), ' ');
    dbf.replace(at, width, text ? bytes + pad : pad + bytes);
    return dbf;
}

// A row without its key could never be found again: a line or record whose
// key field is empty, or holds nothing but blanks, refuses the file whole, in
// both windows, and the save after it writes nothing.
TEST_P(TransferTest, ALineOrRecordWithAnEmptyKeyIsInvalidInputAndNothingIsImported)
{
    for (const Table* t : {&kEmployees, &kLeave}) {
        seed(*t, 2);
        const QList<QVariantList> before = tableRows(*t);
        records::TransferWindow* w = open(*t);
        exportTo(w, inFolder(QStringLiteral("keys.txt")));
        exportTo(w, inFolder(QStringLiteral("keys.dbf")));
        boxes();
        const QByteArray exported = bytesOf(inFolder(QStringLiteral("keys.txt")));
        const QByteArray row = exported.mid(exported.indexOf('\n') + 1).split('\n').first() + '\n';
        // Starts at the first tab, so the line keeps its full number of fields and only the key is
        // empty. Whatever is put in front of it becomes the key: three blanks before noKey make a
        // key of three blanks.
        const QByteArray noKey = row.mid(row.indexOf('\t'));
        const QByteArray dbf = bytesOf(inFolder(QStringLiteral("keys.dbf")));
        const QByteArray fullWidth("\xA1\xA1"); // the full-width blank
        // The line of tabs has one tab fewer than there are columns, which makes the right number
        // of empty fields; it is the empty key and not the field count that gets it refused. An
        // empty value given to dbfWith leaves the key field all padding.
        const QList<std::tuple<const char*, const char*, QByteArray>> cases = {
            {"a line of tabs only", "tabs.txt", QByteArray(t->def().columns.size() - 1, '\t') + "\r\n"},
            {"a line whose key alone is empty", "nokey.txt", noKey},
            {"a good line, then one without its key", "late.txt", row + noKey},
            {"a key of three blanks", "blanks.txt", "   " + noKey},
            {"a key of one blank", "blank.txt", " " + noKey},
            {"a key of a full-width blank", "wide.txt", fullWidth + noKey},
            {"a key of blanks of both widths", "both.txt", " " + fullWidth + " " + noKey},
            {"a record whose key is blank", "nokey.dbf", dbfWith(dbf, 0, {}, true)},
            {"a record whose key is full-width blanks", "wide.dbf", dbfWith(dbf, 0, fullWidth + fullWidth, true)},
        };
        for (const auto& [label, name, bytes] : cases) {
            writeBytes(inFolder(QString::fromLatin1(name)), bytes);
            importFile(w, inFolder(QString::fromLatin1(name)));
            EXPECT_EQ(boxes(), QList<Box>{importFailed(" 无效输入！")}) << t->window << ": " << label;
            EXPECT_EQ(line(w, "st_1"), QStringLiteral("共2条数据")) << t->window << ": " << label;
            // The store is asked as well as the label, so rows that were added without the label
            // being updated would be noticed.
            EXPECT_EQ(w->importGrid()->store().rowCount(), 2) << t->window << ": " << label;
        }
        // Nothing is pending after the refusals, so the save succeeds and must leave the table
        // just as it was read before the window opened.
        press(w, "cb_4");
        EXPECT_EQ(boxes(), QList<Box>{kSaved}) << t->window;
        EXPECT_EQ(tableRows(*t), before) << t->window;
        w->closeWindow();
        ft::settle();
    }
}

// A byte that is no character, and a number in any but its plain form, are
// invalid input in both windows and both formats: nothing is dropped or read
// as another value, and nothing is imported.
TEST_P(TransferTest, AFieldThatCannotBeTakenExactlyIsInvalidInputInBothWindows)
{
    for (const Table* t : {&kEmployees, &kLeave}) {
        seed(*t, 2);
        records::TransferWindow* w = open(*t);
        exportTo(w, inFolder(QStringLiteral("exact.txt")));
        exportTo(w, inFolder(QStringLiteral("exact.dbf")));
        boxes();
        const pf::DataDef def = t->def();
        const int name = def.columnIndex(t == &kEmployees ? QStringLiteral("name") : QStringLiteral("xm"));
        const int number = def.columnIndex(t == &kEmployees ? QStringLiteral("nl") : QStringLiteral("day"));
        const int last = int(def.columns.size()) - 1; // mun1, a number
        const QByteArray exported = bytesOf(inFolder(QStringLiteral("exact.txt")));
        // Trimmed here so that the cases can add their own line end, or none. No field is lost,
        // because the first and the last one are filled in both tables.
        const QByteArray row = exported.mid(exported.indexOf('\n') + 1).split('\n').first().trimmed();
        const QByteArray dbf = bytesOf(inFolder(QStringLiteral("exact.dbf")));
        const QByteArray zhang = pf::toGbk(QStringLiteral("张"));
        // The bytes are set down raw and not through toGbk, because several of them are no valid
        // text. 0xD5 begins a two-byte character, so alone at the end of a field it could pair
        // with whatever byte comes next: a tab, a line end or a blank.
        const struct Case {
            const char* label;
            int field;
            QByteArray bytes;
        } cases[] = {
            {"a name ending in a lead byte", name, zhang + "\xD5"},
            {"0xFF in a name", name, "a\xFF"},
            {"a lead byte as a number", number, "\xD5"},
            {"a lead byte ending the line", last, "1\xD5"},
            {"a comma in a number", number, "1,5"},
            {"a comma in the last number", last, "3,5"},
        };
        for (const Case& c : cases) {
            QByteArrayList fields = row.split('\t');
            fields[c.field] = c.bytes;
            const bool text = def.columns[c.field].type == pf::ColType::Text;
            // The same value in three surroundings: before a line end, at the very end of the
            // file, and inside a dBase field. For the last column a stray lead byte is followed by
            // a carriage return in the first and by nothing at all in the second.
            const QList<std::pair<const char*, QByteArray>> files = {
                {"line.txt", fields.join('\t') + "\r\n"},
                {"end.txt", fields.join('\t')},
                {"record.dbf", dbfWith(dbf, c.field, c.bytes, text)},
            };
            for (const auto& [file, bytes] : files) {
                writeBytes(inFolder(QString::fromLatin1(file)), bytes);
                importFile(w, inFolder(QString::fromLatin1(file)));
                EXPECT_EQ(boxes(), QList<Box>{importFailed(" 无效输入！")})
                    << t->window << ": " << c.label << " in " << file;
                EXPECT_EQ(w->importGrid()->store().rowCount(), 2) << t->window << ": " << c.label;
            }
        }
        // The euro sign is a character of the code page, and the plain
        // number is read as it stands.
        QByteArrayList fields = row.split('\t');
        fields[name] = "\x80";
        fields[number] = "+15";
        writeBytes(inFolder(QStringLiteral("euro.txt")), fields.join('\t') + "\r\n");
        importFile(w, inFolder(QStringLiteral("euro.txt")));
        EXPECT_EQ(boxes(), QList<Box>{imported(1)}) << t->window;
        const pf::DataStore& grid = w->importGrid()->store();
        // Rows of the store count from 1 and the imported one follows the two seeded ones, so it
        // is row 3. Columns count from 0, as in the definition.
        EXPECT_EQ(grid.item(3, name).toString(), QStringLiteral("€")) << t->window;
        EXPECT_EQ(grid.item(3, number).toDouble(), 15.0) << t->window;
        w->closeWindow();
        ft::settle();
    }
}

// Cancelling and failing both leave the grid alone but are told apart by their boxes: a cancelled
// dialog gives an information box, a failed one a stop sign with the plain text and no reason
// after it.
TEST_P(TransferTest, ACancelledOrFailedFileDialogImportsNothing)
{
    seed(kLeave, 2);
    records::TransferWindow* w = open(kLeave);
    page(w, 0);
    pf::FileDialogScript::cancel();
    press(w, "cb_3");
    pf::FileDialogScript::fail();
    press(w, "cb_3");
    EXPECT_EQ(boxes(), (QList<Box>{{QStringLiteral("提示"), QStringLiteral("用户取消导入!"), Icon::Information},
                                   {QStringLiteral("出错"), QStringLiteral("用户导入出错!"), Icon::StopSign}}));
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共2条数据"));
    EXPECT_EQ(w->importGrid()->store().rowCount(), 2);
}

// ---- save ----

TEST_P(TransferTest, ASaveThatHitsAKeyAlreadyThereChangesNothing)
{
    seed(kLeave, 3);
    records::TransferWindow* w = open(kLeave);
    exportTo(w, inFolder(QStringLiteral("leave.dbf")));
    w->closeWindow();
    ft::settle();
    // The file holds records 1 to 3 and the table now 1 and 3. Importing without taking the old
    // rows out makes 2 + 3 = 5 rows in the grid, of which record 2 alone could be inserted.
    exec(QStringLiteral("delete from xjxxb where id = ?"), {QStringLiteral("J240305090002")});
    const QList<QVariantList> before = tableRows(kLeave);
    boxes();
    w = open(kLeave);
    // The file's rows are added without taking the old ones out: two of its
    // keys are in the table, one is not.
    importFile(w, inFolder(QStringLiteral("leave.dbf")));
    press(w, "cb_4");
    EXPECT_EQ(boxes(), (QList<Box>{imported(3), kNotSaved}));
    // Record 2 must not be there either: one clash undoes the whole save, including inserts that
    // would have worked alone.
    EXPECT_EQ(tableRows(kLeave), before);
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共5条数据"));
    // The rows stay pending: taken out and saved again, the file replaces the table.
    replaceTableBy(w, inFolder(QStringLiteral("leave.dbf")));
    EXPECT_EQ(boxes(), (QList<Box>{imported(3), kSaved}));
    EXPECT_EQ(rowsIn(QStringLiteral("xjxxb")), 3);
}

// The window still holds both records when the other deletion happens behind its back. Its own
// delete of record 2 then finds no row, which counts as a failed save, and the delete of record 1
// is undone with it, so one row is left.
TEST_P(TransferTest, ARowAnotherOperatorRemovedMeanwhileFailsTheSave)
{
    seed(kLeave, 2);
    records::TransferWindow* w = open(kLeave);
    exec(QStringLiteral("delete from xjxxb where id = ?"), {QStringLiteral("J240305090002")});
    press(w, "cb_2");
    press(w, "cb_4");
    EXPECT_EQ(boxes(), QList<Box>{kNotSaved});
    EXPECT_EQ(rowsIn(QStringLiteral("xjxxb")), 1);
}

TEST_P(TransferTest, OldRecordsGoBeforeTheFileWithTheirKeysComesIn)
{
    seed(kEmployees, 3);
    records::TransferWindow* w = open(kEmployees);
    exportTo(w, inFolder(QStringLiteral("staff.dbf")));
    // Changed after the export, so the table and the file disagree about E1 and the name read at
    // the end shows which of them won.
    exec(QStringLiteral("update main set name = ? where code = ?"), {QStringLiteral("改过"), QStringLiteral("E1")});
    boxes();
    w->closeWindow();
    ft::settle();
    w = open(kEmployees);
    replaceTableBy(w, inFolder(QStringLiteral("staff.dbf")));
    // The file carries the same three keys as the table. The save can succeed only if the old rows
    // are deleted before the new ones are inserted.
    EXPECT_EQ(boxes(), (QList<Box>{imported(3), kSaved}));
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 3);
    const auto name =
        pf::sqlca().selectRow(QStringLiteral("select name from main where code = ?"), {QStringLiteral("E1")});
    ASSERT_TRUE(name);
    EXPECT_EQ(name->first().toString(), QStringLiteral("欧阳修远"));
    // A second save has nothing left to write, and succeeds.
    press(w, "cb_4");
    EXPECT_EQ(boxes(), QList<Box>{kSaved});
}

TEST_P(TransferTest, TakingTheOldRecordsOutWritesNothingUntilTheSave)
{
    seed(kEmployees, 2);
    seed(kLeave, 2);
    records::TransferWindow* w = open(kEmployees);
    press(w, "cb_2");
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共0条数据"));
    EXPECT_EQ(boxes(), QList<Box>());
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 2);
    // Leaving drops it.
    press(w, "cb_1");
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 2);
    // The window was left by cb_1, so a new one is opened. It reads both rows again, and this time
    // taking them out is followed by the save.
    w = open(kEmployees);
    press(w, "cb_2");
    press(w, "cb_4");
    EXPECT_EQ(boxes(), QList<Box>{kSaved});
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 0);
    // The employees' leave records are no business of this window.
    EXPECT_EQ(rowsIn(QStringLiteral("xjxxb")), 2);
}

// ---- export ----

TEST_P(TransferTest, TheFileNameAloneChoosesTheFormatCaseBySensitiveCase)
{
    seed(kEmployees, 2);
    records::TransferWindow* w = open(kEmployees);
    // A folder whose own name ends in .txt, for the last case: its sheet.xls must come out as
    // Excel, so the folder's part of the path must not choose the format.
    QDir().mkpath(inFolder(QStringLiteral("x.txt")));
    // The label, the name typed and the name of the file expected on disk. A name without a suffix
    // is written with .dbf added; the others are written as typed.
    const QList<std::tuple<const char*, const char*, const char*>> cases = {
        {"typed without suffix", "plain", "plain.dbf"},
        {"both, dBase first", "both.dbf.txt", "both.dbf.txt"},
        {"text before Excel", "list.txt.xls", "list.txt.xls"},
        {"Excel", "book.xls", "book.xls"},
        {"in a folder named like text", "x.txt/sheet.xls", "x.txt/sheet.xls"},
    };
    for (const auto& [label, typed, written] : cases) {
        exportTo(w, inFolder(QString::fromLatin1(typed)));
        EXPECT_EQ(boxes(), QList<Box>{kFileSaved}) << label;
        EXPECT_TRUE(QFileInfo(inFolder(QString::fromLatin1(written))).isFile()) << label;
    }
    // The contents are checked by how they begin, since the suffix alone proves nothing: 03 is the
    // version byte of a dBase III file, the text file starts with the first heading, and D0CF11E0
    // opens the compound file that an .xls workbook is.
    EXPECT_TRUE(bytesOf(inFolder(QStringLiteral("both.dbf.txt"))).startsWith('\x03'));
    EXPECT_TRUE(bytesOf(inFolder(QStringLiteral("list.txt.xls"))).startsWith(pf::toGbk(QStringLiteral("序列号\t"))));
    EXPECT_TRUE(bytesOf(inFolder(QStringLiteral("x.txt/sheet.xls"))).startsWith(QByteArray::fromHex("d0cf11e0")));
    // Suffixes in capitals or mixed case match no format, just as .csv does not. The export then
    // ends with the message of a cancelled save and creates no file.
    for (const char* name : {"UPPER.DBF", "Mixed.Txt", "BOOK.XLS", "list.csv"}) {
        exportTo(w, inFolder(QString::fromLatin1(name)));
        EXPECT_EQ(boxes(), (QList<Box>{{QStringLiteral("提示"), QStringLiteral("取消文件保存!"), Icon::Information}}))
            << name;
        EXPECT_FALSE(QFileInfo::exists(inFolder(QString::fromLatin1(name)))) << name;
    }
    // A cancelled dialog writes nothing and says nothing.
    page(w, 1);
    pf::FileDialogScript::cancel();
    press(w, "cb_5");
    EXPECT_EQ(boxes(), QList<Box>());
}

TEST_P(TransferTest, AnExportThatCannotBeWrittenSaysSo)
{
    seed(kLeave, 1);
    records::TransferWindow* w = open(kLeave);
    // The folders do not exist and the export does not create them, so the write fails. The
    // failure is reported with the information icon, not the stop sign.
    exportTo(w, inFolder(QStringLiteral("no/such/folder/leave.txt")));
    EXPECT_EQ(boxes(), (QList<Box>{{QStringLiteral("提示"), QStringLiteral("文件保存失败!"), Icon::Information}}));
}

TEST_P(TransferTest, TheExportWritesTheTableAsItWasAtOpen)
{
    seed(kEmployees, 2);
    seed(kEmployees, 1, 20);
    records::TransferWindow* w = open(kEmployees);
    exportTo(w, inFolder(QStringLiteral("one.dbf")));
    exec(QStringLiteral("delete from main where code = 'E20'"));
    boxes();
    w->closeWindow();
    ft::settle();
    w = open(kEmployees);
    // The import grid now has 2 + 3 = 5 rows while the export grid still has 2. Exporting once
    // before the save and once after it shows that neither the import nor the save reaches the
    // export page.
    importFile(w, inFolder(QStringLiteral("one.dbf")));
    exportTo(w, inFolder(QStringLiteral("before.txt"))); // before the save
    press(w, "cb_4");
    exportTo(w, inFolder(QStringLiteral("after.txt")));
    // The save fails because E1 and E2 are in the table already. The second export works all the
    // same and gives the same bytes as the first.
    EXPECT_EQ(boxes(), (QList<Box>{imported(3), kFileSaved, kNotSaved, kFileSaved}));
    EXPECT_EQ(line(w, "st_2"), QStringLiteral("共2条数据"));
    const int lines = int(bytesOf(inFolder(QStringLiteral("after.txt"))).count('\n'));
    EXPECT_EQ(lines, 3); // heading and the two rows read at open
    EXPECT_EQ(bytesOf(inFolder(QStringLiteral("before.txt"))), bytesOf(inFolder(QStringLiteral("after.txt"))));
}

TEST_P(TransferTest, AnEmptyTableExportsItsHeadingsAlone)
{
    records::TransferWindow* w = open(kLeave);
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共0条数据"));
    EXPECT_EQ(line(w, "st_2"), QStringLiteral("共0条数据"));
    // Taking out no rows and saving them is not an error: there is nothing to write and the save
    // reports success.
    press(w, "cb_2");
    press(w, "cb_4");
    EXPECT_EQ(boxes(), QList<Box>{kSaved});
    exportTo(w, inFolder(QStringLiteral("e.txt")));
    exportTo(w, inFolder(QStringLiteral("e.xls")));
    exportTo(w, inFolder(QStringLiteral("e.dbf")));
    EXPECT_EQ(boxes(), (QList<Box>{kFileSaved, kFileSaved, kFileSaved}));
    const QByteArray text = bytesOf(inFolder(QStringLiteral("e.txt")));
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.startsWith(pf::toGbk(QStringLiteral("休假系列号\t员工系列号\t"))));
    const QJsonArray rows =
        ts::readXls(inFolder(QStringLiteral("e.xls"))).value("sheets").toArray()[0].toObject().value("rows").toArray();
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(ts::readDbf(inFolder(QStringLiteral("e.dbf"))).value("records").toArray().size(), 0);
    // and an empty dBase table has no rows to import
    importFile(w, inFolder(QStringLiteral("e.dbf")));
    EXPECT_EQ(boxes(), QList<Box>{importFailed(" 没有行！")});
}

// The program holds its SQLite database open; a file picked in the dialogs
// that leads to it (a link, a second name) is refused before it is opened,
// as opening and closing it would cost the program its locks on it, and an
// export would put a file in the database's place.
TEST_P(TransferTest, AFileThatIsTheLiveDatabaseIsNeitherReadNorWrittenOver)
{
    const QStringList live = ts::sqliteFiles();
    if (live.isEmpty())
        GTEST_SKIP() << "a server's database is no file of this program";
    seed(kEmployees, 2);
    const QString db = live[0];
    // Gives the inode of the file a path leads to, following links, or 0 when it cannot be read. A
    // file put in the database's place would have another inode even under the same name, which a
    // check by name would miss.
    const auto inode = [](const QString& path) {
        struct stat s {};
        return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    const ino_t dbInode = inode(db);
    // Without this, two failed readings would both be 0 and the comparison at the end would pass
    // for nothing.
    ASSERT_NE(dbInode, ino_t(0));
    ASSERT_TRUE(QFile::link(db, inFolder(QStringLiteral("staff.dbf"))));
    ASSERT_TRUE(QFile::link(live[1], inFolder(QStringLiteral("log.txt"))));
    ASSERT_TRUE(QFile::link(db, inFolder(QStringLiteral("out.txt"))));
    ASSERT_TRUE(QFile::link(db, inFolder(QStringLiteral("out.xls"))));
    // A hard link has no target to follow: it is a second name of the same file, so it can be
    // recognised by the file's identity but not by resolving the path. It serves both as a file to
    // import and as one to export to.
    ASSERT_TRUE(ts::hardLink(db, inFolder(QStringLiteral("out.dbf"))));
    // Started after the links are made and before the window opens, so that it covers every import
    // and export below.
    ts::OpenWatch watch(live);
    ASSERT_TRUE(watch.watching());

    records::TransferWindow* w = open(kEmployees);
    for (const char* name : {"staff.dbf", "log.txt", "out.dbf"}) {
        importFile(w, inFolder(QString::fromLatin1(name)));
        EXPECT_EQ(boxes(), QList<Box>{importFailed(" 不能打开文件！")}) << name;
    }
    EXPECT_EQ(line(w, "st_1"), QStringLiteral("共2条数据"));
    const Box notWritten{QStringLiteral("提示"), QStringLiteral("文件保存失败!"), Icon::Information};
    for (const char* name : {"out.txt", "out.xls", "out.dbf"}) {
        exportTo(w, inFolder(QString::fromLatin1(name)));
        EXPECT_EQ(boxes(), QList<Box>{notWritten}) << name;
    }
    // An empty list means that the refusals came before any of the live files was opened, not
    // after a failed attempt to read them.
    EXPECT_EQ(watch.opened(), QStringList());
    EXPECT_EQ(inode(db), dbInode);
    // The link must still be a link to the database, and not have been replaced by an exported
    // file.
    EXPECT_EQ(QFileInfo(inFolder(QStringLiteral("out.txt"))).symLinkTarget(), db);
    EXPECT_EQ(rowsIn(QStringLiteral("main")), 2);
    // A file of its own beside it is read as ever.
    exportTo(w, inFolder(QStringLiteral("own.dbf")));
    importFile(w, inFolder(QStringLiteral("own.dbf")));
    EXPECT_EQ(boxes(), (QList<Box>{kFileSaved, imported(2)}));
}

TEST_P(TransferTest, ImportedTextsAreStoredAsTheFileHoldsThem)
{
    // A text file from elsewhere: blanks around a value are kept, an empty
    // value is an empty text, an empty number NULL.
    records::TransferWindow* w = open(kLeave);
    // One empty field for each of the 23 columns, then the key, liy and day filled in. The line
    // ends in a bare newline here, where the other hand-made files use a carriage return as well.
    QStringList fields(23, QString());
    fields[0] = QStringLiteral("J1");
    fields[6] = QStringLiteral("  理由 ");
    fields[9] = QStringLiteral("3.5");
    writeBytes(inFolder(QStringLiteral("one.txt")), pf::toGbk(fields.join(u'\t') + QStringLiteral("\n")));
    importFile(w, inFolder(QStringLiteral("one.txt")));
    press(w, "cb_4");
    EXPECT_EQ(boxes(), (QList<Box>{imported(1), kSaved}));
    const auto row = pf::sqlca().selectRow(QStringLiteral("select liy, xm, day, int2 from xjxxb where id = 'J1'"));
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toString(), QStringLiteral("  理由 "));
    // Checked apart from the comparison below, because a null QString equals an empty one and the
    // text alone could not tell NULL from empty.
    EXPECT_FALSE((*row)[1].isNull());
    EXPECT_EQ((*row)[1].toString(), QString());
    EXPECT_EQ((*row)[2].toDouble(), 3.5);
    EXPECT_TRUE((*row)[3].isNull());
}

// The formats are tried in the order dbf, txt, xls, and the first one found anywhere in the name
// wins, wherever it stands: a.txt.dbf is dBase although .txt comes earlier. The dot and the lower
// case are required, but more letters may follow, so a.xlsx counts as Excel and a bare dbf as
// nothing.
TEST(ExportFormat, TheFirstOfDbfTxtXlsInTheNameDecides)
{
    using pf::SaveAsType;
    EXPECT_EQ(records::exportFormat(QStringLiteral("a.txt.dbf")), SaveAsType::DBase3);
    EXPECT_EQ(records::exportFormat(QStringLiteral("a.xls.txt")), SaveAsType::Text);
    EXPECT_EQ(records::exportFormat(QStringLiteral("a.dbfx")), SaveAsType::DBase3);
    EXPECT_EQ(records::exportFormat(QStringLiteral("a.xlsx")), SaveAsType::Excel);
    EXPECT_EQ(records::exportFormat(QStringLiteral("a.Xls")), std::nullopt);
    EXPECT_EQ(records::exportFormat(QStringLiteral("dbf")), std::nullopt);
}

TEST(ImportErrorText, EveryResultHasItsText)
{
    // Zero counts as an error here, with a text of its own, and the results -2 and -7 share one
    // text. Each text begins with a blank, because it is joined straight onto the sentence that
    // importFailed builds.
    const QList<std::pair<int, const char*>> texts = {
        {0, " 行太多！"},
        {-1, " 没有行！"},
        {-2, " 空文件！"},
        {-3, " 非法参数！"},
        {-4, " 无效输入！"},
        {-5, " 不能打开文件！"},
        {-6, " 不能关闭文件！"},
        {-7, " 空文件！"},
        {-8, " 非TXT文件！"},
        {-9, " 用户取消导入！"},
        {-10, " 不是标准的DBF3文件！"},
        {-11, " 请与管理员联系！"},
    };
    for (const auto& [result, text] : texts)
        EXPECT_EQ(records::importErrorText(result), QString::fromUtf8(text)) << result;
}

// Runs each TransferTest once for every engine that ts::engines() lists. The two plain tests above
// need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, TransferTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
