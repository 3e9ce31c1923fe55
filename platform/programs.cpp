/*
 * Launches a command line as a detached process, replacing the Windows help viewer with the first
 * CHM viewer found on PATH, or, while recording is on, keeps the line in a shared list.
 */
#include "platform/programs.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace pf {

namespace {
bool g_record = false;
QStringList g_started;
}

int runProgram(const QString& commandLine)
{
    // Recording comes before the line is split, so the list holds it as given and even an empty
    // line counts as started.
    if (g_record) {
        g_started << commandLine;
        return 1;
    }
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return -1;
    QString program = parts.takeFirst();
    if (program.compare(QStringLiteral("hh.exe"), Qt::CaseInsensitive) == 0
        || program.compare(QStringLiteral("hh"), Qt::CaseInsensitive) == 0) {
        program.clear();
        for (const char* viewer : {"xchm", "kchmviewer"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(viewer));
            if (!found.isEmpty()) {
                program = found;
                break;
            }
        }
        // Fails here rather than passing an empty program name to startDetached.
        if (program.isEmpty())
            return -1;
        for (QString& a : parts)
            a = QDir::current().absoluteFilePath(a);
    }
    return QProcess::startDetached(program, parts) ? 1 : -1;
}

void ProgramScript::enable(bool on) { g_record = on; }
QStringList ProgramScript::started() { return g_started; }
void ProgramScript::clear() { g_started.clear(); }

} // namespace pf
