/*
 * Checks reading and writing single values of an ini file, each test on its own file in a
 * temporary folder. Lookups go by section and then key and fall back to the caller's default.
 * Writes are compared byte for byte with the whole file, so that comments, blank lines and other
 * entries are seen to survive.
 */
#include "platform/profile.h"
#include "platform/text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pf;

namespace {
// Returns the path for the calls under test. The QFile closes as it goes out of scope, so the
// content is on disk before anyone reads it.
QString write(const QTemporaryDir& d, const QByteArray& content)
{
    const QString p = d.filePath(QStringLiteral("vadu.ini"));
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return p;
}
QByteArray read(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(Profile, MissingFileSectionOrKeyGivesTheDefault)
{
    QTemporaryDir d;
    EXPECT_EQ(profileString(d.filePath(QStringLiteral("none.ini")), QStringLiteral("Database"),
                            QStringLiteral("DBMS"), QStringLiteral("ODBC")),
              QStringLiteral("ODBC"));
    // DBMS stands only under [Other], so asking for it in [Database] must give the default: the
    // search may not run on into another section.
    const QString p = write(d, "[Other]\r\nDBMS=X\r\n[Database]\r\nUserID=dba\r\n");
    EXPECT_EQ(profileString(p, QStringLiteral("Nope"), QStringLiteral("DBMS"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(profileString(p, QStringLiteral("Database"), QStringLiteral("DBMS"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(profileString(p, QStringLiteral("Database"), QStringLiteral("UserID"), QStringLiteral("d")), QStringLiteral("dba"));
}

TEST(Profile, SectionsAndKeysIgnoreCaseValuesKeepTheirs)
{
    QTemporaryDir d;
    // Blanks around key and value are dropped, giving 0 for csh. Only the first equals sign
    // divides, so the DBParm value keeps its own.
    const QString p = write(d, "; comment\n[DataBase]\n  csh = 0 \nDBParm=ConnectString='DSN=vac;UID=dba'\nEmpty=\n");
    EXPECT_EQ(profileString(p, QStringLiteral("database"), QStringLiteral("CSH"), {}), QStringLiteral("0"));
    EXPECT_EQ(profileString(p, QStringLiteral("DATABASE"), QStringLiteral("dbparm"), {}),
              QStringLiteral("ConnectString='DSN=vac;UID=dba'"));
    // A key that is present with nothing after it counts as found: the result is empty, not the
    // default x.
    EXPECT_EQ(profileString(p, QStringLiteral("DataBase"), QStringLiteral("Empty"), QStringLiteral("x")), QString());
}

TEST(Profile, GbkValuesAreRead)
{
    QTemporaryDir d;
    const QString p = write(d, "[S]\nname=" + toGbk(QStringLiteral("单位")) + "\n");
    EXPECT_EQ(profileString(p, QStringLiteral("S"), QStringLiteral("name"), {}), QStringLiteral("单位"));
}

TEST(Profile, WriteChangesOneLineAndKeepsTheRest)
{
    QTemporaryDir d;
    const QString p = write(d, "; keep me\r\n[Database]\r\nDBMS=ODBC\r\n\r\n[DataBase2]\r\ncsh=0\r\nother=1\r\n");
    // The whole line is rewritten with the caller's spelling, csh=0 becoming CSH=1, while the
    // section heading keeps its own.
    EXPECT_EQ(setProfileString(p, QStringLiteral("database2"), QStringLiteral("CSH"), QStringLiteral("1")), 1);
    EXPECT_EQ(read(p), QByteArray("; keep me\r\n[Database]\r\nDBMS=ODBC\r\n\r\n[DataBase2]\r\nCSH=1\r\nother=1\r\n"));

    // a new key goes to the end of its section, a new section to the end of the file
    EXPECT_EQ(setProfileString(p, QStringLiteral("Database"), QStringLiteral("Lock"), QStringLiteral("RU")), 1);
    EXPECT_EQ(setProfileString(p, QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v")), 1);
    // Lock goes in straight after the last entry of [Database], ahead of the blank line that parts
    // it from the next section.
    EXPECT_EQ(read(p), QByteArray("; keep me\r\n[Database]\r\nDBMS=ODBC\r\nLock=RU\r\n\r\n[DataBase2]\r\nCSH=1\r\n"
                                  "other=1\r\n[New]\r\nk=v\r\n"));
}

TEST(Profile, WriteCreatesAMissingFileAndFailsWhereItCannotWrite)
{
    QTemporaryDir d;
    const QString p = d.filePath(QStringLiteral("new.ini"));
    EXPECT_EQ(setProfileString(p, QStringLiteral("DataBase"), QStringLiteral("csh"), QStringLiteral("1")), 1);
    EXPECT_EQ(profileString(p, QStringLiteral("DataBase"), QStringLiteral("csh"), {}), QStringLiteral("1"));
    // A missing file is created, but missing folders are not, so this write reports -1.
    EXPECT_EQ(setProfileString(d.filePath(QStringLiteral("no/such/dir/x.ini")), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c")),
              -1);
}
