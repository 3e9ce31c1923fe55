// Prepares a program folder: vadu.ini with the initialisation flag "0", the
// organisation name in dwmc.dat, the pictures and the sample document. Files
// that are there already are left alone. The folder and what it writes are
// its owner's only, since the database will stand there too.
//   vadu-prepare FOLDER [ORGANISATION-NAME]
#include "app/orgname.h"
#include "app/pictures.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <sys/stat.h>

static bool writeIfMissing(const QString& path, const QByteArray& bytes)
{
    if (QFile::exists(path))
        return true;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int main(int argc, char** argv)
{
    umask(077);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vadu-prepare FOLDER [ORGANISATION-NAME]\n");
        return 2;
    }
    const QString dir = QDir(args[1]).absolutePath();
    const QString org = args.size() > 2 ? args[2] : QStringLiteral("示例市第一中学");
    QDir().mkpath(dir + QStringLiteral("/docs"));

    // A folder made before, by hand or by an older version, is closed too.
    bool ok = QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString ini = dir + QStringLiteral("/vadu.ini");
    if (!QFile::exists(ini))
        ok &= pf::setProfileString(ini, QStringLiteral("DataBase"), QStringLiteral("csh"), QStringLiteral("0")) == 1;
    ok &= writeIfMissing(dir + QStringLiteral("/dwmc.dat"), app::ini_pass(pf::toGbk(org)));
    if (!QFile::exists(dir + QStringLiteral("/Setup.JPG")))
        ok &= app::writePictureFiles(dir);
    ok &= writeIfMissing(dir + QStringLiteral("/docs/annual.txt"),
                         pf::toGbk(QStringLiteral(
                             "职工带薪年休假条例（摘要）\r\n\r\n"
                             "第三条　职工累计工作已满1年不满10年的，年休假5天；已满10年不满20年的，年休假10天；"
                             "已满20年的，年休假15天。\r\n"
                             "国家法定休假日、休息日不计入年休假的假期。\r\n\r\n"
                             "第四条　职工有下列情形之一的，不享受当年的年休假：\r\n"
                             "（一）职工依法享受寒暑假，其休假天数多于年休假天数的；\r\n"
                             "（二）职工请事假累计20天以上且单位按照规定不扣工资的；\r\n"
                             "（三）累计工作满1年不满10年的职工，请病假累计2个月以上的；\r\n"
                             "（四）累计工作满10年不满20年的职工，请病假累计3个月以上的；\r\n"
                             "（五）累计工作满20年以上的职工，请病假累计4个月以上的。\r\n")));
    if (!ok) {
        std::fprintf(stderr, "vadu-prepare: cannot write into %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
