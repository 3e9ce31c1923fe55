/*
 * Checks a typed operator password against its stored value and makes the form to store for a new
 * one, trimming the typed text both times.
 */
#include "app/passwordcheck.h"
#include "platform/password.h"
#include "platform/text.h"

namespace app {

bool passwordPasses(const QString& typed, const QVariant& stored)
{
    const QString password = pf::trim(typed);
    if (stored.isNull() || password.isEmpty())
        return false;
    const QString value = stored.toString();
    if (value.isEmpty())
        return false;
    if (pf::isPasswordDigest(value))
        return pf::verifyPasswordDigest(value, password);
    // Plain values must match exactly, including case.
    return value == password;
}

QString storedPasswordForm(const QString& typed)
{
    return pf::passwordDigest(pf::trim(typed));
}

} // namespace app
