/*
 * Reads the employee, the leave records in xjxxb and the rule tables, and turns database values
 * into scaled whole numbers and named rows. Each query builds its column list or conditions in
 * step with its binds, runs once on the given transaction and passes through readResult or a
 * failed() test, so an error does not end up as a zero. The amounts fit the rules: days taken in
 * tenths, range bounds in hundredths, y_day and k_day as whole numbers. A missing value stays
 * absent in a rule row but becomes 0 in a sum or a count.
 */
#include "leave/records/reads.h"
#include "platform/text.h"
#include "staff/employee_search.h"

#include <cmath>

namespace leave {

namespace {

// Bound wherever refused records are left out, so the sums and the counts agree on what refused
// means.
const QString kRefused = QStringLiteral("2");

// A table name cannot be bound as a parameter and goes into the SQL text, so readRuleTable takes
// only names in this list.
const QStringList kRuleTables = {QStringLiteral("gxjb"), QStringLiteral("sjb"),    QStringLiteral("bjb"),
                                 QStringLiteral("hjb"),  QStringLiteral("sangjb"), QStringLiteral("tqjb"),
                                 QStringLiteral("cjb")};
// Serves both as the select list and as the names given to NamedRow, which pairs them with the
// values by position.
const QStringList kRuleCore = {QStringLiteral("id"),    QStringLiteral("dw"),    QStringLiteral("gl1"),
                               QStringLiteral("gl2"),   QStringLiteral("y_day"), QStringLiteral("k_day"),
                               QStringLiteral("ok")};
const QStringList kRuleExtras = {QStringLiteral("dx"),  QStringLiteral("hun"),    QStringLiteral("type"),
                                 QStringLiteral("sex"), QStringLiteral("y_year"), QStringLiteral("k_year")};

// A number comes back as a number or, from some drivers, as decimal text.
std::optional<qint64> scaled(const QVariant& v, int factor)
{
    // NULL stays apart from 0 because the rules treat a limit without a value differently from a
    // limit of 0.
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    // Rounding rather than cutting off matters: 0.29 * 100 is 28.999... in binary and must give
    // 29. Halves go away from zero, so 2.5 with factor 1 gives 3.
    return std::llround(x * factor);
}

qint64 wholeOrZero(const QVariant& v)
{
    // A SQL sum over no rows is NULL, which here means nothing taken.
    return scaled(v, 1).value_or(0);
}

// The first value of a one-row aggregate.
Read<qint64> aggregate(pf::Transaction& t, const QString& sql, const pf::Binds& binds)
{
    const auto row = t.selectRow(sql, binds);
    // The 0 also stands in when the select gave no row because it failed; the transaction goes
    // along so that readResult can tell the two apart.
    return data::readResult(t, row && !row->isEmpty() ? wholeOrZero(row->at(0)) : qint64(0));
}

} // namespace

const QStringList& lookupColumns()
{
    static const QStringList cols = {QStringLiteral("id"),  QStringLiteral("code"), QStringLiteral("name"),
                                     QStringLiteral("zw"),  QStringLiteral("bm"),   QStringLiteral("sex"),
                                     QStringLiteral("hun"), QStringLiteral("sfz"),  QStringLiteral("times"),
                                     QStringLiteral("zt")};
    return cols;
}

Read<std::optional<data::EmployeeRow>> readEmployee(const QString& by, const QString& text, const QStringList& columns)
{
    using Found = std::optional<data::EmployeeRow>;
    // The search column is limited to the three known ones; any other name finds nobody and runs
    // no query.
    if (by != staff::kByCode && by != staff::kByName && by != staff::kByPy)
        return Found();
    const auto row = staff::readEmployee(columns.join(QStringLiteral(", ")), by, text);
    // staff::readEmployee is given no transaction, so the outcome is judged on pf::sqlca().
    return data::readResult(pf::sqlca(), row ? Found(data::EmployeeRow(columns, *row)) : Found());
}

// Records of 1.5 and 0.5 days become 15 and 5 and give 20 tenths. The year condition comes last in
// both the text and the binds, because the placeholders are filled by position.
Read<qint64> daysTaken(const QString& employeeKey, const QString& type, const std::optional<QString>& year,
                       pf::Transaction& t)
{
    // Each day is made whole tenths before the sum, so no engine adds binary
    // fractions; "<>" also leaves out a record without a status.
    QString sql = QStringLiteral("select sum(round(day * 10)) from xjxxb where xlh = ? and type = ? and char1 <> ?");
    pf::Binds binds{employeeKey, type, kRefused};
    if (year) {
        sql += QStringLiteral(" and year = ?");
        binds << pf::trim(*year);
    }
    return aggregate(t, sql, binds);
}

// The binds must follow the placeholders from left to right: a type and the refused status for
// each sum, the counted type, the key and the year, then the list of types. With two types that
// makes 4 + 1 + 2 + 3 = 10 binds.
Read<YearTaken> yearTaken(const QString& employeeKey, const QString& year, const QStringList& types,
                          const QString& countedType, pf::Transaction& t)
{
    // The sums of daysTaken and the count of leaveCount as conditions on the
    // rows of the year, so its records are read once.
    QStringList columns, marks;
    pf::Binds binds;
    for (const QString& type : types) {
        // The status test sits inside each sum and not in the where clause, since the count in the
        // same row must include refused records. A type without qualifying records sums to NULL
        // and is read as 0.
        columns << QStringLiteral("sum(case when type = ? and char1 <> ? then round(day * 10) end)");
        binds << type << kRefused;
    }
    columns << QStringLiteral("sum(case when type = ? then 1 else 0 end)");
    binds << countedType << employeeKey << pf::trim(year);
    // The counted type joins the list so that its rows are read even when no sum asks for them; a
    // type named twice in the list changes nothing.
    for (const QString& type : types + QStringList{countedType}) {
        marks << QStringLiteral("?");
        binds << type;
    }
    // Both texts go into one arg call, which fills the two places in a single pass and does not
    // search the inserted text for markers.
    const auto row = t.selectRow(QStringLiteral("select %1 from xjxxb where xlh = ? and year = ? and type in (%2)")
                                     .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                 binds);
    YearTaken taken;
    // The fallback to 0 keeps one entry for each type, so a caller can index tenths by the
    // position of the type.
    for (int i = 0; i < types.size(); ++i)
        taken.tenths << (row && i < row->size() ? wholeOrZero(row->at(i)) : 0);
    // The count is the column after the sums, hence the index types.size().
    taken.count = row && row->size() > types.size() ? int(wholeOrZero(row->at(types.size()))) : 0;
    return data::readResult(t, taken);
}

// Each scope option adds its condition and its bind together, so any combination of them keeps the
// placeholders and the values in step.
Read<int> leaveCount(const QString& employeeKey, const QString& type, const CountScope& scope, pf::Transaction& t)
{
    QString sql = QStringLiteral("select count(*) from xjxxb where xlh = ? and type = ?");
    pf::Binds binds{employeeKey, type};
    if (scope.year) {
        sql += QStringLiteral(" and year = ?");
        binds << pf::trim(*scope.year);
    }
    if (scope.leaveOutRefused) {
        sql += QStringLiteral(" and char1 <> ?");
        binds << kRefused;
    }
    if (scope.miscarriagesOnly) {
        sql += QStringLiteral(" and int2 = ?");
        binds << 1;
    }
    const Read<qint64> n = aggregate(t, sql, binds);
    // The failure is passed on before the value is taken out, as a failed read has no count to
    // give.
    if (n.failed())
        return Read<int>::failure();
    return static_cast<int>(*n);
}

namespace {

rules::RuleRow ruleRow(const data::NamedRow& r, const QStringList& extraColumns)
{
    rules::RuleRow rule;
    rule.id = r.text(QStringLiteral("id"));
    rule.dw = r.value(QStringLiteral("dw"));
    // The range bounds are kept in hundredths, so a bound of 2.5 becomes 250 and is compared with
    // an age of 30 as 3000, without fractions.
    rule.gl1 = scaled(r.value(QStringLiteral("gl1")), 100);
    rule.gl2 = scaled(r.value(QStringLiteral("gl2")), 100);
    rule.yDay = scaled(r.value(QStringLiteral("y_day")), 1);
    rule.kDay = scaled(r.value(QStringLiteral("k_day")), 1);
    rule.ok = r.value(QStringLiteral("ok"));
    for (const QString& c : extraColumns)
        rule.extra.insert(c, r.value(c));
    return rule;
}

} // namespace

Read<rules::RuleTable> readRuleTable(const QString& table, const QStringList& extraColumns, pf::Transaction& t)
{
    // Table and column names come from the program, never from input.
    Q_ASSERT(kRuleTables.contains(table));
    QStringList columns = kRuleCore;
    for (const QString& c : extraColumns) {
        Q_ASSERT(kRuleExtras.contains(c));
        // Q_ASSERT is gone from a release build, so the test is made again: an unknown column
        // stays out of the SQL, and an unknown table fails below before any query.
        if (kRuleExtras.contains(c))
            columns << c;
    }
    if (!kRuleTables.contains(table))
        return Read<rules::RuleTable>::failure();
    // The order by id is part of the result: the rules take the first row that fits, so another
    // order could grant other days.
    const QList<pf::Row> rows = t.selectAll(
        QStringLiteral("select %1 from %2 order by id").arg(columns.join(QStringLiteral(", ")), table));
    if (t.failed())
        return Read<rules::RuleTable>::failure();
    rules::RuleTable out;
    for (const pf::Row& values : rows)
        out << ruleRow(data::NamedRow(columns, values), extraColumns);
    return out;
}

Read<rules::AnnualRules> readAnnualRules(pf::Transaction& t)
{
    // The three tables in one read, each in order of id.
    const QStringList tables = {QStringLiteral("gxjb"), QStringLiteral("sjb"), QStringLiteral("bjb")};
    QStringList parts;
    // The part number marks the table a row came from, 0 for gxjb, 1 for sjb and 2 for bjb, so
    // that the joined result can be split again.
    for (int i = 0; i < tables.size(); ++i)
        parts << QStringLiteral("select %1 as part, %2 from %3").arg(i).arg(kRuleCore.join(QStringLiteral(", ")), tables[i]);
    // A union all promises no order of its own; sorting by part and id keeps the rows of each
    // table in order of id.
    const QList<pf::Row> rows = t.selectAll(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by part, id"));
    if (t.failed())
        return Read<rules::AnnualRules>::failure();
    const QStringList columns = QStringList{QStringLiteral("part")} + kRuleCore;
    rules::RuleTable read[3];
    for (const pf::Row& values : rows) {
        const data::NamedRow r(columns, values);
        const int part = int(wholeOrZero(r.value(QStringLiteral("part"))));
        // The part is used as an array index, so a value outside 0 to 2 is dropped.
        if (part >= 0 && part < 3)
            read[part] << ruleRow(r, {});
    }
    // The positions must match both the list of tables above and the order of the fields in
    // AnnualRules.
    return rules::AnnualRules{read[0], read[1], read[2]};
}

Read<std::optional<data::EmployeeRow>> readEmployeeByKey(const QString& key, const QStringList& columns,
                                                         pf::Transaction& t)
{
    using Found = std::optional<data::EmployeeRow>;
    // Only the key is bound; the column names go into the SQL text and must therefore be program
    // constants.
    const auto row = t.selectRow(QStringLiteral("select %1 from main where id = ?").arg(columns.join(u", ")), {key});
    return data::readResult(t, row ? Found(data::EmployeeRow(columns, *row)) : Found());
}

} // namespace leave
