// A file the program holds open is recognised by whatever path leads to it,
// so the program never opens it a second time.
#include "platform/heldfiles.h"
#include "support/openwatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The answer must depend on the file itself, not on its name or content.
TEST(HeldOpen, TheHeldFileByEveryPathThatLeadsToItAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vadu.db"));
    QFile held(path);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    ASSERT_EQ(held.write("SQLite format 3"), 15);
    // Without the flush the bytes could still sit in QFile's buffer and the copy be empty; copy.db
    // is there to show that equal content does not make it the held file.
    held.flush();
    ASSERT_TRUE(QFile::copy(path, dir.filePath(QStringLiteral("copy.db"))));
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link.dbf"))));
    ASSERT_TRUE(ts::hardLink(path, dir.filePath(QStringLiteral("hard.txt"))));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));

    // The second name differs only in spelling, link.dbf goes through a link, and hard.txt is
    // another directory entry for the same file.
    const QList<std::pair<const char*, bool>> cases = {
        {"vadu.db", true},
        {"sub/../vadu.db", true},
        {"link.dbf", true},
        {"hard.txt", true},
        {"copy.db", false},
        {"missing.db", false},
        {"sub", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(pf::heldOpen(dir.filePath(QString::fromLatin1(name))), expected) << name;
    EXPECT_FALSE(pf::heldOpen(QString()));

    // The file and its link still exist; closing the handle alone turns the answer to false.
    held.close();
    EXPECT_FALSE(pf::heldOpen(path));
    EXPECT_FALSE(pf::heldOpen(dir.filePath(QStringLiteral("link.dbf"))));
}
