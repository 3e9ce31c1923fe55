#include "records/approval_slip.h"
#include "data/record_defs.h"
#include "leave/common/slip_defs.h"

namespace records {

namespace {

struct Editable {
    const char* column;
    const char* caption;
};

// The editable fields in their tab order, with the caption each stands by.
constexpr Editable kEditable[] = {
    {"int1", "其中含路程假"},
    {"star", "从"},
    {"endr", "到"},
    {"day", "共"},
    {"xjxxb_yj2", "领导意见"},
    {"pzr2", "批准人"},
    {"xjxxb_yj1", "主管意见"},
    {"pzr1", "批准人"},
};

// Copied from xjxxb with the record, shown, never written back.
const QStringList kNeverWritten = {QStringLiteral("id"), QStringLiteral("bm"), QStringLiteral("xm"),
                                   QStringLiteral("main_zw"), QStringLiteral("main_sex")};

} // namespace

pf::DataDef dwXjdPz()
{
    data::registerRecordDefs();
    pf::DataDef d = leave::slipDef();
    d.name = QStringLiteral("dw_xjd_pz");
    d.updateTable = QStringLiteral("xjxxb");
    d.keys = {QStringLiteral("id")};
    for (pf::Column& c : d.columns)
        c.updatable = !kNeverWritten.contains(c.name);
    for (const Editable& e : kEditable) {
        pf::Column& c = d.columns[d.columnIndex(QString::fromLatin1(e.column))];
        c.readOnly = false;
        c.heading = QString::fromUtf8(e.caption);
    }
    d.columns[d.columnIndex(QStringLiteral("xjxxb_yj1"))].dbName = QStringLiteral("yj1");
    d.columns[d.columnIndex(QStringLiteral("xjxxb_yj2"))].dbName = QStringLiteral("yj2");
    for (const char* approver : {"pzr1", "pzr2"})
        d.columns[d.columnIndex(QString::fromLatin1(approver))].dropDown = QStringLiteral("dddw_ld");
    return d;
}

pf::ReportLayout approvalSlipLayout()
{
    // The leave slip's layout; the fields are widened to hold what is typed
    // into them, each within the room its row leaves it.
    const QHash<QString, QRect> widened = {
        {QStringLiteral("int1"), {1400, 692, 190, 60}},          {QStringLiteral("star"), {398, 836, 350, 72}},
        {QStringLiteral("endr"), {873, 836, 385, 72}},           {QStringLiteral("day"), {1385, 840, 185, 68}},
        {QStringLiteral("xjxxb_yj2_1"), {297, 1352, 1394, 150}}, {QStringLiteral("pzr2_1"), {1250, 1512, 460, 64}},
        {QStringLiteral("xjxxb_yj1_1"), {288, 1696, 1390, 160}}, {QStringLiteral("pzr1_1"), {1250, 1876, 460, 64}},
    };
    QList<pf::ReportObject> objects = leave::slipLayout().objects();
    for (pf::ReportObject& o : objects) {
        if (o.kind != pf::ReportItem::Column)
            continue;
        for (int i = 0; i < int(std::size(kEditable)); ++i)
            if (o.text == QLatin1String(kEditable[i].column))
                o.tabOrder = i + 1;
        if (o.text == u"star" || o.text == u"endr")
            o.limit = 12;
        if (const auto it = widened.constFind(o.name); it != widened.constEnd())
            std::tie(o.x, o.y, o.width, o.height) = std::tuple(it->x(), it->y(), it->width(), it->height());
    }
    // Each approver stands after his caption, at the right below the opinion.
    objects << pf::reportText(QStringLiteral("pzr2_t"), QStringLiteral("批准人"), 1060, 1514, 190, 60)
            << pf::reportText(QStringLiteral("pzr1_t"), QStringLiteral("批准人"), 1060, 1878, 190, 60);
    return pf::ReportLayout(objects);
}

} // namespace records
