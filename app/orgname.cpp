/*
 * Reads and writes the organisation name through a byte transform worked on GBK bytes, so text is
 * converted before and after it.
 */
#include "app/orgname.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QFile>

#include <cstdint>

namespace app {

QByteArray ini_pass(const QByteArray& ini_str)
{
    QByteArray out;
    out.reserve(ini_str.size());
    for (qsizetype i = 1; i <= ini_str.size(); ++i) {
        const auto b = static_cast<unsigned char>(ini_str[i - 1]);
        // The remainder of a negative number is negative in C++, hence the added 256. Byte 177 at
        // position 1 gives -176, then 80; a second pass gives 1 - 80 = -79, then 177 again.
        const auto r = static_cast<unsigned char>(((i - b) % 256 + 256) % 256);
        if (r != 0)
            out.append(static_cast<char>(r));
    }
    return out;
}

QByteArray pass_ini(const QByteArray& pass)
{
    QByteArray out;
    const int16_t len = static_cast<int16_t>(qMin<qsizetype>(pass.size(), 32767));
    // At length 32767 the last increment wraps to a negative number, which is still below len; the
    // test i > 0 ends the loop.
    for (int16_t i = 1; i <= len && i > 0; ++i) {
        const auto b = static_cast<unsigned char>(pass[i - 1]);
        const auto r = static_cast<unsigned char>(((i - b) % 256 + 256) % 256);
        if (r != 0)
            out.append(static_cast<char>(r));
    }
    return out;
}

QString ini_pass(const QString& ini_str)
{
    return pf::fromGbk(ini_pass(pf::toGbk(ini_str)));
}

QByteArray defaultOrganisationName()
{
    // "本单位名称" (five characters, ten bytes), transformed.
    static const QByteArray plain = pf::toGbk(QStringLiteral("本单位名称"));
    return ini_pass(plain);
}

QString organisationName(const QString& dir)
{
    const QString path = pf::localPath(dir + QStringLiteral("\\dwmc.dat"));
    // The built-in name is already transformed, so this second pass makes it readable.
    if (!QFile::exists(path))
        return pf::fromGbk(ini_pass(defaultOrganisationName()));
    QByteArray content;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        content = f.readAll();
    return pf::fromGbk(ini_pass(content));
}

} // namespace app
