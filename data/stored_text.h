#pragma once
#include <QString>

namespace data {

// A text as a row holds it: an empty text is "", never NULL. Qt binds a null
// QString as NULL, so every text a window writes passes through here.
inline QString storedText(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace data
