#pragma once
// The operator passwords of ryb: stored as a salted digest, or as plain text
// in rows that came with the database. Login and the administrator's
// password change check and write them the same way.
#include <QString>
#include <QVariant>

namespace app {

// The typed text, trimmed, against the stored value. NULL and an empty value
// let nothing pass, nor does a password of blanks only.
bool passwordPasses(const QString& typed, const QVariant& stored);

// What is written for a new password: the digest of the trimmed text; empty
// when no digest could be made.
QString storedPasswordForm(const QString& typed);

} // namespace app
