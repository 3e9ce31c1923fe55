#pragma once
// The program addresses files with Windows paths: a fixed "F:\vacation\vadu.ini"
// and program-folder files as ls_dir + "\" + name. Every such path goes through
// localPath() before it touches the file system.
//
// A drive path "X:\rest" lands in <drive root>/x/rest. The drive root is the
// environment variable VADU_DRIVE_ROOT, else $HOME/.vadu/drives; tests set it
// with setDriveRoot(). A path that is already local ("/...") only has its
// backslashes turned into slashes.
#include <QString>

namespace pf {

QString localPath(const QString& windowsPath);
QString driveRoot();
void setDriveRoot(const QString& dir); // empty: back to the environment/default

} // namespace pf
