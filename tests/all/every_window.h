#pragma once
// Every window of the program registered, for the checks that go across
// them all.
#include "app/shell.h"
#include "leave/register.h"
#include "platform/windows.h"
#include "records/register.h"
#include "staff/register.h"
#include "support/fixture.h"
#include "support/testdb.h"

#include <QApplication>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace ts {

inline void registerEveryWindow()
{
    registerOnce<app::registerWindows>();
    registerOnce<staff::registerWindows>();
    registerOnce<leave::registerWindows>();
    registerOnce<records::registerWindows>();
}

// Opens every registered window in turn, as a window of its own, and
// expects `faults` to find none in it.
inline void expectOfEveryWindow(const std::function<QStringList(QWidget*)>& faults)
{
    connectSqlca();
    registerEveryWindow();
    const QStringList names = pf::WindowRegistry::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QWidget* w = pf::WindowRegistry::open(name, pf::OpenAs::TopLevel);
        ASSERT_TRUE(w) << name.toStdString();
        EXPECT_EQ(faults(w), QStringList()) << name.toStdString();
        w->close();
    }
    pf::WindowRegistry::closeAll();
}

} // namespace ts
