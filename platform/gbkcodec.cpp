#include "platform/gbkcodec.h"

#include <atomic>
#include <optional>

namespace pf {

namespace {

// Ready for the next text. An encoder's error outlives resetState() (ICU's
// converters keep it), so one that met an error is made anew in its place:
// one assigned over it reports no error ever again.
void renew(std::optional<QStringEncoder>& encoder, bool failed)
{
    if (failed) {
        encoder.reset();
        encoder.emplace("GBK");
    } else {
        encoder->resetState();
    }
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
    // A character is learnt once a run, so an encoder of its own costs
    // little and owes nothing to the characters met before.
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(QString(c));
    const bool noForm = encoder.hasError();
    k = quint8(qMin<qsizetype>(bytes.size(), 126) + 1) | (noForm ? kNoForm : 0);
    g_gbkChars[c.unicode()].store(k, std::memory_order_relaxed);
    return k;
}
} // namespace

int gbkByteCount(QStringView text, bool* encodable)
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

int gbkByteCountUtf8(const char* data, qsizetype size, bool* encodable)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    int n = 0;
    bool all = true;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++n;
            ++p;
            continue;
        }
        // Two and three bytes hold the basic plane; anything else (four
        // bytes, a sequence that is not UTF-8) is counted as the text reads.
        char32_t c = 0;
        int len = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            len = 3;
        }
        bool valid = len > 0 && end - p >= len;
        for (int i = 1; valid && i < len; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            c = (c << 6) | (p[i] & 0x3F);
        }
        valid = valid && (len == 2 || (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)));
        if (!valid)
            return gbkByteCount(QString::fromUtf8(data, size), encodable);
        const quint8 k = learnt(QChar(char16_t(c)));
        n += (k & ~kNoForm) - 1;
        all = all && !(k & kNoForm);
        p += len;
    }
    if (encodable)
        *encodable = all;
    return n;
}

GbkEncoder::GbkEncoder()
{
    m_encoder.emplace("GBK");
}

bool GbkEncoder::encode(const QString& text, QByteArray* out)
{
    if (isAscii(text)) {
        *out = text.toLatin1();
        return true;
    }
    *out = m_encoder->encode(text);
    const bool failed = m_encoder->hasError();
    renew(m_encoder, failed);
    return !failed;
}

GbkDecoder::GbkDecoder() : m_decoder("GBK") {}

QString GbkDecoder::decode(const char* data, int size)
{
    if (size <= 0)
        return QStringLiteral("");
    if (isAscii(QByteArrayView(data, size)))
        return QString::fromLatin1(data, size);
    QString s = m_decoder.decode(QByteArrayView(data, size));
    m_decoder.resetState();
    return s.isNull() ? QStringLiteral("") : s;
}

QStringView GbkDecoder::decodeView(QByteArrayView bytes)
{
    const qsizetype room = m_decoder.requiredSpace(bytes.size());
    if (m_buffer.size() < room)
        m_buffer.resize(room);
    QChar* end = m_decoder.appendToBuffer(m_buffer.data(), bytes);
    m_decoder.resetState();
    return QStringView(m_buffer.data(), end - m_buffer.data());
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

bool gbkWellFormed(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p++;
        if (b <= 0x80)
            continue;
        if (b == 0xFF || p == end)
            return false;
        const unsigned char trail = *p++;
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

} // namespace pf
