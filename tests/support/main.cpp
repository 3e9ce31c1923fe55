// Test programs run headless: Qt's offscreen platform, message boxes answered
// by script, no program ever started.
#include "platform/messagebox.h"
#include "platform/programs.h"
#include "platform/transaction.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pf::MessageBoxScript::enable();
    pf::ProgramScript::enable();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Closed while the windows' views are gone but Qt still stands.
    if (pf::sqlca().isConnected())
        pf::sqlca().disconnect();
    return result;
}
