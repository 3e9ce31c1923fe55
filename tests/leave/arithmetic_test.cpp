#include "leave/common/arithmetic.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "support/testdb.h"

#include <QDate>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace leave;
using ts::Engine;

namespace {

const QDate kToday(2025, 6, 15);

class PinnedClock : public ::testing::Test {
protected:
    void SetUp() override { pf::Clock::set(QDateTime(kToday, QTime(10, 0))); }
    void TearDown() override { pf::Clock::reset(); }
};

QString daysAgo(int n)
{
    return pf::dateText(kToday.addDays(-n));
}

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
        ASSERT_TRUE(y) << c.daysAgo;
        EXPECT_EQ(*y, c.tenths) << c.daysAgo << " days";
        EXPECT_EQ(tenthsText(*y), QString::fromLatin1(c.text)) << c.daysAgo << " days";
    }
}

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
    void TearDown() override { pf::Clock::reset(); }
};

TEST_F(AgeTest, WholeYearsOf365DaysFromTheNumbersBirthDate)
{
    const struct {
        QString number;
        QDate today;
        int age;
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
    ASSERT_EQ(longer.size(), 15);
    ASSERT_EQ(pf::gbkLen(longer), 16);
    EXPECT_EQ(age(longer).age, 0);
    EXPECT_FALSE(age(longer).lengthAccepted);
}

// --- day count -------------------------------------------------------------

TEST(DayCount, EndMinusStartPlusOne)
{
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

TEST(DayCount, ADateThatIsNoDateCountsNoDays)
{
    EXPECT_EQ(dayCount(QString(), QStringLiteral("2024/05/10")), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/05/10"), QString()), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/13/01"), QStringLiteral("2024/05/10")), 0);
    EXPECT_EQ(dayCount(QStringLiteral("2024/05/10"), QStringLiteral("    /  /  ")), 0);
}

TEST(DayCount, LongSpansFitIn32Bits)
{
    EXPECT_EQ(dayCount(QStringLiteral("1900/01/01"), QStringLiteral("2099/12/31")), 73049);
}

// --- days taken and leave count -------------------------------------------

namespace {

const QString kKey = QStringLiteral("Y250101090000");
const QString kOther = QStringLiteral("Y250101090001");
const QString kAnnual = QStringLiteral("年休假");
const QString kSick = QStringLiteral("病假");
const QString kFuneral = QStringLiteral("丧假");
const QString kMaternity = QStringLiteral("产假");

struct Rec {
    QString key = kKey;
    QString type = kSick;
    QString year = QStringLiteral("2025");
    double day = 1.0;
    std::optional<QString> status = QStringLiteral("0");
    std::optional<int> int2 = std::nullopt;
};

} // namespace

class TakenTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ts::connectFresh(t, GetParam());
    }
    void add(const Rec& r)
    {
        pf::ColumnValues v{{QStringLiteral("id"), QStringLiteral("J%1").arg(++m_n, 12, 10, QLatin1Char('0'))},
                           {QStringLiteral("xlh"), r.key},
                           {QStringLiteral("code"), QStringLiteral("001")},
                           {QStringLiteral("xm"), QStringLiteral("张三")},
                           {QStringLiteral("year"), r.year},
                           {QStringLiteral("type"), r.type},
                           {QStringLiteral("day"), r.day}};
        if (r.status)
            v.append({QStringLiteral("char1"), *r.status});
        if (r.int2)
            v.append({QStringLiteral("int2"), *r.int2});
        ASSERT_TRUE(t.insertRow(QStringLiteral("xjxxb"), v)) << t.SQLErrText.toStdString();
    }
    void commit() { ASSERT_EQ(t.commit(), 0) << t.SQLErrText.toStdString(); }
    pf::Transaction t;
    int m_n = 0;
};

TEST_P(TakenTest, SumLeavesOutRefusedRecords)
{
    add({.day = 2.0, .status = QStringLiteral("0")});
    add({.day = 1.5, .status = QStringLiteral("1")});
    add({.day = 1.0, .status = QStringLiteral("3")});
    add({.day = 5.0, .status = QStringLiteral("2")});
    commit();
    const qint64 taken = daysTaken(kKey, kSick, QStringLiteral("2025"), t);
    EXPECT_EQ(taken, 45);
    EXPECT_EQ(tenthsText(taken), QStringLiteral("4.5"));
}

TEST_P(TakenTest, NoRecordsGiveZero)
{
    add({.key = kOther});
    commit();
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral("2025"), t), 0);
    EXPECT_EQ(daysTaken(kKey, kSick, kAllYears, t), 0);
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025")), t), 0);
    EXPECT_EQ(t.SQLCode, 0);
}

TEST_P(TakenTest, AnotherYearCountsOnlyForAllYears)
{
    add({.year = QStringLiteral("2025"), .day = 2.5});
    add({.year = QStringLiteral("2024"), .day = 3.0});
    commit();
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral("2025"), t), 25);
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral(" 2024 "), t), 30);
    EXPECT_EQ(daysTaken(kKey, kSick, kAllYears, t), 55);
}

TEST_P(TakenTest, RecordsWithoutAStatusDoNotCount)
{
    add({.day = 2.0});
    add({.day = 7.0, .status = std::nullopt});
    commit();
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral("2025"), t), 20);
    EXPECT_EQ(daysTaken(kKey, kSick, kAllYears, t), 20);
}

TEST_P(TakenTest, OnlyTheEmployeeAndExactlyTheType)
{
    add({.day = 1.0});
    add({.key = kOther, .day = 4.0});
    add({.type = kAnnual, .day = 8.0});
    add({.type = QStringLiteral("探亲假（配偶）"), .day = 3.0});
    add({.type = QStringLiteral("探亲假（父母）"), .day = 6.0});
    commit();
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral("2025"), t), 10);
    EXPECT_EQ(daysTaken(kKey, QStringLiteral("探亲假（配偶）"), QStringLiteral("2025"), t), 30);
    EXPECT_EQ(daysTaken(kKey, QStringLiteral("探亲假（父母）"), QStringLiteral("2025"), t), 60);
    EXPECT_EQ(daysTaken(kKey, QStringLiteral("探亲假"), QStringLiteral("2025"), t), 0);
}

TEST_P(TakenTest, TenthsAddUpExactly)
{
    for (int i = 0; i < 30; ++i)
        add({.day = 0.1});
    add({.day = 0.7});
    add({.day = 0.2});
    commit();
    const qint64 taken = daysTaken(kKey, kSick, QStringLiteral("2025"), t);
    EXPECT_EQ(taken, 39);
    EXPECT_EQ(tenthsText(taken), QStringLiteral("3.9"));
}

TEST_P(TakenTest, AnnualCountOfAYearCountsEveryStatus)
{
    add({.type = kAnnual, .status = QStringLiteral("0")});
    add({.type = kAnnual, .status = QStringLiteral("2")});
    add({.type = kAnnual, .status = std::nullopt});
    add({.type = kAnnual, .year = QStringLiteral("2024")});
    add({.type = kSick});
    commit();
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025")), t), 3);
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2024")), t), 1);
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2023")), t), 0);
}

TEST_P(TakenTest, FuneralCountTakesEveryYearButNotRefusals)
{
    add({.type = kFuneral, .year = QStringLiteral("2025"), .status = QStringLiteral("1")});
    add({.type = kFuneral, .year = QStringLiteral("2019"), .status = QStringLiteral("3")});
    add({.type = kFuneral, .year = QStringLiteral("2020"), .status = QStringLiteral("2")});
    add({.type = kFuneral, .year = QStringLiteral("2021"), .status = std::nullopt});
    add({.key = kOther, .type = kFuneral});
    commit();
    EXPECT_EQ(leaveCount(kKey, kFuneral, CountScope::allYearsNotRefused(), t), 2);
}

TEST_P(TakenTest, MaternityCountNeedsTheMiscarriageFlag)
{
    add({.type = kMaternity, .year = QStringLiteral("2023"), .status = QStringLiteral("2"), .int2 = 1});
    add({.type = kMaternity, .year = QStringLiteral("2025"), .status = std::nullopt, .int2 = 1});
    add({.type = kMaternity, .int2 = 0});
    add({.type = kMaternity});
    add({.type = kSick, .int2 = 1});
    commit();
    EXPECT_EQ(leaveCount(kKey, kMaternity, CountScope::allYearsMiscarriages(), t), 2);
    EXPECT_EQ(daysTaken(kKey, kMaternity, kAllYears, t), 20);
}

TEST_P(TakenTest, AFailedReadCountsAsNothingTaken)
{
    add({.day = 2.0});
    add({.type = kAnnual});
    commit();
    t.disconnect();
    EXPECT_EQ(daysTaken(kKey, kSick, QStringLiteral("2025"), t), 0);
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025")), t), 0);
    EXPECT_EQ(t.SQLCode, -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TakenTest, ::testing::ValuesIn(ts::engines()),
                         [](const auto& info) { return ts::engineName(info.param); });

TEST(TakenOnSqlca, TheProgramsTransactionIsTheDefault)
{
    ts::connectSqlca();
    pf::Transaction& t = pf::sqlca();
    ASSERT_TRUE(t.insertRow(QStringLiteral("xjxxb"), {{QStringLiteral("id"), QStringLiteral("J250615100000")},
                                                      {QStringLiteral("xlh"), kKey},
                                                      {QStringLiteral("year"), QStringLiteral("2025")},
                                                      {QStringLiteral("type"), kAnnual},
                                                      {QStringLiteral("day"), 3.5},
                                                      {QStringLiteral("char1"), QStringLiteral("2")}}));
    ASSERT_EQ(t.commit(), 0);
    EXPECT_EQ(daysTaken(kKey, kAnnual, QStringLiteral("2025")), 0);
    EXPECT_EQ(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025"))), 1);
}
