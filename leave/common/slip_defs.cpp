/*
 * Defines what one leave slip reads and how it is printed. slipDef selects a record together with
 * its employee and describes the result columns; slipLayout places captions, column values and
 * ruled lines on the page. The two are tied by column name: the second name given to a
 * reportColumn has to be one that slipDef lists. w_xjd hands both to its report view, retrieves by
 * the record key and then fills in the texts t_1 and t_5.
 */
#include "leave/common/slip_defs.h"
#include "data/leave_records.h"

namespace leave {

using pf::ColType;
using pf::Column;

namespace {

// Turns a column into a display-only one, neither edited nor written back, since the slip only
// shows the record. The column comes in by value, so the definition it was copied from keeps its
// own flags.
Column shown(Column c)
{
    c.readOnly = true;
    c.updatable = false;
    return c;
}

// A column of the record, typed as every reader of xjxxb types it.
Column record(const char* name)
{
    return shown(data::xjxxbColumn(QString::fromLatin1(name)));
}

// A text column of the joined employee, or a renamed one of the record.
Column text(const char* name)
{
    // Only the name is set, so the column keeps the default type of Column. A column whose type
    // matters, such as int1 with its tenths, goes through record() instead.
    Column c;
    c.name = QString::fromLatin1(name);
    return shown(c);
}

} // namespace

// The column list follows the select list item by item, 25 in each: the 22nd item, main.zw, is the
// column main_zw. The select gives no aliases, so the prefixed names exist only in the column
// list. A column added to one list belongs at the same position in the other.
pf::DataDef slipDef()
{
    pf::DataDef d;
    d.name = QStringLiteral("dw_xjd");
    // Inner join: a record whose employee is gone gives no row.
    d.select = QStringLiteral(
        "select xjxxb.id, xjxxb.xlh, xjxxb.code, xjxxb.year, xjxxb.type, xjxxb.liy, xjxxb.star, xjxxb.endr, "
        "xjxxb.day, xjxxb.xjfs, xjxxb.char1, xjxxb.char2, xjxxb.char3, xjxxb.char4, xjxxb.int1, xjxxb.int2, "
        "xjxxb.mun1, xjxxb.bm, xjxxb.pzr1, xjxxb.pzr2, xjxxb.xm, main.zw, xjxxb.yj1, xjxxb.yj2, main.sex "
        "from xjxxb inner join main on xjxxb.xlh = main.id where xjxxb.id = :sxlh");
    // Matches :sxlh in the where clause; w_xjd passes a single value for it, vadu::s_xjxlh.
    d.arguments = {QStringLiteral("sxlh")};
    // Extra days are tenths (1.5 travel days): the record's own column type
    // keeps them from printing short.
    d.columns = {
        record("id"),    record("xlh"),   record("code"), record("year"),  record("type"),     record("liy"),
        record("star"),  record("endr"),  record("day"),  record("xjfs"),  record("char1"),    record("char2"),
        record("char3"), record("char4"), record("int1"), record("int2"),  record("mun1"),     record("bm"),
        record("pzr1"),  record("pzr2"),  record("xm"),   text("main_zw"), text("xjxxb_yj1"), text("xjxxb_yj2"),
        text("main_sex"),
    };
    return d;
}

// Positions are absolute, so moving a ruled line means moving the fields of its row too. The
// reason row, for example, lies between l_6 at y 956 and l_9 at y 1260, and the liy box fills 984
// to 1216 inside it. The line names do not follow their order down the page. Of the two opinions,
// yj2 with pzr2 prints above yj1 with pzr1. t_1 is empty here and t_5 holds a default caption;
// w_xjd sets both after its retrieve.
pf::ReportLayout slipLayout()
{
    using pf::reportColumn;
    using pf::reportLine;
    using pf::reportText;
    // For the reason and the two opinions, whose text may take several lines: it starts at the top
    // left of the box and runs down from there.
    const Qt::Alignment wrapped = Qt::AlignLeft | Qt::AlignTop;
    return pf::ReportLayout({
        reportText(QStringLiteral("t_3"), QStringLiteral("请假条"), 215, 88, 1463, 88, Qt::AlignCenter, 14, true),
        // The date line: today's date, as pf::computeText evaluates the expression.
        pf::reportCompute(QStringLiteral("compute_1"),
                          QStringLiteral("year(today())+'年'+month(today())+'月'+day(today())+'日'"), 1166, 220,
                          507, 88, Qt::AlignRight | Qt::AlignVCenter),
        reportText(QStringLiteral("int1_t"), QStringLiteral("单位"), 297, 384, 114, 60),
        reportText(QStringLiteral("t_1"), QString(), 439, 388, 763, 60),
        reportText(QStringLiteral("int2_t"), QStringLiteral("部门"), 1207, 380, 128, 60),
        reportColumn(QStringLiteral("bm_1"), QStringLiteral("bm"), 1362, 380, 338, 68),
        reportText(QStringLiteral("mun1_t"), QStringLiteral("姓名"), 279, 528, 155, 60),
        reportColumn(QStringLiteral("xm_1"), QStringLiteral("xm"), 453, 532, 334, 60),
        reportText(QStringLiteral("t_4"), QStringLiteral("性别"), 859, 532, 137, 60),
        reportColumn(QStringLiteral("main_sex_1"), QStringLiteral("main_sex"), 1010, 532, 91, 60),
        reportText(QStringLiteral("id_t"), QStringLiteral("职务"), 1198, 532, 142, 60),
        reportColumn(QStringLiteral("main_zw_1"), QStringLiteral("main_zw"), 1362, 532, 343, 60),
        reportText(QStringLiteral("xlh_t"), QStringLiteral("假别"), 274, 688, 146, 60),
        reportColumn(QStringLiteral("type"), QStringLiteral("type"), 439, 688, 544, 60),
        reportText(QStringLiteral("t_5"), QStringLiteral("其中含路程假"), 1019, 688, 411, 60),
        reportColumn(QStringLiteral("int1"), QStringLiteral("int1"), 1454, 692, 96, 60),
        reportText(QStringLiteral("t_6"), QStringLiteral("天"), 1595, 692, 82, 56),
        reportText(QStringLiteral("star_t"), QStringLiteral("从"), 297, 836, 73, 64),
        reportColumn(QStringLiteral("star"), QStringLiteral("star"), 398, 836, 315, 72),
        reportText(QStringLiteral("endr_t"), QStringLiteral("到"), 754, 836, 82, 68),
        reportColumn(QStringLiteral("endr"), QStringLiteral("endr"), 873, 836, 352, 72),
        reportText(QStringLiteral("t_2"), QStringLiteral("共"), 1266, 840, 78, 60),
        reportColumn(QStringLiteral("day"), QStringLiteral("day"), 1385, 840, 169, 68),
        reportText(QStringLiteral("day_t"), QStringLiteral("天"), 1573, 840, 101, 60),
        reportText(QStringLiteral("liy_t"), QStringLiteral("理由"), 288, 984, 128, 60),
        reportColumn(QStringLiteral("liy"), QStringLiteral("liy"), 439, 984, 1230, 232, wrapped, true),
        reportText(QStringLiteral("char3_t"), QStringLiteral("领导意见"), 297, 1288, 247, 60),
        reportColumn(QStringLiteral("xjxxb_yj2_1"), QStringLiteral("xjxxb_yj2"), 297, 1364, 1394, 124, wrapped, true),
        reportColumn(QStringLiteral("pzr2_1"), QStringLiteral("pzr2"), 1390, 1512, 270, 60),
        reportText(QStringLiteral("char4_t"), QStringLiteral("主管意见"), 283, 1628, 251, 60),
        reportColumn(QStringLiteral("xjxxb_yj1_1"), QStringLiteral("xjxxb_yj1"), 288, 1720, 1390, 120, wrapped, true),
        reportColumn(QStringLiteral("pzr1_1"), QStringLiteral("pzr1"), 1417, 1880, 261, 60),
        // The frame and the rules between its seven rows.
        reportLine(QStringLiteral("l_1"), 240, 332, 1723, 332),
        reportLine(QStringLiteral("l_7"), 240, 332, 240, 1968),
        reportLine(QStringLiteral("l_8"), 1723, 332, 1723, 1968),
        reportLine(QStringLiteral("l_10"), 240, 1968, 1723, 1968),
        reportLine(QStringLiteral("l_2"), 240, 476, 1723, 476),
        reportLine(QStringLiteral("l_3"), 240, 632, 1723, 632),
        reportLine(QStringLiteral("l_4"), 240, 788, 1723, 788),
        reportLine(QStringLiteral("l_6"), 240, 956, 1723, 956),
        reportLine(QStringLiteral("l_9"), 240, 1260, 1723, 1260),
        reportLine(QStringLiteral("l_5"), 240, 1604, 1723, 1604),
    });
}

} // namespace leave
