/*
 * Builds display-only definitions over `main`, `xjxxb` and `wjb`. For the first two, wholeTable
 * takes the table's column list and a function that types each column, then adds heading and width
 * and writes the select from the same names. A column added to such a list therefore reaches the
 * grid and the file layout without a change here, though without a heading until one is entered.
 * Widths depend on the schema, which is parsed once.
 */
#include "data/file_defs.h"
#include "data/database.h"
#include "data/employee_defs.h"
#include "data/leave_records.h"
#include "platform/text.h"

#include <QHash>

namespace data {

namespace {

using Headings = QHash<QString, QString>;

// The headings of the file layouts; a column not named has an empty one.
const Headings& employeeHeadings()
{
    static const Headings h = {
        {"id", "序列号"},      {"code", "工号"},      {"name", "姓名"},       {"py", "拼音"},
        {"zw", "职务"},        {"bm", "部门"},        {"sex", "性别"},        {"hun", "婚姻"},
        {"nl", "年龄"},        {"sfz", "身份证号码"}, {"times", "参加工作"},  {"ygz", "月工资"},
        {"day", "已休假天数"}, {"zt", "在职状态"},    {"hsj", "寒暑假"},      {"tqjfm", "探亲父母"},
        {"tqjpo", "探亲配偶"}, {"bj", "病假"},        {"sj", "事假"},         {"hunj", "婚假"},
        {"cj", "产假"},        {"sangj", "丧假"},     {"nxj", "年休假"},      {"bxj", "补休假"},
        {"j1", "休假权"},      {"j4", "批假权"},      {"char1", "预留"},
    };
    return h;
}

const Headings& leaveHeadings()
{
    static const Headings h = {
        {"id", "休假系列号"}, {"xlh", "员工系列号"}, {"code", "工号"},     {"xm", "姓名"},
        {"year", "年度"},     {"type", "假别"},      {"liy", "理由"},      {"star", "开始时间"},
        {"endr", "结实时间"}, {"day", "天数"},       {"xjfs", "方式"},     {"bm", "部门"},
        {"pzr1", "批准人1"},  {"pzr2", "批准人2"},   {"yj1", "意见1"},     {"yj2", "意见2"},
        {"char1", "是否处理"}, {"char2", "保留"},    {"int1", "路程"},     {"int2", "是否流产"},
    };
    return h;
}

// Parsed on first use and kept for the rest of the run, separate from the widths a pf::Transaction
// holds, so no connection is needed.
const pf::ColumnWidths& schemaWidths()
{
    static const pf::ColumnWidths w = [] {
        pf::ColumnWidths widths;
        loadColumnWidths(widths);
        return widths;
    }();
    return w;
}

// Wide enough for the heading and for about the first 24 bytes of a value.
int shownWidth(const QString& table, const pf::Column& c)
{
    // Columns that are not text count as 10 bytes wide.
    int bytes = 10;
    // A varchar(50) counts as 24 and a varchar(1) as 2.
    if (c.type == pf::ColType::Text)
        bytes = qBound(2, schemaWidths().width(table, c.name), 24);
    // Measured in GBK bytes, where a Chinese character takes two: 已休假天数 counts as 10.
    const int heading = pf::gbkLen(c.heading);
    // The longest of value, heading and column name decides. A varchar(50) with a short heading
    // gets 40 + 34 * 24 = 856; the decimal `day` of `main` gets 40 + 34 * 10 = 380.
    return 40 + 34 * qMax(bytes, qMax(heading, int(c.name.size())));
}

// Every column of a table in table order, display only.
pf::DataDef wholeTable(const char* name, const QString& table, const QStringList& names,
                       pf::Column (*column)(const QString&), const Headings& headings)
{
    pf::DataDef d;
    d.name = QString::fromLatin1(name);
    for (const QString& n : names) {
        pf::Column c = column(n);
        // The heading has to be set before shownWidth is called, because that measures it.
        c.heading = headings.value(n);
        c.readOnly = true;
        c.displayWidth = shownWidth(table, c);
        d.columns << c;
    }
    d.select = QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), table);
    d.updateTable = table;
    d.keys = {QStringLiteral("id")};
    d.alternateRows = true;
    return d;
}

} // namespace

pf::DataDef dw_drdc_ry()
{
    return wholeTable("dw_drdc_ry", QStringLiteral("main"), mainColumns(), mainColumn, employeeHeadings());
}

pf::DataDef dw_drdc_xj()
{
    return wholeTable("dw_drdc_xj", QStringLiteral("xjxxb"), xjxxbColumns(), xjxxbColumn, leaveHeadings());
}

pf::DataDef dw_file()
{
    // Width and heading default to none, which keeps code and text in the row without showing
    // them.
    auto col = [](const char* name, const QString& heading = {}, int width = 0) {
        pf::Column c;
        c.name = QString::fromLatin1(name);
        c.heading = heading;
        c.displayWidth = width;
        c.readOnly = true;
        return c;
    };
    pf::DataDef d;
    d.name = QStringLiteral("dw_file");
    d.select = QStringLiteral("select code, name, data, text from wjb");
    // Same order as in the select above.
    d.columns = {col("code"), col("name", QStringLiteral("文件名称"), 539), col("data", QStringLiteral("执行日期"), 293),
                 col("text")};
    // Named as the list's update settings are; the viewer never saves.
    d.updateTable = QStringLiteral("wjb");
    d.keys = {QStringLiteral("code")};
    d.alternateRows = true;
    return d;
}

} // namespace data
