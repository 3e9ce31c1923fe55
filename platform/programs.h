#pragma once
// Starting another program. The help viewer command "hh.exe <file>" maps to a
// CHM viewer found on PATH (xchm, kchmviewer); without one nothing starts,
// as a missing viewer is allowed to do.
#include <QString>
#include <QStringList>

namespace pf {

// Returns 1 when a program was started, -1 otherwise. Does not wait.
int runProgram(const QString& commandLine);

// Test seam: record command lines instead of starting anything.
class ProgramScript {
public:
    static void enable(bool on = true);
    static QStringList started();
    static void clear();
};

} // namespace pf
