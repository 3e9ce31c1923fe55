#include "platform/gbkcodec.h"

namespace pf {

namespace {
bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
bool isAscii(const char* data, int size)
{
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}
} // namespace

GbkEncoder::GbkEncoder() : m_encoder("GBK") {}

bool GbkEncoder::encode(const QString& text, QByteArray* out)
{
    if (isAscii(text)) {
        *out = text.toLatin1();
        return true;
    }
    *out = m_encoder.encode(text);
    if (!m_encoder.hasError())
        return true;
    m_encoder.resetState();
    return false;
}

GbkDecoder::GbkDecoder() : m_decoder("GBK") {}

QString GbkDecoder::decode(const char* data, int size)
{
    if (size <= 0)
        return QStringLiteral("");
    if (isAscii(data, size))
        return QString::fromLatin1(data, size);
    QString s = m_decoder.decode(QByteArrayView(data, size));
    m_decoder.resetState();
    return s.isNull() ? QStringLiteral("") : s;
}

int gbkWholeLength(const char* data, int size)
{
    int i = 0;
    while (i < size) {
        const auto b = static_cast<unsigned char>(data[i]);
        const int len = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + len > size)
            break;
        i += len;
    }
    return i;
}

} // namespace pf
