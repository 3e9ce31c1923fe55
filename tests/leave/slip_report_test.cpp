// The report engine under the slips: layouts as data, computed fields, units
// on devices of any resolution, printing into PDF.
#include "leave/common/slip_defs.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/report.h"
#include "platform/windows.h"
#include "support/openwatch.h"
#include "support/testdb.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pf;

namespace slipcheck {
// Text of a printed PDF file (slip_pdftext_test.cpp).
QString pdfText(const QString& file);
} // namespace slipcheck
using slipcheck::pdfText;

namespace {

// The select is made of literals and names no table, so retrieve() yields one row whatever the
// database holds. The columns must follow the order of the select list.
DataDef numbersDef()
{
    DataDef d;
    d.name = QStringLiteral("t_numbers");
    d.select = QStringLiteral("select 'J1' as id, 4.5 as day, 3 as n, '2008/02/29' as star, '1' as char1");
    auto column = [](const char* name, ColType type = ColType::Text, int decimals = 2) {
        Column c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.decimals = decimals;
        return c;
    };
    d.columns = {column("id"), column("day", ColType::Decimal, 1), column("n", ColType::Long), column("star"),
                 column("char1")};
    // Index 4 is char1, so a column put in before it must move this line too. Each pair holds the
    // label first and the stored value second: the '1' of the select is shown as 同意.
    d.columns[4].codeTable = {{QStringLiteral("同意"), QStringLiteral("1")}, {QStringLiteral("未处理"), QStringLiteral("0")}};
    return d;
}


// Darkest column of pixels on an image row: where a vertical rule is drawn.
int darkColumnNear(const QImage& img, int y, int fromX, int toX)
{
    // Goes from left to right, toX included, and stops at the first pixel with a gray value under
    // 128. fromX must therefore lie right of any other ink on that row.
    for (int x = fromX; x <= toX; ++x)
        if (qGray(img.pixel(x, y)) < 128)
            return x;
    return -1;
}

// Gives each test the row of numbersDef() already retrieved and a clock standing at 5 March 2008,
// the day the expected dates are built on.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection comes first because the store reads through sqlca(), and the definition
        // must be set before retrieve(). A row count other than 1 ends the set-up, and the test
        // body is then not run.
        ts::connectSqlca();
        Clock::set(QDateTime(QDate(2008, 3, 5), QTime(8, 0)));
        store.setDef(numbersDef());
        store.setTransObject(&sqlca());
        ASSERT_EQ(store.retrieve(), 1);
    }
    // The clock is shared by the whole process, so the fixed day would otherwise carry over into
    // the next test.
    void TearDown() override { Clock::reset(); }
    DataStore store;
};

} // namespace

TEST_F(ReportTest, ComputedFieldsJoinTextNumbersDatesAndColumns)
{
    struct Case {
        const char* expression;
        const char* expected;
    };
    // `+` works from left to right: two numbers add, a text on either side joins. So n + 2 is 5,
    // while n + '' is the text "3" and the 2 then makes it "32". month(today()) gives 3 without a
    // leading zero, string(today()) gives 03.
    const Case cases[] = {
        {"year(today())+'年'+month(today())+'月'+day(today())+'日'", "2008年3月5日"},
        {"string(today())", "2008/03/05"},
        {"'共' + day + '天'", "共4.5天"},   // `day` alone is the column
        {"n + 2", "5"},                      // two numbers add
        {"n + '' + 2", "32"},
        {"month(star) + \"/\" + day(star)", "2/29"},
        {"char1", "1"},                      // the stored value, not the label
        {"'a' +", ""},                       // unreadable: empty
        {"nosuch + 'x'", ""},
        {"year('2008')", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeText(QString::fromUtf8(c.expression), store, 1), QString::fromUtf8(c.expected))
            << c.expression;
    // Without a row the columns are empty, the date functions still answer.
    EXPECT_EQ(computeText(QStringLiteral("'共'+day+'天'"), store, 0), QStringLiteral("共天"));
    EXPECT_EQ(computeText(QStringLiteral("year(today())"), store, 2), QStringLiteral("2008"));
}

TEST_F(ReportTest, ObjectsShowTextsColumnsAndCodeTableLabels)
{
    ReportLayout layout({reportText(QStringLiteral("t_1"), QStringLiteral("单位"), 0, 0, 100, 60),
                         reportColumn(QStringLiteral("day_1"), QStringLiteral("day"), 0, 100, 100, 60),
                         reportColumn(QStringLiteral("n_1"), QStringLiteral("n"), 0, 200, 100, 60),
                         reportColumn(QStringLiteral("char1_1"), QStringLiteral("char1"), 0, 300, 100, 60),
                         reportLine(QStringLiteral("l_1"), 10, 400, 500, 400)});
    EXPECT_EQ(layout.shownText(*layout.object(QStringLiteral("day_1")), store, 1), QStringLiteral("4.5"));
    EXPECT_EQ(layout.shownText(*layout.object(QStringLiteral("n_1")), store, 1), QStringLiteral("3"));
    // computeText() gives the stored "1" for this column, a report object shows its label.
    EXPECT_EQ(layout.shownText(*layout.object(QStringLiteral("char1_1")), store, 1), QStringLiteral("同意"));
    EXPECT_EQ(layout.shownText(*layout.object(QStringLiteral("day_1")), store, 0), QString());

    EXPECT_TRUE(layout.setText(QStringLiteral("t_1"), QStringLiteral("东方厂")));
    EXPECT_EQ(layout.text(QStringLiteral("t_1")), QStringLiteral("东方厂"));
    EXPECT_FALSE(layout.setText(QStringLiteral("day_1"), QStringLiteral("x"))); // a column is not a text
    EXPECT_FALSE(layout.setText(QStringLiteral("t_9"), QStringLiteral("x")));
    EXPECT_EQ(layout.shownText(*layout.object(QStringLiteral("day_1")), store, 1), QStringLiteral("4.5"));
    // The line ends at x 500, right of every box, and at y 400 it takes one unit of height, hence
    // 401. The lowest box ends at 300 + 60 = 360.
    EXPECT_EQ(layout.extent(), QRect(0, 0, 500, 401));
}

TEST_F(ReportTest, UnitsKeepTheirProportionsAtAnyResolution)
{
    const UnitMapping screen;
    EXPECT_EQ(qRound(screen.x(2021)), ux(2021));
    EXPECT_EQ(qRound(screen.y(2124)), uy(2124));
    // 1200 / 96 = 12.5, so a paper coordinate is 12.5 times the screen one once the origin (50,
    // 70) is taken off.
    const UnitMapping paper{1200, 1200, QPointF(50, 70)};
    EXPECT_NEAR(paper.x(1723) - 50, screen.x(1723) * 12.5, 1e-6);
    EXPECT_NEAR(paper.y(1968) - 70, screen.y(1968) * 12.5, 1e-6);

    // The slip's right edge lands at the same share of the width at 96 and
    // at 288 dpi.
    const ReportLayout slip = leave::slipLayout();
    DataStore none(leave::slipDef());
    for (int dpi : {96, 288}) {
        QImage img(int(screen.x(1800) * dpi / 96), int(screen.y(2000) * dpi / 96), QImage::Format_RGB32);
        img.fill(Qt::white);
        // forDevice() is given nothing but the image, so the resolution has to be set on it, in
        // dots per metre: 96 / 0.0254 rounds to 3780. Without this both passes would be drawn at
        // the same scale.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter p(&img);
        slip.render(p, UnitMapping::forDevice(img), none, 1);
        p.end();
        const int row = int(screen.y(1100) * dpi / 96);
        const int expected = int(screen.x(1723) * dpi / 96);
        // The search starts a little left of the expected place: 4 pixels at 96 dpi, 8 at 288. The
        // rule may then be off by 2 and 4 pixels, which leaves room for rounding.
        const int found = darkColumnNear(img, row, expected - 2 * dpi / 96 - 2, img.width() - 1);
        EXPECT_NEAR(found, expected, dpi / 96 + 1) << dpi;
    }
}

TEST_F(ReportTest, AnotherLayoutPrintsThroughTheSameViewIntoAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportView view(nullptr, QStringLiteral("dw_1"));
    view.setDataObject(numbersDef(),
                       ReportLayout({reportText(QStringLiteral("t_1"), QString(), 100, 100, 800, 80),
                                     reportColumn(QStringLiteral("char1_1"), QStringLiteral("char1"), 100, 200, 400, 80),
                                     reportCompute(QStringLiteral("c_1"), QStringLiteral("'共'+day+'天'"), 100, 300,
                                                   400, 80)}));
    view.setTransObject(&sqlca());
    ASSERT_EQ(view.retrieve(), 1);
    EXPECT_TRUE(view.setText(QStringLiteral("t_1"), QStringLiteral("审批单")));
    // An unknown word is refused and leaves the old value standing; YES is taken in capitals and
    // reads back in small letters.
    EXPECT_FALSE(view.setPreviewSetting(QStringLiteral("maybe")));
    EXPECT_EQ(view.previewSetting(), QStringLiteral("no"));
    EXPECT_TRUE(view.setPreviewSetting(QStringLiteral("YES")));
    EXPECT_EQ(view.previewSetting(), QStringLiteral("yes"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("other.pdf"));
    printer.setOutputFileName(file);
    pf::MessageBoxScript::clear();
    EXPECT_EQ(view.print(printer), 1);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    const QString text = pdfText(file);
    for (const char* s : {"审批单", "同意", "共4.5天"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(hasDestination(nowhere));
    EXPECT_EQ(view.print(nowhere), -1);
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);

    // A PDF named after the database the program holds would be written over it.
    const QStringList live = ts::sqliteFiles();
    ASSERT_FALSE(live.isEmpty());
    QPrinter overTheDatabase(QPrinter::HighResolution);
    overTheDatabase.setOutputFormat(QPrinter::PdfFormat);
    overTheDatabase.setOutputFileName(live[0]);
    // The watch has to begin before print() to see a file opened during it. An empty opened()
    // proves something only while the watch runs, hence the check of watching().
    ts::OpenWatch watch(live);
    ASSERT_TRUE(watch.watching());
    EXPECT_EQ(view.print(overTheDatabase), -1);
    EXPECT_EQ(watch.opened(), QStringList());
    const QList<pf::BoxRecord> refused = pf::MessageBoxScript::take();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].text, QStringLiteral("打印失败!"));
    EXPECT_EQ(view.retrieve(), 1);
}
