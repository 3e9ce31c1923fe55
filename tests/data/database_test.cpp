/*
 * Checks the database a test starts with and the schema text behind it. The tests that take an
 * engine go through the inherited transaction t and read what is already there: the tables, the
 * reference rows, the administrator's digest and the leave rules. The remaining tests need no
 * connection and work on the schema text, the widths loaded from it and the statement splitter.
 * The last one relies on that splitter to reach the column lines it compares with the column
 * definitions.
 */
#include "data/database.h"
#include "data/employee_defs.h"
#include "data/leave_records.h"
#include "platform/password.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace pf;
using ts::Engine;

class DatabaseTest : public ts::DatabaseTest {
protected:
    QList<Row> rows(const QString& sql, const Binds& b = {}) { return t.selectAll(sql, b); }
};

TEST_P(DatabaseTest, EverySixteenTablesAreThere)
{
    for (const char* table : {"main", "xjxxb", "bmb", "zwb", "ztb", "type", "pyb", "ryb", "gxjb", "sjb", "bjb",
                              "hjb", "sangjb", "tqjb", "cjb", "wjb"}) {
        t.selectAll(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)));
        // Only the error code counts, so an empty table passes; EXPECT lets the loop go on and
        // name each table that fails.
        EXPECT_NE(t.SQLCode, -1) << table << ": " << t.SQLErrText.toStdString();
    }
}

TEST_P(DatabaseTest, ReferenceRows)
{
    const auto types = rows(QStringLiteral("select mc from type"));
    QStringList names;
    for (const Row& r : types)
        names << r[0].toString();
    EXPECT_EQ(names, (QStringList{"年休假", "病假", "事假", "婚假", "丧假", "产假", "探亲假（配偶）", "探亲假（父母）"}));
    // Seven characters, the full-width brackets among them, at two bytes each in GBK make 14.
    EXPECT_EQ(gbkLen(QStringLiteral("探亲假（配偶）")), 14);

    EXPECT_EQ(rows(QStringLiteral("select ztm from ztb where ztm = ?"), {QStringLiteral("在职")}).size(), 1);

    const auto zhang = rows(QStringLiteral("select py from pyb where hn = ?"), {QStringLiteral("张")});
    // ASSERT stops here on an empty result, because the next line indexes the first row.
    ASSERT_EQ(zhang.size(), 1);
    EXPECT_EQ(zhang[0][0].toString(), QStringLiteral("zhang"));
    const auto n = rows(QStringLiteral("select count(*) from pyb"));
    EXPECT_GT(n[0][0].toInt(), 20000);
    // every row one double-byte GBK character with a serial of at most 5
    const auto longest = rows(QStringLiteral("select max(length(xh)) from pyb"));
    EXPECT_LE(longest[0][0].toInt(), 5);
}

TEST_P(DatabaseTest, TheAdministratorRowHoldsADigestOfTheInitialPassword)
{
    const auto admin = rows(QStringLiteral("select name, password from ryb where code = ?"), {data::kAdminCode});
    ASSERT_EQ(admin.size(), 1);
    const QString stored = admin[0][1].toString();
    EXPECT_TRUE(isPasswordDigest(stored));
    // A stored plain password would fail here, and a digest of some other password on the next
    // line.
    EXPECT_NE(stored, ts::kTestAdminPassword);
    EXPECT_TRUE(verifyPasswordDigest(stored, ts::kTestAdminPassword));
}

TEST_P(DatabaseTest, LeaveRuleRowsMeetTheReadersContract)
{
    // exactly one matching row for every value a reader can ask for
    auto matches = [&](const QString& table, const QString& extra, const Binds& b, double x) {
        // Placeholders are filled by position: those in extra stand before gl1 and gl2, so its
        // values go first and x follows twice.
        Binds all = b;
        all << x << x;
        // Both ends are inclusive: ranges 0 to 1 and 1 to 2 would give two rows for 1, while a gap
        // between ranges gives none. A non-empty extra must end in "and".
        return rows(QStringLiteral("select y_day from %1 where %2 gl1 <= ? and gl2 >= ?").arg(table, extra), all).size();
    };
    // Counting whole tenths gives 0.0 to 60.0 without adding up rounding errors; 5 becomes 0.5.
    for (int tenths = 0; tenths <= 600; ++tenths) {
        EXPECT_EQ(matches(QStringLiteral("gxjb"), {}, {}, tenths / 10.0), 1) << "gxjb " << tenths;
        EXPECT_EQ(matches(QStringLiteral("bjb"), {}, {}, tenths / 10.0), 1) << "bjb " << tenths;
    }
    for (int age = 0; age <= 120; age += 1) {
        EXPECT_EQ(matches(QStringLiteral("sangjb"), {}, {}, age), 1);
        for (const char* code : {"2", "3", "4", "5"})
            EXPECT_EQ(matches(QStringLiteral("tqjb"), QStringLiteral("dw = ? and"), {QString::fromLatin1(code)}, age), 1)
                << code << " " << age;
        // A marriage leave rule is picked by sex and kind as well, so each of the four pairs must
        // cover the ages by itself.
        for (const QString& sex : {QStringLiteral("男"), QStringLiteral("女")})
            for (int kind : {0, 1})
                EXPECT_EQ(matches(QStringLiteral("hjb"), QStringLiteral("dw = ? and k_day = ? and"), {sex, kind}, age), 1);
    }
    EXPECT_EQ(rows(QStringLiteral("select y_day from sjb")).size(), 1);
    // The codes are bound as text, "1" to "14", and each must have a single row.
    for (int code = 1; code <= 14; ++code)
        EXPECT_EQ(rows(QStringLiteral("select y_day from cjb where dw = ?"), {QString::number(code)}).size(), 1) << code;
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTest, ::testing::ValuesIn(ts::engines()), ts::engineParam);

TEST(Schema, WidthsComeFromTheSchema)
{
    ColumnWidths w;
    data::loadColumnWidths(w);
    EXPECT_EQ(w.width(QStringLiteral("xjxxb"), QStringLiteral("liy")), 100);
    EXPECT_EQ(w.width(QStringLiteral("main"), QStringLiteral("name")), 20);
    EXPECT_EQ(w.width(QStringLiteral("TYPE"), QStringLiteral("MC")), 30);
    EXPECT_EQ(w.width(QStringLiteral("main"), QStringLiteral("nl")), 0);
}

TEST(Schema, StatementsSplitWithoutComments)
{
    const QStringList s = data::splitStatements(QStringLiteral("-- c\ncreate table a (\n x int\n);\n\ninsert into a values (1);\n"));
    ASSERT_EQ(s.size(), 2);
    // The comment line and the closing semicolon go, but the inner line breaks stay; the schema
    // test below splits on them.
    EXPECT_EQ(s[0], QStringLiteral("create table a (\n x int\n)"));
}

// The columns the windows' data objects take of main and xjxxb are typed as
// the schema types them: a decimal with its digits and places, so a grid
// knows the widest figure it holds.
TEST(SchemaTypes, EmployeeAndLeaveColumnsAreTypedAsTheSchemaTypesThem)
{
    const QRegularExpression table(QStringLiteral("^create table (\\w+)"));
    // Group 2 is the whole type, 3 and 4 the digits and places: numeric(5,1) gives 5 and 1.
    const QRegularExpression column(QStringLiteral("^\\s*(\\w+) (varchar|integer|numeric\\((\\d+),(\\d+)\\))"));
    const std::pair<const char*, pf::Column (*)(const QString&)> tables[] = {{"main", data::mainColumn},
                                                                             {"xjxxb", data::xjxxbColumn}};
    int checked = 0;
    for (const QString& stmt : data::splitStatements(data::schemaText())) {
        const auto tm = table.match(stmt);
        // A statement that creates no table captures an empty name, which matches neither entry,
        // so it is skipped.
        const auto which = std::find_if(std::begin(tables), std::end(tables),
                                        [&](const auto& t) { return tm.captured(1) == QLatin1String(t.first); });
        if (!tm.hasMatch() || which == std::end(tables))
            continue;
        for (const QString& line : stmt.split(u'\n')) {
            const auto cm = column.match(line);
            if (!cm.hasMatch())
                continue;
            const pf::Column c = which->second(cm.captured(1));
            const std::string name = tm.captured(1).toStdString() + '.' + cm.captured(1).toStdString();
            if (cm.captured(2) == u"varchar") {
                EXPECT_EQ(c.type, pf::ColType::Text) << name;
            } else if (cm.captured(2) == u"integer") {
                EXPECT_EQ(c.type, pf::ColType::Long) << name;
            } else {
                EXPECT_EQ(c.type, pf::ColType::Decimal) << name;
                EXPECT_EQ(c.digits, cm.captured(3).toInt()) << name;
                EXPECT_EQ(c.decimals, cm.captured(4).toInt()) << name;
            }
            ++checked;
        }
    }
    // Without this count, a schema layout the patterns no longer match would pass with nothing
    // compared. Adding a column of these types to either table changes the sum.
    EXPECT_EQ(checked, 35 + 23);
}
