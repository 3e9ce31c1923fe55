/*
 * Builds the grid definitions of the editors once and hands them out by name. Small helpers make
 * the columns, gridDef() turns a column list into a definition with its select and key, and
 * makeDefs() gathers the definitions into a hash that editorDef() looks up. The column list is the
 * single source: it sets what is read, in which order, and what the grid shows.
 */
#include "staff/editor_defs.h"
#include "data/codes.h"

#include <QHash>
#include <QStringList>

namespace staff {

namespace {

using pf::ColType;
using pf::Column;

// The shown text comes first, the stored code second: a k_day of 0 reads as "初婚", 1 as "再婚".
const QList<pf::CodeItem> kMarriageKind = {{QStringLiteral("初婚"), QStringLiteral("0")},
                                           {QStringLiteral("再婚"), QStringLiteral("1")}};

// Without a heading and width the column is one that is not shown; key() and hidden() rely on
// these defaults. Names pass through fromLatin1, so they must be plain ASCII.
Column column(const char* name, ColType type, const QString& heading = {}, int width = 0)
{
    Column c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.heading = heading;
    c.displayWidth = width;
    return c;
}

// The key of a rule row: never shown, never written.
Column key()
{
    Column c = column("id", ColType::Text);
    c.updatable = false;
    return c;
}

// Still part of the select, so the row carries its value. Unlike key() it does not turn updatable
// off.
Column hidden(const char* name, ColType type = ColType::Text)
{
    return column(name, type);
}

Column text(const char* name, const QString& heading, int width, bool readOnly = false)
{
    Column c = column(name, ColType::Text, heading, width);
    c.readOnly = readOnly;
    return c;
}

// Shown but not editable: it tells the operator which rule the row is.
Column label(const char* name, const QString& heading, int width)
{
    return text(name, heading, width, true);
}

Column number(const char* name, ColType type, const QString& heading, int width)
{
    return column(name, type, heading, width);
}

// One end of a range; the definitions use it in pairs, gl1 for the start and gl2 for the end.
Column bound(const char* name, const QString& heading)
{
    Column c = number(name, ColType::Decimal, heading, 360);
    c.digits = 8;
    return c;
}

Column days()
{
    return number("y_day", ColType::Long, QStringLiteral("休假天数"), 360);
}

Column entitled()
{
    Column c = text("ok", QStringLiteral("资格"), 280);
    c.codeTable = data::kHasOrNot;
    return c;
}

// k_day has a different use per table: a marriage code in hjb, a number of days to deduct in gxjb,
// and hidden in the other rule tables.
Column marriageKind()
{
    Column c = number("k_day", ColType::Long, QStringLiteral("婚姻状况"), 360);
    c.codeTable = kMarriageKind;
    return c;
}

// All columns of the table in its order, no condition and no order: the
// rows stand as the database returns them. The grid writes back by `id`.
pf::DataDef gridDef(const char* name, const char* table, QList<Column> columns)
{
    // The names are collected before the list is moved into d.columns below; after the move
    // `columns` can no longer be relied on.
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    pf::DataDef d;
    d.name = QString::fromLatin1(name);
    d.updateTable = QString::fromLatin1(table);
    // For dw_bm this gives "select id, bm from bmb". The select follows the order of d.columns, so
    // adding or moving a column changes both together.
    d.select = QStringLiteral("select %1 from %2").arg(names.join(QStringLiteral(", ")), d.updateTable);
    d.columns = std::move(columns);
    // Every column list passed in must therefore contain `id`, through key() or as a shown column.
    d.keys = {QStringLiteral("id")};
    d.alternateRows = true;
    return d;
}

// Here `id` is an ordinary text column with a heading, not key(), so it is shown and not barred
// from being written.
pf::DataDef listDef(const char* name, const char* table, const char* column, const QString& heading)
{
    return gridDef(name, table, {text("id", QStringLiteral("序列号"), 288), text(column, heading, 992)});
}

// Annual leave (personal- and sick-leave conditions) and funeral leave share
// one layout.
pf::DataDef rangeDef(const char* name, const char* table)
{
    return gridDef(name, table,
                   {key(), hidden("dw"), bound("gl1", QStringLiteral("工龄起")), bound("gl2", QStringLiteral("工龄止")),
                    days(), hidden("k_day", ColType::Long), entitled()});
}

QHash<QString, pf::DataDef> makeDefs()
{
    const QList<pf::DataDef> all = {
        listDef("dw_bm", "bmb", "bm", QStringLiteral("部门")),
        listDef("dw_zw", "zwb", "zw", QStringLiteral("职务")),
        gridDef("dw_setup_cj", "cjb",
                {key(), hidden("dw"), label("type", QStringLiteral("政策内容"), 1100),
                 label("sex", QStringLiteral("性别"), 280), hidden("gl1", ColType::Decimal),
                 hidden("gl2", ColType::Decimal), days(), hidden("k_day", ColType::Long), hidden("ok")}),
        gridDef("dw_setup_hj", "hjb",
                {key(), label("dw", QStringLiteral("性别"), 280), bound("gl1", QStringLiteral("年龄段起")),
                 bound("gl2", QStringLiteral("年龄段止")), days(), marriageKind(), entitled()}),
        gridDef("dddw_setup_tqj", "tqjb",
                {key(), hidden("dw"), label("dx", QStringLiteral("对象"), 320), label("hun", QStringLiteral("婚姻"), 320),
                 label("type", QStringLiteral("休假类型"), 480), bound("gl1", QStringLiteral("工龄起")),
                 bound("gl2", QStringLiteral("工龄止")), days(), hidden("k_day", ColType::Long), entitled()}),
        gridDef("dddw_nxj", "gxjb",
                {key(), hidden("dw"), bound("gl1", QStringLiteral("工龄起")), bound("gl2", QStringLiteral("工龄止")),
                 days(), number("k_day", ColType::Long, QStringLiteral("分段休应扣除的天数"), 620),
                 hidden("y_year", ColType::Long), hidden("k_year", ColType::Long), entitled()}),
        rangeDef("dddw_setup_nxj_sj", "sjb"),
        rangeDef("dddw_setup_nxj_bj", "bjb"),
        rangeDef("dddw_setup_sangj", "sangjb"),
    };
    QHash<QString, pf::DataDef> defs;
    // Filed under the grid name; a second definition with the same name would silently replace the
    // first.
    for (const pf::DataDef& d : all)
        defs.insert(d.name, d);
    return defs;
}

} // namespace

pf::DataDef editorDef(const QString& name)
{
    // Built at the first call and kept for the rest of the run. Callers get their own copy, so
    // changing it does not alter the stored definition.
    static const QHash<QString, pf::DataDef> defs = makeDefs();
    return defs.value(name);
}

} // namespace staff
