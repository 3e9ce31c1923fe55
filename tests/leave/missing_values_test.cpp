// What every leave window's rules make of a column without a value, an
// empty text, another text and the text that entitles, one column at a time,
// for an employee whom every other column entitles: a NULL status, flag, sex
// or marital status refuses nothing; the empty text is compared as a value.
// No database, no window.
#include "leave/rules/annual.h"
#include "leave/rules/funeral.h"
#include "leave/rules/home_visit.h"
#include "leave/rules/marriage.h"
#include "leave/rules/maternity.h"
#include "rule_rows.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace leave::rules;

namespace {

using leavetest::ruleRow;

const QString kPasses = QStringLiteral("passes");

// Rule rows over all ages and years: annual 10 days from 10 years; marriage
// 10 days for a first marriage at 23 and over, 3 for a remarriage; funeral 3
// days; spouse 30 days, parents 20 once a year and 12 every four years.
RuleRow over(const char* id, const QVariant& dw, qint64 gl1, qint64 gl2, qint64 days, qint64 kDay = 0)
{
    return ruleRow(id, dw, gl1 * 100, gl2 * 100, days, kDay);
}

AnnualRules annualRows()
{
    AnnualRules r;
    r.gxjb = {over("1", {}, 0, 9, 5), over("2", {}, 10, 99, 10)};
    r.sjb = {over("1", {}, 0, 99, 20)};
    r.bjb = {over("1", {}, 0, 99, 60)};
    return r;
}

RuleTable hjb()
{
    return {over("1", QStringLiteral("男"), 23, 150, 10), over("2", QStringLiteral("女"), 23, 150, 10),
            over("3", QStringLiteral("男"), 0, 150, 3, 1), over("4", QStringLiteral("女"), 0, 150, 3, 1)};
}

RuleTable tqjb()
{
    return {over("1", kSpouseRowCode, 0, 150, 30), over("2", QStringLiteral("3"), 0, 150, 20),
            over("3", QStringLiteral("5"), 0, 150, 12)};
}

QString days(qint64 tenths)
{
    return QString::number(tenths / 10.0);
}

QString homeVisit(const HomeVisitEntitlement& e)
{
    if (e.refusal)
        return refusalText(*e.refusal);
    return days(e.days) + (e.named ? QString() : QStringLiteral(", unnamed"));
}

// The maternity windows: the stops, the lookup's refusal, and for the
// other-maternity window the kind its lookup chooses.
QString maternity(const QString& window, const QVariantMap& e)
{
    const bool other = window == QLatin1String("w_cj_qt");
    const StopTests tests{!other, true};
    if (const auto stop = stopOf(tests, e.value(QStringLiteral("sex")), e.value(QStringLiteral("hun"))))
        return stopText(*stop);
    const MaternityLookupRules rules{window == QLatin1String("w_cj")};
    if (const auto r = maternityRefusal(rules, e.value(QStringLiteral("zt")), 0, 0))
        return refusalText(*r);
    if (other)
        return isMan(e.value(QStringLiteral("sex"))) ? QStringLiteral("护理假") : QStringLiteral("哺乳假");
    return kPasses;
}

// The outcome of the window's rules for employee `e`, age 30, 10.5 years in
// the unit: the reason line's or the stop's text, or the days granted (named
// on the entitlement line unless said), or what the employee passes on to.
QString judged(const QString& window, const QVariantMap& e)
{
    const auto v = [&e](const char* column) { return e.value(QString::fromLatin1(column)); };
    if (window == QLatin1String("w_nxj")) {
        const AnnualEntitlement a = annualEntitlement({v("nxj"), v("zt"), 105}, annualRows(), {});
        return a.refusal ? refusalText(*a.refusal) : days(a.available);
    }
    if (window == QLatin1String("w_bsj"))
        return inService(v("zt")) ? kPasses : refusalText(Refusal::NotInService);
    if (window == QLatin1String("w_hj")) {
        const MarriageEntitlement m = marriageEntitlement({v("zt"), v("hunj"), v("hun"), v("sex"), 30}, hjb());
        return m.refusal ? refusalText(*m.refusal) : days(m.days);
    }
    if (window == QLatin1String("w_sangj")) {
        const FuneralEntitlement f = funeralEntitlement({v("zt"), 30}, {over("1", {}, 0, 150, 3)});
        return f.refusal ? refusalText(*f.refusal) : days(f.days);
    }
    if (window == QLatin1String("w_tqj_po")) {
        if (const auto stop = spouseStop(v("hun")))
            return stopText(*stop);
        return homeVisit(homeVisitEntitlement({v("zt"), v("tqjpo"), 30}, kSpouseRowCode, tqjb()));
    }
    if (window == QLatin1String("w_tqj_fm"))
        return homeVisit(homeVisitEntitlement({v("zt"), v("tqjfm"), 30}, rowCode(presetFrequency(v("hun"))), tqjb()));
    return maternity(window, e);
}

// Every column entitles; the marriage window's employee is unmarried.
QVariantMap entitledEmployee(const QString& window)
{
    return {{"zt", QStringLiteral("在职")}, {"nxj", QStringLiteral("1")},  {"hunj", QStringLiteral("1")},
            {"tqjpo", QStringLiteral("1")}, {"tqjfm", QStringLiteral("1")}, {"sex", QStringLiteral("女")},
            {"hun", window == QLatin1String("w_hj") ? QStringLiteral("未婚") : QStringLiteral("已婚")}};
}

} // namespace

TEST(MissingValues, PassInEveryWindowWhileTheEmptyTextIsAValue)
{
    const char* const notInService = "原因：不在职不享受。";
    const char* const notEntitled = "原因：不享受。";
    const struct Row {
        const char* window;
        const char* column;
        const char* onNull;
        const char* onEmpty;
        const char* other;
        const char* onOther;
        const char* entitling;
        const char* onEntitling;
    } rows[] = {
        {"w_nxj", "nxj", "10", notEntitled, "0", notEntitled, "1", "10"},
        {"w_nxj", "zt", "10", notInService, "离职", notInService, "在职", "10"},
        {"w_bsj", "zt", "passes", notInService, "退休", notInService, "在职", "passes"},
        {"w_hj", "zt", "10", notInService, "离职", notInService, "在职", "10"},
        {"w_hj", "hunj", "10", notEntitled, "0", notEntitled, "1", "10"},
        {"w_hj", "hun", "3", "3", "已婚", "原因：已婚不享受。", "未婚", "10"}, // no value: a remarriage
        {"w_hj", "sex", "0", "0", "男", "10", "女", "10"},                  // no value: no rule row
        {"w_sangj", "zt", "3", notInService, "退休", notInService, "在职", "3"},
        {"w_cj", "zt", "passes", notInService, "退休", notInService, "在职", "passes"},
        {"w_cj", "sex", "passes", "passes", "男", "先生无此休假资格!", "女", "passes"},
        {"w_cj", "hun", "passes", "passes", "未婚", "未婚无此休假资格!", "已婚", "passes"},
        {"w_cj_2t", "zt", "passes", notInService, "退休", notInService, "在职", "passes"},
        {"w_cj_2t", "sex", "passes", "passes", "男", "先生无此休假资格!", "女", "passes"},
        {"w_cj_2t", "hun", "passes", "passes", "未婚", "未婚无此休假资格!", "已婚", "passes"},
        {"w_lcj", "zt", "passes", notInService, "离职", notInService, "在职", "passes"},
        {"w_lcj", "sex", "passes", "passes", "男", "先生无此休假资格!", "女", "passes"},
        {"w_lcj", "hun", "passes", "passes", "未婚", "未婚无此休假资格!", "已婚", "passes"},
        {"w_cj_qt", "zt", "哺乳假", notInService, "离职", notInService, "在职", "哺乳假"},
        {"w_cj_qt", "sex", "哺乳假", "哺乳假", "男", "护理假", "女", "哺乳假"},
        {"w_cj_qt", "hun", "哺乳假", "哺乳假", "未婚", "未婚无此休假资格!", "已婚", "哺乳假"},
        {"w_tqj_po", "zt", "30", notInService, "离职", notInService, "在职", "30"},
        {"w_tqj_po", "tqjpo", "30, unnamed", notEntitled, "0", notEntitled, "1", "30"},
        {"w_tqj_po", "hun", "30", "30", "离异", "未婚离异丧偶不享受探亲配偶假", "已婚", "30"},
        {"w_tqj_fm", "zt", "12", notInService, "离职", notInService, "在职", "12"},
        {"w_tqj_fm", "tqjfm", "12, unnamed", notEntitled, "0", notEntitled, "1", "12"},
        {"w_tqj_fm", "hun", "12", "12", "未婚", "20", "已婚", "12"}, // no value: every four years
    };
    for (const Row& r : rows) {
        const QString window = QString::fromLatin1(r.window);
        const QString column = QString::fromLatin1(r.column);
        const std::pair<QVariant, const char*> values[] = {{QVariant(), r.onNull},
                                                           {QStringLiteral(""), r.onEmpty},
                                                           {QString::fromUtf8(r.other), r.onOther},
                                                           {QString::fromUtf8(r.entitling), r.onEntitling}};
        for (const auto& [value, expected] : values) {
            QVariantMap e = entitledEmployee(window);
            e.insert(column, value);
            EXPECT_EQ(judged(window, e), QString::fromUtf8(expected))
                << r.window << " " << r.column << " = " << (value.isNull() ? "NULL" : value.toString().toStdString());
        }
    }
}
