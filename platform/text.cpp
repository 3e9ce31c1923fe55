/*
 * Measures, cuts and converts strings by their GBK byte form, and formats dates, record keys and
 * numbers as text. The functions keep no state between calls; the one-argument recordKey reads the
 * clock and passes that time to the other overload.
 */
#include "platform/text.h"
#include "platform/clock.h"
#include "platform/gbkcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pf {

QByteArray toGbk(const QString& s)
{
    QStringEncoder enc("GBK");
    return enc.encode(s);
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

int gbkLen(const QString& s)
{
    return gbkByteCount(s);
}

QByteArray gbkMidBytes(const QString& s, int start, int count)
{
    const QByteArray b = toGbk(s);
    if (start < 1 || start > b.size() || count <= 0)
        return {};
    // In a double-byte character followed by an ASCII one, start 2 and count 1 return just the
    // first character's second byte.
    return b.mid(start - 1, count);
}

static bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x3000);
}

QString gbkTaken(const QString& s, int bytes)
{
    QString out;
    int used = 0;
    for (int i = 0; i < s.size();) {
        const int n = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = s.mid(i, n);
        i += n;
        // GBK holds nothing beyond the basic plane.
        bool encodable = !c.front().isSurrogate();
        const int len = encodable ? gbkByteCount(c, &encodable) : 0;
        if (!encodable)
            continue;
        // Stopping here, not skipping, keeps the result a prefix of the encodable characters: with
        // a limit of 3, two double-byte characters and then "a" give just the first, though "a"
        // would still fit.
        if (bytes >= 0 && used + len > bytes)
            break;
        used += len;
        out += c;
    }
    return out;
}

QString trim(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

QDate parseDateText(const QString& s)
{
    if (s.size() != 10 || s[4] != u'/' || s[7] != u'/')
        return {};
    return QDate::fromString(s, QStringLiteral("yyyy/MM/dd"));
}

QString recordKey(QChar prefix)
{
    return recordKey(prefix, Clock::now());
}

QString recordKey(QChar prefix, const QDateTime& at)
{
    // Prefix A at 14:07:09 on 5 March 2024 gives A240305140709.
    return QString(prefix) + at.toString(QStringLiteral("yyMMddHHmmss"));
}

QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace pf
