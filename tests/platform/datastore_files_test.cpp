// A data store's rows to and from files: save as, import, and what an import
// refuses, all or nothing.
#include "platform/datastore_fetch.h"
#include "platform/datastore_files.h"
#include "platform/dbase.h"
#include "platform/tabtext.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/xls.h"

#include "platform/held.h"
#include "platform/readers/file_bytes.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace {

// Builds a column from plain literals. Names pass through Latin-1, so they must stay ASCII, while
// headings pass through UTF-8 so that the Chinese literals survive. A column given no heading
// keeps an empty one, as day does, and that shows in the exported heading line.
pf::Column col(const char* name, pf::ColType type = pf::ColType::Text, int decimals = 0, const char* heading = "")
{
    pf::Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.decimals = decimals;
    c.heading = QString::fromUtf8(heading);
    return c;
}

// The tests address fields by position in this list: id 0, name 1, nl 2, ygz 3, day 4. Changing
// the order or the number of columns breaks the literal text lines, the dBase records built by
// hand and the rows appended by appendMany.
pf::DataDef def()
{
    pf::DataDef d;
    d.name = QStringLiteral("t");
    d.columns = {col("id", pf::ColType::Text, 0, "序列号"), col("name", pf::ColType::Text, 0, "姓名"),
                 col("nl", pf::ColType::Long, 0, "年龄"), col("ygz", pf::ColType::Decimal, 2, "月工资"),
                 col("day", pf::ColType::Decimal, 1)};
    d.updateTable = QStringLiteral("t");
    d.keys = {QStringLiteral("id")};
    return d;
}

// Values picked for their edges: an empty text beside NULL numbers, a text with a blank at both
// ends, and 2147483647, the largest 32-bit whole number. The import test for values beyond 32 bits
// uses the number one above it.
const QList<QVariantList> kRows = {
    {"Y1", "张三丰", 35, 1234.56, 0.5},
    {"Y2", "", QVariant(), -7.0, QVariant()},
    {"Y3", " 前后 ", 2147483647LL, QVariant(), 100.0},
};

using ts::bytesOf;
using ts::writeBytes;

// More rows than any of the files takes in one write to disk, held as a
// retrieve holds them.
constexpr int kManyRows = 20000;

// Fills the rows cell by cell in the column order of def(), closing each with endRow, and hands
// them to the store in one move. Five cells must go in before each endRow, matching the count
// given to FetchedRows; the last one, day, is NULL throughout.
void appendMany(pf::DataStore& s)
{
    pf::FetchedRows rows(5);
    for (int r = 0; r < kManyRows; ++r) {
        const QByteArray id = "Y" + QByteArray::number(r);
        rows.addUtf8(id.constData(), id.size());
        const QByteArray chinese = QStringLiteral("李%1").arg(r % 100).toUtf8();
        rows.addUtf8(chinese.constData(), chinese.size());
        rows.addInteger(r);
        // Quarters need at most two decimals, so the two of ygz hold them exactly: row 3 gives
        // 0.75.
        rows.addReal(r / 4.0);
        rows.addNull();
        rows.endRow();
    }
    s.appendRows(std::move(rows));
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A mask of the nine owner, group and other bits. Qt also reports what the current user may do as
// separate flags, so permissions must be masked with this before they are compared with
// kOwnerOnly.
const QFileDevice::Permissions kAnyone = kOwnerOnly | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                         | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                         | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The files of `folder` the process holds open, named or not, as links of
// /proc/self/fd to them.
QList<QFileInfo> openFilesIn(const QString& folder)
{
    QList<QFileInfo> open;
    // A file without a name, or one already removed, has a link whose target does not exist under
    // that path; QDir::System keeps such links in the list. The kernel gives resolved paths, hence
    // canonicalPath, and the slash at the end keeps out a sibling folder whose name merely begins
    // the same way.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
        if (fd.symLinkTarget().startsWith(QDir(folder).canonicalPath() + u'/'))
            open << fd;
    return open;
}

// File name and format go together here because an import tells the format from the suffix, while
// saveAs is told it as an argument.
const std::pair<const char*, pf::SaveAsType> kKinds[] = {{"t.txt", pf::SaveAsType::Text},
                                                         {"t.dbf", pf::SaveAsType::DBase3},
                                                         {"t.xls", pf::SaveAsType::Excel}};

// Files no larger than `bytes` while it lives, as on a disk that fills up:
// a write beyond fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    // The old limit is read first, since the destructor restores from it. The signal is ignored
    // before the limit drops, because the default action of SIGXFSZ ends the process. The limit
    // holds for the whole process and not just for the export, so keep the object's scope small.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Just the soft limit is lowered. The hard limit stays as it was, since a process without
        // privileges could not raise it again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit is lifted while the signal is still ignored, so there is
    // no moment when a large write could end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit when it dies, while the first object still counts on it being
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// Gives each test a fresh folder, a transaction that knows the column widths, and a source store
// holding kRows.
class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widths the database holds texts to; no connection is needed.
        t.widths().set(QStringLiteral("t"), QStringLiteral("id"), 16);
        // Widths count GBK bytes, so 8 holds four Chinese characters. The refusal of five and the
        // acceptance of four further down both rest on this number.
        t.widths().set(QStringLiteral("t"), QStringLiteral("name"), 8);
        source = store();
        for (const QVariantList& values : kRows) {
            // Inserting at 0 adds the row at the end, so source keeps the order of kRows. The
            // number returned counts from 1, whereas columns count from 0. A failed assertion in
            // SetUp keeps the test body from running.
            const int r = source.insertRow(0);
            for (int c = 0; c < values.size(); ++c)
                ASSERT_TRUE(source.setItem(r, c, values[c]));
        }
    }
    // Every store of these tests comes from here, so they share one definition and, through the
    // transaction, the same widths. The store is given the address of t and must not outlive the
    // fixture.
    pf::DataStore store()
    {
        pf::DataStore s(def());
        s.setTransObject(&t);
        return s;
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Declared before source, so it is destroyed after the store that was given its address.
    pf::Transaction t;
    pf::DataStore source;
    QTemporaryDir dir;
};

// The expected rows are taken from source rather than from kRows, so both sides are read from a
// store in the same way. The single difference allowed is the trailing blank that padding
// swallows.
TEST_F(StoreFiles, ADbaseExportImportsBackUnchanged)
{
    ASSERT_EQ(pf::saveAs(source, file("t.dbf"), pf::SaveAsType::DBase3), 1);
    pf::DataStore back = store();
    ASSERT_EQ(pf::importFile(back, file("t.dbf")), 3);
    QList<QVariantList> expected = ts::rowsOf(source);
    expected[2][1] = QStringLiteral(" 前后"); // dBase pads texts, so trailing blanks are not kept
    EXPECT_EQ(ts::rowsOf(back), expected);
    EXPECT_FALSE(back.item(2, 1).isNull()); // an empty text stays a text
    // In the file an empty text and a NULL number are both plain blanks. The column's type decides
    // what comes back: name gives an empty text, nl gives NULL.
    EXPECT_TRUE(back.item(2, 2).isNull());
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(back.rowStatus(r), pf::RowStatus::NewModified);
}

// A text file carries a heading line on export, but an import treats the first line as data. The
// test shows both halves: the refusal with the heading in place and the full round trip without
// it.
TEST_F(StoreFiles, ATextExportImportsBackOnceItsHeadingLineIsGone)
{
    ASSERT_EQ(pf::saveAs(source, file("t.txt"), pf::SaveAsType::Text), 1);
    const QByteArray bytes = bytesOf(file("t.txt"));
    // The column day has no heading, so the line ends in a tab followed by nothing; the empty cell
    // still takes its place.
    EXPECT_TRUE(bytes.startsWith(pf::toGbk(QStringLiteral("序列号\t姓名\t年龄\t月工资\t\r\n"))));
    pf::DataStore back = store();
    // The heading is taken as a row, and "年龄" is no number.
    EXPECT_EQ(pf::importFile(back, file("t.txt")), pf::ImportBadValue);
    EXPECT_EQ(back.rowCount(), 0);
    // Cuts just behind the first line feed, which drops the heading with its CR LF and leaves the
    // rows byte for byte.
    writeBytes(file("rows.txt"), bytes.mid(bytes.indexOf('\n') + 1));
    ASSERT_EQ(pf::importFile(back, file("rows.txt")), 3);
    // Tab-separated fields are not padded, so here even the trailing blank of the third name
    // survives, unlike in dBase.
    EXPECT_EQ(ts::rowsOf(back), ts::rowsOf(source));
}

TEST_F(StoreFiles, AnExcelExportHasItsHeadingAndRows)
{
    ASSERT_EQ(pf::saveAs(source, file("t.xls"), pf::SaveAsType::Excel), 1);
    EXPECT_TRUE(bytesOf(file("t.xls")).startsWith(QByteArray::fromHex("d0cf11e0")));
    // The folder does not exist, so the file cannot be made; saveAs reports that as -1 where
    // success is 1.
    EXPECT_EQ(pf::saveAs(source, file("no/such/t.xls"), pf::SaveAsType::Excel), -1);
}

TEST_F(StoreFiles, ImportsRefuseWithTheirCodes)
{
    // A line that is right in itself, with five fields for five columns. The cases for a wrong or
    // absent suffix use it so that the file's name alone is the reason for the refusal.
    const QByteArray line = pf::toGbk(QStringLiteral("Y9\t王五\t30\t1.5\t2\r\n"));
    ASSERT_EQ(pf::saveAs(source, file("ok.dbf"), pf::SaveAsType::DBase3), 1);
    pf::DataStore empty = store();
    // A table with fields but no records is a valid dBase file. Its import therefore ends in
    // ImportNoRows, while a file of zero bytes gives ImportEmptyFile.
    ASSERT_EQ(pf::saveAs(empty, file("norows.dbf"), pf::SaveAsType::DBase3), 1);
    // Label, file name, content and expected code. Too many fields comes from a single extra tab,
    // which opens a sixth, empty field. 2147483648 is one above the largest value nl takes.
    const QList<std::tuple<const char*, const char*, QByteArray, int>> cases = {
        {"empty text file", "e.txt", {}, pf::ImportEmptyFile},
        {"empty dBase file", "e.dbf", {}, pf::ImportEmptyFile},
        {"wrong suffix", "t.csv", line, pf::ImportNotText},
        {"no suffix", "t", line, pf::ImportNotText},
        {"not dBase III", "x.dbf", line, pf::ImportNotDbase3},
        {"too few fields", "f.txt", pf::toGbk(QStringLiteral("Y9\t王五\t30\t1.5\r\n")), pf::ImportBadValue},
        {"too many fields", "f.txt", pf::toGbk(QStringLiteral("Y9\t王五\t30\t1.5\t2\t\r\n")), pf::ImportBadValue},
        {"no number", "n.txt", pf::toGbk(QStringLiteral("Y9\t王五\tabc\t1.5\t2\r\n")), pf::ImportBadValue},
        {"beyond 32 bits", "n.txt", pf::toGbk(QStringLiteral("Y9\t王五\t2147483648\t1.5\t2\r\n")), pf::ImportBadValue},
        {"five characters in 8 bytes", "l.txt", pf::toGbk(QStringLiteral("Y9\t一二三四五\t30\t1.5\t2\r\n")),
         pf::ImportBadValue},
        {"only blank lines", "b.txt", QByteArray("\r\n\n\r\n"), pf::ImportNoRows},
        {"missing", "missing.txt", QByteArray(), pf::ImportCannotOpen},
    };
    for (const auto& [label, name, bytes, code] : cases) {
        // The name is a plain char pointer, so it is wrapped to compare the characters and not the
        // addresses. This one file must not be created.
        if (QByteArray(name) != "missing.txt")
            writeBytes(file(name), bytes);
        // A new store per case, so that a row count of 0 speaks for this import and not for an
        // earlier one.
        pf::DataStore s = store();
        EXPECT_EQ(pf::importFile(s, file(name)), code) << label;
        EXPECT_EQ(s.rowCount(), 0) << label;
    }
    pf::DataStore s = store();
    EXPECT_EQ(pf::importFile(s, file("norows.dbf")), pf::ImportNoRows);
    EXPECT_EQ(pf::importFile(s, QString()), pf::ImportBadArgument);
    // Four characters are eight bytes: they fit.
    writeBytes(file("fits.txt"), pf::toGbk(QStringLiteral("Y9\t一二三四\t30\t1.5\t2\r\n")));
    EXPECT_EQ(pf::importFile(s, file("fits.txt")), 1);
}

// A field's bytes are taken exactly or the file is refused: a byte that is
// no character, a number in any but the plain form and a key of blanks are
// invalid input, in a text line and in a dBase record alike.
TEST_F(StoreFiles, AFieldIsTakenExactlyOrTheFileIsRefused)
{
    // A null value is also the right result of one accepted case, the empty number. That is why a
    // separate flag, and not this value, says whether a file is refused.
    const QVariant bad; // the file is refused
    // 0xD5 opens a two-byte character in GBK and is nothing by itself. What follows it differs by
    // place and file: a tab, a line end, a padding blank or the end of the file.
    const QByteArray gbkLead("\xD5"), zhang = pf::toGbk(QStringLiteral("张"));
    // Each case swaps the bytes of one field in an otherwise good row, so the outcome can be put
    // down to that field.
    const struct Case {
        const char* label;
        int field;
        QByteArray bytes;
        QVariant value; // what the field becomes; `bad`: refused
        bool refused;
    } cases[] = {
        {"a lead byte without its second ending a text", 1, zhang + gbkLead, bad, true},
        {"a lead byte alone as a text", 1, gbkLead, bad, true},
        {"a lead byte before a blank", 1, gbkLead + " a", bad, true},
        {"0xFF alone", 1, QByteArray("\xFF"), bad, true},
        {"0xFF between letters", 1,
         QByteArray("a\xFF"
                    "b"),
         bad, true},
        {"0x80, the euro sign", 1, QByteArray("\x80"), QStringLiteral("€"), false},
        {"a whole pair", 1, zhang, QStringLiteral("张"), false},
        {"a lead byte alone as a whole number", 2, gbkLead, bad, true},
        {"a lead byte ending the last field", 4, "5" + gbkLead, bad, true},
        {"a group separator in a whole number", 2, "3,5", bad, true},
        {"a group separator in a decimal", 4, "1,5", bad, true},
        {"an exponent", 3, "1e3", bad, true},
        {"two points", 3, "1.5.0", bad, true},
        {"a point in a whole number", 2, "3.0", bad, true},
        {"a sign alone", 2, "-", bad, true},
        {"a full-width digit", 2, pf::toGbk(QStringLiteral("５")), bad, true},
        {"a plus sign", 2, "+5", 5, false},
        {"a minus sign", 3, "-7.25", -7.25, false},
        {"a point first", 4, ".5", 0.5, false},
        {"blanks around a number", 2, " 7 ", 7, false},
        {"no number", 4, "", QVariant(), false},
        {"a key of blanks", 0, "   ", bad, true},
        {"a key of one blank", 0, " ", bad, true},
        {"a key of a full-width blank", 0, "\xA1\xA1", bad, true},
        {"a key of blanks of both widths", 0, " \xA1\xA1 ", bad, true},
        {"a key with a blank before it", 0, " Y5", QStringLiteral(" Y5"), false},
    };
    const QByteArrayList good = {"Y5", zhang, "30", "1.5", "2"};
    // The layout of the dBase record, in the order of def(). No test value may be longer than its
    // width, or the padding worked out below would be negative.
    const QList<pf::dbase::Field> fields = {{QStringLiteral("id"), 'C', 16, 0},
                                            {QStringLiteral("name"), 'C', 8, 0},
                                            {QStringLiteral("nl"), 'N', 11, 0},
                                            {QStringLiteral("ygz"), 'N', 19, 2},
                                            {QStringLiteral("day"), 'N', 19, 1}};
    for (const Case& c : cases) {
        QByteArrayList values = good;
        // Just the field under test differs; the other four stay good.
        values[c.field] = c.bytes;
        // A text line that ends the file, and one that ends in CR LF.
        const QByteArray line = values.join('\t');
        // A dBase record: a text left-aligned, a number right-aligned.
        ASSERT_TRUE(pf::dbase::write(
            file("c.dbf"), fields, 1, [](int, int) { return ts::held(QVariant()); }, nullptr));
        // The writer takes values, not raw bytes, so it first makes a valid file with one record
        // of NULLs. The fields of that record are then overwritten in place, which leaves the
        // header true.
        QByteArray dbf = bytesOf(file("c.dbf"));
        // The header's length stands in bytes 8 and 9, low byte first. For five fields it is 32 +
        // 5 * 32 + 1 = 193.
        const int header = uchar(dbf[8]) | uchar(dbf[9]) << 8;
        // The first byte of a record is its deletion flag, so the fields begin one byte later, at
        // 194.
        int at = header + 1;
        for (int f = 0; f < fields.size(); ++f) {
            // The number 30 in the width of 11 gets 9 blanks before it. The replacement is exactly
            // as long as what it replaces, so later offsets stay valid.
            const int pad = int(fields[f].width - values[f].size());
            dbf.replace(at, fields[f].width,
                        fields[f].type == 'C' ? values[f] + QByteArray(pad, ' ') : QByteArray(pad, ' ') + values[f]);
            at += fields[f].width;
        }
        // The same field bytes in three wrappings. A fault in the last field thus stands at the
        // very end of the file, before CR LF, and at the end of a dBase record.
        const QList<std::pair<const char*, QByteArray>> files = {{"t.txt", line},
                                                                 {"crlf.txt", line + "\r\n"},
                                                                 {"c.dbf", dbf}};
        for (const auto& [name, bytes] : files) {
            writeBytes(file(name), bytes);
            pf::DataStore s = store();
            const int n = pf::importFile(s, file(name));
            if (c.refused) {
                EXPECT_EQ(n, pf::ImportBadValue) << c.label << " in " << name;
                EXPECT_EQ(s.rowCount(), 0) << c.label << " in " << name;
                continue;
            }
            ASSERT_EQ(n, 1) << c.label << " in " << name;
            EXPECT_EQ(s.item(1, c.field), c.value) << c.label << " in " << name;
        }
    }
}

// Starts from a store that already holds three rows, so a refusal must also leave existing rows
// alone, not just add none.
TEST_F(StoreFiles, AFileThatFailsAnywhereAppendsNothing)
{
    // The first two lines are good and the x in the third is no number, so the failure comes after
    // rows that could have been taken.
    writeBytes(file("t.txt"), pf::toGbk(QStringLiteral("Y7\ta\t1\t1\t1\r\nY8\tb\t2\t2\t2\r\nY9\tc\tx\t3\t3\r\n")));
    EXPECT_EQ(pf::importFile(source, file("t.txt")), pf::ImportBadValue);
    EXPECT_EQ(source.rowCount(), 3);
    // The same file with a limit of two rows: the third line breaks the limit, and that is
    // reported instead of its bad value.
    EXPECT_EQ(pf::importFile(source, file("t.txt"), 2), pf::ImportTooManyRows);
    EXPECT_EQ(source.rowCount(), 3);
    writeBytes(file("t.txt"), pf::toGbk(QStringLiteral("Y7\ta\t1\t1\t1\r\nY8\tb\t2\t2\t2\r\n")));
    // Two rows under a limit of two are accepted, so the limit itself is still allowed. The first
    // new row then stands at 4, behind the three old ones.
    EXPECT_EQ(pf::importFile(source, file("t.txt"), 2), 2);
    ASSERT_EQ(source.rowCount(), 5);
    EXPECT_EQ(source.item(4, 0), QVariant(QStringLiteral("Y7")));
}

// saveAs is told the format, but importFile has to find it from the name, so it is the import that
// must disregard case.
TEST_F(StoreFiles, ASuffixInCapitalsStillNamesItsFormat)
{
    ASSERT_EQ(pf::saveAs(source, file("T.DBF"), pf::SaveAsType::DBase3), 1);
    pf::DataStore back = store();
    EXPECT_EQ(pf::importFile(back, file("T.DBF")), 3);
}

// With a umask of 022 a file created in the usual way, with mode 0666, would come out as 0644,
// readable by others. Expecting 0600 shows that the export sets its own permissions.
TEST_F(StoreFiles, AnExportIsItsOwnersOnlyWhateverTheUmask)
{
    // The exports hold ID-card numbers and salaries.
    const mode_t before = umask(022);
    for (const auto& [name, type] : kKinds) {
        SCOPED_TRACE(name);
        ASSERT_EQ(pf::saveAs(source, file(name), type), 1);
        EXPECT_EQ(QFileInfo(file(name)).permissions() & kAnyone, kOwnerOnly);
        // Written again over a file that others could read.
        ASSERT_TRUE(QFile::setPermissions(file(name), kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Overwriting must not take over the looser permissions of the file that was there.
        ASSERT_EQ(pf::saveAs(source, file(name), type), 1);
        EXPECT_EQ(QFileInfo(file(name)).permissions() & kAnyone, kOwnerOnly);
    }
    umask(before);
}

// Looks at the folder from inside the writer's own request for a cell, the one point where the
// test gets control in mid-write. The three writers are called directly because saveAs offers no
// such callback.
TEST_F(StoreFiles, WhileAnExportIsWrittenItsNameIsUntouchedAndWhatIsWrittenIsTheOwnersOnly)
{
    const mode_t before = umask(022);
    using Writer = std::function<bool(const QString&, const pf::dbase::Cell&)>;
    const QList<pf::dbase::Field> fields = {{QStringLiteral("id"), 'C', 16, 0}, {QStringLiteral("nl"), 'N', 11, 0}};
    // Wraps the writers into one form, a path and a cell source, so that the same checks run for
    // all three.
    const std::pair<const char*, Writer> writers[] = {
        {"t.dbf",
         [&](const QString& p, const pf::dbase::Cell& c) { return pf::dbase::write(p, fields, kManyRows, c, nullptr); }},
        {"t.txt",
         [](const QString& p, const pf::tabtext::Cell& c) {
             return pf::tabtext::write(p, {"a", "b"}, kManyRows, 2, c, nullptr);
         }},
        {"t.xls",
         [](const QString& p, const pf::xls::Cell& c) {
             return pf::xls::write(p, {"a", "b"}, kManyRows, 2, c, nullptr);
         }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const QString path = file(name);
        writeBytes(path, "old");
        int looked = 0;
        const auto cell = [&](int r, int c) {
            // True for a single cell, the first of row 10000, so the folder is inspected once per
            // format.
            if (r == kManyRows / 2 && c == 0) {
                // Half the rows are written, not under the file's name, but
                // into a file of the folder (named or not) that others may
                // not read.
                EXPECT_EQ(bytesOf(path), QByteArray("old"));
                // Going through the process's open files finds the one being written even when it
                // has no name in the folder. Its permissions are read through the link.
                for (const QFileInfo& f : openFilesIn(dir.path())) {
                    EXPECT_EQ(f.permissions() & kAnyone, kOwnerOnly) << f.symLinkTarget().toStdString();
                    ++looked;
                }
            }
            return ts::held(c == 0 ? QVariant(QStringLiteral("Y%1").arg(r)) : QVariant(r));
        };
        ASSERT_TRUE(write(path, cell));
        EXPECT_EQ(looked, 1); // one file beside it, the one being written
        EXPECT_EQ(QFileInfo(path).permissions() & kAnyone, kOwnerOnly);
        // Hidden files are listed too, so a leftover temporary file would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)});
        // The next format expects a folder without files from this one.
        QFile::remove(path);
    }
    umask(before);
}

TEST_F(StoreFiles, AnExportTheDiskCannotHoldWholeLeavesTheOldFileOrNoneAndNoOther)
{
    appendMany(source);
    for (const auto& [name, type] : kKinds) {
        SCOPED_TRACE(name);
        // Two targets: one that exists and must keep its content, and one that does not and must
        // not appear.
        const QString old = file(name), fresh = file((QByteArray("new-") + name).constData());
        ASSERT_EQ(pf::saveAs(store(), old, type), 1); // the headings alone: a small file
        const QByteArray before = bytesOf(old);
        {
            // The braces end the limit before the checks below and before the second save, which
            // needs the room.
            const FileSizeLimit full(64 * 1024);
            for (const QString& target : {old, fresh}) {
                QString error;
                EXPECT_EQ(pf::saveAs(source, target, type, &error), -1);
                EXPECT_FALSE(error.isEmpty());
            }
        }
        // The comparison is byte for byte, so neither a shortened nor a partly replaced file would
        // pass.
        EXPECT_EQ(bytesOf(old), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(name)});
        // With room, the same rows are written whole.
        ASSERT_EQ(pf::saveAs(source, fresh, type), 1);
        // Shows that the full export really exceeds 64 KB, so the failures above can be put down
        // to the limit.
        EXPECT_GT(bytesOf(fresh).size(), 64 * 1024);
        QFile::remove(old);
        QFile::remove(fresh);
    }
}

} // namespace
