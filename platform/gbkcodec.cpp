#include "platform/gbkcodec.h"

#include <atomic>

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

// Ready for the next text. An encoder's error outlives resetState() (ICU's
// converters keep it), so one that met an error is replaced.
void renew(QStringEncoder& encoder, bool failed)
{
    if (failed)
        encoder = QStringEncoder("GBK");
    else
        encoder.resetState();
}

// What each character of the basic plane is in GBK, learnt from the encoder
// the first time it is met: its bytes plus one (0: not yet learnt), and the
// high bit when it has no GBK form. Counting the bytes of many values then
// encodes nothing.
std::atomic<quint8> g_gbkChars[0x10000];
constexpr quint8 kNoForm = 0x80;

quint8 learnt(QChar c)
{
    quint8 k = g_gbkChars[c.unicode()].load(std::memory_order_relaxed);
    if (k != 0)
        return k;
    thread_local QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(QString(c));
    const bool noForm = encoder.hasError();
    renew(encoder, noForm);
    k = quint8(qMin<qsizetype>(bytes.size(), 126) + 1) | (noForm ? kNoForm : 0);
    g_gbkChars[c.unicode()].store(k, std::memory_order_relaxed);
    return k;
}
} // namespace

int gbkByteCount(const QString& text, bool* encodable)
{
    int n = 0;
    bool all = true;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            ++n;
            continue;
        }
        if (c.isSurrogate()) { // no GBK form; as the encoder counts it
            QStringEncoder encoder("GBK");
            n = int(QByteArray(encoder.encode(text)).size());
            all = false;
            break;
        }
        const quint8 k = learnt(c);
        n += (k & ~kNoForm) - 1;
        all = all && !(k & kNoForm);
    }
    if (encodable)
        *encodable = all;
    return n;
}

GbkEncoder::GbkEncoder() : m_encoder("GBK") {}

bool GbkEncoder::encode(const QString& text, QByteArray* out)
{
    if (isAscii(text)) {
        *out = text.toLatin1();
        return true;
    }
    *out = m_encoder.encode(text);
    const bool failed = m_encoder.hasError();
    renew(m_encoder, failed);
    return !failed;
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
