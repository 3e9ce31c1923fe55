/*
 * Builds the data definitions over xjxxb and main. leaveRecordGrid and dddwXjxx hand one column
 * order both to recordColumns and to selectOf, so the typed columns and the select list stay in
 * step position by position. dwChaAll is the shared grid with its own condition, while dddwLd
 * writes its two columns out by hand. The functions return fresh values and share no state;
 * registerRecordDefs guards the one registration made here.
 */
#include "data/record_defs.h"
#include "data/codes.h"
#include "data/leave_records.h"

#include <mutex>

namespace data {

namespace {

struct Shown {
    const char* column;
    const char* heading;
    int width;
};

// The columns of `order` as xjxxb types them, with the shown ones captioned.
QList<pf::Column> recordColumns(const QStringList& order, std::initializer_list<Shown> shown)
{
    // A column missing from `shown` keeps its type but gets no caption or width here. Matching is
    // by name, so the order of `shown` has no effect.
    QList<pf::Column> cols;
    for (const QString& name : order) {
        pf::Column c = xjxxbColumn(name);
        c.readOnly = true;
        for (const Shown& s : shown)
            if (name == QLatin1String(s.column)) {
                c.heading = QString::fromUtf8(s.heading);
                c.displayWidth = s.width;
            }
        cols << c;
    }
    return cols;
}

QString selectOf(const QStringList& order, const QString& condition)
{
    // Both arguments go in with one arg() call, so a "%1" inside the condition would not be taken
    // for a placeholder.
    return QStringLiteral("select %1 from xjxxb where %2").arg(order.join(QStringLiteral(", ")), condition);
}

} // namespace

pf::DataDef leaveRecordGrid(const QString& name, const QString& condition)
{
    QStringList order = xjxxbColumns();
    // int1 must be among xjxxbColumns(): indexOf would otherwise give -1, which is no valid
    // position for move.
    order.move(order.indexOf(QStringLiteral("int1")), order.size() - 1);
    pf::DataDef d;
    d.name = name;
    d.columns = recordColumns(order, {{"xm", "姓名", 270},
                                      {"year", "年度", 187},
                                      {"type", "类型", 416},
                                      {"liy", "理由", 521},
                                      {"star", "开始日", 352},
                                      {"endr", "结束日", 370},
                                      {"day", "天数", 219},
                                      {"xjfs", "方式", 265},
                                      {"char1", "批准情况", 370},
                                      {"int1", "路程或特殊假", 393}});
    d.columns[d.columnIndex(QStringLiteral("char1"))].codeTable = kApprovalStatus;
    d.select = selectOf(order, condition);
    d.arguments = {QStringLiteral("ss1"), QStringLiteral("ss2"), QStringLiteral("ss3")};
    // Screen order, apart from the select order. The summary cells below follow it: endr, day and
    // xjfs stand side by side and read as "共：", total, "天".
    d.shownOrder = {QStringLiteral("xm"),   QStringLiteral("year"), QStringLiteral("type"), QStringLiteral("star"),
                    QStringLiteral("endr"), QStringLiteral("day"),  QStringLiteral("xjfs"), QStringLiteral("char1"),
                    QStringLiteral("int1"), QStringLiteral("liy")};
    // No update table: nothing is saved from these grids.
    d.alternateRows = true;
    // The total takes every row listed, refused ones too.
    d.summary = {{QStringLiteral("endr"), QStringLiteral("共："), {}, 1},
                 {QStringLiteral("day"), {}, QStringLiteral("day"), 1},
                 {QStringLiteral("xjfs"), QStringLiteral("天"), {}, 1}};
    return d;
}

pf::DataDef dwChaAll()
{
    return leaveRecordGrid(QStringLiteral("dw_cha_all"),
                           QStringLiteral("xlh = :ss1 and year like :ss2 and type like :ss3"));
}

pf::DataDef dddwXjxx()
{
    pf::DataDef d;
    d.name = QStringLiteral("dddw_xjxx");
    d.columns = recordColumns(xjxxbColumns(), {{"xm", "Xm", 300}, {"year", "Year", 180}, {"type", "Type", 420}});
    // The literal '0' keeps the list to one status, so :sss is the sole argument a caller
    // supplies.
    d.select = selectOf(xjxxbColumns(), QStringLiteral("code = :sss and char1 = '0'"));
    d.arguments = {QStringLiteral("sss")};
    return d;
}

pf::DataDef dddwLd()
{
    pf::DataDef d;
    d.name = QStringLiteral("dddw_ld");
    d.select = QStringLiteral("select name, j4 from main where j4 = '1'");
    pf::Column name;
    name.name = QStringLiteral("name");
    name.heading = QStringLiteral("Name");
    name.displayWidth = 400;
    name.readOnly = true;
    pf::Column j4;
    j4.name = QStringLiteral("j4");
    j4.readOnly = true;
    d.columns = {name, j4};
    return d;
}

void registerRecordDefs()
{
    static std::once_flag once;
    // The flag is static, so repeated calls from several windows add the definition a single time.
    std::call_once(once, [] { pf::DataDefs::add(dddwLd()); });
}

} // namespace data
