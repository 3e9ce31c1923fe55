#pragma once
// Salted one-way password digests (Argon2id through libsodium). The text form
// starts with "$argon2", which marks a stored value as a digest.
#include <QString>

namespace pf {

// The digest text of a password; empty when the library fails.
QString passwordDigest(const QString& password);
bool isPasswordDigest(const QString& stored);
bool verifyPasswordDigest(const QString& stored, const QString& password);

} // namespace pf
