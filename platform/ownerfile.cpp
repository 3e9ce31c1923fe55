#include "platform/ownerfile.h"

#include <sys/stat.h>

namespace pf {

bool openOwnerOnly(QSaveFile& f)
{
    // The mode goes on the new file before anything is written into it, so
    // there is no moment when others may read it.
    return f.open(QIODevice::WriteOnly) && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ownerOnlyFromNowOn()
{
    ::umask(077);
}

} // namespace pf
