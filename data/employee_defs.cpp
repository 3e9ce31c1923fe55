/*
 * Builds the column sets, select statements and pick lists through which employee rows of table
 * main are found and edited. Column names pass through mainColumn, which gives each its type, and
 * the finished column list then produces the select text, so for the definitions on main the two
 * agree in order. The edit form refers to its department, post and status lists by name only, so
 * registerEmployeeDefs has to add those lists, which dwChange does before building anything. The
 * helpers in the unnamed namespace change the caller's list in place or return a new one; the only
 * lasting state is the static name list and the once flag.
 */
#include "data/employee_defs.h"
#include "data/codes.h"

#include <mutex>

namespace data {

namespace {

using pf::ColType;
using pf::Column;


// For columns that store the label itself: the item 男 is kept in the row as 男, unlike kHasOrNot,
// where 有 stands for a stored "1".
QList<pf::CodeItem> asStored(const QStringList& labels)
{
    QList<pf::CodeItem> items;
    for (const QString& l : labels)
        items.append({l, l});
    return items;
}

// A name not listed here falls through to Text, so a new numeric column of main must be added to
// one of these tests. The "1"/"0" flag columns are Text as well.
ColType typeOf(const QString& name)
{
    if (name == u"nl" || name == u"int1" || name == u"int2")
        return ColType::Long;
    if (name == u"ygz" || name == u"day" || name == u"mun1")
        return ColType::Decimal;
    return ColType::Text;
}

// The select list of `columns`, joined as the statement names them.
QString selectList(const QList<Column>& columns)
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// The result follows `order`, not the order of mainColumns().
QList<Column> mainInOrder(const QStringList& order)
{
    QList<Column> cols;
    for (const QString& n : order)
        cols << mainColumn(n);
    return cols;
}

// A name that is not in `cols` changes nothing and gives no sign of it.
void show(QList<Column>& cols, const QString& name, const QString& heading, int width)
{
    for (Column& c : cols)
        if (c.name == name) {
            c.heading = heading;
            c.displayWidth = width;
        }
}

// The pointer leads into `cols` itself, so use it before the list is added to or reordered. It is
// null when no column has that name.
Column* find(QList<Column>& cols, const QString& name)
{
    for (Column& c : cols)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Sets no update table and no keys. The column name goes into both the select and the column,
// which keeps them matched.
pf::DataDef oneColumnList(const char* name, const char* table, const char* column, const QString& heading)
{
    pf::DataDef d;
    d.name = QString::fromLatin1(name);
    d.select = QStringLiteral("select %1 from %2").arg(QLatin1String(column), QLatin1String(table));
    Column c;
    c.name = QString::fromLatin1(column);
    c.heading = heading;
    c.displayWidth = 600;
    d.columns = {c};
    return d;
}

} // namespace

// dwChange looks up zw and bm in this list by position, so both must stay in it.
const QStringList& mainColumns()
{
    static const QStringList cols = {
        QStringLiteral("id"),    QStringLiteral("code"),  QStringLiteral("name"),  QStringLiteral("py"),
        QStringLiteral("zw"),    QStringLiteral("bm"),    QStringLiteral("sex"),   QStringLiteral("hun"),
        QStringLiteral("nl"),    QStringLiteral("sfz"),   QStringLiteral("times"), QStringLiteral("ygz"),
        QStringLiteral("day"),   QStringLiteral("zt"),    QStringLiteral("hsj"),   QStringLiteral("tqjfm"),
        QStringLiteral("tqjpo"), QStringLiteral("bj"),    QStringLiteral("sj"),    QStringLiteral("hunj"),
        QStringLiteral("cj"),    QStringLiteral("sangj"), QStringLiteral("nxj"),   QStringLiteral("bxj"),
        QStringLiteral("j1"),    QStringLiteral("j2"),    QStringLiteral("j3"),    QStringLiteral("j4"),
        QStringLiteral("char1"), QStringLiteral("char2"), QStringLiteral("char3"), QStringLiteral("char4"),
        QStringLiteral("int1"),  QStringLiteral("int2"),  QStringLiteral("mun1"),
    };
    return cols;
}

// For example, ygz becomes Decimal with 12 digits and 2 decimals, while name becomes Text with 0
// digits; the 2 decimals are set whatever the type.
Column mainColumn(const QString& name)
{
    Column c;
    c.name = name;
    c.type = typeOf(name);
    c.digits = c.type == ColType::Decimal ? 12 : 0;
    c.decimals = 2;
    return c;
}

pf::DataDef dddwXm()
{
    pf::DataDef d;
    d.name = QStringLiteral("dddw_xm");
    // What the list shows, and what a pick reads: code, or id and name.
    d.columns = mainInOrder({QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("py"),
                             QStringLiteral("bm"), QStringLiteral("sex")});
    show(d.columns, QStringLiteral("name"), QStringLiteral("Name"), 352);
    show(d.columns, QStringLiteral("bm"), QStringLiteral("Bm"), 425);
    show(d.columns, QStringLiteral("sex"), QStringLiteral("Sex"), 137);
    show(d.columns, QStringLiteral("py"), QStringLiteral("Py"), 311);
    // A row matches when either pattern fits. No wildcards are added here, so the caller's
    // arguments must already carry them.
    d.select = QStringLiteral("select %1 from main where name like :ss1 or py like :ss2").arg(selectList(d.columns));
    d.arguments = {QStringLiteral("ss1"), QStringLiteral("ss2")};
    d.updateTable = QStringLiteral("main");
    d.keys = {QStringLiteral("id")};
    // The list shows Name, Bm, Sex, Py, whatever the select's order.
    d.shownOrder = {QStringLiteral("name"), QStringLiteral("bm"), QStringLiteral("sex"), QStringLiteral("py")};
    d.alternateRows = true;
    return d;
}

pf::DataDef dwChange()
{
    registerEmployeeDefs();
    // The key and the columns the form shows, bm read before zw; the rest of
    // the row is neither shown nor written.
    QStringList order = mainColumns();
    // Puts bm at index 4 and zw at 5. Both names must be present, since indexOf gives -1 for a
    // missing one and that is no valid position to swap.
    order.swapItemsAt(order.indexOf(QStringLiteral("zw")), order.indexOf(QStringLiteral("bm")));
    // Takes 12 of the 35 names out, leaving 23: id and the 22 that get a caption below.
    for (const char* unused : {"nl", "day", "j1", "j2", "j3", "char1", "char2", "char3", "char4", "int1", "int2", "mun1"})
        order.removeOne(QString::fromLatin1(unused));

    pf::DataDef d;
    d.name = QStringLiteral("dw_change");
    d.columns = mainInOrder(order);
    const std::pair<const char*, QString> captions[] = {
        {"code", QStringLiteral("工号")},       {"name", QStringLiteral("姓名")},
        {"py", QStringLiteral("拼音")},         {"bm", QStringLiteral("部门")},
        {"zw", QStringLiteral("职务")},         {"sex", QStringLiteral("性别")},
        {"hun", QStringLiteral("婚姻")},        {"sfz", QStringLiteral("身份证")},
        {"ygz", QStringLiteral("月工资")},      {"j4", QStringLiteral("批假权")},
        {"times", QStringLiteral("工作时间")},  {"zt", QStringLiteral("在职状态")},
        {"hsj", QStringLiteral("寒暑假")},      {"tqjfm", QStringLiteral("探亲假（父母）")},
        {"cj", QStringLiteral("产假")},         {"bj", QStringLiteral("病假")},
        {"sj", QStringLiteral("事假")},         {"hunj", QStringLiteral("婚假")},
        {"tqjpo", QStringLiteral("探亲假（配偶）")}, {"sangj", QStringLiteral("丧假")},
        {"nxj", QStringLiteral("年休假")},      {"bxj", QStringLiteral("补休假")},
    };
    // The result of find is used unchecked here and below, so a column dropped from `order` must
    // also leave these lists, or a null pointer is followed.
    for (const auto& [name, caption] : captions)
        find(d.columns, QString::fromLatin1(name))->heading = caption;

    // These names must equal the ones dddwBm, dddwZw and dddwZt give their definitions.
    find(d.columns, QStringLiteral("bm"))->dropDown = QStringLiteral("dddw_bm");
    find(d.columns, QStringLiteral("zw"))->dropDown = QStringLiteral("dddw_zw");
    find(d.columns, QStringLiteral("zt"))->dropDown = QStringLiteral("dddw_zt");
    find(d.columns, QStringLiteral("sex"))->codeTable = asStored({QStringLiteral("男"), QStringLiteral("女")});
    find(d.columns, QStringLiteral("hun"))->codeTable =
        asStored({QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"), QStringLiteral("丧偶")});
    for (const char* flag : {"hsj", "tqjfm", "tqjpo", "bj", "sj", "hunj", "cj", "sangj", "nxj", "bxj", "j4"})
        find(d.columns, QString::fromLatin1(flag))->codeTable = kHasOrNot;
    // Four of these five are flags too, so they keep the 有/无 table set just above and still appear
    // in the select.
    for (const char* shownOnly : {"code", "bj", "sj", "nxj", "sangj"})
        find(d.columns, QString::fromLatin1(shownOnly))->readOnly = true;

    // Built last from the finished list, so it names bm before zw; :sid picks the row by its key.
    d.select = QStringLiteral("select %1 from main where id = :sid").arg(selectList(d.columns));
    d.arguments = {QStringLiteral("sid")};
    d.updateTable = QStringLiteral("main");
    d.keys = {QStringLiteral("id")};
    return d;
}

pf::DataDef dddwBm() { return oneColumnList("dddw_bm", "bmb", "bm", QStringLiteral("Bm")); }
pf::DataDef dddwZw() { return oneColumnList("dddw_zw", "zwb", "zw", QStringLiteral("Zw")); }
pf::DataDef dddwZt() { return oneColumnList("dddw_zt", "ztb", "ztm", QStringLiteral("Ztm")); }

pf::DataDef dwPyb()
{
    pf::DataDef d;
    d.name = QStringLiteral("dw_pyb");
    // xh is used by nothing; the lookup needs hn and py.
    d.select = QStringLiteral("select hn, py from pyb");
    // The order of these pairs has to follow the select, which is written by hand here rather than
    // derived from the columns.
    for (const auto& [name, heading] : {std::pair{"hn", "Hn"}, std::pair{"py", "Py"}}) {
        Column c;
        c.name = QString::fromLatin1(name);
        c.heading = QString::fromLatin1(heading);
        c.displayWidth = 200;
        d.columns << c;
    }
    return d;
}

// Can be called repeatedly, as dwChange does on each call: the once flag lets the lists be added a
// single time, even with several threads.
void registerEmployeeDefs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pf::DataDefs::add(dddwBm());
        pf::DataDefs::add(dddwZw());
        pf::DataDefs::add(dddwZt());
    });
}

} // namespace data
