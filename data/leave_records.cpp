/*
 * Lays a leave record out as the column and value pairs that the INSERT into `xjxxb` binds. The
 * names come from one fixed list and the values from a second list written in the same order, and
 * the two are joined by position alone. Adding or moving a column therefore means changing both
 * lists together.
 */
#include "data/leave_records.h"
#include "data/stored_text.h"

namespace data {

const QStringList& xjxxbColumns()
{
    static const QStringList cols = {
        QStringLiteral("id"),    QStringLiteral("xlh"),   QStringLiteral("code"),  QStringLiteral("xm"),
        QStringLiteral("year"),  QStringLiteral("type"),  QStringLiteral("liy"),   QStringLiteral("star"),
        QStringLiteral("endr"),  QStringLiteral("day"),   QStringLiteral("xjfs"),  QStringLiteral("bm"),
        QStringLiteral("pzr1"),  QStringLiteral("pzr2"),  QStringLiteral("yj1"),   QStringLiteral("yj2"),
        QStringLiteral("char1"), QStringLiteral("char2"), QStringLiteral("char3"), QStringLiteral("char4"),
        QStringLiteral("int1"),  QStringLiteral("int2"),  QStringLiteral("mun1"),
    };
    return cols;
}

pf::Column xjxxbColumn(const QString& name)
{
    pf::Column c;
    c.name = name;
    // Columns not named in these branches keep the type of a default pf::Column.
    if (name == u"int2") {
        c.type = pf::ColType::Long;
    } else if (name == u"day" || name == u"int1") {
        // Days and extra days are kept in tenths (1.5 travel days).
        c.type = pf::ColType::Decimal;
        c.digits = 8;
        c.decimals = 1;
    } else if (name == u"mun1") {
        c.type = pf::ColType::Decimal;
        c.digits = 12;
        c.decimals = 2;
    }
    return c;
}

pf::ColumnValues columnValues(const LeaveRecord& r)
{
    // Passing through storedText keeps a null QString from being bound as NULL.
    const auto text = [](const QString& s) { return QVariant(storedText(s)); };
    // Figures leave their whole-number form here: dayTenths 15 becomes 1.5. An absent int1 or int2
    // becomes an invalid QVariant, which stands for NULL, while a present 0 is stored as 0.
    const QVariantList values = {
        text(r.id),    text(r.xlh),   text(r.code),  text(r.xm),    text(r.year), text(r.type),
        text(r.liy),   text(r.star),  text(r.endr),  r.dayTenths / 10.0,          text(r.xjfs),
        text(r.bm),    text(r.pzr1),  text(r.pzr2),  text(r.yj1),   text(r.yj2),  text(r.char1),
        text(r.char2), text(r.char3), text(r.char4),
        r.int1Tenths ? QVariant(*r.int1Tenths / 10.0) : QVariant(),
        r.int2 ? QVariant(*r.int2) : QVariant(),
        r.mun1Hundredths / 100.0,
    };
    const QStringList& names = xjxxbColumns();
    pf::ColumnValues out;
    // The loop counts the names, so `values` must hold at least as many entries or the index runs
    // past its end.
    for (qsizetype i = 0; i < names.size(); ++i)
        out.append({names[i], values[i]});
    return out;
}

bool insertLeaveRecord(pf::Transaction& t, const LeaveRecord& r)
{
    return t.insertRow(QStringLiteral("xjxxb"), columnValues(r));
}

} // namespace data
