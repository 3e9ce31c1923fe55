#pragma once
// The organisation-name file dwmc.dat holds the name's GBK bytes through a
// position-dependent byte transform that is its own inverse.
#include <QByteArray>
#include <QString>

namespace app {

// Byte i (1-based) becomes (i - byte) mod 256; a zero result is left out.
QByteArray ini_pass(const QByteArray& ini_str);
// The same transform with 16-bit counters: texts of at most 32,767 bytes.
QByteArray pass_ini(const QByteArray& pass);

// The text forms the windows use: GBK bytes in and out.
QString ini_pass(const QString& ini_str);

// The built-in name, in its transformed form (10 bytes), for a folder
// without dwmc.dat.
QByteArray defaultOrganisationName();

// The organisation name of the program folder `dir` (ls_dir): dwmc.dat read
// back through the transform, the built-in name when there is no such file,
// empty when the file cannot be read.
QString organisationName(const QString& dir);

} // namespace app
