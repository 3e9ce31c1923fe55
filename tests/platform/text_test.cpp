#include "platform/clock.h"
#include "platform/gbkcodec.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <gtest/gtest.h>

using namespace pf;

TEST(Text, GbkLengthsCountChineseAsTwoBytes)
{
    // ASCII takes one byte, Chinese characters and full-width signs two: A张1 is 1 + 2 + 1 = 4, and
    // the 7 characters of 探亲假（配偶） make 14.
    struct Case { const char* text; int bytes; } cases[] = {
        {"", 0},
        {"abc", 3},
        {"张三", 4},
        {"探亲假（配偶）", 14},
        {"A张1", 4},
        {"１２３", 6}, // full-width digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(gbkLen(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// A text held as UTF-8 (as SQLite gives it) counts as the same text read.
TEST(Text, GbkLengthsOfUtf8TextsAreThoseOfTheTextsRead)
{
    const QByteArray cases[] = {
        "",
        "abc",
        "探亲假（配偶）",
        "A张1",
        "\xe4\xb6\xae",      // U+4DAE, no GBK form
        "\xf0\x9f\x98\x80x", // a character beyond the basic plane
        "a\xe5\xbc",       // cut short
        "\xc0\xaf",        // overlong
        "\xed\xa0\x80",    // a surrogate
    };
    for (const QByteArray& utf8 : cases) {
        bool fromUtf8 = false, fromText = false;
        EXPECT_EQ(gbkByteCountUtf8(utf8.constData(), utf8.size(), &fromUtf8),
                  gbkByteCount(QString::fromUtf8(utf8), &fromText))
            << utf8.toHex().constData();
        EXPECT_EQ(fromUtf8, fromText) << utf8.toHex().constData();
    }
}

TEST(Text, GbkRoundTripAndByteSlices)
{
    const QString s = QStringLiteral("a张b");
    const QByteArray b = toGbk(s);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(fromGbk(b), s);
    // Positions count bytes from 1: a is byte 1, 张 is bytes 2 and 3, b is byte 4. So 5 lies past
    // the end and 0 before the start, and both give an empty result.
    EXPECT_EQ(gbkMidBytes(s, 2, 2), toGbk(QStringLiteral("张")));
    EXPECT_EQ(gbkMidBytes(s, 3, 1).size(), 1); // half a character stays one raw byte
    EXPECT_TRUE(gbkMidBytes(s, 5, 1).isEmpty());
    EXPECT_TRUE(gbkMidBytes(s, 0, 1).isEmpty());
}

// A character without a GBK form is told as such, and the characters met
// after it still count as what GBK makes of them.
TEST(Text, ACharacterGbkLacksLeavesTheOnesAfterItEncodable)
{
    bool encodable = true;
    EXPECT_EQ(gbkByteCount(QStringLiteral("䶮"), &encodable), 1); // as the encoder writes it
    EXPECT_FALSE(encodable);
    EXPECT_EQ(gbkByteCount(QStringLiteral("乂乜"), &encodable), 4); // not met before in this program
    EXPECT_TRUE(encodable);
    GbkEncoder encoder;
    QByteArray bytes;
    EXPECT_FALSE(encoder.encode(QStringLiteral("张😀"), &bytes));
    EXPECT_TRUE(encoder.encode(QStringLiteral("张三"), &bytes));
    EXPECT_EQ(bytes, toGbk(QStringLiteral("张三")));
    EXPECT_EQ(gbkTaken(QStringLiteral("a😀乇䶮乚b"), -1), QStringLiteral("a乇乚b"));
    EXPECT_EQ(gbkTaken(QStringLiteral("a😀乇䶮乚b"), 4), QStringLiteral("a乇"));
}

// Every character without a form is refused, whichever came before it in
// the run: each is met first after another one was refused.
TEST(Text, EveryCharacterGbkLacksIsRefusedInAnyOrderForTheWholeRun)
{
    const QStringList lacking = {QStringLiteral("ß"), QStringLiteral("가"), QStringLiteral("한"), QStringLiteral("•"),
                                 QStringLiteral("ก"), QStringLiteral("ệ"),  QStringLiteral("䶮")};
    const QList<QList<int>> orders = {{0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {3, 0, 6, 1, 5, 2, 4}};
    for (const QList<int>& order : orders) {
        for (int i : order) {
            const QString c = lacking[i];
            SCOPED_TRACE(c.toStdString());
            EXPECT_EQ(gbkTaken(c + u'd', -1), QStringLiteral("d"));
            EXPECT_EQ(gbkTaken(u'张' + c, 2), QStringLiteral("张"));
            bool encodable = true;
            EXPECT_EQ(gbkByteCount(c, &encodable), 1); // as the encoder writes it
            EXPECT_FALSE(encodable);
            EXPECT_EQ(gbkByteCount(QStringLiteral("张") + c + u'a', &encodable), 4);
            EXPECT_FALSE(encodable);
            GbkEncoder encoder;
            QByteArray bytes;
            EXPECT_FALSE(encoder.encode(QStringLiteral("张") + c, &bytes));
            EXPECT_TRUE(encoder.encode(QStringLiteral("张三"), &bytes));
            EXPECT_FALSE(encoder.encode(c, &bytes));
        }
    }
    // One encoder for a whole file meets them one after another.
    GbkEncoder file;
    QByteArray bytes;
    for (const QString& c : lacking) {
        EXPECT_FALSE(file.encode(c + QStringLiteral("张"), &bytes)) << c.toStdString();
        EXPECT_TRUE(file.encode(QStringLiteral("张"), &bytes));
    }
    EXPECT_EQ(gbkTaken(lacking.join(u'x'), -1), QString(lacking.size() - 1, u'x'));
}

TEST(Text, TrimRemovesBlanksAtBothEndsOnly)
{
    EXPECT_EQ(trim(QStringLiteral("  a b \t")), QStringLiteral("a b"));
    EXPECT_EQ(trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(trim(QStringLiteral("\u3000张\u3000")), QStringLiteral("张"));
}

TEST(Text, DateTexts)
{
    EXPECT_EQ(dateText(QDate(2008, 3, 5)), QStringLiteral("2008/03/05"));
    EXPECT_EQ(parseDateText(QStringLiteral("2024/02/29")), QDate(2024, 2, 29));
    EXPECT_FALSE(parseDateText(QStringLiteral("2023/02/29")).isValid());
    EXPECT_FALSE(parseDateText(QStringLiteral("2008-03-05")).isValid());
    EXPECT_FALSE(parseDateText(QStringLiteral("2008/3/5")).isValid());
}

TEST(Text, RecordKeysComeFromTheClock)
{
    Clock::set(QDateTime(QDate(2008, 3, 15), QTime(14, 30, 5)));
    // The letter is followed by two digits each for year, month, day, hour, minute and second: 1 +
    // 12 = 13 characters.
    EXPECT_EQ(recordKey(u'Y'), QStringLiteral("Y080315143005"));
    EXPECT_EQ(recordKey(u'J'), QStringLiteral("J080315143005"));
    Clock::set(QDateTime(QDate(2031, 1, 2), QTime(0, 0, 0)));
    EXPECT_EQ(recordKey(u'J'), QStringLiteral("J310102000000"));
    EXPECT_EQ(recordKey(u'J').size(), 13);
    Clock::reset();
    EXPECT_EQ(recordKey(u'Y').size(), 13);
}

TEST(Text, NumbersAsPlainText)
{
    EXPECT_EQ(numberText(7), QStringLiteral("7"));
    EXPECT_EQ(numberText(4.5), QStringLiteral("4.5"));
    EXPECT_EQ(numberText(-1), QStringLiteral("-1"));
    EXPECT_EQ(numberText(0), QStringLiteral("0"));
}

TEST(Paths, WindowsPathsLandUnderTheDriveRoot)
{
    setDriveRoot(QStringLiteral("/tmp/drives"));
    EXPECT_EQ(localPath(QStringLiteral("F:\\vacation\\vadu.ini")), QStringLiteral("/tmp/drives/f/vacation/vadu.ini"));
    EXPECT_EQ(localPath(QStringLiteral("c:\\")), QStringLiteral("/tmp/drives/c/"));
    // ls_dir + "\" + name, from a local folder and from a root folder
    EXPECT_EQ(localPath(QStringLiteral("/opt/vadu\\dwmc.dat")), QStringLiteral("/opt/vadu/dwmc.dat"));
    // The root folder is itself a slash, so the two separators in a row must become one.
    EXPECT_EQ(localPath(QStringLiteral("/\\dwmc.dat")), QStringLiteral("/dwmc.dat"));
    setDriveRoot({});
}
