/*
 * Makes and checks password digests with libsodium, which both directions first bring up through
 * ready().
 */
#include "platform/password.h"

#include <sodium.h>

namespace pf {

static bool ready()
{
    // Runs once, even with several threads; sodium_init() returns 1 when already done, so only a
    // negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QString passwordDigest(const QString& password)
{
    if (!ready())
        return {};
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // The text is zero-terminated and carries its own salt and cost settings, so checking needs
    // nothing else stored.
    return QString::fromLatin1(out);
}

bool isPasswordDigest(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verifyPasswordDigest(const QString& stored, const QString& password)
{
    if (!ready() || !isPasswordDigest(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size()))
        == 0;
}

} // namespace pf
