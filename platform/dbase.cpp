/*
 * Writes and reads dBase III tables, with shapelib doing only the part that concerns the header.
 * For an export, write() has headerOf() build the header in a memory buffer, then formats the
 * records itself with putValue() and sends them out in large runs. For an import, read() checks
 * the raw header with isDbase3(), asks shapelib for field widths and types, then slices the
 * records straight from the file. Shapelib reaches its bytes through the hooks, which work on the
 * thread's current device, so hooksOn() must run before a table is created or opened, and
 * DeviceScope ends that access.
 */
#include "platform/dbase.h"
#include "platform/clock.h"
#include "platform/gbkcodec.h"
#include "platform/heldvalue.h"
#include "platform/ownerfile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <shapefil.h>

namespace pf::dbase {

namespace {

// The GBK code page mark of the header (language driver 0x7A, code page 936).
constexpr const char* kGbkCodePage = "LDID/122";
constexpr int kMaxCharWidth = 254;
constexpr int kMaxNumberWidth = 19;

// shapelib names its files itself (it puts ".dbf" in place of any suffix and
// removes a ".cpg" beside it), so every file it opens is the one device the
// call at hand set here: an export never touches another file.
thread_local QIODevice* t_device = nullptr;
thread_local QByteArray t_error;

SAFile hookOpen(const char* name, const char* access)
{
    const QByteArray n(name);
    // Shapelib takes a null handle as a file that does not exist, so a code page side file is
    // never found and the name passed in matters only for its suffix.
    if (!t_device || n.endsWith(".cpg") || n.endsWith(".CPG"))
        return nullptr;
    // Opening for writing truncates, as fopen does. Any other mode keeps the bytes, so a table
    // just created can be opened again, and either way the position starts at 0.
    if (access[0] == 'w') {
        if (auto* b = qobject_cast<QBuffer*>(t_device))
            b->buffer().clear();
    }
    t_device->seek(0);
    return reinterpret_cast<SAFile>(t_device);
}

QIODevice* deviceOf(SAFile f)
{
    return reinterpret_cast<QIODevice*>(f);
}

SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile f)
{
    if (size == 0)
        return 0;
    const qint64 n = deviceOf(f)->read(static_cast<char*>(p), qint64(size * count));
    // Like fread, the result counts whole items, not bytes: 70 bytes read with size 32 give 2. A
    // failed read returns a negative number, which must become 0 because SAOffset is unsigned and
    // would turn it into a huge count.
    return n < 0 ? 0 : SAOffset(n) / size;
}

SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile f)
{
    if (size == 0)
        return 0;
    const qint64 n = deviceOf(f)->write(static_cast<const char*>(p), qint64(size * count));
    return n < 0 ? 0 : SAOffset(n) / size;
}

SAOffset hookSeek(SAFile f, SAOffset offset, int whence)
{
    QIODevice* d = deviceOf(f);
    qint64 to = qint64(offset);
    if (whence == SEEK_CUR)
        to += d->pos();
    else if (whence == SEEK_END)
        to += d->size();
    // Follows fseek: 0 means success, anything else failure.
    return d->seek(to) ? 0 : SAOffset(-1);
}

SAOffset hookTell(SAFile f)
{
    return SAOffset(deviceOf(f)->pos());
}
int hookFlush(SAFile)
{
    return 0;
}
// The device belongs to the caller and stays open: headerOf() still takes the bytes from its
// buffer after DBFClose, and read() goes on to read records from the same file.
int hookClose(SAFile)
{
    return 0;
}
int hookRemove(const char*)
{
    return 0;
}
// Keeps the last message for headerOf() to report; hooksOn() clears it, so a message never carries
// over from an earlier table.
void hookError(const char* message)
{
    t_error = message;
}

SAHooks hooksOn(QIODevice* device)
{
    SAHooks h;
    // Fills every hook with shapelib's default first, so those not replaced below are still
    // callable.
    SASetupDefaultHooks(&h);
    h.FOpen = hookOpen;
    h.FRead = hookRead;
    h.FWrite = hookWrite;
    h.FSeek = hookSeek;
    h.FTell = hookTell;
    h.FFlush = hookFlush;
    h.FClose = hookClose;
    h.Remove = hookRemove;
    h.Error = hookError;
    t_device = device;
    t_error.clear();
    return h;
}

// Clears the device on every way out of the block, early returns included, so that no later open
// on this thread reaches a device that is gone.
struct DeviceScope {
    ~DeviceScope() { t_device = nullptr; }
};

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// One field of a record: text left-aligned and blank-padded, numbers
// right-aligned, NULL all blanks.
bool putValue(const Field& f, const BoundValue& v, HeldText& held, char* at, QString* error)
{
    // Nothing to write: write() has already filled the record with blanks, and blanks are NULL.
    if (isNull(v))
        return true;
    char digits[24];
    // `bytes` only views its data, so this array has to live until the memcpy.
    QByteArray number;
    QByteArrayView bytes;
    if (f.type == 'C') {
        if (isWhole(v))
            bytes = digitsOf(v.integer, digits);
        else if (!v.isText())
            bytes = number = QByteArray::number(v.real, 'g', QLocale::FloatingPointShortest);
        else if (!held.gbk(v, &bytes))
            return fail(error, QStringLiteral("%1: a character has no GBK form").arg(f.name));
        // The limit is in GBK bytes, not characters: two Chinese characters take 4 bytes and are
        // refused by a field of width 3. Nothing is cut to fit.
        if (bytes.size() > f.width)
            return fail(error, QStringLiteral("%1: %2 bytes, at most %3").arg(f.name).arg(bytes.size()).arg(f.width));
        memcpy(at, bytes.data(), size_t(bytes.size()));
        return true;
    }
    // A whole number for a field without decimals keeps its digits and never passes through
    // double, which is exact only up to 2^53.
    if (isWhole(v) && f.decimals == 0) {
        bytes = digitsOf(v.integer, digits);
    } else {
        bool ok = true;
        // A text is accepted here if it parses as a number. A whole 5 with 2 decimals becomes
        // "5.00", and in a field of width 8 it starts at offset 4.
        const double d = isWhole(v) ? double(v.integer) : v.isText() ? held.utf16(v).toDouble(&ok) : v.real;
        if (!ok || !std::isfinite(d))
            return fail(error, QStringLiteral("%1: not a number").arg(f.name));
        bytes = number = QByteArray::number(d, 'f', f.decimals);
    }
    if (bytes.size() > f.width)
        return fail(error, QStringLiteral("%1: %2 does not fit %3 places")
                               .arg(f.name, QString::fromLatin1(bytes.data(), bytes.size()))
                               .arg(f.width));
    memcpy(at + (f.width - bytes.size()), bytes.data(), size_t(bytes.size()));
    return true;
}

bool validFields(const QList<Field>& fields, QString* error)
{
    if (fields.isEmpty())
        return fail(error, QStringLiteral("no fields"));
    for (const Field& f : fields) {
        const int max = f.type == 'C' ? kMaxCharWidth : kMaxNumberWidth;
        if ((f.type != 'C' && f.type != 'N') || f.width < 1 || f.width > max || f.name.isEmpty() || f.name.size() > 10)
            return fail(error, QStringLiteral("%1: no dBase III field").arg(f.name));
    }
    return true;
}

quint32 le32(const uchar* p)
{
    // The top byte is widened to unsigned before the shift, since as an int a value of 0x80 or
    // more would reach the sign bit. Bytes 10 27 00 00 give 0x2710, that is 10000.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}
int le16(const uchar* p)
{
    return p[0] | (p[1] << 8);
}

// To be relied on only when isDbase3() returned true.
struct Layout {
    quint32 records = 0;
    int headerLength = 0;
    int recordLength = 0;
};

// The header as dBase III lays it out: version, record count, header and
// record lengths, field descriptors of known types up to the terminator, and
// as many bytes as the records need.
bool isDbase3(QFile& f, Layout* layout)
{
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        return false;
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    if (h[0] != 0x03 && h[0] != 0x83)
        return false;
    const quint32 records = le32(h + 4);
    const int headerLength = le16(h + 8);
    const int recordLength = le16(h + 10);
    // The least a table can have: 32 bytes of header, one 32-byte descriptor and the terminator,
    // and records of a deletion mark plus one byte.
    if (headerLength < 32 + 32 + 1 || recordLength < 2)
        return false;
    const QByteArray desc = f.read(headerLength - 32);
    if (desc.size() < headerLength - 32)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(desc.constData());
    int widths = 0, fields = 0;
    int i = 0;
    for (; i + 32 <= desc.size() && d[i] != 0x0D; i += 32, ++fields) {
        if (!QByteArray("CNFDL").contains(char(d[i + 11])) || d[i + 16] == 0)
            return false;
        widths += d[i + 16];
    }
    // The bound on `i` is tested before `d[i]` is read. The extra 1 is the deletion mark: fields
    // of 10 and 8 bytes need a record length of 19.
    if (fields == 0 || i >= desc.size() || d[i] != 0x0D || widths + 1 != recordLength)
        return false;
    *layout = {records, headerLength, recordLength};
    // Computed in 64 bits so a large record count cannot overflow. Two fields give a header of 97
    // bytes; with 100 records of 19 bytes the file needs at least 1997. Bytes beyond that, such as
    // an end mark, are allowed.
    return f.size() >= qint64(headerLength) + qint64(records) * recordLength;
}

// A field's bytes without its padding; a lead byte left without its second
// byte stays, for the reader to refuse.
QByteArrayView fieldBytes(const char* p, int width, char type)
{
    // Trimming byte by byte cannot split a character, because a GBK second byte is never below
    // 0x40 and a blank is 0x20. A field of blanks alone comes out empty.
    int end = width;
    while (end > 0 && p[end - 1] == ' ')
        --end;
    int start = 0;
    if (type != 'C') {
        while (start < end && p[start] == ' ')
            ++start;
    }
    return QByteArrayView(p + start, end - start);
}

// Records read this many bytes at a time, whole records each time.
constexpr qint64 kReadBytes = qint64(1) << 18;

// The header shapelib lays out for `fields` and `rows` records, made in
// memory; the records follow it as they are made.
bool headerOf(const QList<Field>& fields, int rows, QByteArray* header, QString* error)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        DeviceScope scope;
        SAHooks hooks = hooksOn(&buffer);
        DBFHandle h = DBFCreateLL("export.dbf", kGbkCodePage, &hooks);
        if (!h)
            return fail(error, QString::fromLatin1(t_error));
        for (const Field& f : fields) {
            if (DBFAddNativeFieldType(h, f.name.toUpper().toLatin1().constData(), f.type, f.width, f.decimals) < 0) {
                DBFClose(h);
                return fail(error, QString::fromLatin1(t_error));
            }
        }
        const QDate today = Clock::today();
        // Shapelib counts the year from 1900, so 2024 is passed as 124.
        DBFSetLastModifiedDate(h, today.year() - 1900, today.month(), today.day());
        DBFClose(h);
    }
    const QByteArray& bytes = buffer.data();
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const int length = bytes.size() >= 32 ? le16(b + 8) : 0;
    // The length is the one the header itself states. Cutting there drops whatever shapelib put
    // after the header, so the first record follows it directly.
    if (length < 32 || bytes.size() < length)
        return fail(error, QStringLiteral("no dBase III header"));
    *header = bytes.left(length);
    // Shapelib saw no records, so the real count is put in here, low byte first: 1000 rows (0x3E8)
    // are stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        (*header)[4 + i] = char((quint32(rows) >> (8 * i)) & 0xFF);
    return true;
}

// Records go to the file this many bytes at a time, whole records each time.
constexpr qint64 kWriteBytes = qint64(1) << 18;

} // namespace

bool write(const QString& path, const QList<Field>& fields, int rows, const Cell& cell, QString* error)
{
    if (!validFields(fields, error))
        return false;
    QByteArray header;
    if (!headerOf(fields, rows, &header, error))
        return false;
    // Writes to a temporary file that replaces the target only on commit(); every return before
    // that discards it and leaves the old file in place.
    QSaveFile out(path);
    if (!openOwnerOnly(out) || out.write(header) != header.size())
        return fail(error, out.errorString());
    const qint64 length = le16(reinterpret_cast<const uchar*>(header.constData()) + 10);
    const qint64 perRun = qMax<qint64>(1, kWriteBytes / length);
    // The spare byte is room for the end mark. After the loop `inRun` is always below `perRun`, so
    // the mark fits even without it being counted as a record.
    std::vector<char> run(size_t(perRun * length + 1));
    qint64 inRun = 0;
    const auto flush = [&] { return out.write(run.data(), inRun * length) == inRun * length; };
    HeldText held;
    for (int r = 0; r < rows; ++r) {
        char* record = run.data() + inRun * length;
        // Sets the deletion mark in byte 0 to "not deleted" and pads every field at once;
        // putValue() relies on this.
        memset(record, ' ', size_t(length));
        char* at = record + 1;
        for (int c = 0; c < fields.size(); ++c) {
            // Each value is copied into the record before the next cell is asked for, because a
            // text it points to is valid only until then.
            if (!putValue(fields[c], cell(r, c), held, at, error))
                return false;
            at += fields[c].width;
        }
        if (++inRun == perRun) {
            if (!flush())
                return fail(error, out.errorString());
            inRun = 0;
        }
    }
    // With no rows this mark is all that follows the header.
    run[size_t(inRun * length)] = 0x1A; // the end of the records
    if (out.write(run.data(), inRun * length + 1) != inRun * length + 1 || !out.commit())
        return fail(error, out.errorString());
    return true;
}

ReadResult read(const QString& path, const std::function<bool(const std::vector<QByteArrayView>& fields)>& record,
                int* fieldCount)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::CannotOpen;
    if (file.size() == 0)
        return ReadResult::Empty;
    Layout layout;
    if (!isDbase3(file, &layout))
        return ReadResult::NotDbase3;

    QList<int> widths;
    QByteArray types;
    {
        DeviceScope scope;
        SAHooks hooks = hooksOn(&file);
        // The name is only a label; hookOpen() hands over the file already opened above.
        DBFHandle h = DBFOpenLL("import.dbf", "rb", &hooks);
        if (!h)
            return ReadResult::NotDbase3;
        const int n = DBFGetFieldCount(h);
        for (int i = 0; i < n; ++i) {
            int width = 0, decimals = 0;
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            DBFGetFieldInfo(h, i, name, &width, &decimals);
            widths << width;
            types += DBFGetNativeFieldType(h, i);
        }
        DBFClose(h);
    }
    // Set before the first record is handed over, so the callback can already use it.
    if (fieldCount)
        *fieldCount = int(widths.size());
    int fieldBytesTotal = 0;
    for (int w : std::as_const(widths))
        fieldBytesTotal += w;
    // The records follow the header one after another: read in runs of
    // whole records, not one read each.
    const qint64 length = layout.recordLength;
    const qint64 perRead = qMax<qint64>(1, kReadBytes / length);
    std::vector<char> buffer(size_t(perRead * length));
    std::vector<QByteArrayView> fields;
    fields.reserve(size_t(widths.size()));
    // Shapelib has moved the file's position, so the start of the records is sought anew.
    if (!file.seek(layout.headerLength))
        return ReadResult::NotDbase3;
    for (qint64 r = 0; r < qint64(layout.records); r += perRead) {
        // The last run may be shorter: 5000 records of 100 bytes are read as 2621 and then 2379.
        const qint64 count = qMin<qint64>(perRead, qint64(layout.records) - r);
        if (file.read(buffer.data(), count * length) != count * length)
            return ReadResult::NotDbase3;
        for (qint64 k = 0; k < count; ++k) {
            const char* tuple = buffer.data() + k * length;
            // Tested before the search for NUL bytes, so a deleted record holding one does not
            // stop the read.
            if (tuple[0] == '*') // deleted
                continue;
            if (memchr(tuple + 1, '\0', size_t(fieldBytesTotal)))
                return ReadResult::NulByte;
            fields.clear();
            const char* at = tuple + 1;
            for (int i = 0; i < widths.size(); ++i) {
                // These views point into `buffer`, which the next run overwrites.
                fields.push_back(fieldBytes(at, widths[i], types[i]));
                at += widths[i];
            }
            if (!record(fields))
                return ReadResult::Stopped;
        }
    }
    return ReadResult::Ok;
}

} // namespace pf::dbase
