/*
 * Maps Windows drive paths to folders below a drive root, which is looked up at each call, so a
 * changed root applies from the next path on.
 */
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

namespace pf {

namespace {
QString g_root;
}

QString driveRoot()
{
    if (!g_root.isEmpty())
        return g_root;
    const QString env = qEnvironmentVariable("VADU_DRIVE_ROOT");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.vadu/drives");
}

void setDriveRoot(const QString& dir)
{
    g_root = dir;
}

QString localPath(const QString& windowsPath)
{
    QString p = windowsPath;
    p.replace(u'\\', u'/');
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter()) {
        const QString rest = p.mid(2);
        // With root "/r", "F:\a\b.ini" becomes "/r/f/a/b.ini"; "C:name" has no separator after the
        // colon and gets one, giving "/r/c/name".
        p = driveRoot() + u'/' + p[0].toLower() + (rest.startsWith(u'/') ? rest : u'/' + rest);
    }
    // A root folder already ends with a separator; "C:\" + "\" + name doubles it.
    static const QRegularExpression doubled(QStringLiteral("/{2,}"));
    p.replace(doubled, QStringLiteral("/"));
    return p;
}

} // namespace pf
