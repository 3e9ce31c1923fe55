#pragma once
// Which of some files anything opened while they were watched (inotify: this
// program included). A file this program holds open, such as the SQLite
// database, must never be opened a second time: closing that descriptor
// would drop every lock the program holds on the file.
#include <QHash>
#include <QString>
#include <QStringList>

namespace ts {

class OpenWatch {
public:
    explicit OpenWatch(const QStringList& paths);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Every path was found and is watched.
    bool watching() const { return m_fd >= 0 && m_paths.size() == m_watched; }
    // The paths opened since the watch began or the last call, each once.
    QStringList opened();

private:
    int m_fd = -1;
    int m_watched = 0;
    QStringList m_paths;
    QHash<int, QString> m_byWatch;
};

// A second name for the file at `target` (a hard link); true when made.
bool hardLink(const QString& target, const QString& name);

// The database file of the last SQLite database connectFresh made, its log
// and its shared-memory index: the files the connection holds open.
QStringList sqliteFiles();

// How many descriptors this process holds open on the file at `path`.
int openDescriptors(const QString& path);

} // namespace ts
