// Tab-separated text files: GBK, a line a row.
#include "platform/gbkcodec.h"
#include "platform/tabtext.h"
#include "platform/text.h"

#include "platform/readers/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pf::tabtext::ReadResult;

namespace {

using ts::bytesOf;
using ts::writeBytes;

QList<QStringList> readAll(const QString& path, ReadResult* result = nullptr)
{
    QList<QStringList> out;
    pf::GbkDecoder gbk;
    const ReadResult r = pf::tabtext::read(path, [&](const std::vector<QByteArrayView>& fields) {
        QStringList values;
        for (QByteArrayView f : fields)
            values << gbk.decode(f.data(), int(f.size()));
        out << values;
        return true;
    });
    if (result)
        *result = r;
    return out;
}

TEST(TabText, HeadingThenRowsInGbkWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    const QList<QStringList> rows = {{"E1", "张三", "35"}, {"E2", "", ""}};
    ASSERT_TRUE(pf::tabtext::write(
        path, {"工号", "", "年龄"}, 2, 3, [&](int r, int c) { return rows[r][c]; }, nullptr));
    EXPECT_EQ(bytesOf(path), pf::toGbk(QStringLiteral("工号\t\t年龄\r\nE1\t张三\t35\r\nE2\t\t\r\n")));
}

TEST(TabText, TabsAndLineBreaksInsideAValueBecomeBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    const QStringList row = {"a\tb", "c\r\nd", "e\nf"};
    ASSERT_TRUE(pf::tabtext::write(
        path, {}, 1, 3, [&](int, int c) { return row[c]; }, nullptr));
    EXPECT_EQ(bytesOf(path), QByteArray("a b\tc  d\te f\r\n"));
    EXPECT_EQ(readAll(path), (QList<QStringList>{{"a b", "c  d", "e f"}}));
}

TEST(TabText, EveryLineIsARowWhateverItsEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    writeBytes(path, pf::toGbk(QStringLiteral("工号\t姓名\r\nE1\t张三\n\r\nE2\t\n\nE3")));
    ReadResult result;
    EXPECT_EQ(readAll(path, &result), (QList<QStringList>{{"工号", "姓名"}, {"E1", "张三"}, {"E2", ""}, {"E3"}}));
    EXPECT_EQ(result, ReadResult::Ok);
    const QList<QStringList> rows = readAll(path);
    EXPECT_FALSE(rows[2][1].isNull()); // an empty value is an empty text
}

TEST(TabText, ALineHoldingANulByteStopsTheRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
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
        EXPECT_EQ(readAll(path, &result).size(), before) << label;
        EXPECT_EQ(result, ReadResult::NulByte) << label;
    }
}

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
    EXPECT_EQ(pf::tabtext::read(dir.filePath(QStringLiteral("t.txt")),
                                [&](const std::vector<QByteArrayView>&) { return ++seen < 2; }),
              ReadResult::Stopped);
    EXPECT_EQ(seen, 2);
}

TEST(TabText, AValueGbkCannotHoldFailsTheWriteAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    writeBytes(path, "old\r\n");
    QString error;
    EXPECT_FALSE(pf::tabtext::write(
        path, {}, 1, 1, [](int, int) { return QStringLiteral("😀"); }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));
}

} // namespace
