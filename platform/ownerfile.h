#pragma once
// What the program writes to a file holds the staff's data (ID-card numbers,
// salaries): only the file's owner may read it, whatever the umask, as with
// the database and the settings.
#include <QSaveFile>

namespace pf {

// Opens `f` to write its file anew, readable and writable by its owner only
// from the start (an existing file of that name included, once committed).
bool openOwnerOnly(QSaveFile& f);

// Every file and folder the process makes from now on, its own and those of
// the libraries it uses (Qt's settings among them), is its owner's only,
// whatever umask the program was started with.
void ownerOnlyFromNowOn();

} // namespace pf
