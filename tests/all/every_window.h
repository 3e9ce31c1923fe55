#pragma once
// Every window of the program registered, over a fresh database, for the
// checks that walk them all.
#include "app/shell.h"
#include "leave/register.h"
#include "records/register.h"
#include "staff/register.h"
#include "support/testdb.h"

#include <QApplication>

namespace ts {

inline void registerEveryWindow()
{
    connectSqlca();
    app::registerWindows();
    staff::registerWindows();
    leave::registerWindows();
    records::registerWindows();
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace ts
