#pragma once
// Files the program writes, read back by programs that are not ours: the
// dbf package for dBase III, xlrd for Excel (Debian's Python, which
// scripts/install-deps installs). VADU_READERS_DIR names this folder.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace ts {

inline QJsonObject readIndependently(const char* script, const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(VADU_READERS_DIR "/") + QString::fromLatin1(script), file});
    EXPECT_TRUE(p.waitForFinished(120000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QJsonObject readDbf(const QString& file) { return readIndependently("read_dbf.py", file); }
inline QJsonObject readXls(const QString& file) { return readIndependently("read_xls.py", file); }

} // namespace ts
