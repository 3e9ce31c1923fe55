#pragma once
// The file-open and file-save dialogs as the windows ask for them: a title,
// a default extension added to a name typed without one, and a filter text
// of comma-separated pairs "description, pattern". Tests answer them by
// script and read back every dialog shown.
//
// Qt's file views tell a file's type and icon by reading its first bytes.
// Opening and closing the database file that way drops every lock the
// program holds on it (POSIX locks belong to the process, not to one
// descriptor): another program then takes itself for the last user and
// removes the log this program still writes to. So every file view the
// program shows tells types by the file's name alone.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractFileIconProvider;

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

// Type and icon of a file by its name, never by its contents; one for the
// whole program, so it outlives every view it serves.
QAbstractFileIconProvider& nameOnlyIcons();

// While it lives, the file views under `root` and every file dialog Qt opens
// meanwhile (the print dialog's file field and its browse dialog) tell types
// by name alone, and no dialog of the desktop's own is used.
class FileViewsByName : public QObject {
public:
    explicit FileViewsByName(QObject* root);
    ~FileViewsByName() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_nativeWas = false;
};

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
    static bool enabled();
    static void choose(const QString& path);
    static void cancel();
    static void fail();
    static QList<FileDialogRecord> take(); // returns and clears the record
    static void clear();
};

} // namespace pf
