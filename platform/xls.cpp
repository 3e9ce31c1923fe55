// glib's headers come before Qt's, whose keyword macros they would trip over.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "platform/xls.h"
#include "platform/ownerfile.h"

#include <QHash>
#include <QSaveFile>
#include <cstring>
#include <mutex>

namespace pf::xls {

namespace {

constexpr int kMaxRecordData = 8224;
constexpr quint16 kCellXf = 15; // the first XF after the 15 style XFs

enum : quint16 {
    BOF = 0x0809, EOFR = 0x000A, CODEPAGE = 0x0042, WINDOW1 = 0x003D, FONT = 0x0031, XF = 0x00E0,
    STYLE = 0x0293, BOUNDSHEET = 0x0085, SST = 0x00FC, CONTINUE = 0x003C, EXTSST = 0x00FF,
    DIMENSIONS = 0x0200, WINDOW2 = 0x023E, LABELSST = 0x00FD, NUMBER = 0x0203,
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
};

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

// The workbook's strings, each once, with CONTINUE records where one record
// is full; a string split between records goes on with its option byte.
class SharedStrings {
public:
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

// One worksheet's records, cells in row order.
class Sheet {
public:
    explicit Sheet(int columns) : m_columns(columns) {}

    void text(int row, int col, int sst)
    {
        cell(LABELSST, 4, row, col);
        m_cells.u32(quint32(sst));
    }
    void number(int row, int col, double v)
    {
        cell(NUMBER, 8, row, col);
        m_cells.f64(v);
    }
    void rowUsed(int row) { m_rows = qMax(m_rows, row + 1); }

    QByteArray stream(bool first) const
    {
        Bytes out;
        out.record(BOF, bof(0x0010));
        out.record(DIMENSIONS, body([&](Bytes& b) {
                       b.u32(0);
                       b.u32(quint32(m_rows));
                       b.u16(0);
                       b.u16(quint16(m_columns));
                       b.u16(0);
                   }));
        out.data += m_cells.data;
        out.record(WINDOW2, body([&](Bytes& b) {
                       b.u16(first ? 0x06B6 : 0x00B6);
                       b.u16(0);
                       b.u16(0);
                       b.u16(0x40);
                       b.u16(0);
                       b.u16(0);
                       b.u16(0);
                       b.u32(0);
                   }));
        out.record(EOFR, {});
        return out.data;
    }

private:
    // A cell record's header, row, column and format; its value follows.
    void cell(quint16 type, int valueBytes, int row, int col)
    {
        m_cells.u16(type);
        m_cells.u16(quint16(6 + valueBytes));
        m_cells.u16(quint16(row));
        m_cells.u16(quint16(col));
        m_cells.u16(kCellXf);
        m_rows = qMax(m_rows, row + 1);
    }

    int m_columns;
    int m_rows = 0;
    Bytes m_cells;
};

QByteArray boundSheet(const QString& name)
{
    return body([&](Bytes& b) {
        b.u32(0); // the sheet's place, set once the globals are laid out
        b.u8(0);
        b.u8(0);
        b.u8(quint8(name.size()));
        b.u8(0); // 8-bit characters
        b.data += name.toLatin1();
    });
}

void putValue(Sheet& sheet, SharedStrings& strings, int row, int col, const QVariant& v)
{
    if (v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (!s.isEmpty())
            sheet.text(row, col, strings.index(s));
        return;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            sheet.number(row, col, d);
        else
            sheet.text(row, col, strings.index(v.toString()));
    }
    }
}

QByteArray workbook(const QStringList& heading, int rows, int columns, const Cell& cell)
{
    SharedStrings strings;
    QList<Sheet> sheets;
    const int dataRowsPerSheet = kSheetRows - 1;
    const int sheetCount = qMax(1, (rows + dataRowsPerSheet - 1) / dataRowsPerSheet);
    for (int s = 0; s < sheetCount; ++s) {
        Sheet sheet(columns);
        for (int c = 0; c < heading.size() && c < columns; ++c)
            putValue(sheet, strings, 0, c, heading[c]);
        sheet.rowUsed(0);
        const int first = s * dataRowsPerSheet;
        const int last = qMin(rows, first + dataRowsPerSheet);
        for (int r = first; r < last; ++r)
            for (int c = 0; c < columns; ++c)
                putValue(sheet, strings, r - first + 1, c, cell(r, c));
        sheets << std::move(sheet);
    }

    Bytes globals;
    globals.record(BOF, bof(0x0005));
    globals.record(CODEPAGE, body([](Bytes& b) { b.u16(1200); })); // UTF-16
    globals.record(WINDOW1, body([](Bytes& b) {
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
        globals.record(FONT, font());
    globals.record(XF, xf(true, 0, 0x00));
    for (int i = 1; i < 15; ++i)
        globals.record(XF, xf(true, 1, 0xF4));
    globals.record(XF, xf(false, 0, 0x00));
    globals.record(STYLE, body([](Bytes& b) {
                       b.u16(0x8000); // built-in style "Normal" on XF 0
                       b.u8(0);
                       b.u8(0xFF);
                   }));
    QList<int> sheetPlaces;
    for (int s = 0; s < sheets.size(); ++s) {
        sheetPlaces << globals.size() + 4;
        globals.record(BOUNDSHEET, boundSheet(QStringLiteral("Sheet%1").arg(s + 1)));
    }
    globals.data += strings.records(globals.size());
    globals.record(EOFR, {});

    QByteArray stream = globals.data;
    for (int s = 0; s < sheets.size(); ++s) {
        const quint32 at = quint32(stream.size());
        for (int i = 0; i < 4; ++i)
            stream[sheetPlaces[s] + i] = char((at >> (8 * i)) & 0xFF);
        stream += sheets[s].stream(s == 0);
    }
    return stream;
}

// The compound file with its one stream "Workbook", made in memory.
bool compoundFile(const QByteArray& stream, QByteArray* out, QString* error)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = child && gsf_output_write(child, gsize(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
        if (child) {
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    if (ok) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        *out = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(gsf_output_size(sink)));
    } else if (error) {
        *error = QStringLiteral("the compound file could not be made");
    }
    g_object_unref(sink); // closed with the compound file
    return ok;
}

} // namespace

bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error)
{
    QByteArray file;
    if (!compoundFile(workbook(heading, rows, columns, cell), &file, error))
        return false;
    QSaveFile out(path);
    if (!openOwnerOnly(out) || out.write(file) != file.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace pf::xls
