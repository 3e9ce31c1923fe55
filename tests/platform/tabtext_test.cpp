// Tab-separated text files: GBK, a line a row.
#include "platform/gbkcodec.h"
#include "platform/tabtext.h"
#include "platform/text.h"

#include "platform/held.h"
#include "platform/readers/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pf::tabtext::ReadResult;

namespace {

using ts::bytesOf;
using ts::writeBytes;

// Returns the lines handed over up to the point where the read ends, so a read that stops early
// still shows how far it got. `result` may be left null when a test cares about the lines alone.
QList<QStringList> readAll(const QString& path, ReadResult* result = nullptr)
{
    QList<QStringList> out;
    pf::GbkDecoder gbk;
    const ReadResult r = pf::tabtext::read(path, [&](const std::vector<QByteArrayView>& fields) {
        QStringList values;
        // The fields are views that own no bytes, so each one is decoded into a QString before the
        // callback returns.
        for (QByteArrayView f : fields)
            values << gbk.decode(f.data(), int(f.size()));
        out << values;
        return true;
    });
    if (result)
        *result = r;
    return out;
}

// An empty heading and empty values keep their tabs: the row E2 with two empty values is written
// as "E2", two tabs and the line end, so the columns stay in place.
TEST(TabText, HeadingThenRowsInGbkWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    const QList<QStringList> rows = {{"E1", "张三", "35"}, {"E2", "", ""}};
    // The writer asks for cells by row and column counted from 0. It must finish with one cell
    // before asking for the next, since `held` keeps a single value.
    ASSERT_TRUE(pf::tabtext::write(
        path, {"工号", "", "年龄"}, 2, 3, [&](int r, int c) { return ts::held(rows[r][c]); }, nullptr));
    EXPECT_EQ(bytesOf(path), pf::toGbk(QStringLiteral("工号\t\t年龄\r\nE1\t张三\t35\r\nE2\t\t\r\n")));
}

TEST(TabText, TabsAndLineBreaksInsideAValueBecomeBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    const QStringList row = {"a\tb", "c\r\nd", "e\nf"};
    ASSERT_TRUE(pf::tabtext::write(
        path, {}, 1, 3, [&](int, int c) { return ts::held(row[c]); }, nullptr));
    // CR and LF are replaced one by one, so "c\r\nd" gets two blanks and "e\nf" one. With no
    // headings given, the file starts at the first row.
    EXPECT_EQ(bytesOf(path), QByteArray("a b\tc  d\te f\r\n"));
    EXPECT_EQ(readAll(path), (QList<QStringList>{{"a b", "c  d", "e f"}}));
}

TEST(TabText, EveryLineIsARowWhateverItsEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // Lines end here in CR LF, in LF alone and, for E3, not at all. The bare CR LF after 张三 and
    // the second LF after E2 make lines without content, which give no row. E3 comes back with one
    // field, as rows need not be of equal length.
    writeBytes(path, pf::toGbk(QStringLiteral("工号\t姓名\r\nE1\t张三\n\r\nE2\t\n\nE3")));
    ReadResult result;
    EXPECT_EQ(readAll(path, &result), (QList<QStringList>{{"工号", "姓名"}, {"E1", "张三"}, {"E2", ""}, {"E3"}}));
    EXPECT_EQ(result, ReadResult::Ok);
    const QList<QStringList> rows = readAll(path);
    // A null QString equals an empty one in a comparison, so the check of the rows above can't
    // tell them apart.
    EXPECT_FALSE(rows[2][1].isNull()); // an empty value is an empty text
}

TEST(TabText, ALineHoldingANulByteStopsTheRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // QByteArrayLiteral takes its length from the literal, so the bytes after a NUL stay in the
    // file; a plain C string would end there.
    const QList<std::tuple<const char*, QByteArray, int>> cases = {
        // label, file, lines handed over before the stop
        {"inside a value", QByteArrayLiteral("E1\tab\0cd\r\n"), 0},
        {"a value of its own", QByteArrayLiteral("E1\t\0\r\n"), 0},
        {"a line of nothing else, after a good one", QByteArrayLiteral("E1\tab\r\n\0\r\n"), 1},
        {"before the line end", QByteArrayLiteral("E1\tab\r\nE2\tcd\0\r\n"), 1},
        {"the last line, with no end", QByteArrayLiteral("E1\tab\r\nE2\0"), 1},
    };
    for (const auto& [label, bytes, before] : cases) {
        writeBytes(path, bytes);
        ReadResult result;
        // The line with the NUL is held back whole: in the first case not even its good field E1
        // reaches the callback. Lines before it have been handed over by then.
        EXPECT_EQ(readAll(path, &result).size(), before) << label;
        EXPECT_EQ(result, ReadResult::NulByte) << label;
    }
}

// A file with no bytes and a file that can't be opened give different results, so a caller can
// tell the operator which it was.
TEST(TabText, EmptyMissingAndStopped)
{
    QTemporaryDir dir;
    ReadResult result;
    writeBytes(dir.filePath(QStringLiteral("e.txt")), {});
    readAll(dir.filePath(QStringLiteral("e.txt")), &result);
    EXPECT_EQ(result, ReadResult::Empty);
    readAll(dir.filePath(QStringLiteral("missing.txt")), &result);
    EXPECT_EQ(result, ReadResult::CannotOpen);
    writeBytes(dir.filePath(QStringLiteral("t.txt")), "a\r\nb\r\nc\r\n");
    int seen = 0;
    // The callback answers true at the first line (1 < 2) and false at the second (2 < 2), so the
    // third line is not handed over.
    EXPECT_EQ(pf::tabtext::read(dir.filePath(QStringLiteral("t.txt")),
                                [&](const std::vector<QByteArrayView>&) { return ++seen < 2; }),
              ReadResult::Stopped);
    EXPECT_EQ(seen, 2);
}

// Line r of a file of many: an ASCII and a Chinese text, a whole and a
// decimal number, nothing now and then.
QVariantList manyRow(int r)
{
    // Row 3 gives E3, 张三3, -9997 and 0.375; row 35 has neither number, as both 7 and 5 divide it.
    // Eighths are exact in binary, so the decimal text can be compared to the last digit.
    return {QStringLiteral("E%1").arg(r), QStringLiteral("张三%1").arg(r % 1000),
            r % 7 == 0 ? QVariant() : QVariant(r - 10000), r % 5 == 0 ? QVariant() : QVariant(r / 8.0)};
}

// More lines than go to the file at once.
constexpr int kManyRows = 30011;

TEST(TabText, AValueGbkCannotHoldFailsTheWriteAndKeepsTheOldFileOrNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt")), fresh = dir.filePath(QStringLiteral("new.txt"));
    writeBytes(path, "old\r\n");
    // Second of two lines, or last of many, when lines have gone to the
    // file already.
    for (const int rows : {2, kManyRows}) {
        // The one bad value sits in the last row, so every row before it has been accepted when
        // the write fails.
        const auto cell = [&](int r, int c) {
            return ts::held(r == rows - 1 && c == 1 ? QStringLiteral("😀") : manyRow(r)[c]);
        };
        // One target exists already and the other doesn't: a failed write must leave the first as
        // it was and not create the second.
        for (const QString& target : {path, fresh}) {
            QString error;
            EXPECT_FALSE(pf::tabtext::write(target, {"工号"}, rows, 4, cell, &error)) << rows;
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_EQ(bytesOf(path), QByteArray("old\r\n")) << rows;
        // Hidden files are listed too, so a temporary file left beside the target would also fail
        // this.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"}) << rows;
    }
}

TEST(TabText, ManyLinesReadBackWholeAndInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.txt"));
    ASSERT_TRUE(pf::tabtext::write(
        path, {"工号", "姓名", "年龄", "天数"}, kManyRows, 4, [](int r, int c) { return ts::held(manyRow(r)[c]); },
        nullptr));
    const QList<QStringList> lines = readAll(path);
    ASSERT_EQ(lines.size(), kManyRows + 1);
    EXPECT_EQ(lines[0], (QStringList{"工号", "姓名", "年龄", "天数"}));
    for (int r = 0; r < kManyRows; ++r) {
        const QVariantList v = manyRow(r);
        // Numbers in their plain form: whole ones as digits, others in up to
        // 15 significant digits.
        const QStringList expected = {v[0].toString(), v[1].toString(), v[2].isNull() ? QString() : v[2].toString(),
                                      v[3].isNull() ? QString() : QString::number(v[3].toDouble(), 'g', 15)};
        ASSERT_EQ(lines[r + 1], expected) << r;
    }
}

} // namespace
