// The related-documents viewer, used as an operator uses it: the list of
// wjb, a double-click, the document's text.
#include "records/files_fixture.h"
#include "records/w_office.h"
#include "platform/faults.h"
#include "platform/readers/file_bytes.h"
#include "platform/text.h"
#include "support/gui.h"
#include "support/openwatch.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

using ft::Box;
using ft::boxes;
using ft::exec;
using ts::writeBytes;

namespace {

// Puts rows into wjb and files into a temporary program folder, opens w_office over them, and
// plays clicks and double-clicks on its list, comparing the text box and the message boxes with
// what the row's file should give. The rows are written before open(), because the window reads
// the list as it opens. open() also sets the grid and text pointers that the row helpers and
// shown() use. The tests count rows from 1, in the order in which listOnly() was given them.
const Box kNotFound{QStringLiteral("提示"), QStringLiteral("找不到相关文件!"), pf::Icon::Information};

class OfficeTest : public ft::RecordsTest {
protected:
    QWidget* open()
    {
        QWidget* w = pf::WindowRegistry::open(QStringLiteral("w_office"), pf::OpenAs::Sheet);
        EXPECT_TRUE(w);
        ft::settle();
        grid = child<pf::GridView>(w, "dw_1");
        text = child<QPlainTextEdit>(w, "mle_1");
        return w;
    }
    // Replaces the whole table, with codes 1, 2, 3 in list order. The file is a QVariant so that a
    // test can store NULL as well as a name. An ASSERT in here leaves only this helper, not the
    // test that called it.
    void listOnly(const QList<std::pair<const char*, QVariant>>& rows)
    {
        exec(QStringLiteral("delete from wjb"));
        int code = 1;
        for (const auto& [name, file] : rows)
            ASSERT_TRUE(pf::sqlca().insertRow(QStringLiteral("wjb"), {{QStringLiteral("code"), QString::number(code++)},
                                                                      {QStringLiteral("name"), QString::fromUtf8(name)},
                                                                      {QStringLiteral("data"), QStringLiteral("2024/01/01")},
                                                                      {QStringLiteral("text"), file}}));
        ASSERT_EQ(pf::sqlca().commit(), 0);
    }
    // Written as GBK, where a Chinese character takes two bytes; the test of the read limit counts
    // on that.
    void document(const QString& name, const QString& content)
    {
        QDir().mkpath(QFileInfo(inFolder(name)).absolutePath());
        writeBytes(inFolder(name), pf::toGbk(content));
    }
    // Row 1 is model row 0. The rectangle is in viewport coordinates, which is why the mouse
    // events go to the viewport and not to the grid.
    QRect rowRect(int row) const { return grid->visualRect(grid->model()->index(row - 1, 0)); }
    void clickRow(int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowRect(row).center()); }
    void doubleClickRow(int row) { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rowRect(row).center()); }
    void doubleClickBelowTheRows()
    {
        // Five pixels above the bottom edge. The assert stops the helper when the list is long
        // enough to reach that point, as the double-click would then hit a row and prove nothing
        // about the current one.
        const QPoint below(10, grid->viewport()->height() - 5);
        ASSERT_LT(grid->indexAt(below).row(), 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, below);
    }
    QString shown() const { return text->toPlainText(); }

    pf::GridView* grid = nullptr;
    QPlainTextEdit* text = nullptr;
};

TEST_P(OfficeTest, TheReferenceListNamesTheDocumentsThePreparedFolderHolds)
{
    QProcess prepare;
    // Runs to its end before the window opens, as it supplies the documents that the reference
    // list names.
    prepare.start(QStringLiteral(VADU_PREPARE), {folder()});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
    QWidget* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("相关文件查询"));
    EXPECT_EQ(child<QLabel>(w, "st_1")->text(), QStringLiteral("提示：用鼠标左键双击左边一行进行相关文件查询。"));
    EXPECT_EQ(child<QLabel>(w, "st_2")->text(),
              QStringLiteral("注意：本系统收集的相关文件均来自因特网和报纸，仅供参考！执行政策请按照国家或相关部委下发的正式文件为准。"));
    EXPECT_TRUE(shown().isEmpty());
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("文件名称"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("执行日期"));
    ASSERT_GE(m->rowCount(), 4);
    // Both columns are in view at open, the date beside the title; a title
    // wider than its column shows whole in its tooltip.
    EXPECT_TRUE(ts::columnsInView(grid));
    EXPECT_LE(grid->geometry().right(), text->x());
    // A title at least as wide as its column counts as cut and must have the tooltip; narrower
    // ones are passed over. The count in cut keeps the loop from passing without having checked a
    // single title.
    const QFontMetrics fm(grid->font());
    int cut = 0;
    for (int row = 1; row <= m->rowCount(); ++row) {
        const QString title = m->data(m->index(row - 1, 0)).toString();
        if (fm.horizontalAdvance(title) < grid->columnWidth(0))
            continue;
        ++cut;
        EXPECT_EQ(ts::cellToolTip(grid, row, QStringLiteral("name")), title);
    }
    EXPECT_GT(cut, 0); // the prepared titles are longer than the list is wide
    for (int row = 1; row <= m->rowCount(); ++row) {
        clickRow(row);
        doubleClickRow(row);
        const QString title = m->data(m->index(row - 1, 0)).toString();
        EXPECT_TRUE(shown().startsWith(title)) << title.toStdString();
        // More than 20 characters beyond the title, so a document holding little but its heading
        // fails.
        EXPECT_GT(shown().size(), title.size() + 20) << title.toStdString();
    }
    EXPECT_EQ(boxes(), QList<Box>());
}

TEST_P(OfficeTest, ADoubleClickAnywhereShowsTheCurrentRowsDocument)
{
    document(QStringLiteral("docs/a.txt"), QStringLiteral("甲文件\r\n第二行"));
    document(QStringLiteral("docs/b.txt"), QStringLiteral("乙文件"));
    // The names are stored with backslashes while the files were made with forward slashes, so the
    // window has to translate the separator to find them.
    listOnly({{"甲", QStringLiteral("docs\\a.txt")}, {"乙", QStringLiteral("docs\\b.txt")}});
    QWidget* w = open();
    ASSERT_TRUE(w);
    // Right after the list is read the current row is the first.
    doubleClickBelowTheRows();
    // The file holds CR LF, but toPlainText() gives each line break as a single newline.
    EXPECT_EQ(shown(), QStringLiteral("甲文件\n第二行"));
    clickRow(2);
    doubleClickBelowTheRows();
    EXPECT_EQ(shown(), QStringLiteral("乙文件"));
    // The headings neither move the current row nor hide it from a double-click.
    clickRow(1);
    // The header has a viewport of its own; the point lies five pixels inside the second heading.
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(grid->getRow(), 1);
    EXPECT_EQ(shown(), QStringLiteral("甲文件\n第二行"));
    EXPECT_EQ(boxes(), QList<Box>());
}

TEST_P(OfficeTest, AMissingDocumentKeepsWhatWasShown)
{
    document(QStringLiteral("docs/a.txt"), QStringLiteral("甲文件"));
    // One row with a file, one whose file doesn't exist, one with NULL for the name.
    listOnly({{"甲", QStringLiteral("docs\\a.txt")}, {"丢", QStringLiteral("docs\\gone.txt")}, {"空", QVariant()}});
    open();
    doubleClickRow(1);
    clickRow(2);
    doubleClickRow(2);
    // boxes() also empties the record, so the same comparison after row 3 sees that row's box
    // alone.
    EXPECT_EQ(boxes(), QList<Box>{kNotFound});
    EXPECT_EQ(shown(), QStringLiteral("甲文件"));
    clickRow(3); // a NULL name is no file
    doubleClickRow(3);
    EXPECT_EQ(boxes(), QList<Box>{kNotFound});
    EXPECT_EQ(shown(), QStringLiteral("甲文件"));
}

TEST_P(OfficeTest, ANameThatWouldLeadOutOfTheProgramFolderFindsNothing)
{
    QTemporaryDir elsewhere;
    writeBytes(elsewhere.filePath(QStringLiteral("secret.txt")), "secret");
    // The way from the program folder to the other temporary folder, beginning with "../"; the
    // assert makes sure that the first name really climbs out.
    const QString outside = QDir(folder()).relativeFilePath(elsewhere.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(outside.startsWith(QLatin1String("../")));
    document(QStringLiteral("docs/a.txt"), QStringLiteral("甲文件"));
    // The link's own path lies inside the program folder and only its target is outside, so
    // comparing the path text alone would let it through.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("secret.txt")), inFolder(QStringLiteral("docs/link.txt"))));
    const QList<std::pair<const char*, QString>> names = {
        {"up and out", QString(outside).replace(u'/', u'\\')},
        {"up and back in", QStringLiteral("docs\\..\\..\\") + QFileInfo(folder()).fileName() + QStringLiteral("\\docs\\a.txt")},
        {"a drive", QStringLiteral("C:\\docs\\a.txt")},
        {"an absolute path", elsewhere.filePath(QStringLiteral("secret.txt"))},
        {"a link out", QStringLiteral("docs\\link.txt")},
        {"trailing blank", QStringLiteral("docs\\a.txt ")},
        {"a folder", QStringLiteral("docs")},
    };
    QList<std::pair<const char*, QVariant>> rows;
    for (const auto& [label, name] : names)
        rows.append({label, name});
    listOnly(rows);
    open();
    for (int row = 1; row <= names.size(); ++row) {
        clickRow(row);
        doubleClickRow(row);
        const QList<Box> seen = boxes();
        if (row == 2) { // it never left: the name resolves inside
            EXPECT_EQ(seen, QList<Box>()) << names[row - 1].first;
            EXPECT_EQ(shown(), QStringLiteral("甲文件"));
            // A name that isn't found leaves the box as it was, so without this the text of row 2
            // would still stand there when the later rows are checked for an empty box.
            text->clear();
            continue;
        }
        EXPECT_EQ(seen, QList<Box>{kNotFound}) << names[row - 1].first;
        EXPECT_TRUE(shown().isEmpty()) << names[row - 1].first;
    }
}

TEST_P(OfficeTest, OneReadShowsTheBeginningAndNeverHalfACharacter)
{
    // One ASCII byte first, so the read's end falls inside a character.
    const int chars = records::w_office::kReadBytes / 2 + 10;
    document(QStringLiteral("big.txt"), QStringLiteral("a") + QString(chars, QChar(0x5F20)));
    document(QStringLiteral("empty.txt"), QString());
    document(QStringLiteral("small.txt"), QStringLiteral("小"));
    listOnly({{"大", QStringLiteral("big.txt")}, {"小", QStringLiteral("small.txt")}, {"空", QStringLiteral("empty.txt")}});
    open();
    doubleClickRow(1);
    const QString big = shown();
    // The whole characters that fit after the leading byte: for a read of 10 bytes, 1 + 9 / 2 = 5.
    // The half at the end is dropped, not shown as a replacement character.
    EXPECT_EQ(big.size(), 1 + (records::w_office::kReadBytes - 1) / 2);
    EXPECT_FALSE(big.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(big.endsWith(QChar(0x5F20)));
    clickRow(2);
    doubleClickRow(2);
    EXPECT_EQ(shown(), QStringLiteral("小"));
    // An empty document empties the box, with no message.
    clickRow(3);
    doubleClickRow(3);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(boxes(), QList<Box>());
}

// The database stands in the program folder; a row that names it finds a
// file that is not opened beside the connection, as if it could not be read.
TEST_P(OfficeTest, ARowThatNamesTheLiveDatabaseLeavesItClosed)
{
    const QStringList live = ts::sqliteFiles();
    // No SQLite file means that the engine is a server, and there is nothing to link into the
    // folder.
    if (live.isEmpty())
        GTEST_SKIP() << "a server's database is no file of this program";
    // A hard link is a second name for the same file, with no target path to follow, so the
    // database can't be told by comparing paths.
    ASSERT_TRUE(ts::hardLink(live[0], inFolder(QStringLiteral("vadu.db"))));
    document(QStringLiteral("docs/a.txt"), QStringLiteral("甲文件"));
    listOnly({{"甲", QStringLiteral("docs\\a.txt")}, {"库", QStringLiteral("vadu.db")}});
    // Started before the window opens, so that it covers both the reading of the list and the
    // double-clicks.
    ts::OpenWatch watch(live);
    ASSERT_TRUE(watch.watching());
    open();
    doubleClickRow(1);
    clickRow(2);
    doubleClickRow(2);
    // Unlike a missing file, this row brings no message and does empty the box: the text of row 1
    // is gone afterwards.
    EXPECT_EQ(boxes(), QList<Box>());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(watch.opened(), QStringList());
}

TEST_P(OfficeTest, AListThatCannotBeReadSaysSoRatherThanShowingNoDocuments)
{
    document(QStringLiteral("docs/a.txt"), QStringLiteral("甲文件"));
    listOnly({{"甲", QStringLiteral("docs\\a.txt")}});
    // Drops whatever the preparation left, so that the later look covers the window alone.
    boxes();
    // Armed only after listOnly() has committed, so that the failure falls on the window's reading
    // and not on the setup.
    pf::FaultScript::failRead(1);
    QWidget* w = open();
    EXPECT_EQ(ts::readErrorText(), pf::FaultScript::text());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(w, "st_1")->text(), QStringLiteral("提示：用鼠标左键双击左边一行进行相关文件查询。"));
    doubleClickBelowTheRows();
    // With no rows there is no current document, and the double-click must not add a "not found"
    // box to the read error.
    EXPECT_EQ(boxes(), QList<Box>());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_P(OfficeTest, AnEmptyListDoesNothing)
{
    exec(QStringLiteral("delete from wjb"));
    open();
    // The same empty grid as after a failed read, but here no error is due.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    doubleClickBelowTheRows();
    EXPECT_EQ(boxes(), QList<Box>());
    EXPECT_TRUE(shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
