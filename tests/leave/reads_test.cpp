// The leave windows' reads on both engines: the leave taken, the leave
// counts, the rule tables and the employee row, each telling a failed read
// from "no row".
#include "leave/common/arithmetic.h"
#include "leave/records/reads.h"
#include "staff/employee_search.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace leave;
using ts::Engine;

namespace {

// These tests save leave records and rule rows through the test builders or plain SQL, then read
// them back with daysTaken, leaveCount, readRuleTable, readAnnualRules and readEmployee. Sums of
// days come back as whole tenths and rule bounds as whole hundredths, so the checks compare
// integers. Each read returns a wrapper that must be asked failed() before its value is used,
// because zero days, an empty table and a missing employee are all successful results. The leave
// and rule tests run once per database engine on the fixture's transaction t, while the tests on
// sqlca connect it first and pass no transaction.
const QString kKey = QStringLiteral("Y250101090000");
const QString kOther = QStringLiteral("Y250101090001");
const QString kAnnual = QStringLiteral("年休假");
const QString kSick = QStringLiteral("病假");
const QString kFuneral = QStringLiteral("丧假");
const QString kMaternity = QStringLiteral("产假");

// A test names only the fields it cares about. The defaults describe one day of sick leave in 2025
// with status "0", which counts towards the sum. An empty status or int2 is stored as a database
// null, not as an empty string or 0.
struct Rec {
    QString key = kKey;
    QString type = kSick;
    QString year = QStringLiteral("2025");
    double day = 1.0;
    std::optional<QString> status = QStringLiteral("0");
    std::optional<int> int2 = std::nullopt;
};

} // namespace

class TakenTest : public ts::DatabaseTest {
protected:
    // m_n grows before it is used, so the ids run J000000000001, J000000000002 and so on, and stay
    // distinct within a test. The record goes in through t, the transaction the helpers below read
    // from.
    void add(const Rec& r)
    {
        ts::addLeaveRecord({{"id", QStringLiteral("J%1").arg(++m_n, 12, 10, QLatin1Char('0'))},
                            {"xlh", r.key},
                            {"year", r.year},
                            {"type", r.type},
                            {"day", r.day},
                            {"char1", r.status ? QVariant(*r.status) : QVariant()},
                            {"int2", r.int2 ? QVariant(*r.int2) : QVariant()}},
                           t);
    }
    // Gives the sum in tenths of a day. A failed read is reported with the database's error text
    // and turned into -1, so the wrapper is not dereferenced and the caller's comparison fails
    // too.
    qint64 taken(const QString& key, const QString& type, const std::optional<QString>& year)
    {
        const Read<qint64> r = daysTaken(key, type, year, t);
        EXPECT_FALSE(r.failed()) << t.SQLErrText.toStdString();
        return r.failed() ? -1 : *r;
    }
    // Works like taken, but for the number of records: the scope decides which years, statuses and
    // flags count, and the days play no part.
    int count(const QString& key, const QString& type, const CountScope& scope)
    {
        const Read<int> r = leaveCount(key, type, scope, t);
        EXPECT_FALSE(r.failed()) << t.SQLErrText.toStdString();
        return r.failed() ? -1 : *r;
    }
    int m_n = 0;
};

// Statuses "0", "1" and "3" count and "2" does not: 2.0 + 1.5 + 1.0 is 4.5 days, read as 45
// tenths, and the 5.0 days are left out.
TEST_P(TakenTest, SumLeavesOutRefusedRecords)
{
    add({.day = 2.0, .status = QStringLiteral("0")});
    add({.day = 1.5, .status = QStringLiteral("1")});
    add({.day = 1.0, .status = QStringLiteral("3")});
    add({.day = 5.0, .status = QStringLiteral("2")});
    const qint64 sum = taken(kKey, kSick, QStringLiteral("2025"));
    EXPECT_EQ(sum, 45);
    EXPECT_EQ(tenthsText(sum), QStringLiteral("4.5"));
}

TEST_P(TakenTest, NoRecordsGiveZero)
{
    // Another employee's record keeps the table from being empty, so the zeros below also show
    // that the key is applied.
    add({.key = kOther});
    EXPECT_EQ(taken(kKey, kSick, QStringLiteral("2025")), 0);
    EXPECT_EQ(taken(kKey, kSick, kAllYears), 0);
    EXPECT_EQ(count(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025"))), 0);
    // Finding nothing must leave the transaction without an error, since zero is a valid answer
    // here.
    EXPECT_EQ(t.SQLCode, 0);
}

TEST_P(TakenTest, AnotherYearCountsOnlyForAllYears)
{
    add({.year = QStringLiteral("2025"), .day = 2.5});
    add({.year = QStringLiteral("2024"), .day = 3.0});
    EXPECT_EQ(taken(kKey, kSick, QStringLiteral("2025")), 25);
    // The blanks around the year are ignored: " 2024 " finds the 3.0 days stored under "2024".
    EXPECT_EQ(taken(kKey, kSick, QStringLiteral(" 2024 ")), 30);
    EXPECT_EQ(taken(kKey, kSick, kAllYears), 55);
}

// A null status is left out of the sum just as a refusal is, both for one year and for all years:
// 2.0 days give 20, not 90.
TEST_P(TakenTest, RecordsWithoutAStatusDoNotCount)
{
    add({.day = 2.0});
    add({.day = 7.0, .status = std::nullopt});
    EXPECT_EQ(taken(kKey, kSick, QStringLiteral("2025")), 20);
    EXPECT_EQ(taken(kKey, kSick, kAllYears), 20);
}

TEST_P(TakenTest, OnlyTheEmployeeAndExactlyTheType)
{
    add({.day = 1.0});
    add({.key = kOther, .day = 4.0});
    add({.type = kAnnual, .day = 8.0});
    add({.type = QStringLiteral("探亲假（配偶）"), .day = 3.0});
    add({.type = QStringLiteral("探亲假（父母）"), .day = 6.0});
    EXPECT_EQ(taken(kKey, kSick, QStringLiteral("2025")), 10);
    EXPECT_EQ(taken(kKey, QStringLiteral("探亲假（配偶）"), QStringLiteral("2025")), 30);
    EXPECT_EQ(taken(kKey, QStringLiteral("探亲假（父母）"), QStringLiteral("2025")), 60);
    // The type must match as a whole. The common beginning of the two stored types finds neither
    // of them, so the result is 0 and not 90.
    EXPECT_EQ(taken(kKey, QStringLiteral("探亲假"), QStringLiteral("2025")), 0);
}

// Thirty times 0.1 plus 0.7 and 0.2 is 3.9 days. Adding these as binary fractions can end just
// beside 3.9, and cutting that off could give 38 tenths, so the test asks for exactly 39.
TEST_P(TakenTest, TenthsAddUpExactly)
{
    for (int i = 0; i < 30; ++i)
        add({.day = 0.1});
    add({.day = 0.7});
    add({.day = 0.2});
    const qint64 sum = taken(kKey, kSick, QStringLiteral("2025"));
    EXPECT_EQ(sum, 39);
    EXPECT_EQ(tenthsText(sum), QStringLiteral("3.9"));
}

// Unlike the sum, this count takes refused records and those with a null status: the first three
// give 3 for 2025. The 2024 record counts only for its own year, and the sick leave for neither.
TEST_P(TakenTest, AnnualCountOfAYearCountsEveryStatus)
{
    add({.type = kAnnual, .status = QStringLiteral("0")});
    add({.type = kAnnual, .status = QStringLiteral("2")});
    add({.type = kAnnual, .status = std::nullopt});
    add({.type = kAnnual, .year = QStringLiteral("2024")});
    add({.type = kSick});
    EXPECT_EQ(count(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025"))), 3);
    EXPECT_EQ(count(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2024"))), 1);
    EXPECT_EQ(count(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2023"))), 0);
}

// Only the 2025 and 2019 records count. The 2020 one is refused, the 2021 one has a null status
// and the last belongs to another employee, which leaves 2.
TEST_P(TakenTest, FuneralCountTakesEveryYearButNotRefusals)
{
    add({.type = kFuneral, .year = QStringLiteral("2025"), .status = QStringLiteral("1")});
    add({.type = kFuneral, .year = QStringLiteral("2019"), .status = QStringLiteral("3")});
    add({.type = kFuneral, .year = QStringLiteral("2020"), .status = QStringLiteral("2")});
    add({.type = kFuneral, .year = QStringLiteral("2021"), .status = std::nullopt});
    add({.key = kOther, .type = kFuneral});
    EXPECT_EQ(count(kKey, kFuneral, CountScope::allYearsNotRefused()), 2);
}

// The count looks at int2 = 1 and ignores the status, so the refused record and the one with a
// null status make 2. The sum does the reverse: it drops those two and adds the two one-day
// records with status "0", whatever their int2, which gives 20 tenths.
TEST_P(TakenTest, MaternityCountNeedsTheMiscarriageFlag)
{
    add({.type = kMaternity, .year = QStringLiteral("2023"), .status = QStringLiteral("2"), .int2 = 1});
    add({.type = kMaternity, .year = QStringLiteral("2025"), .status = std::nullopt, .int2 = 1});
    add({.type = kMaternity, .int2 = 0});
    add({.type = kMaternity});
    add({.type = kSick, .int2 = 1});
    EXPECT_EQ(count(kKey, kMaternity, CountScope::allYearsMiscarriages()), 2);
    EXPECT_EQ(taken(kKey, kMaternity, kAllYears), 20);
}

TEST_P(TakenTest, AFailedReadIsToldApartFromNothingTaken)
{
    add({.day = 2.0});
    add({.type = kAnnual});
    // The records are already stored when the connection goes, so an answer of zero from here on
    // would be wrong. Each read has to report a failure instead.
    t.disconnect();
    EXPECT_TRUE(daysTaken(kKey, kSick, QStringLiteral("2025"), t).failed());
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_TRUE(daysTaken(kKey, kSick, kAllYears, t).failed());
    EXPECT_TRUE(leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025")), t).failed());
    EXPECT_TRUE(readRuleTable(QStringLiteral("gxjb"), {}, t).failed());
    EXPECT_TRUE(readAnnualRules(t).failed());
}

// Runs each TakenTest case once for every engine that ts::engines() lists.
INSTANTIATE_TEST_SUITE_P(Engines, TakenTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

TEST(TakenOnSqlca, TheProgramsTransactionIsTheDefault)
{
    ts::connectSqlca();
    // Neither this builder call nor the reads below name a transaction, so they must all end up on
    // sqlca. The record is refused, which makes the sum 0 while the count of any status is still
    // 1.
    ts::addLeaveRecord({{"id", "J250615100000"}, {"xlh", kKey}, {"type", kAnnual}, {"day", 3.5}, {"char1", "2"}});
    EXPECT_EQ(*daysTaken(kKey, kAnnual, QStringLiteral("2025")), 0);
    EXPECT_EQ(*leaveCount(kKey, kAnnual, CountScope::yearAnyStatus(QStringLiteral("2025"))), 1);
}

// --- rule tables ------------------------------------------------------------

class RuleTableTest : public TakenTest {
protected:
    void exec(const QString& sql)
    {
        // ASSERT_TRUE leaves only this helper, not the test that called it. The test goes on with
        // the failure already recorded.
        ASSERT_TRUE(t.execute(sql)) << t.SQLErrText.toStdString();
    }
};

TEST_P(RuleTableTest, RowsComeByIdWithBoundsInHundredthsAndNullsAbsent)
{
    exec(QStringLiteral("delete from gxjb"));
    // The rows go in as 2, 1, 3 so that coming back as 1, 2, 3 shows the reader's ordering. Nulls
    // are spread over text, bound and day columns to check each kind.
    exec(QStringLiteral("insert into gxjb (id, dw, gl1, gl2, y_day, k_day, y_year, ok) values "
                        "('2', 'b', 10, 19.99, 10, 3, 2, '1'), ('1', 'a', 1.25, 9.9, 5, null, 1, null), "
                        "('3', null, null, 99, null, 0, 3, '0')"));
    // Columns named in the list arrive in the row's extra map under their own names, beside the
    // fixed fields.
    const auto rows = readRuleTable(QStringLiteral("gxjb"), {QStringLiteral("y_year")}, t);
    ASSERT_FALSE(rows.failed()) << t.SQLErrText.toStdString();
    ASSERT_EQ(rows->size(), 3);
    const rules::RuleRow& first = rows->at(0);
    EXPECT_EQ(first.id, QStringLiteral("1"));
    EXPECT_EQ(first.dw.toString(), QStringLiteral("a"));
    EXPECT_EQ(first.gl1, 125);
    EXPECT_EQ(first.gl2, 990);
    EXPECT_EQ(first.yDay, 5);
    // This asks whether a value is present at all: a k_day stored as 0 would count as present and
    // fail here.
    EXPECT_FALSE(first.kDay);
    EXPECT_TRUE(first.ok.isNull());
    EXPECT_EQ(first.extra.value(QStringLiteral("y_year")).toInt(), 1);
    // 19.99 times 100 in binary can fall just under 1999, so the conversion has to round; cutting
    // off would give 1998.
    EXPECT_EQ(rows->at(1).gl2, 1999);
    EXPECT_EQ(rows->at(1).kDay, 3);
    const rules::RuleRow& last = rows->at(2);
    EXPECT_FALSE(last.gl1);
    EXPECT_FALSE(last.yDay);
    EXPECT_TRUE(last.dw.isNull());
}

TEST_P(RuleTableTest, TheTablesOwnColumnsComeByName)
{
    exec(QStringLiteral("delete from tqjb"));
    exec(QStringLiteral("insert into tqjb (id, dw, dx, hun, type, gl1, gl2, y_day, k_day) values "
                        "('1', '职工', '配偶', '已婚', '探亲假（配偶）', 1, 99, 30, 0)"));
    const auto rows = readRuleTable(QStringLiteral("tqjb"), {QStringLiteral("dx"), QStringLiteral("hun"),
                                                              QStringLiteral("type")}, t);
    ASSERT_FALSE(rows.failed()) << t.SQLErrText.toStdString();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).extra.value(QStringLiteral("dx")).toString(), QStringLiteral("配偶"));
    EXPECT_EQ(rows->at(0).extra.value(QStringLiteral("hun")).toString(), QStringLiteral("已婚"));
    EXPECT_EQ(rows->at(0).extra.value(QStringLiteral("type")).toString(), QStringLiteral("探亲假（配偶）"));
}

TEST_P(RuleTableTest, TheAnnualTablesComeTogether)
{
    // Empties one of the three tables to show that a table without rows is a successful read with
    // an empty list, and does not fail the other two.
    exec(QStringLiteral("delete from sjb"));
    const auto rules = readAnnualRules(t);
    ASSERT_FALSE(rules.failed()) << t.SQLErrText.toStdString();
    EXPECT_FALSE(rules->gxjb.isEmpty());
    EXPECT_TRUE(rules->sjb.isEmpty());
    EXPECT_FALSE(rules->bjb.isEmpty());
}

// One missing table fails the whole set of annual rules, while a table that still exists can be
// read afterwards on the same transaction.
TEST_P(RuleTableTest, AMissingTableIsAFailedRead)
{
    exec(QStringLiteral("drop table bjb"));
    EXPECT_TRUE(readRuleTable(QStringLiteral("bjb"), {}, t).failed());
    EXPECT_TRUE(readAnnualRules(t).failed());
    EXPECT_FALSE(readRuleTable(QStringLiteral("gxjb"), {}, t).failed());
}

INSTANTIATE_TEST_SUITE_P(Engines, RuleTableTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

// --- the employee row -------------------------------------------------------

class EmployeeReadTest : public ::testing::Test {
protected:
    // The employee tests pass no transaction to the builder or the reader, so sqlca must be
    // connected before either is used.
    void SetUp() override { ts::connectSqlca(); }
};

TEST_F(EmployeeReadTest, TheRowIsReadByColumnName)
{
    ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "李四"}, {"zt", QVariant()}, {"nxj", "0"}});
    const QStringList columns = lookupColumns() + QStringList{QStringLiteral("nxj")};
    const auto found = readEmployee(staff::kByCode, QStringLiteral("002"), columns);
    ASSERT_FALSE(found.failed());
    // The result has two layers: the read succeeded, and inside it a row was found. Both must hold
    // before the double dereference below.
    ASSERT_TRUE(*found);
    const data::EmployeeRow& e = **found;
    EXPECT_EQ(e.text(QStringLiteral("id")), QStringLiteral("Y2"));
    EXPECT_EQ(e.text(QStringLiteral("name")), QStringLiteral("李四"));
    EXPECT_EQ(e.text(QStringLiteral("sfz")), QStringLiteral("110101198001011234"));
    EXPECT_EQ(e.value(QStringLiteral("nxj")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(e.value(QStringLiteral("zt")).isNull());
    // A null column keeps its null in value(), but text() gives an empty string that is not null,
    // ready to be shown.
    EXPECT_FALSE(e.text(QStringLiteral("zt")).isNull()); // shown as ""
    // A column that was not asked for is absent from the row, which has() tells apart from a
    // column that was read as null.
    EXPECT_FALSE(e.has(QStringLiteral("ygz")));
}

TEST_F(EmployeeReadTest, NoRowIsNoEmployeeAndAnErrorIsAFailedRead)
{
    const auto none = readEmployee(staff::kByName, QStringLiteral("无此人"), lookupColumns());
    ASSERT_FALSE(none.failed());
    EXPECT_FALSE(*none);
    // With the table renamed the query itself fails, so the result must be failed() and not the
    // "no employee" seen above.
    ASSERT_TRUE(pf::sqlca().execute(QStringLiteral("alter table main rename to main_away")));
    const auto failed = readEmployee(staff::kByCode, QStringLiteral("001"), lookupColumns());
    EXPECT_TRUE(failed.failed());
    EXPECT_FALSE(pf::sqlca().SQLErrText.isEmpty());
}
