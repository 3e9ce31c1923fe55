#pragma once
// The program holds the SQLite database and its log open through the ODBC
// connection, with SQLite's locks on them. A second descriptor opened on one
// of those files and closed again drops every lock the program holds on it
// (POSIX locks belong to the process, not to a descriptor); another program
// then takes itself for the last user and removes the log this program still
// writes to. So a file an operator or a stored name points at is never opened
// while the program holds it already, whatever path or link leads there.
#include <QString>

namespace pf {

// True when `path` leads to a file this program holds open now (the same
// file on disk, compared by device and inode).
bool heldOpen(const QString& path);

} // namespace pf
