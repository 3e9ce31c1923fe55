#pragma once
// Settings files with the semantics the program expects of the platform's
// profile functions: a missing file, section or key gives the default;
// sections and keys match without regard to case; a write changes one line
// and keeps the rest of the file. Files are GBK on disk.
#include <QString>

namespace pf {

// `path` is a local path (see paths.h for the Windows-style ones).
QString profileString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue);

// Returns 1 on success, -1 when the file cannot be written.
int setProfileString(const QString& path, const QString& section, const QString& key,
                     const QString& value);

} // namespace pf
