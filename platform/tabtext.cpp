/*
 * Turns rows of values into a tab-separated GBK file and back. Writing collects lines in one
 * buffer that goes in blocks to a QSaveFile, so the target path changes only when the final commit
 * succeeds. Reading loads the whole file and hands the callback views into that memory, one line
 * at a time. The two directions share no state.
 */
#include "platform/tabtext.h"
#include "platform/gbkcodec.h"
#include "platform/heldvalue.h"
#include "platform/ownerfile.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace pf::tabtext {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Lines go to the file once this many bytes of them are made.
constexpr qsizetype kWriteBytes = qsizetype(1) << 18;

// A value's bytes onto the line, a TAB, CR or LF among them made a blank
// (no GBK character holds one of those bytes).
void putBytes(QByteArray& line, QByteArrayView bytes)
{
    // The start is kept as an offset because append may move the buffer; blanking from there
    // leaves the TABs already placed between values alone.
    const qsizetype from = line.size();
    line.append(bytes);
    for (char* p = line.data() + from; p != line.data() + line.size(); ++p)
        if (*p == '\t' || *p == '\r' || *p == '\n')
            *p = ' ';
}

} // namespace

bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error)
{
    QSaveFile out(path);
    if (!openOwnerOnly(out))
        return fail(error, out.errorString());
    QByteArray lines;
    lines.reserve(kWriteBytes + 4096);
    const auto flush = [&] {
        const bool ok = out.write(lines) == lines.size();
        // resize(0) keeps the reserved capacity, so the next block reuses the buffer instead of
        // allocating it again.
        lines.resize(0);
        return ok;
    };
    if (!heading.isEmpty()) {
        GbkEncoder gbk;
        QByteArray bytes;
        for (int c = 0; c < heading.size(); ++c) {
            if (c > 0)
                lines += '\t';
            // Leaving before commit() makes QSaveFile discard its temporary file, so an existing
            // file at the path stays.
            if (!gbk.encode(heading[c], &bytes))
                return fail(error, QStringLiteral("a heading has a character with no GBK form"));
            putBytes(lines, bytes);
        }
        lines += "\r\n";
    }
    HeldText held;
    char digits[24];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                lines += '\t';
            // NULL meets no branch and adds nothing, but its TAB is already there: 7, NULL, 5
            // become 7, TAB, TAB, 5.
            const BoundValue v = cell(r, c);
            if (isWhole(v))
                lines.append(digitsOf(v.integer, digits));
            else if (v.kind == BoundValue::Real)
                lines += QByteArray::number(v.real, 'g', 15);
            else if (v.isText()) {
                QByteArrayView bytes;
                if (!held.gbk(v, &bytes))
                    return fail(error, QStringLiteral("row %1 has a character with no GBK form").arg(r + 1));
                putBytes(lines, bytes);
            }
        }
        lines += "\r\n";
        if (lines.size() >= kWriteBytes && !flush())
            return fail(error, out.errorString());
    }
    if (!flush() || !out.commit())
        return fail(error, out.errorString());
    return true;
}

ReadResult read(const QString& path, const std::function<bool(const std::vector<QByteArrayView>& values)>& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::CannotOpen;
    const QByteArray all = file.readAll();
    if (all.isEmpty())
        return ReadResult::Empty;
    std::vector<QByteArrayView> values;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        qsizetype stop = end;
        if (stop > start && all[stop - 1] == '\r')
            --stop;
        // Lines before this one have already reached the callback when NulByte is returned.
        if (memchr(all.constData() + start, '\0', size_t(end - start)))
            return ReadResult::NulByte;
        if (stop > start) {
            values.clear();
            qsizetype from = start;
            // A value ends at the next TAB or at the line's end, and empty ones are kept: "a" and
            // a TAB give "a" and an empty value, since the last search covers zero bytes and finds
            // nothing.
            for (;;) {
                const char* p = all.constData();
                const void* at = memchr(p + from, '\t', size_t(stop - from));
                const qsizetype tab = at ? static_cast<const char*>(at) - p : stop;
                values.emplace_back(all.constData() + from, tab - from);
                if (tab == stop)
                    break;
                from = tab + 1;
            }
            if (!line(values))
                return ReadResult::Stopped;
        }
        start = end + 1;
    }
    return ReadResult::Ok;
}

} // namespace pf::tabtext
