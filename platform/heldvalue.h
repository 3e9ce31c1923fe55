#pragma once
// The values a file is written from, as the rows hold them (BoundValue, see
// DataStore::heldItem): a text taken as GBK bytes or UTF-16 units in buffers
// of the writer's own, so that a million rows written make no string a value.
#include "platform/datastore_fetch.h"
#include "platform/gbkcodec.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>
#include <charconv>

namespace pf {

inline bool isNull(const BoundValue& v)
{
    return v.kind == BoundValue::NullText || v.kind == BoundValue::NullInteger || v.kind == BoundValue::NullReal;
}

inline bool isWhole(const BoundValue& v)
{
    return v.kind == BoundValue::Integer32 || v.kind == BoundValue::Integer || v.kind == BoundValue::Bit;
}

// The digits of a whole number, in `buffer`.
inline QByteArrayView digitsOf(qint64 v, char (&buffer)[24])
{
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QByteArrayView(buffer, end - buffer);
}

class HeldText {
public:
    // The GBK bytes of a text value, valid until the next call; false when a
    // character has no GBK form.
    bool gbk(const BoundValue& v, QByteArrayView* out);
    // The UTF-16 units of a text value, valid until the next call.
    QStringView utf16(const BoundValue& v);

private:
    GbkEncoder m_gbk;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QString m_text;
    QByteArray m_bytes;
};

} // namespace pf
