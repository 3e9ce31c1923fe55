#include "platform/tabtext.h"
#include "platform/gbkcodec.h"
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

QString oneLine(QString v)
{
    for (QChar& c : v)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return v;
}

} // namespace

bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error)
{
    QSaveFile out(path);
    if (!openOwnerOnly(out))
        return fail(error, out.errorString());
    GbkEncoder gbk;
    QByteArray line, bytes;
    auto put = [&](const QString& value, int column) {
        if (column > 0)
            line += '\t';
        if (!gbk.encode(oneLine(value), &bytes))
            return false;
        line += bytes;
        return true;
    };
    auto flush = [&] {
        line += "\r\n";
        const bool ok = out.write(line) == line.size();
        line.clear();
        return ok;
    };
    if (!heading.isEmpty()) {
        for (int c = 0; c < heading.size(); ++c)
            if (!put(heading[c], c))
                return fail(error, QStringLiteral("a heading has a character with no GBK form"));
        if (!flush())
            return fail(error, out.errorString());
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            if (!put(cell(r, c), c))
                return fail(error, QStringLiteral("row %1 has a character with no GBK form").arg(r + 1));
        if (!flush())
            return fail(error, out.errorString());
    }
    if (!out.commit())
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
        if (memchr(all.constData() + start, '\0', size_t(end - start)))
            return ReadResult::NulByte;
        if (stop > start) {
            values.clear();
            qsizetype from = start;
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
