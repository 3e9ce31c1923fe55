#pragma once
// The file-open and file-save dialogs as the windows ask for them: a title,
// a default extension added to a name typed without one, and a filter text
// of comma-separated pairs "description, pattern". Tests answer them by
// script and read back every dialog shown.
#include <QList>
#include <QString>
#include <QStringList>

namespace pf {

struct FileChoice {
    int result = 0; // 1 a file was chosen, 0 cancelled, -1 the dialog failed
    QString path;   // full path
    QString file;   // the name alone
};

FileChoice getFileOpenName(const QString& title, const QString& defaultExtension, const QString& filter);
// Asks before it lets an existing file be chosen.
FileChoice getFileSaveName(const QString& title, const QString& defaultExtension, const QString& filter);

// The filter text as the dialog's list of filters.
QStringList fileFilters(const QString& filter);

struct FileDialogRecord {
    bool save;
    QString title;
    QString defaultExtension;
    QStringList filters;
};

// In scripted mode no dialog is shown: each takes the next scripted answer,
// or is cancelled when none is left.
class FileDialogScript {
public:
    static void enable(bool on = true);
    static void choose(const QString& path);
    static void cancel();
    static void fail();
    static QList<FileDialogRecord> take(); // returns and clears the record
    static void clear();
};

} // namespace pf
