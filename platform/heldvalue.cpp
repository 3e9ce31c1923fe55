#include "platform/heldvalue.h"

#include <cstring>

namespace pf {

QStringView HeldText::utf16(const BoundValue& v)
{
    if (!v.isText() || v.length == 0)
        return u"";
    if (v.kind == BoundValue::Utf16) {
        // Held at any address: copied before it is read as characters.
        m_text.resize(v.length);
        std::memcpy(m_text.data(), v.text, size_t(v.length) * sizeof(QChar));
        return m_text;
    }
    // No more UTF-16 units than UTF-8 bytes; the buffer keeps its room.
    m_text.resize(v.length);
    QChar* end = m_utf8.appendToBuffer(m_text.data(), QByteArrayView(v.text, v.length));
    m_utf8.resetState();
    m_text.truncate(end - m_text.constData());
    return m_text;
}

bool HeldText::gbk(const BoundValue& v, QByteArrayView* out)
{
    if (v.kind == BoundValue::Utf8 && isAscii(QByteArrayView(v.text, v.length))) {
        *out = QByteArrayView(v.text, v.length); // ASCII is its own GBK
        return true;
    }
    const QStringView text = utf16(v);
    if (isAscii(text)) {
        m_bytes.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            m_bytes[i] = char(text[i].unicode());
    } else if (!m_gbk.encode(m_text, &m_bytes)) {
        return false;
    }
    *out = m_bytes;
    return true;
}

} // namespace pf
