/*
 * Reads the path's device and inode with stat(), then walks the process's descriptors until one
 * matches; the path itself is never opened, so asking drops no lock.
 */
#include "platform/heldfiles.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

namespace pf {

bool heldOpen(const QString& path)
{
    struct stat target{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return false;
    // Every descriptor of the process, each a link to the file it holds.
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool held = false;
    while (const dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat open{};
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + e->d_name;
        // stat() follows the link to the open file. The descriptor opendir() uses is a directory
        // and cannot match a regular file.
        if (::stat(link.constData(), &open) == 0 && open.st_dev == target.st_dev && open.st_ino == target.st_ino) {
            held = true;
            break;
        }
    }
    ::closedir(fds);
    return held;
}

} // namespace pf
