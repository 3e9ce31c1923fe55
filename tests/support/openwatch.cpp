/*
 * Records through inotify which of a set of files get opened, and counts this process's own
 * descriptors through /proc. The constructor registers the watches, the kernel queues open events
 * on one descriptor, and opened() drains that queue and maps watch numbers back to paths.
 */
#include "support/openwatch.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

namespace ts {

OpenWatch::OpenWatch(const QStringList& paths) : m_paths(paths)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    for (const QString& p : paths) {
        // A watch belongs to the inode, so two hard links to one file yield the same number: the
        // later path replaces the earlier in m_byWatch.
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(p).constData(), IN_OPEN);
        if (wd < 0)
            continue;
        m_byWatch.insert(wd, p);
        ++m_watched;
    }
}

OpenWatch::~OpenWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList OpenWatch::opened()
{
    QStringList out;
    if (m_fd < 0)
        return out;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            const QString path = m_byWatch.value(e->wd);
            if ((e->mask & IN_OPEN) && !path.isEmpty() && !out.contains(path))
                out << path;
            // Records vary in length: a name of len bytes may follow the fixed header.
            at += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
    return out;
}

bool hardLink(const QString& target, const QString& name)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
}

QStringList sqliteFiles()
{
    const QString db = pf::sqliteDatabaseFile(lastConnectString());
    if (db.isEmpty())
        return {};
    return {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")};
}

int openDescriptors(const QString& path)
{
    // Empty for a missing file, which makes the count 0. Comparing link targets avoids opening the
    // file itself.
    const QString file = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        n += !file.isEmpty() && QFile::symLinkTarget(fds.filePath(fd)) == file;
    return n;
}

} // namespace ts
