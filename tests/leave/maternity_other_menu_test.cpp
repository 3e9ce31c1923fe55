// The frame's items "产假（流产）" and "产假（其它）" and their toolbar buttons
// open one sheet of each window, and bring it to the front when it is open.
#include "app/app_fixture.h"
#include "leave/maternity_other/w_cj_qt.h"
#include "leave/maternity_other/w_lcj.h"
#include "leave/register.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

namespace {

using MaternityOtherMenu = apptest::AppTest;

// Two passes run over the same table, first triggering the menu actions, then clicking the toolbar
// buttons. The first pass records the sheet each item opens, and the second must land on sheets
// from that record, so four openings leave two subwindows.
TEST_F(MaternityOtherMenu, TheItemsAndTheButtonsOpenOneSheetEach)
{
    leave::registerWindows();
    auto* frame = qobject_cast<QMainWindow*>(pf::WindowRegistry::open(QStringLiteral("w_vadu_main"), pf::OpenAs::TopLevel));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ts::showActive(frame));
    auto* area = frame->findChild<QMdiArea*>(QStringLiteral("mdi_1"));
    auto* bar = frame->findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_TRUE(area && bar);
    const struct {
        const char* item;
        const char* title;
        bool (*is)(QWidget*);
    } windows[] = {
        {"m_01010402", "产假（流产）", [](QWidget* w) { return qobject_cast<leave::w_lcj*>(w) != nullptr; }},
        {"m_01010403", "产假（其它）", [](QWidget* w) { return qobject_cast<leave::w_cj_qt*>(w) != nullptr; }},
    };
    // Filled in the first pass only. The second pass compares pointers against it, so a new sheet
    // of the right type would still fail.
    QList<QWidget*> sheets;
    // false has to come first, because the button pass needs the recorded sheets.
    for (const bool byButton : {false, true}) {
        for (const auto& win : windows) {
            QAction* item = frame->findChild<QAction*>(QString::fromLatin1(win.item));
            ASSERT_TRUE(item) << win.item;
            // The button is looked up through the menu's own QAction, so this also requires the
            // toolbar to carry that same action.
            if (byButton)
                ts::click(qobject_cast<QToolButton*>(bar->widgetForAction(item)));
            else
                item->trigger();
            apptest::settle();
            // activeSubWindow() is null when no subwindow is active; the guard turns that into a
            // failed assertion rather than a crash.
            QWidget* sheet = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
            ASSERT_TRUE(sheet && win.is(sheet)) << win.item << byButton;
            EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8(win.title));
            EXPECT_EQ(sheet->windowModality(), Qt::NonModal);
            if (!byButton)
                sheets << sheet;
            else // the sheet already open, brought to the front
                EXPECT_TRUE(sheets.contains(sheet)) << win.item;
        }
    }
    EXPECT_EQ(area->subWindowList().size(), 2);
}

} // namespace
