#include "staff/employee_pinyin.h"
#include "platform/text.h"

#include <QStringEncoder>

namespace staff {

void PinyinIndex::build(const pf::DataStore& pyb)
{
    m_first.clear();
    const int hn = pyb.def().columnIndex(QStringLiteral("hn"));
    const int py = pyb.def().columnIndex(QStringLiteral("py"));
    m_first.reserve(pyb.rowCount());
    // One encoder for the whole table: the table has thousands of rows.
    QStringEncoder gbk("GBK");
    for (int r = 1; r <= pyb.rowCount(); ++r) {
        const QByteArray key = gbk.encode(pyb.item(r, hn).toString());
        if (!m_first.contains(key))
            m_first.insert(key, pyb.item(r, py).toString().left(1));
    }
}

QString PinyinIndex::initials(const QString& name) const
{
    const QByteArray bytes = pf::toGbk(name);
    QString result;
    for (int i = 0; i < bytes.size(); i += 2) {
        const auto it = m_first.constFind(bytes.mid(i, 2));
        if (it != m_first.constEnd())
            result += *it;
    }
    return result;
}

} // namespace staff
