#include "data/leave_records.h"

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
    if (name == u"int2") {
        c.type = pf::ColType::Long;
    } else if (name == u"day" || name == u"int1") {
        // Days and extra days are kept in tenths (1.5 travel days).
        c.type = pf::ColType::Decimal;
        c.decimals = 1;
    } else if (name == u"mun1") {
        c.type = pf::ColType::Decimal;
        c.decimals = 2;
    }
    return c;
}

} // namespace data
