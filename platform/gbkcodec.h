#pragma once
// GBK for files that enter or leave the program: one converter per file
// (opening one is costly), characters GBK cannot hold told apart, and byte
// runs cut only between characters.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace pf {

// Whether every byte or character is ASCII, which is its own GBK. Asked of
// every value a file brings or takes, so inline.
inline bool isAscii(QByteArrayView bytes)
{
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}
inline bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

class GbkEncoder {
public:
    GbkEncoder();
    // False when `text` holds a character that has no GBK form.
    bool encode(const QString& text, QByteArray* out);

private:
    std::optional<QStringEncoder> m_encoder;
};

class GbkDecoder {
public:
    GbkDecoder();
    // Always a non-null text, so an empty value stays an empty text.
    QString decode(const char* data, int size);
    QString decode(const QByteArray& bytes) { return decode(bytes.constData(), int(bytes.size())); }
    // The same text in a buffer of the decoder's own, valid until the next
    // call: many values decoded make no string each.
    QStringView decodeView(QByteArrayView bytes);

private:
    QStringDecoder m_decoder;
    QList<QChar> m_buffer;
};

// The GBK bytes of `text`, counted without encoding it; `encodable` false
// when a character has no GBK form (it counts as the encoder writes it).
int gbkByteCount(QStringView text, bool* encodable = nullptr);
// The same for a text held as UTF-8 (an invalid sequence counts as the
// character that stands for it when the text is read).
int gbkByteCountUtf8(const char* data, qsizetype size, bool* encodable = nullptr);

// The length of the longest start of `data[0, size)` that ends between two
// characters: a lead byte whose second byte is missing is left out.
int gbkWholeLength(const char* data, int size);

// Whether every byte of `bytes` belongs to a GBK character: no lead byte
// without its second byte (at the end, or before one that cannot follow
// it), and no 0xFF. 0x80 is the euro sign, as in the Windows code page.
bool gbkWellFormed(QByteArrayView bytes);

} // namespace pf
