/*
 * Checks the leave arithmetic: years of service in tenths and their text, age from an identity
 * number, and the inclusive day count between two dates. Service and age depend on today, so their
 * tests set the clock before calling and reset it afterwards; the day count takes both dates as
 * arguments and needs no clock. Dates go in as yyyy/MM/dd text, and much of the checking concerns
 * what unusable text yields: no figure for service, 0 for age and day count.
 */
#include "leave/common/arithmetic.h"
#include "platform/clock.h"
#include "platform/text.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace leave;

namespace {

const QDate kToday(2025, 6, 15);

// The clock is set through static calls and outlives a single test, so TearDown resets it to keep
// the pinned date out of later tests.
class PinnedClock : public ::testing::Test {
protected:
    void SetUp() override { pf::Clock::set(QDateTime(kToday, QTime(10, 0))); }
    void TearDown() override { pf::Clock::reset(); }
};

// A negative n gives a date in the future: -19 is 2025/07/04.
QString daysAgo(int n)
{
    return pf::dateText(kToday.addDays(-n));
}

// Works for the digits 0 to 9 only, shifting each by its distance from '0': '5' becomes U+FF15.
// Each result takes two bytes in GBK, which the age cases rely on.
QString fullWidth(const QString& digits)
{
    QString s;
    for (QChar c : digits)
        s += QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

} // namespace

// --- years of service ------------------------------------------------------

using YearsOfServiceTest = PinnedClock;

// A year is a flat 365 days. 18 days are 0.049 years and round to 0, 19 days are 0.052 and round
// to 0.1. No whole number of days falls exactly halfway between two tenths. Future dates give
// negative figures, and -1 day must read "0", not "-0".
TEST_F(YearsOfServiceTest, RoundsDaysOver365ToTheNearestTenth)
{
    const struct {
        int daysAgo;
        int tenths;
        const char* text;
    } cases[] = {
        {0, 0, "0"},       {18, 0, "0"},         {19, 1, "0.1"},       {364, 10, "1"},
        {365, 10, "1"},    {3668, 100, "10"},    {3669, 101, "10.1"},  {2555, 70, "7"},
        {1643, 45, "4.5"}, {-1, 0, "0"},         {-19, -1, "-0.1"},    {-365, -10, "-1"},
    };
    for (const auto& c : cases) {
        const auto y = yearsOfService(daysAgo(c.daysAgo));
        // The optional is dereferenced next, so an empty one has to stop the test here.
        ASSERT_TRUE(y) << c.daysAgo;
        EXPECT_EQ(*y, c.tenths) << c.daysAgo << " days";
        EXPECT_EQ(tenthsText(*y), QString::fromLatin1(c.text)) << c.daysAgo << " days";
    }
}

// An empty result differs from 0, which is a real figure for someone who joined today.
TEST_F(YearsOfServiceTest, NoDateGivesNoFigure)
{
    for (const QString& s : {QString(), QStringLiteral(""), QStringLiteral("2024-01-01"), QStringLiteral("2024/13/01"),
                             QStringLiteral("2024/1/1"), QStringLiteral("2023/02/29"), QStringLiteral("abcd/ef/gh")})
        EXPECT_FALSE(yearsOfService(s)) << s.toStdString();
}

TEST_F(YearsOfServiceTest, BlanksAroundTheDateAreIgnored)
{
    const auto y = yearsOfService(QStringLiteral(" ") + daysAgo(3669) + QStringLiteral(" "));
    ASSERT_TRUE(y);
    EXPECT_EQ(*y, 101);
}

// A zero tenth is dropped along with its point, and large values keep all their digits.
TEST(TenthsText, PlainConversion)
{
    EXPECT_EQ(tenthsText(0), QStringLiteral("0"));
    EXPECT_EQ(tenthsText(70), QStringLiteral("7"));
    EXPECT_EQ(tenthsText(45), QStringLiteral("4.5"));
    EXPECT_EQ(tenthsText(-10), QStringLiteral("-1"));
    EXPECT_EQ(tenthsText(-25), QStringLiteral("-2.5"));
    EXPECT_EQ(tenthsText(1234567), QStringLiteral("123456.7"));
}

// --- age -------------------------------------------------------------------

class AgeTest : public ::testing::Test {
protected:
    // There is no SetUp because the tests set their own date, which varies from case to case.
    void TearDown() override { pf::Clock::reset(); }
};

// Age is the days since birth divided by 365, rounded down, so leap days add up: from 1905/07/15
// to 2025/06/15 is 43,800 days, exactly 120, a month before the calendar birthday. Likewise 8,760
// days make 24 and 8,759 make 23.
TEST_F(AgeTest, WholeYearsOf365DaysFromTheNumbersBirthDate)
{
    const struct {
        QString number;
        QDate today;
        int age;
        // Tells only whether the length is 15 or 18 bytes. An impossible birth date is still
        // accepted with age 0, so age 0 alone can mean born today, a bad date or a wrong length.
        bool accepted;
        const char* what;
    } cases[] = {
        {QStringLiteral("110101710923123"), kToday, 53, true, "15 bytes, 71/09/23 is 1971"},
        {QStringLiteral("110101197109231234"), kToday, 53, true, "18 bytes, same birth date"},
        {QStringLiteral("11010119710923123X"), kToday, 53, true, "18 bytes with check letter"},
        {QStringLiteral("999999710923000"), kToday, 53, true, "other digits play no part"},
        {QStringLiteral("000000197109239999"), kToday, 53, true, "other digits play no part (18)"},
        {QStringLiteral("110101200507150013"), kToday, 19, true, "18 bytes born 2005"},
        {QStringLiteral("110101192501010011"), kToday, 100, true, "18 bytes born 1925"},
        {QStringLiteral("110101050715001"), kToday, 120, true, "15 bytes, 05 is 1905"},
        {QStringLiteral("110101200103011234"), QDate(2001, 3, 1).addDays(8760), 24, true, "8,760 days"},
        {QStringLiteral("110101200103011234"), QDate(2001, 3, 1).addDays(8759), 23, true, "8,759 days"},
        {QStringLiteral("110101200103011234"), QDate(2001, 3, 1), 0, true, "born today"},
        {QStringLiteral("110101711323123"), kToday, 0, true, "month 13"},
        {QStringLiteral("110101710230123"), kToday, 0, true, "30 February"},
        {QStringLiteral("1101011971AB23123X"), kToday, 0, true, "letters in the date"},
        {QStringLiteral("1101017109231234"), kToday, 0, false, "16 bytes"},
        {QString(), kToday, 0, false, "absent"},
        {QStringLiteral(""), kToday, 0, false, "0 bytes"},
        {fullWidth(QStringLiteral("110101710923123")), kToday, 0, false, "15 full-width digits, 30 bytes"},
        {fullWidth(QStringLiteral("110101197109231234")), kToday, 0, false, "18 full-width digits, 36 bytes"},
        {QStringLiteral("11010171092312"), kToday, 0, false, "14 bytes"},
        {QStringLiteral("1101011971092312345"), kToday, 0, false, "19 bytes"},
    };
    for (const auto& c : cases) {
        pf::Clock::set(QDateTime(c.today, QTime(10, 0)));
        const Age a = age(c.number);
        EXPECT_EQ(a.age, c.age) << c.what;
        EXPECT_EQ(a.lengthAccepted, c.accepted) << c.what;
    }
}

TEST_F(AgeTest, LengthCountsGbkBytes)
{
    pf::Clock::set(QDateTime(kToday, QTime(10, 0)));
    // two Chinese characters (4 bytes) and 11 digits make 15 bytes
    const QString mixed = QStringLiteral("张三") + QStringLiteral("12345678901");
    ASSERT_EQ(pf::gbkLen(mixed), 15);
    EXPECT_TRUE(age(mixed).lengthAccepted);
    // 15 characters, but 16 bytes
    const QString longer = QStringLiteral("张") + QStringLiteral("11010171092312");
    // These two assertions secure the premise: 15 characters would pass if characters were
    // counted, but 2 + 14 bytes make 16.
    ASSERT_EQ(longer.size(), 15);
    ASSERT_EQ(pf::gbkLen(longer), 16);
    EXPECT_EQ(age(longer).age, 0);
    EXPECT_FALSE(age(longer).lengthAccepted);
}

// --- day count -------------------------------------------------------------

TEST(DayCount, EndMinusStartPlusOne)
{
    // Both end days count, so equal dates give 1. An end before the start isn't clamped: one day
    // earlier gives 0, three days earlier gives -2.
    const struct {
        const char* start;
        const char* end;
        int days;
    } cases[] = {
        {"2024/02/28", "2024/03/01", 3},  {"2023/02/28", "2023/03/01", 2}, {"2024/05/10", "2024/05/10", 1},
        {"2024/05/10", "2024/05/09", 0},  {"2024/05/10", "2024/05/07", -2}, {"2023/12/31", "2024/01/01", 2},
        {" 2024/05/10 ", "2024/05/14 ", 5}, {"2024/01/01", "2024/12/31", 366},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayCount(QString::fromLatin1(c.start), QString::fromLatin1(c.end)), c.days)
            << c.start << " - " << c.end;
}

// The 0 returned here is also the count for an end one day before the start, so the number alone
// doesn't reveal a bad date.
TEST(DayCount, ADateThatIsNoDateCountsNoDays)
{
    EXPECT_EQ(dayCount(QString(), QStringLiteral("2024/05/10")), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/05/10"), QString()), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/13/01"), QStringLiteral("2024/05/10")), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/05/10"), QStringLiteral("    /  /  ")), 0);
}

TEST(DayCount, LongSpansFitIn32Bits)
{
    // 200 years of 365 days plus 49 leap days, 1900 not being a leap year, make 73,049, more than
    // 16 bits can hold.
    EXPECT_EQ(dayCount(QStringLiteral("1900/01/01"), QStringLiteral("2099/12/31")), 73049);
}
