// Prepares a program folder: vadu.ini with the initialisation flag "0", the
// organisation name in dwmc.dat, the pictures and the related documents. Files
// that are there already are left alone. The folder and what it writes are
// its owner's only, since the database will stand there too.
//   vadu-prepare FOLDER [ORGANISATION-NAME]
#include "app/orgname.h"
#include "app/pictures.h"
#include "platform/ownerfile.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

static bool writeIfMissing(const QString& path, const QByteArray& bytes)
{
    if (QFile::exists(path))
        return true;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The related documents the wjb rows name, under docs\ of the program folder.
static QList<std::pair<const char*, const char*>> documents()
{
    return {
        {"annual.txt",
         "职工带薪年休假条例（摘要）\r\n\r\n"
         "第三条　职工累计工作已满1年不满10年的，年休假5天；已满10年不满20年的，年休假10天；"
         "已满20年的，年休假15天。\r\n"
         "国家法定休假日、休息日不计入年休假的假期。\r\n\r\n"
         "第四条　职工有下列情形之一的，不享受当年的年休假：\r\n"
         "（一）职工依法享受寒暑假，其休假天数多于年休假天数的；\r\n"
         "（二）职工请事假累计20天以上且单位按照规定不扣工资的；\r\n"
         "（三）累计工作满1年不满10年的职工，请病假累计2个月以上的；\r\n"
         "（四）累计工作满10年不满20年的职工，请病假累计3个月以上的；\r\n"
         "（五）累计工作满20年以上的职工，请病假累计4个月以上的。\r\n"},
        {"home_visit.txt",
         "国务院关于职工探亲待遇的规定（摘要）\r\n\r\n"
         "职工探望配偶的，每年给予一方探亲假一次，假期为三十天。\r\n"
         "未婚职工探望父母，原则上每年给假一次，假期为二十天；因工作需要当年不能给假，"
         "或者职工自愿两年探亲一次的，可以两年给假一次，假期为四十五天。\r\n"
         "已婚职工探望父母的，每四年给假一次，假期为二十天。\r\n"
         "探亲假期包括公休假日和法定节日在内；另外根据实际需要给予路程假。\r\n"},
        {"maternity.txt",
         "女职工劳动保护特别规定（摘要）\r\n\r\n"
         "女职工生育享受98天产假，其中产前可以休假15天；难产的，增加产假15天；"
         "生育多胞胎的，每多生育1个婴儿，增加产假15天。\r\n"
         "女职工怀孕未满4个月流产的，享受15天产假；怀孕满4个月流产的，享受42天产假。\r\n"},
        {"marriage_funeral.txt",
         "关于国营企业职工请婚丧假和路程假问题的通知（摘要）\r\n\r\n"
         "职工本人结婚或者职工的直系亲属（父母、配偶和子女）死亡时，可以根据具体情况，"
         "由本单位行政领导批准，酌情给予一至三天的婚丧假。\r\n"
         "职工结婚时双方不在一地工作的，职工在外地的直系亲属死亡时需要职工本人去外地料理丧事的，"
         "都可以根据路程远近，另给予路程假。\r\n"
         "在批准的婚丧假和路程假期间，职工的工资照发。\r\n"},
    };
}

int main(int argc, char** argv)
{
    pf::ownerOnlyFromNowOn();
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
    for (const auto& [name, text] : documents())
        ok &= writeIfMissing(dir + QStringLiteral("/docs/") + QString::fromLatin1(name), pf::toGbk(QString::fromUtf8(text)));
    if (!ok) {
        std::fprintf(stderr, "vadu-prepare: cannot write into %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
