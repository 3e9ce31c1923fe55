/*
 * Reads and writes single entries of an INI file whose text passes through the GBK conversion.
 * Nothing is cached: each call reads the whole file again and finds its place with sectionOf() and
 * splitKey(), comparing names without regard to case. A write changes one line in the list and
 * then replaces the file as a whole.
 */
#include "platform/profile.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace pf {

namespace {

bool readLines(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString all = fromGbk(f.readAll());
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = all.split(u'\n');
    // A closing line break leaves an empty last piece; kept, it would add a blank line at each
    // write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

// "[name]" -> name, or a null string when the line is no section header.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const int close = t.indexOf(u']');
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return {};
}

bool splitKey(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const int eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    // The size test keeps a lone quote from being taken for both ends of a pair. Trimming came
    // earlier, so spaces inside the quotes survive.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return true;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file that nobody may write is read-only even for an account the system
// lets write anything, as the platform's read-only mark is.
bool readOnly(const QString& path)
{
    const QFileInfo f(path);
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return f.exists() && (!f.isWritable() || !(f.permissions() & anyWrite));
}

} // namespace

QString profileString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    QStringList lines;
    if (!readLines(path, lines))
        return defaultValue;
    bool inSection = false;
    for (const QString& line : lines) {
        const QString sec = sectionOf(line);
        if (!sec.isNull()) {
            inSection = same(sec, section);
            continue;
        }
        QString k, v;
        // The first match wins, and an entry with nothing after "=" returns its empty value, not
        // the default.
        if (inSection && splitKey(line, k, v) && same(k, key))
            return v;
    }
    return defaultValue;
}

int setProfileString(const QString& path, const QString& section, const QString& key,
                     const QString& value)
{
    if (readOnly(path))
        return -1;
    QStringList lines;
    readLines(path, lines); // a missing file is created
    const QString entry = key + u'=' + value;

    // insertAt follows the last line of the section that is not blank. With "[a]", "x=1", "",
    // "[b]", a new key for a goes in at index 2, right after "x=1" and before the blank line.
    int sectionAt = -1, insertAt = -1;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        const QString sec = sectionOf(lines[i]);
        if (!sec.isNull()) {
            if (sectionAt >= 0)
                break; // left our section without finding the key
            if (same(sec, section)) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        QString k, v;
        if (splitKey(lines[i], k, v) && same(k, key)) {
            // The whole line is replaced, so earlier spacing and quotes around the value are gone.
            lines[i] = entry;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionAt < 0) {
            // Also the way a new file gets its first section.
            lines << (u'[' + section + u']') << entry;
        } else {
            lines.insert(insertAt, entry);
        }
    }

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(toGbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // commit() fails too when an earlier write did, and the old file then stays in place.
    return f.commit() ? 1 : -1;
}

} // namespace pf
