// Excel 97 workbooks read back by xlrd.
#include "platform/xls.h"

#include "platform/held.h"
#include "platform/readers/independent_readers.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A sheet or key that is absent gives an empty array, as Qt's JSON lookups do, so the tests check
// the size before they look at rows.
QJsonArray sheetRows(const QJsonObject& book, int sheet)
{
    return book.value("sheets").toArray().at(sheet).toObject().value("rows").toArray();
}

TEST(Xls, HeadingRowThenTheRowsChineseIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    // The second row holds an empty text and a null side by side; both must come back as blank
    // cells.
    const QList<QVariantList> rows = {{"Y1", "张三丰", 35LL, 1234.5}, {"Y2", "", QVariant(), -0.25}};
    ASSERT_TRUE(pf::xls::write(
        path, {"序列号", "姓名", "", "月工资"}, 2, 4, [&](int r, int c) { return ts::held(rows[r][c]); }, nullptr));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray::fromHex("d0cf11e0a1b11ae1")); // an OLE2 compound file
    const QJsonObject book = ts::readXls(path);
    // 80 is xlrd's number for BIFF8, the format of Excel 97.
    EXPECT_EQ(book.value("biff").toInt(), 80);
    const QJsonArray sheets = book.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].toObject().value("name").toString(), QStringLiteral("Sheet1"));
    const QJsonArray r = sheetRows(book, 0);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].toArray(), (QJsonArray{"序列号", "姓名", QJsonValue(), "月工资"}));
    EXPECT_EQ(r[1].toArray(), (QJsonArray{"Y1", "张三丰", 35, 1234.5}));
    EXPECT_EQ(r[2].toArray(), (QJsonArray{"Y2", QJsonValue(), QJsonValue(), -0.25}));
}

TEST(Xls, ManyAndLongStringsGoOnAcrossRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    // Far more than one record holds, and one string longer than a record.
    QStringList texts;
    // Row 100 is 第100行 followed by three times U+4E64 (100 % 97 = 3, 0x4E00 + 100). The changing
    // lengths let the record boundaries fall at many different places within the strings.
    for (int i = 0; i < 3000; ++i)
        texts << QStringLiteral("第%1行").arg(i) + QString(i % 97, QChar(0x4E00 + i % 500));
    // 6001 characters take 12002 bytes in UTF-16, more than the 8224 a BIFF8 record can hold. The
    // different last character shows that the end of the string arrived.
    texts[1500] = QString(6000, QChar(0x5F20)) + QStringLiteral("尾");
    ASSERT_TRUE(pf::xls::write(
        path, {"文本"}, int(texts.size()), 1, [&](int r, int) { return ts::held(texts[r]); }, nullptr));
    const QJsonArray r = sheetRows(ts::readXls(path), 0);
    ASSERT_EQ(r.size(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(r[i + 1].toArray()[0].toString(), texts[i]) << i;
}

TEST(Xls, RowsBeyondOneSheetGoOnTheNextUnderTheHeadingAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    // A sheet's kSheetRows lines include the heading, so the first one holds kSheetRows - 1 rows,
    // numbered up to kSheetRows - 2. The other 11 follow on the second sheet, which has 12 lines
    // with its own heading.
    const int rows = pf::xls::kSheetRows + 10;
    ASSERT_TRUE(pf::xls::write(
        path, {"n"}, rows, 1, [](int r, int) { return ts::held(r); }, nullptr));
    const QJsonObject book = ts::readXls(path);
    const QJsonArray sheets = book.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[1].toObject().value("name").toString(), QStringLiteral("Sheet2"));
    const QJsonArray first = sheetRows(book, 0), second = sheetRows(book, 1);
    ASSERT_EQ(first.size(), pf::xls::kSheetRows);
    ASSERT_EQ(second.size(), 12);
    EXPECT_EQ(first.last().toArray()[0].toDouble(), pf::xls::kSheetRows - 2);
    EXPECT_EQ(second[0].toArray()[0].toString(), QStringLiteral("n"));
    EXPECT_EQ(second[1].toArray()[0].toDouble(), pf::xls::kSheetRows - 1);
    EXPECT_EQ(second.last().toArray()[0].toDouble(), rows - 1);
}

// Row r of a workbook of more rows than a sheet holds: texts in 8-bit
// characters, in Chinese, in Latin-1, a whole and a decimal number, blanks,
// and texts on both sides of the longest a cell record holds itself, the
// first of them only on the second sheet.
QVariantList manyRow(int r)
{
    // The three long texts are chosen before the r % 3 case, so none of them is lost if its row
    // number divides by 3. They have 300, 255 and 256 characters. Rows that match no case keep a
    // null, which must read back like the empty text.
    QVariant edge;
    if (r == pf::xls::kSheetRows + 20)
        edge = QString(300, QChar(0x674E));
    else if (r == pf::xls::kSheetRows + 21)
        edge = QString(255, u'x');
    else if (r == pf::xls::kSheetRows + 22)
        edge = QString(255, u'x') + QStringLiteral("尾");
    else if (r % 3 == 0)
        edge = QStringLiteral("");
    // Row 1 gives R1, 第1行, café 1, -49999 and 0.25. Quarters are exact in binary, so the test can
    // compare them without a tolerance.
    return {QStringLiteral("R%1").arg(r),
            QStringLiteral("第%1行").arg(r),
            QStringLiteral("café %1").arg(r % 10),
            r % 7 == 0 ? QVariant() : QVariant(qlonglong(r) - 50000),
            r / 4.0,
            edge};
}

TEST(Xls, TextsOfEveryKindReadBackOnEverySheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    const int rows = pf::xls::kSheetRows + 100;
    ASSERT_TRUE(pf::xls::write(
        path, {"键", "", "é", "n", "x", "长"}, rows, 6, [](int r, int c) { return ts::held(manyRow(r)[c]); }, nullptr));
    const QJsonObject book = ts::readXls(path);
    const QJsonArray sheets = book.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 2);
    // r counts data rows through both sheets and is not set back for the second, while i starts at
    // 1 on each to pass over the heading.
    int r = 0;
    for (int s = 0; s < 2; ++s) {
        const QJsonArray lines = sheetRows(book, s);
        ASSERT_EQ(lines[0].toArray(), (QJsonArray{"键", QJsonValue(), "é", "n", "x", "长"})) << s;
        for (int i = 1; i < lines.size(); ++i, ++r) {
            const QJsonArray got = lines[i].toArray();
            const QVariantList v = manyRow(r);
            ASSERT_EQ(got.size(), 6) << r;
            for (int c : {0, 1, 2})
                ASSERT_EQ(got[c].toString(), v[c].toString()) << r << c;
            ASSERT_EQ(got[3].isNull(), v[3].isNull()) << r;
            ASSERT_EQ(got[3].toDouble(), v[3].toDouble()) << r;
            ASSERT_EQ(got[4].toDouble(), v[4].toDouble()) << r;
            // An empty text is a blank cell.
            ASSERT_EQ(got[5].toString(), v[5].toString()) << r;
            // toString gives an empty text for a blank cell and for a cell holding "", so only
            // isNull tells that the cell is really blank.
            ASSERT_EQ(got[5].isNull(), v[5].toString().isEmpty()) << r;
        }
    }
    // The total shows that no row was dropped or written twice where the sheets meet.
    EXPECT_EQ(r, rows);
}

TEST(Xls, NoRowsIsTheHeadingRowAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    // The column count is still 2, and the heading must be written although there is no row to ask
    // a cell for.
    ASSERT_TRUE(pf::xls::write(
        path, {"工号", "姓名"}, 0, 2, [](int, int) { return ts::held({}); }, nullptr));
    const QJsonArray r = sheetRows(ts::readXls(path), 0);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].toArray(), (QJsonArray{"工号", "姓名"}));
}

// The folder "no" is not created for the caller; the write returns false and fills in the error
// text.
TEST(Xls, AFolderThatIsNotThereFails)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(pf::xls::write(
        dir.filePath(QStringLiteral("no/t.xls")), {"a"}, 0, 1, [](int, int) { return ts::held({}); }, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
