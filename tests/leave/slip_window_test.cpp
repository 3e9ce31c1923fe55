/*
 * Drives the slip window w_xjd as an operator would: a test commits an employee and a leave
 * record, opens the window by name, then clicks its buttons and looks at the report view, the
 * message boxes or the printed text. The window gets its input from globals, the record key in
 * s_xjxlh, the unit name in s_dwmc and a caption in s_tsmc, so these are set before it opens.
 * Printing goes through the shared current printer into a PDF in a temporary folder, which
 * pdfText() reads back. Globals, clock, printer and open windows outlive a test, so the fixture
 * puts them back after each one.
 */
#include "data/globals.h"
#include "leave/common/w_xjd.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/messagebox.h"
#include "platform/report.h"
#include "platform/transaction.h"
#include "support/builders.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using pf::sqlca;

namespace slipcheck {
// Text of a printed PDF file (slip_pdftext_test.cpp).
QString pdfText(const QString& file);
} // namespace slipcheck
using slipcheck::pdfText;

namespace {

// Stored as the id in main and as the xlh of the leave record, which ties the two rows together.
const QString kEmployee = QStringLiteral("Y080301090000");
const QString kRecord = QStringLiteral("J080310100000");

// The fields of a leave record that tests vary. The defaults are a record nobody has decided on:
// char1 is "0", approvers and opinions are empty. insertRecord() adds the fixed rest.
struct Record {
    QString id = kRecord;
    QString type = QStringLiteral("婚假");
    QString liy = QStringLiteral("结婚登记");
    QString star = QStringLiteral("2008/03/10");
    QString endr = QStringLiteral("2008/03/16");
    // From 10 to 16 March is 7 calendar days, yet day is 5: a slip that counted the dates instead
    // of printing the stored number would be noticed.
    double day = 5;
    double int1 = 1.5;
    QString char1 = QStringLiteral("0");
    QString pzr1, pzr2, yj1, yj2;
};

// The bm here, 财务科, differs on purpose from the 人事处 that insertRecord() writes, so a test can tell
// which of the two rows the slip takes it from.
void insertEmployee()
{
    ts::addEmployee({{"id", kEmployee}, {"code", "1001"}, {"name", "李小红"}, {"zw", "会计师"}, {"bm", "财务科"},
                     {"sex", "女"}, {"zt", "在职"}});
}

void insertRecord(const Record& r)
{
    ts::addLeaveRecord({{"id", r.id},     {"xlh", kEmployee}, {"code", "1001"},   {"xm", "李小红"},
                        {"year", "2008"}, {"type", r.type},   {"liy", r.liy},     {"star", r.star},
                        {"endr", r.endr}, {"day", r.day},     {"xjfs", ""},        {"bm", "人事处"},
                        {"pzr1", r.pzr1}, {"pzr2", r.pzr2},   {"yj1", r.yj1},     {"yj2", r.yj2},
                        {"char1", r.char1}, {"int1", r.int1}});
}

// Captions of the form, printed on every slip.
const QStringList kFixed = {"请假条", "单位", "部门", "姓名", "性别", "职务", "假别", "从", "到",
                            "共", "天", "理由", "领导意见", "主管意见"};

// Holds the common start of the tests, the helpers that find the window's parts by object name,
// and the folder the PDF goes into.
class SlipWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        // The reset has to come before the assignments below, or it would wipe them. Registering
        // makes the name w_xjd known to WindowRegistry::open().
        vadu::resetGlobals();
        leave::registerSlipWindows();
        pf::Clock::set(QDateTime(QDate(2008, 3, 15), QTime(9, 30)));
        vadu::s_dwmc = QStringLiteral("东方机械厂");
        vadu::s_tsmc = QStringLiteral("另增路程假");
        vadu::s_xjxlh = kRecord;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Windows go first, while the globals and the clock they were opened with still stand.
        pf::WindowRegistry::closeAll();
        // The printer is shared and the temporary folder is deleted with the fixture, so a name
        // left here would point into a folder that is gone.
        pf::currentPrinter().setOutputFileName(QString());
        pf::Clock::reset();
        vadu::resetGlobals();
    }

    // The window is modal, but the call comes back while it is still open, so the test can go on
    // clicking. Null is passed on when it did not open, and callers check for that before using
    // it.
    QWidget* open()
    {
        QWidget* w = pf::WindowRegistry::open(QStringLiteral("w_xjd"), pf::OpenAs::Modal);
        if (w)
            ts::showActive(w);
        return w;
    }
    pf::ReportView* slip(QWidget* w) { return w->findChild<pf::ReportView*>(QStringLiteral("dw_1")); }
    QPushButton* buttonOf(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

    // Prints through the window's own button onto a PDF file and reads it.
    QString printed(QWidget* w)
    {
        // Each call uses the same name, so a second print replaces the first. The file is read
        // right after the click, which works because the button's print is finished by then.
        const QString file = dir.filePath(QStringLiteral("slip.pdf"));
        pf::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        pf::currentPrinter().setOutputFileName(file);
        ts::click(buttonOf(w, "cb_1"));
        return pdfText(file);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SlipWindowTest, OpensOnTheRecordWithTheUnitNameAndTheExtraDaysCaption)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();

    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("请假条"));
    EXPECT_TRUE(w->isModal());
    pf::ReportView* dw = slip(w);
    ASSERT_NE(dw, nullptr);
    ASSERT_EQ(dw->store().rowCount(), 1);
    const pf::DataStore& s = dw->store();
    EXPECT_EQ(s.def().columns.size(), 25);
    EXPECT_EQ(s.itemString(1, QStringLiteral("id")), kRecord);
    EXPECT_EQ(s.itemString(1, QStringLiteral("xlh")), kEmployee);
    EXPECT_EQ(s.itemString(1, QStringLiteral("type")), QStringLiteral("婚假"));
    // The record and the employee each have a bm; the columns with the prefix main_ below come
    // from the employee's row.
    EXPECT_EQ(s.itemString(1, QStringLiteral("bm")), QStringLiteral("人事处")); // the record's, not main's
    EXPECT_EQ(s.itemString(1, QStringLiteral("main_zw")), QStringLiteral("会计师"));
    EXPECT_EQ(s.itemString(1, QStringLiteral("main_sex")), QStringLiteral("女"));
    EXPECT_EQ(s.itemString(1, QStringLiteral("char1")), QStringLiteral("0"));
    EXPECT_EQ(dw->text(QStringLiteral("t_1")), QStringLiteral("东方机械厂"));
    EXPECT_EQ(dw->text(QStringLiteral("t_5")), QStringLiteral("另增路程假"));
    EXPECT_EQ(dw->shownText(QStringLiteral("compute_1")), QStringLiteral("2008年3月15日"));
    EXPECT_EQ(buttonOf(w, "cb_1")->text(), QStringLiteral("打印"));
    EXPECT_EQ(buttonOf(w, "cb_2")->text(), QStringLiteral("打印设置"));
    EXPECT_EQ(buttonOf(w, "cb_3")->text(), QStringLiteral("预览"));
    EXPECT_EQ(buttonOf(w, "cb_4")->text(), QStringLiteral("退出"));
    EXPECT_EQ(dw->previewSetting(), QStringLiteral("no"));
    // The window reads the globals and leaves them as they were.
    EXPECT_EQ(vadu::s_xjxlh, kRecord);
}

TEST_F(SlipWindowTest, PrintsEveryFieldOfTheRecordWithTodaysDate)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    QWidget* w = open();
    ASSERT_NE(w, nullptr);

    const QString text = printed(w);
    ASSERT_FALSE(text.isEmpty());
    for (const QString& s : kFixed + QStringList{"婚假", "结婚登记", "2008/03/10", "2008/03/16", "人事处", "李小红",
                                                  "女", "会计师", "东方机械厂", "另增路程假", "1.5", "2008年3月15日"})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // 共 5 天: the charged days in the general number format.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("共\\s*5\\s*天")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("其中含路程假")));
    // no radical stands for a character printed (月 as ⽉, 门 as ⻔)
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]")))) << text.toStdString();
}

TEST_F(SlipWindowTest, DaysAndExtraDaysPrintInTheGeneralNumberFormat)
{
    struct Case {
        double day, int1;
        const char* dayText;
        const char* int1Text;
    };
    // Whole numbers print without a decimal point, halves keep theirs, and zero prints as "0"
    // rather than as a blank.
    for (const Case& c : {Case{5, 1.5, "5", "1.5"}, Case{4.5, 2, "4.5", "2"}, Case{7, 0, "7", "0"},
                          Case{10.5, 2.5, "10.5", "2.5"}}) {
        // Each pass inserts the same two keys again, so the connection is set up anew first.
        ts::connectSqlca();
        insertEmployee();
        Record r;
        r.day = c.day;
        r.int1 = c.int1;
        insertRecord(r);
        sqlca().commit();
        QWidget* w = open();
        ASSERT_NE(w, nullptr);
        pf::ReportView* dw = slip(w);
        EXPECT_EQ(dw->shownText(QStringLiteral("day")), QString::fromLatin1(c.dayText));
        EXPECT_EQ(dw->shownText(QStringLiteral("int1")), QString::fromLatin1(c.int1Text));
        const QString text = printed(w);
        // The number is tied to the words around it, since a bare "5" would also be found in other
        // fields. \s* takes up the spaces pdftotext puts in to keep the layout, and escape() makes
        // the point of "1.5" match a point alone.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("另增路程假\\s*%1\\s*天").arg(
            QRegularExpression::escape(QString::fromLatin1(c.int1Text))))))
            << c.int1Text << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("共\\s*%1\\s*天").arg(
            QRegularExpression::escape(QString::fromLatin1(c.dayText))))))
            << c.dayText << "\n" << text.toStdString();
        pf::WindowRegistry::closeAll();
    }
}

TEST_F(SlipWindowTest, TheCaptionIsTheCallingWindowsOwn)
{
    for (const QString& caption : {QStringLiteral("另增特殊假"), QStringLiteral("另增路程假"), QStringLiteral("另增其他假")}) {
        ts::connectSqlca();
        insertEmployee();
        insertRecord({});
        sqlca().commit();
        // Replaces the caption from SetUp(), and must do so before open().
        vadu::s_tsmc = caption;
        QWidget* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(printed(w).contains(caption)) << caption.toStdString();
        pf::WindowRegistry::closeAll();
    }
}

TEST_F(SlipWindowTest, PreviewButtonTogglesAndTwiceReturnsToTheNormalView)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    pf::ReportView* dw = slip(w);
    QPushButton* cb3 = buttonOf(w, "cb_3");
    const QSize normal = dw->widget()->size();

    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("关闭"));
    EXPECT_EQ(dw->previewSetting(), QStringLiteral("yes"));
    EXPECT_NE(dw->widget()->size(), normal); // the page, not the form

    // The caption of the button names what the next click does, so it reads 关闭 during the preview
    // and 预览 after it.
    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("预览"));
    EXPECT_EQ(dw->previewSetting(), QStringLiteral("no"));
    EXPECT_EQ(dw->widget()->size(), normal);
}

TEST_F(SlipWindowTest, ARecordWhoseEmployeeIsGoneGivesAnEmptySlip)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    // The leave record stays, but the slip needs both rows: with the employee gone the retrieve
    // finds nothing, even though the key in s_xjxlh still matches a record.
    ASSERT_TRUE(sqlca().deleteRows(QStringLiteral("main"), {{QStringLiteral("id"), kEmployee}}));
    sqlca().commit();

    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(slip(w)->store().rowCount(), 0);
    const QString text = printed(w);
    // These come from the layout, the globals and the clock, not from the row, so they are printed
    // even with no row at all.
    for (const QString& s : kFixed + QStringList{"东方机械厂", "另增路程假", "2008年3月15日"})
        EXPECT_TRUE(text.contains(s)) << s.toStdString();
    for (const QString& s : QStringList{"婚假", "结婚登记", "2008/03/10", "2008/03/16", "人事处", "李小红", "会计师", "1.5"})
        EXPECT_FALSE(text.contains(s)) << s.toStdString();
}

TEST_F(SlipWindowTest, AKeyWithoutARecordGivesAnEmptySlip)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    // No record has this key. It replaces the one from SetUp() and has to be set before the window
    // opens.
    vadu::s_xjxlh = QStringLiteral("J999999999999");
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(slip(w)->store().rowCount(), 0);
    EXPECT_TRUE(slip(w)->shownText(QStringLiteral("xm_1")).isEmpty());
    EXPECT_EQ(slip(w)->text(QStringLiteral("t_1")), QStringLiteral("东方机械厂"));
}

TEST_F(SlipWindowTest, ARecordThatCannotBeReadSaysSoRatherThanShowingAnEmptySlip)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    vadu::s_xjxlh = kRecord;
    pf::MessageBoxScript::clear();
    // Armed after the inserts and cleared right after open(), so the fault meets the window's own
    // read and nothing before or after it.
    pf::FaultScript::failRead(1);
    QWidget* w = open();
    pf::FaultScript::clear();
    ASSERT_NE(w, nullptr);
    const auto boxes = pf::MessageBoxScript::take();
    // The store has no rows here, just as with a key that matches no record, so the box is what
    // tells the operator that the read failed.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("错误"));
    EXPECT_EQ(boxes[0].icon, pf::Icon::StopSign);
    EXPECT_EQ(slip(w)->store().rowCount(), 0);
}

TEST_F(SlipWindowTest, OpinionsAndApproversPrintOnlyOnceGiven)
{
    struct Case {
        const char* char1;
        const char* pzr1;
        const char* pzr2;
        const char* yj1;
        const char* yj2;
    };
    for (const Case& c : {Case{"0", "", "", "", ""}, Case{"1", "王主任", "赵厂长", "情况属实", "同意休假"}}) {
        ts::connectSqlca();
        insertEmployee();
        Record r;
        r.char1 = QString::fromUtf8(c.char1);
        r.pzr1 = QString::fromUtf8(c.pzr1);
        r.pzr2 = QString::fromUtf8(c.pzr2);
        r.yj1 = QString::fromUtf8(c.yj1);
        r.yj2 = QString::fromUtf8(c.yj2);
        insertRecord(r);
        sqlca().commit();
        QWidget* w = open();
        ASSERT_NE(w, nullptr);
        pf::ReportView* dw = slip(w);
        EXPECT_EQ(dw->shownText(QStringLiteral("pzr1_1")), r.pzr1);
        EXPECT_EQ(dw->shownText(QStringLiteral("pzr2_1")), r.pzr2);
        EXPECT_EQ(dw->shownText(QStringLiteral("xjxxb_yj1_1")), r.yj1);
        EXPECT_EQ(dw->shownText(QStringLiteral("xjxxb_yj2_1")), r.yj2);
        const QString text = printed(w);
        // The two captions belong to the form and are there in both cases, with or without an
        // opinion under them.
        EXPECT_TRUE(text.contains(QStringLiteral("领导意见")));
        EXPECT_TRUE(text.contains(QStringLiteral("主管意见")));
        // Checks both ways at once: with char1 "0" none of the four texts may appear, with "1"
        // each of them must.
        for (const char* given : {"王主任", "赵厂长", "情况属实", "同意休假"})
            EXPECT_EQ(text.contains(QString::fromUtf8(given)), r.char1 == u"1") << given;
        pf::WindowRegistry::closeAll();
    }
}

TEST_F(SlipWindowTest, APrintThatPutsOutNoPageSaysSoOnce)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    // An empty name leaves PDF output without a destination; the second path lies in a folder that
    // was not created.
    const QList<std::pair<const char*, QString>> cases = {
        {"no printer at all", QString()}, // as on a machine without a print system
        {"a file that cannot be written", dir.filePath(QStringLiteral("no/such/folder/slip.pdf"))},
    };
    for (const auto& [label, file] : cases) {
        pf::MessageBoxScript::clear();
        pf::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
        pf::currentPrinter().setOutputFileName(file);
        ts::click(buttonOf(w, "cb_1"));
        const QList<pf::BoxRecord> boxes = pf::MessageBoxScript::take();
        ASSERT_EQ(boxes.size(), 1) << label;
        EXPECT_EQ(boxes[0].title, QStringLiteral("提示")) << label;
        EXPECT_EQ(boxes[0].text, QStringLiteral("打印失败!")) << label;
        EXPECT_EQ(boxes[0].icon, pf::Icon::StopSign) << label;
        EXPECT_EQ(boxes[0].buttons, pf::Buttons::OK) << label;
        EXPECT_TRUE(w->isVisible()) << label;
    }
    // a print that comes out says nothing
    EXPECT_TRUE(printed(w).contains(QStringLiteral("请假条")));
    // The same window prints after two failures, so a failed print leaves nothing behind that
    // stops the next one.
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(SlipWindowTest, PrintSetupCancelledLeavesTheWindowAsItWas)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    // The operator closes the dialog without choosing.
    auto dialogSeen = std::make_shared<bool>(false);
    // Started before the click, because the click does not return while the dialog is open and the
    // timer has to fire inside it. The slip window is modal itself, hence d != w, or the test
    // might close that instead. The shared pointer keeps the flag alive should the timer fire
    // after the test body has ended.
    QTimer::singleShot(200, w, [w, dialogSeen] {
        if (QWidget* d = QApplication::activeModalWidget(); d && d != w) {
            *dialogSeen = true;
            d->close();
        }
    });
    ts::click(buttonOf(w, "cb_2"));
    // Without this the test would also pass if the button opened no dialog.
    EXPECT_TRUE(*dialogSeen);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(slip(w)->store().rowCount(), 1);
}

TEST_F(SlipWindowTest, ExitClosesTheWindowAndWritesNothing)
{
    insertEmployee();
    insertRecord({});
    sqlca().commit();
    // QPointer turns null when the widget is destroyed, so it can be asked about a window that may
    // be gone.
    QPointer<QWidget> w = open();
    ASSERT_NE(w, nullptr);
    ts::click(buttonOf(w, "cb_4"));
    // Deletion put off with deleteLater() waits for the event loop, which a test body does not
    // return to; this carries it out now.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_xjd")), nullptr);
    // Read back from the database, since the window and its store no longer exist.
    const auto row = sqlca().selectRow(QStringLiteral("select char1, pzr1 from xjxxb where id = ?"), {kRecord});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("0"));
}
