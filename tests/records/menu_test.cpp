// The frame's menu items and toolbar buttons open the records windows.
#include "records/files_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

namespace {

// Takes three actions of the real frame and opens each one's sheet twice, first by triggering the
// action and then by clicking the toolbar button tied to it, looking the window up by its
// registered name each time. The first sheet is closed in between, so the second lookup can't be
// met by the window already found.
class RecordsMenuTest : public ft::RecordsTest {};

TEST_P(RecordsMenuTest, ItemsAndButtonsOpenTheirSheets)
{
    QMainWindow* frame = openFrame();
    ASSERT_TRUE(frame);
    // The fixture has a sheet area of its own as well; the sheet has to land in this one, inside
    // the frame.
    auto* area = frame->findChild<QMdiArea*>(QStringLiteral("mdi_1"));
    auto* tools = frame->findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_TRUE(area && tools);
    const QList<std::tuple<const char*, const char*, const char*>> items = {
        {"m_010207", "w_yg_drdc", "员工数据导入导出"},
        {"m_010208", "w_xj_drdc", "休假数据导入导出"},
        {"m_010401", "w_office", "相关文件查询"},
    };
    for (const auto& [item, window, title] : items) {
        QAction* a = frame->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        a->trigger();
        ft::settle();
        QWidget* w = pf::WindowRegistry::find(QString::fromLatin1(window));
        ASSERT_TRUE(w) << window;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(title));
        ASSERT_TRUE(area->activeSubWindow());
        EXPECT_EQ(area->activeSubWindow()->widget(), w);
        qobject_cast<pf::Window*>(w)->closeWindow();
        ft::settle();
        ASSERT_EQ(pf::WindowRegistry::find(QString::fromLatin1(window)), nullptr);
        // Null when the action has no widget on the toolbar.
        auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(a));
        ASSERT_TRUE(button) << item;
        ts::click(button);
        ft::settle();
        EXPECT_TRUE(pf::WindowRegistry::find(QString::fromLatin1(window))) << window;
    }
    // Only the sheets opened by the buttons are left, one for each entry of items.
    EXPECT_EQ(area->subWindowList().size(), 3);
    EXPECT_EQ(ft::boxes(), QList<ft::Box>());
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsMenuTest, ::testing::ValuesIn(ts::engines()),
                         [](const auto& info) { return ts::engineName(info.param); });

} // namespace
