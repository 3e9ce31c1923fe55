#include "staff/employee_pinyin.h"
#include "platform/text.h"

#include <QStringEncoder>

namespace staff {

quint32 PinyinIndex::key(const char* bytes, qsizetype n)
{
    quint32 k = quint32(n) << 16;
    for (qsizetype i = 0; i < n; ++i)
        k |= quint32(quint8(bytes[i])) << (8 * (n - 1 - i));
    return k;
}

void PinyinIndex::build(const pf::DataStore& pyb)
{
    m_first.clear();
    const int hn = pyb.def().columnIndex(QStringLiteral("hn"));
    const int py = pyb.def().columnIndex(QStringLiteral("py"));
    m_first.reserve(pyb.rowCount());
    // One encoder and no buffer per row: the table has thousands of rows.
    QStringEncoder gbk("GBK");
    char bytes[16];
    for (int r = 1; r <= pyb.rowCount(); ++r) {
        const QString text = pyb.item(r, hn).toString();
        // A piece of the name is one or two bytes; a longer text is never one.
        if (text.isEmpty() || text.size() > 2)
            continue;
        const qsizetype n = gbk.appendToBuffer(bytes, text) - bytes;
        if (n < 1 || n > 2)
            continue;
        const quint32 k = key(bytes, n);
        if (!m_first.contains(k)) {
            const QString letters = pyb.item(r, py).toString();
            m_first.insert(k, letters.isEmpty() ? QChar() : letters.front());
        }
    }
}

QString PinyinIndex::initials(const QString& name) const
{
    const QByteArray bytes = pf::toGbk(name);
    QString result;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto it = m_first.constFind(key(bytes.constData() + i, qMin<qsizetype>(2, bytes.size() - i)));
        if (it != m_first.constEnd() && !it->isNull())
            result += *it;
    }
    return result;
}

} // namespace staff
