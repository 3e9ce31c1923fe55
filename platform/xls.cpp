// glib's headers come before Qt's, whose keyword macros they would trip over.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "platform/xls.h"
#include "platform/heldvalue.h"
#include "platform/ownerfile.h"

#include <QHash>
#include <QSaveFile>
#include <cstring>
#include <mutex>

namespace pf::xls {

namespace {

constexpr int kMaxRecordData = 8224;
constexpr quint16 kCellXf = 15; // the first XF after the 15 style XFs
// The most characters a LABEL record holds; a longer text goes into the SST.
constexpr qsizetype kMaxLabelChars = 255;
// The stream goes to the compound file once this many bytes of it are made.
constexpr int kRunBytes = 1 << 18;

enum : quint16 {
    BOF = 0x0809, EOFR = 0x000A, CODEPAGE = 0x0042, WINDOW1 = 0x003D, FONT = 0x0031, XF = 0x00E0,
    STYLE = 0x0293, BOUNDSHEET = 0x0085, SST = 0x00FC, CONTINUE = 0x003C, EXTSST = 0x00FF,
    DIMENSIONS = 0x0200, WINDOW2 = 0x023E, LABELSST = 0x00FD, NUMBER = 0x0203, LABEL = 0x0204,
};

// Little-endian bytes into a growing buffer.
class Bytes {
public:
    QByteArray data;
    void u8(quint8 v) { data += char(v); }
    void u16(quint16 v)
    {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFF));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }
    void record(quint16 type, const QByteArray& body)
    {
        u16(type);
        u16(quint16(body.size()));
        data += body;
    }
    int size() const { return int(data.size()); }
    // `n` more bytes at the end, to be filled in place.
    uchar* extend(int n)
    {
        const qsizetype at = data.size();
        data.resize(at + n);
        return reinterpret_cast<uchar*>(data.data() + at);
    }
};

void put16(uchar*& p, quint16 v)
{
    *p++ = uchar(v & 0xFF);
    *p++ = uchar(v >> 8);
}

QByteArray body(const std::function<void(Bytes&)>& fill)
{
    Bytes b;
    fill(b);
    return b.data;
}

QByteArray bof(quint16 kind)
{
    return body([&](Bytes& b) {
        b.u16(0x0600); // BIFF8
        b.u16(kind);
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x00000006);
    });
}

QByteArray font()
{
    return body([](Bytes& b) {
        b.u16(200); // 10 points in twips
        b.u16(0);
        b.u16(0x7FFF);
        b.u16(400);
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0x86); // GB2312 character set
        b.u8(0);
        const QString name = QStringLiteral("宋体");
        b.u8(quint8(name.size()));
        b.u8(0x01);
        b.utf16(name);
    });
}

QByteArray xf(bool style, quint16 fontIndex, quint8 usedAttributes)
{
    return body([&](Bytes& b) {
        b.u16(fontIndex);
        b.u16(0); // General
        b.u16(style ? 0xFFF5 : 0x0001);
        b.u8(0x20); // bottom-aligned
        b.u8(0);
        b.u8(0);
        b.u8(usedAttributes);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
    });
}

// The texts too long for a LABEL record, each once, with CONTINUE records
// where one record is full; a string split between records goes on with its
// option byte. The cells of every other text hold it themselves, so no table
// of the workbook's texts is kept.
class SharedStrings {
public:
    bool isEmpty() const { return m_strings.isEmpty(); }
    int find(const QString& s) const { return m_index.value(s, -1); }
    int index(const QString& s)
    {
        ++m_total;
        auto it = m_index.constFind(s);
        if (it != m_index.constEnd())
            return *it;
        const int i = int(m_strings.size());
        m_index.insert(s, i);
        m_strings << s;
        return i;
    }

    // The SST and EXTSST records, `at` being where they start in the stream.
    QByteArray records(int at) const
    {
        const int perBucket = qMax(8, int(m_strings.size()) / 128 + 1);
        Bytes out;
        Bytes ext;
        ext.u16(quint16(perBucket));
        QByteArray rec;
        int recStart = 0; // where the current record's header is in `out`
        quint16 recType = SST;
        auto flush = [&] {
            out.record(recType, rec);
            rec.clear();
        };
        auto startContinue = [&] {
            flush();
            recType = CONTINUE;
            recStart = out.size();
        };
        Bytes head;
        head.u32(quint32(m_total));
        head.u32(quint32(m_strings.size()));
        rec = head.data;
        for (int i = 0; i < m_strings.size(); ++i) {
            const QString& s = m_strings[i];
            if (kMaxRecordData - rec.size() < 3 + 2)
                startContinue();
            if (i % perBucket == 0) {
                ext.u32(quint32(at + recStart + 4 + rec.size()));
                ext.u16(quint16(4 + rec.size()));
                ext.u16(0);
            }
            Bytes h;
            h.u16(quint16(s.size()));
            h.u8(0x01); // UTF-16
            rec += h.data;
            int done = 0;
            while (done < s.size()) {
                int fit = (kMaxRecordData - int(rec.size())) / 2;
                if (fit == 0) {
                    startContinue();
                    rec += char(0x01);
                    continue;
                }
                int n = qMin(fit, int(s.size()) - done);
                if (done + n < s.size() && s[done + n - 1].isHighSurrogate() && n > 1)
                    --n; // a surrogate pair stays in one record
                Bytes chars;
                chars.utf16(s.mid(done, n));
                rec += chars.data;
                done += n;
            }
        }
        flush();
        out.record(EXTSST, ext.data);
        return out.data;
    }

private:
    QHash<QString, int> m_index;
    QStringList m_strings;
    qint64 m_total = 0;
};

// A GsfOutput that writes into a QIODevice (the file being saved), so the
// compound file goes to disk as it is made. Its Close leaves the device to
// whoever opened it. A write or seek that fails is kept here, and the device
// is left alone from then on; gsf is told that all went well, since it goes
// on with the rest of the compound file from where it believes it is and a
// failure in the middle of that leaves it lost.
struct DeviceOutput {
    GsfOutput output;
    QIODevice* device;
    bool failed;
};

DeviceOutput* deviceOf(GsfOutput* o)
{
    return reinterpret_cast<DeviceOutput*>(o);
}

gboolean deviceWrite(GsfOutput* o, size_t n, const guint8* data)
{
    DeviceOutput* d = deviceOf(o);
    d->failed = d->failed || d->device->write(reinterpret_cast<const char*>(data), qint64(n)) != qint64(n);
    return TRUE;
}

gboolean deviceSeek(GsfOutput* o, gsf_off_t offset, GSeekType whence)
{
    if (whence == G_SEEK_CUR)
        offset += o->cur_offset;
    else if (whence == G_SEEK_END)
        offset += o->cur_size;
    DeviceOutput* d = deviceOf(o);
    d->failed = d->failed || !d->device->seek(qint64(offset));
    return TRUE;
}

gboolean deviceClose(GsfOutput*)
{
    return TRUE;
}

void deviceClassInit(gpointer klass, gpointer)
{
    auto* c = static_cast<GsfOutputClass*>(klass);
    c->Write = deviceWrite;
    c->Seek = deviceSeek;
    c->Close = deviceClose;
}

GType deviceOutputType()
{
    static const GType type =
        g_type_register_static_simple(GSF_OUTPUT_TYPE, "VaduDeviceOutput", sizeof(GsfOutputClass), deviceClassInit,
                                      sizeof(DeviceOutput), nullptr, GTypeFlags(0));
    return type;
}

DeviceOutput* deviceOutput(QIODevice* device)
{
    auto* o = static_cast<DeviceOutput*>(g_object_new(deviceOutputType(), nullptr));
    o->device = device;
    o->failed = false;
    return o;
}

// The workbook stream as it is made: records gathered in a run that goes to
// the compound file's stream once it is full. Once it is known that the
// file will not do (the disk refused it, or see write), the runs are dropped.
class Stream {
public:
    Stream(GsfOutput* out, const DeviceOutput& sink) : m_out(out), m_sink(sink)
    {
        m_run.data.reserve(kRunBytes + kMaxRecordData + 64);
    }

    Bytes& run() { return m_run; }
    qint64 at() const { return m_done + m_run.size(); }
    bool failed() const { return m_sink.failed; }
    void discard() { m_discard = true; }

    void record(quint16 type, const QByteArray& body)
    {
        m_run.record(type, body);
        flushIfFull();
    }
    void flushIfFull()
    {
        if (m_run.size() >= kRunBytes)
            flush();
    }
    void flush()
    {
        if (!m_discard && !failed())
            gsf_output_write(m_out, size_t(m_run.size()), reinterpret_cast<const guint8*>(m_run.data.constData()));
        m_done += m_run.size();
        m_run.data.resize(0);
    }
    // A 32-bit value put in place of the four bytes at `at`, once written.
    void put32(qint64 at, quint32 v)
    {
        flush();
        const guint8 b[4] = {guint8(v), guint8(v >> 8), guint8(v >> 16), guint8(v >> 24)};
        if (!m_discard && !failed()) {
            gsf_output_seek(m_out, at, G_SEEK_SET);
            gsf_output_write(m_out, 4, b);
            gsf_output_seek(m_out, 0, G_SEEK_END);
        }
    }

private:
    GsfOutput* m_out;
    const DeviceOutput& m_sink;
    bool m_discard = false;
    qint64 m_done = 0;
    Bytes m_run;
};

// The cells of the sheets, each record made in place in the stream's run.
class Cells {
public:
    Cells(Stream& stream, const SharedStrings& known, SharedStrings* unknown)
        : m_stream(stream), m_known(known), m_unknown(unknown)
    {
    }

    void number(int row, int col, double v)
    {
        uchar* p = header(NUMBER, 14, row, col);
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            *p++ = uchar(bits >> (8 * i));
    }
    // 8-bit characters (ASCII, or Latin-1 already narrowed).
    void narrow(int row, int col, const char* text, qsizetype n)
    {
        uchar* p = header(LABEL, int(6 + 3 + n), row, col);
        put16(p, quint16(n));
        *p++ = 0x00;
        std::memcpy(p, text, size_t(n));
    }
    void text(int row, int col, QStringView s)
    {
        if (s.size() > kMaxLabelChars)
            return shared(row, col, s.toString());
        bool wide = false;
        for (QChar c : s)
            wide = wide || c.unicode() > 0xFF;
        uchar* p = header(LABEL, int(6 + 3 + s.size() * (wide ? 2 : 1)), row, col);
        put16(p, quint16(s.size()));
        *p++ = wide ? 0x01 : 0x00;
        for (QChar c : s) {
            *p++ = uchar(c.unicode() & 0xFF);
            if (wide)
                *p++ = uchar(c.unicode() >> 8);
        }
    }
    void value(int row, int col, const BoundValue& v)
    {
        if (isWhole(v))
            return number(row, col, double(v.integer));
        if (v.kind == BoundValue::Real)
            return number(row, col, v.real);
        if (!v.isText() || v.length == 0)
            return;
        if (v.kind == BoundValue::Utf8 && v.length <= kMaxLabelChars && isAscii(QByteArrayView(v.text, v.length)))
            return narrow(row, col, v.text, v.length);
        text(row, col, m_held.utf16(v));
    }

private:
    // A cell record's header, row, column and format; its value follows.
    uchar* header(quint16 type, int length, int row, int col)
    {
        m_stream.flushIfFull();
        uchar* p = m_stream.run().extend(4 + length);
        put16(p, type);
        put16(p, quint16(length));
        put16(p, quint16(row));
        put16(p, quint16(col));
        put16(p, kCellXf);
        return p;
    }
    void shared(int row, int col, const QString& s)
    {
        int i = m_known.find(s);
        if (i < 0) {
            i = m_unknown->index(s);
            m_stream.discard(); // no workbook without it in the SST
        }
        uchar* p = header(LABELSST, 10, row, col);
        for (int k = 0; k < 4; ++k)
            *p++ = uchar(quint32(i) >> (8 * k));
    }
    Stream& m_stream;
    const SharedStrings& m_known;
    SharedStrings* m_unknown;
    HeldText m_held;
};

QByteArray boundSheet(const QString& name)
{
    return body([&](Bytes& b) {
        b.u32(0); // the sheet's place, set once the sheet is written
        b.u8(0);
        b.u8(0);
        b.u8(quint8(name.size()));
        b.u8(0); // 8-bit characters
        b.data += name.toLatin1();
    });
}

void globals(Stream& out, int sheetCount, const SharedStrings& strings, QList<qint64>* sheetPlaces)
{
    out.record(BOF, bof(0x0005));
    out.record(CODEPAGE, body([](Bytes& b) { b.u16(1200); })); // UTF-16
    out.record(WINDOW1, body([](Bytes& b) {
                   b.u16(0);
                   b.u16(0);
                   b.u16(0x3000);
                   b.u16(0x2000);
                   b.u16(0x0038);
                   b.u16(0);
                   b.u16(0);
                   b.u16(1);
                   b.u16(0x0258);
               }));
    for (int i = 0; i < 5; ++i) // font 4 is never used, and the readers expect five
        out.record(FONT, font());
    out.record(XF, xf(true, 0, 0x00));
    for (int i = 1; i < 15; ++i)
        out.record(XF, xf(true, 1, 0xF4));
    out.record(XF, xf(false, 0, 0x00));
    out.record(STYLE, body([](Bytes& b) {
                   b.u16(0x8000); // built-in style "Normal" on XF 0
                   b.u8(0);
                   b.u8(0xFF);
               }));
    for (int s = 0; s < sheetCount; ++s) {
        *sheetPlaces << out.at() + 4;
        out.record(BOUNDSHEET, boundSheet(QStringLiteral("Sheet%1").arg(s + 1)));
    }
    const qint64 at = out.at();
    out.run().data += strings.records(int(at));
    out.record(EOFR, {});
}

// One worksheet: the heading row, then rows `first` to `last` (excluded).
void sheet(Stream& out, Cells& cells, bool firstSheet, const QStringList& heading, int first, int last, int columns,
           const Cell& cell)
{
    out.record(BOF, bof(0x0010));
    out.record(DIMENSIONS, body([&](Bytes& b) {
                   b.u32(0);
                   b.u32(quint32(last - first + 1));
                   b.u16(0);
                   b.u16(quint16(columns));
                   b.u16(0);
               }));
    for (int c = 0; c < heading.size() && c < columns; ++c)
        if (!heading[c].isEmpty())
            cells.text(0, c, heading[c]);
    for (int r = first; r < last && !out.failed(); ++r)
        for (int c = 0; c < columns; ++c)
            cells.value(r - first + 1, c, cell(r, c));
    out.record(WINDOW2, body([&](Bytes& b) {
                   b.u16(firstSheet ? 0x06B6 : 0x00B6);
                   b.u16(0);
                   b.u16(0);
                   b.u16(0x40);
                   b.u16(0);
                   b.u16(0);
                   b.u16(0);
                   b.u32(0);
               }));
    out.record(EOFR, {});
}

// The workbook stream: the globals, then one sheet after another, each
// sheet's place in the globals set once it is known. Texts too long for a
// cell record of their own that `known` does not hold are added to
// `unknown`; a stream that meets one is no workbook.
void workbook(Stream& out, const QStringList& heading, int rows, int columns, const Cell& cell,
              const SharedStrings& known, SharedStrings* unknown)
{
    const int dataRowsPerSheet = kSheetRows - 1;
    const int sheetCount = qMax(1, (rows + dataRowsPerSheet - 1) / dataRowsPerSheet);
    QList<qint64> sheetPlaces;
    globals(out, sheetCount, known, &sheetPlaces);
    Cells cells(out, known, unknown);
    QList<qint64> sheetStarts;
    for (int s = 0; s < sheetCount && !out.failed(); ++s) {
        sheetStarts << out.at();
        const int first = s * dataRowsPerSheet;
        sheet(out, cells, s == 0, heading, first, qMin(rows, first + dataRowsPerSheet), columns, cell);
    }
    for (int s = 0; s < sheetStarts.size(); ++s)
        out.put32(sheetPlaces[s], quint32(sheetStarts[s]));
    out.flush();
}

enum class Outcome { Written, Failed, TextsUnknown };

// One try at the file: the compound file with its one stream "Workbook",
// made on disk as it goes; kept only when every long text was known.
Outcome attempt(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell,
                const SharedStrings& known, SharedStrings* unknown, QString* error)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    QSaveFile file(path);
    if (!openOwnerOnly(file)) {
        if (error)
            *error = file.errorString();
        return Outcome::Failed;
    }
    DeviceOutput* sink = deviceOutput(&file);
    GsfOutfile* ole = gsf_outfile_msole_new(&sink->output);
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
        if (child) {
            Stream out(child, *sink);
            workbook(out, heading, rows, columns, cell, known, unknown);
            ok = gsf_output_close(child);
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && child && ok;
        g_object_unref(ole);
    }
    ok = ok && !sink->failed;
    g_object_unref(sink);
    if (!unknown->isEmpty())
        return Outcome::TextsUnknown; // the file goes with `file`
    if (!ok || !file.commit()) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("the compound file could not be made");
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace

bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error)
{
    // The SST comes before the cells. A text too long for a cell record of
    // its own is rare, so the file is written on the guess that none is
    // there; the first one met stops the writing, the rest of the rows are
    // looked through for all of them, and the file is written again with
    // them in the SST.
    SharedStrings none, longTexts, more;
    switch (attempt(path, heading, rows, columns, cell, none, &longTexts, error)) {
    case Outcome::Written:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::TextsUnknown:
        break;
    }
    return attempt(path, heading, rows, columns, cell, longTexts, &more, error) == Outcome::Written;
}

} // namespace pf::xls
