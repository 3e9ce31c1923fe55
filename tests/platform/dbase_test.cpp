// dBase III tables as other programs read and write them.
#include "platform/clock.h"
#include "platform/dbase.h"
#include "platform/gbkcodec.h"
#include "platform/readers/file_bytes.h"
#include "platform/readers/independent_readers.h"
#include "platform/text.h"

#include "platform/held.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pf::dbase::Field;
using pf::dbase::ReadResult;

namespace {

// The widths add up with the deletion flag to a record of 1 + 6 + 8 + 11 + 19 = 45 bytes. The byte
// offsets in the tests below are built from these numbers, so a change here means changing them
// too.
const QList<Field> kFields = {
    {QStringLiteral("code"), 'C', 6, 0},
    {QStringLiteral("name"), 'C', 8, 0},
    {QStringLiteral("nl"), 'N', 11, 0},
    {QStringLiteral("ygz"), 'N', 19, 2},
};

// The second row has a leading blank, an empty text and a NULL. The third holds the lowest 32-bit
// number, whose eleven characters, sign included, fill nl to the last place.
const QList<QVariantList> kRows = {
    {QStringLiteral("E1"), QStringLiteral("张三丰"), 35, 1234.5},
    {QStringLiteral(" lead"), QStringLiteral(""), QVariant(), -0.25},
    {QStringLiteral("E3"), QStringLiteral("李四"), -2147483647LL - 1, QVariant()},
};

// The writer asks for cells by row and column, both from 0, so the rows must be as long as the
// list of fields.
bool writeRows(const QString& path, const QList<QVariantList>& rows = kRows, const QList<Field>& fields = kFields,
               QString* error = nullptr)
{
    return pf::dbase::write(
        path, fields, int(rows.size()), [&](int r, int c) { return ts::held(rows[r][c]); }, error);
}

// Collects the records as decoded texts. Those handed over before a read stops stay in the list,
// so a caller can see how far it got; the outcome itself goes to the optional result.
QList<QStringList> readAll(const QString& path, ReadResult* result = nullptr, int* fieldCount = nullptr)
{
    QList<QStringList> out;
    pf::GbkDecoder gbk;
    const ReadResult r = pf::dbase::read(
        path,
        [&](const std::vector<QByteArrayView>& fields) {
            QStringList values;
            for (QByteArrayView f : fields)
                values << gbk.decode(f.data(), int(f.size()));
            // Returning true asks the reader to go on with the next record.
            out << values;
            return true;
        },
        fieldCount);
    if (result)
        *result = r;
    return out;
}

using ts::bytesOf;
using ts::writeBytes;

class Dbase : public ::testing::Test {
protected:
    // The header carries the day of writing, so the clock is held at 5 March 2024 to make those
    // bytes predictable.
    void SetUp() override { pf::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 0))); }
    void TearDown() override { pf::Clock::reset(); }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// Checks the file byte by byte, without any reader, so a mistake shared by the writer and the
// reader cannot hide.
TEST_F(Dbase, HeaderIsDbase3WithTheGbkMarkTodayAndTheFields)
{
    const QString path = file("t.dbf");
    ASSERT_TRUE(writeRows(path));
    const QByteArray b = bytesOf(path);
    // 32 bytes of general header, 32 for each of the four fields and one terminator make 161; a
    // record takes 45. With three records and the end mark the file has 161 + 135 + 1 = 297 bytes.
    const int header = 32 + 4 * 32 + 1, record = 1 + 6 + 8 + 11 + 19;
    ASSERT_EQ(b.size(), header + 3 * record + 1);
    EXPECT_EQ(uchar(b[0]), 0x03);
    // The year is counted from 1900.
    EXPECT_EQ(uchar(b[1]), 124); // 2024
    EXPECT_EQ(uchar(b[2]), 3);
    EXPECT_EQ(uchar(b[3]), 5);
    EXPECT_EQ(uchar(b[4]), 3); // records
    // Lengths of two bytes are stored low byte first.
    EXPECT_EQ(uchar(b[8]) | uchar(b[9]) << 8, header);
    EXPECT_EQ(uchar(b[10]) | uchar(b[11]) << 8, record);
    // This byte names the code page; the other reader in the next test reports it as cp936.
    EXPECT_EQ(uchar(b[29]), 0x7A);
    // Field names go into the file in capitals, though kFields gives them in small letters.
    EXPECT_EQ(b.mid(32, 4), QByteArray("CODE"));
    EXPECT_EQ(b[32 + 11], 'C');
    // Within a field's 32 bytes the type stands at 11, the width at 16 and the decimals at 17. The
    // fourth field begins at 32 + 3 * 32 = 128.
    EXPECT_EQ(b[32 + 3 * 32 + 11], 'N');
    EXPECT_EQ(uchar(b[32 + 3 * 32 + 16]), 19);
    EXPECT_EQ(uchar(b[32 + 3 * 32 + 17]), 2);
    EXPECT_EQ(uchar(b[header - 1]), 0x0D);
    EXPECT_EQ(uchar(b[b.size() - 1]), 0x1A);
    // Texts blank-padded on the right, numbers on the left, NULL all blanks.
    const QByteArray second = b.mid(header + record, record);
    // The blank in front is the deletion flag of a live record. The text " lead" gets one blank to
    // fill 6, and -0.25 gets 14 before it to fill 19.
    EXPECT_EQ(second, QByteArray(" ") + " lead " + "        " + QByteArray(11, ' ') + QByteArray(14, ' ') + "-0.25");
    const QByteArray first = b.mid(header, record);
    // The name begins at 1 + 6 = 7. Three Chinese characters take six bytes, which leaves two
    // blanks.
    EXPECT_EQ(first.mid(7, 8), pf::toGbk(QStringLiteral("张三丰")) + "  ");
    EXPECT_EQ(first.mid(15, 11), QByteArray("         35"));
    // The value 1234.5 is written with both decimals of its field: 7 characters after 12 blanks.
    EXPECT_EQ(first.mid(26, 19), QByteArray(12, ' ') + "1234.50");
}

// Reads the table with a reader that is not pf::dbase, which shows that the format holds beyond
// the pair of functions under test.
TEST_F(Dbase, AnotherReaderSeesTheTableAsWritten)
{
    const QString path = file("t.dbf");
    ASSERT_TRUE(writeRows(path));
    const QJsonObject t = ts::readDbf(path);
    EXPECT_EQ(t.value("type").toString(), QStringLiteral("db3"));
    EXPECT_EQ(t.value("codepage").toString(), QStringLiteral("cp936"));
    const QJsonArray fields = t.value("fields").toArray();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0].toArray(), (QJsonArray{"code", "C", 6, 0}));
    EXPECT_EQ(fields[1].toArray(), (QJsonArray{"name", "C", 8, 0}));
    EXPECT_EQ(fields[2].toArray(), (QJsonArray{"nl", "N", 11, 0}));
    EXPECT_EQ(fields[3].toArray(), (QJsonArray{"ygz", "N", 19, 2}));
    const QJsonArray records = t.value("records").toArray();
    ASSERT_EQ(records.size(), 3);
    const QJsonArray first = records[0].toObject().value("values").toArray();
    // Trimmed because padding is not the point here; the byte test above covers it.
    EXPECT_EQ(first[0].toString().trimmed(), QStringLiteral("E1"));
    EXPECT_EQ(first[1].toString().trimmed(), QStringLiteral("张三丰"));
    EXPECT_EQ(first[2].toDouble(), 35);
    EXPECT_EQ(first[3].toDouble(), 1234.5);
    const QJsonArray third = records[2].toObject().value("values").toArray();
    // JSON numbers are doubles, which hold each 32-bit whole number exactly.
    EXPECT_EQ(third[2].toDouble(), -2147483648.0);
    EXPECT_TRUE(third[3].isNull());
}

TEST_F(Dbase, ReadsBackEveryValueAsText)
{
    const QString path = file("t.dbf");
    ASSERT_TRUE(writeRows(path));
    ReadResult result;
    int fields = 0;
    const QList<QStringList> rows = readAll(path, &result, &fields);
    EXPECT_EQ(result, ReadResult::Ok);
    EXPECT_EQ(fields, 4);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"E1", "张三丰", "35", "1234.50"}));
    // a leading blank of a text stays; a NULL number reads as nothing
    EXPECT_EQ(rows[1], (QStringList{" lead", "", "", "-0.25"}));
    // The lowest number comes back with all its digits, and the NULL beside it as an empty text.
    EXPECT_EQ(rows[2], (QStringList{"E3", "李四", "-2147483648", ""}));
}

TEST_F(Dbase, DeletedRecordsAreSkippedAndACutCharacterHandedOverAsItStands)
{
    const QString path = file("t.dbf");
    ASSERT_TRUE(writeRows(path));
    QByteArray b = bytesOf(path);
    const int header = 32 + 4 * 32 + 1, record = 1 + 6 + 8 + 11 + 19;
    // The first byte of a record is its deletion flag, and an asterisk marks it deleted. At 161 +
    // 45 = 206 this is the second record.
    b[header + record] = '*';
    writeBytes(path, b);
    const QJsonArray records = ts::readDbf(path).value("records").toArray();
    // The other reader still lists the deleted record and flags it, whereas pf::dbase::read passes
    // over it.
    ASSERT_EQ(records.size(), 3);
    EXPECT_TRUE(records[1].toObject().value("deleted").toBool());
    // A program that cut a name at its width left half a character behind:
    // the reader gets it, padding aside, to refuse.
    const QByteArray cut = pf::toGbk(QStringLiteral("王五赵")).left(5);
    // The name of the third record, at 161 + 90 + 7 = 258. Five bytes and three blanks fill its
    // width of 8, so nothing behind it moves.
    b.replace(header + 2 * record + 7, 8, cut + "   ");
    writeBytes(path, b);
    QList<QByteArray> names;
    // Reads the raw bytes instead of using readAll, because decoding would hide what the reader
    // handed over for the half character.
    EXPECT_EQ(pf::dbase::read(path,
                              [&](const std::vector<QByteArrayView>& fields) {
                                  names << fields[1].toByteArray();
                                  return true;
                              }),
              ReadResult::Ok);
    EXPECT_EQ(names, (QList<QByteArray>{pf::toGbk(QStringLiteral("张三丰")), cut}));
}

// A NUL ends the read wherever it stands in a live record, even in padding. Records before it have
// been handed over by then; the one that holds it has not.
TEST_F(Dbase, ARecordHoldingANulByteStopsTheRead)
{
    const QString good = file("good.dbf");
    ASSERT_TRUE(writeRows(good));
    const QByteArray b = bytesOf(good);
    const int header = 32 + 4 * 32 + 1, record = 1 + 6 + 8 + 11 + 19;
    const int second = header + record + 1; // its first field
    // The offsets add up the header, the full records before, the deletion flag and the widths of
    // the fields before. The first case is 161 + 1 + 6 + 2 = 170, the third byte of the first
    // name.
    const QList<std::tuple<const char*, int, int>> cases = {
        // label, byte made NUL, records handed over before the stop
        {"inside a text", header + 1 + 6 + 2, 0},
        {"where blanks pad a text", second + 5, 1},
        {"inside a number", header + 2 * record + 1 + 6 + 8 + 5, 2},
        {"where blanks stand for a NULL number", header + 2 * record + 1 + 6 + 8 + 11 + 3, 2},
    };
    for (const auto& [label, at, before] : cases) {
        QByteArray bytes = b;
        bytes[at] = '\0';
        writeBytes(file("nul.dbf"), bytes);
        ReadResult result;
        EXPECT_EQ(readAll(file("nul.dbf"), &result).size(), before) << label;
        EXPECT_EQ(result, ReadResult::NulByte) << label;
    }
    // a deleted record is not read, whatever it holds
    QByteArray bytes = b;
    bytes[header + record] = '*';
    // The NUL lies in the record just marked deleted, so the flag must be looked at before the
    // content. The two other records are still read.
    bytes[second + 2] = '\0';
    writeBytes(file("deleted.dbf"), bytes);
    ReadResult result;
    EXPECT_EQ(readAll(file("deleted.dbf"), &result).size(), 2);
    EXPECT_EQ(result, ReadResult::Ok);
}

TEST_F(Dbase, WhatIsNoDbase3TableIsRefused)
{
    const QString good = file("good.dbf");
    ASSERT_TRUE(writeRows(good));
    const QByteArray b = bytesOf(good);
    const int header = 32 + 4 * 32 + 1;
    // Changes one byte in a copy of a good table, so that each patched case differs from a
    // readable file in that byte alone.
    auto patched = [&](int at, char value) {
        QByteArray c = b;
        c[at] = value;
        return c;
    };
    // Most of these break something the header promises. The record length is raised from 45 to 46
    // against the fields' sum, and the cut table ends at byte 267 although its third record runs
    // to 296.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"text", QByteArray("code\tname\r\nE1\t张三\r\n")},
        {"shorter than a header", b.left(20)},
        {"dBase IV", patched(0, 0x04)},
        {"FoxPro", patched(0, 0x30)},
        {"memo field", patched(32 + 11, 'M')},
        {"no terminator", patched(header - 1, ' ')},
        {"record length", patched(10, char(b[10] + 1))},
        {"records cut off", b.left(b.size() - 30)},
        {"field of no width", patched(32 + 16, 0)},
    };
    for (const auto& [label, bytes] : cases) {
        const QString path = file("bad.dbf");
        writeBytes(path, bytes);
        ReadResult result;
        // Refusal comes before the first record is handed over, so a caller has nothing to take
        // back.
        EXPECT_TRUE(readAll(path, &result).isEmpty()) << label;
        EXPECT_EQ(result, ReadResult::NotDbase3) << label;
    }
    ReadResult result;
    // A file of no bytes and a file that is not there have results of their own, apart from
    // NotDbase3.
    writeBytes(file("empty.dbf"), {});
    readAll(file("empty.dbf"), &result);
    EXPECT_EQ(result, ReadResult::Empty);
    readAll(file("missing.dbf"), &result);
    EXPECT_EQ(result, ReadResult::CannotOpen);
    // dBase III with memo is still dBase III when no memo field is in it
    writeBytes(file("memo.dbf"), patched(0, char(0x83)));
    EXPECT_EQ(readAll(file("memo.dbf"), &result).size(), 3);
}

// Row r of a table of many: an ASCII and a Chinese text, a whole and a
// decimal number, a NULL now and then.
QVariantList manyRow(int r)
{
    // The values must fit kFields: E20010 fills the six places of code, and the remainder by 1000
    // keeps the name at five bytes or fewer. Quarters need no more than the two decimals of ygz.
    // Row 0 has both numbers NULL, as 0 divides by 7 and by 5.
    return {QStringLiteral("E%1").arg(r), QStringLiteral("张%1").arg(r % 1000),
            r % 7 == 0 ? QVariant() : QVariant(r - 10000), r % 5 == 0 ? QVariant() : QVariant(r / 4.0)};
}

// More rows than go to the file in one run of records.
constexpr int kManyRows = 20011;

TEST_F(Dbase, AFailedWriteLeavesTheOldFileOrNoneAndNoOther)
{
    const QString path = file("t.dbf"), fresh = file("new.dbf");
    ASSERT_TRUE(writeRows(path));
    const QByteArray before = bytesOf(path);
    // Each row fails in one field. Five Chinese characters are ten bytes for a width of 8, and
    // 123456789012 has twelve digits for a width of 11.
    const QList<std::pair<const char*, QVariantList>> bad = {
        {"text wider than its field in GBK bytes", {"E9", "一二三四五", 1, 1}},
        {"no GBK form", {"E9", QStringLiteral("😀"), 1, 1}},
        {"number wider than its field", {"E9", "x", 123456789012LL, 1}},
        {"no number", {"E9", "x", "abc", 1}},
    };
    // The bad row comes second, or last of many, when runs of records have
    // gone to the file already.
    for (const int rows : {2, kManyRows}) {
        for (const auto& [label, row] : bad) {
            // The bad row stands last and the rest come from manyRow. The capture row = row makes
            // a copy by name, because C++17 does not let a lambda capture a structured binding
            // directly.
            const auto cell = [&, row = row](int r, int c) { return ts::held(r == rows - 1 ? row[c] : manyRow(r)[c]); };
            for (const QString& target : {path, fresh}) {
                QString error;
                EXPECT_FALSE(pf::dbase::write(target, kFields, rows, cell, &error)) << label << rows;
                EXPECT_FALSE(error.isEmpty()) << label;
            }
            EXPECT_EQ(bytesOf(path), before) << label << rows;
            // Neither new.dbf nor a temporary file may remain, hidden ones included.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.dbf"}) << label << rows;
        }
    }
    EXPECT_FALSE(writeRows(file("no/such/folder/t.dbf")));
}

TEST_F(Dbase, ManyRecordsReadBackWholeAndInOrder)
{
    const QString path = file("many.dbf");
    ASSERT_TRUE(pf::dbase::write(
        path, kFields, kManyRows, [](int r, int c) { return ts::held(manyRow(r)[c]); }, nullptr));
    const int header = 32 + 4 * 32 + 1, record = 1 + 6 + 8 + 11 + 19;
    // 161 + 20011 * 45 + 1 = 900657 bytes; a lost or doubled record would change this.
    EXPECT_EQ(bytesOf(path).size(), header + qsizetype(kManyRows) * record + 1);
    const QList<QStringList> rows = readAll(path);
    ASSERT_EQ(rows.size(), kManyRows);
    for (int r = 0; r < kManyRows; ++r) {
        const QVariantList v = manyRow(r);
        // Built as the reader gives them: a NULL as an empty text, and ygz with two decimals, so
        // row 2 expects 0.50.
        const QStringList expected = {v[0].toString(), v[1].toString(), v[2].isNull() ? QString() : v[2].toString(),
                                      v[3].isNull() ? QString() : QString::number(v[3].toDouble(), 'f', 2)};
        ASSERT_EQ(rows[r], expected) << r;
    }
    EXPECT_EQ(ts::readDbf(path).value("records").toArray().size(), kManyRows);
}

TEST_F(Dbase, TheFileIsTheOneNamedAndNoOtherIsTouched)
{
    // The library alone would write "t.dbf.dbf" and remove "t.dbf.cpg".
    writeBytes(file("t.dbf.cpg"), "936");
    // The name is used exactly as given, though it does not end in .dbf, and the file beside it
    // with the suffix cpg must still be there afterwards.
    ASSERT_TRUE(writeRows(file("t.dbf.txt")));
    ASSERT_TRUE(writeRows(file("T.DBF")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"T.DBF", "t.dbf.cpg", "t.dbf.txt"}));
    EXPECT_EQ(readAll(file("t.dbf.txt")).size(), 3);
    EXPECT_EQ(readAll(file("T.DBF")).size(), 3);
}

// Having no records is not the same as an empty file: the header is complete, so the result is Ok
// and the four fields are counted.
TEST_F(Dbase, AnEmptyTableHasItsFieldsAndNoRecord)
{
    const QString path = file("t.dbf");
    ASSERT_TRUE(writeRows(path, {}));
    ReadResult result;
    int fields = 0;
    EXPECT_TRUE(readAll(path, &result, &fields).isEmpty());
    EXPECT_EQ(result, ReadResult::Ok);
    EXPECT_EQ(fields, 4);
    EXPECT_TRUE(ts::readDbf(path).value("records").toArray().isEmpty());
}

} // namespace
