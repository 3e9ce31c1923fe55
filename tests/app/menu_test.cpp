#include "app_fixture.h"
#include "app/menu.h"
#include "app/pictures.h"
#include "platform/profile.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace apptest;

namespace {

// One drop-down item in UTF-8. An empty caption stands for a separator; otherwise the caption
// carries the shortcut after a tab, and the shortcut field repeats it in Qt's portable spelling,
// or is empty if there is none.
struct Expected {
    const char* name;
    const char* caption;
    const char* shortcut;
};

// Menu-bar entries with their drop-down items, top to bottom.
const QList<std::pair<QString, QList<Expected>>>& expectedMenu()
{
    // Built on the first call and shared by reference afterwards. Separators count even at the
    // edge of a menu: m_010110 ends the first one and m_dash1 starts the last. The six menus hold
    // 14, 11, 12, 1, 3 and 2 items, 43 in all.
    static const QList<std::pair<QString, QList<Expected>>> menu{
        {QStringLiteral("【休假安排(&P)】"),
         {{"m_010101", "安排带薪年休假\tCtrl+N", "Ctrl+N"},
          {"m_010102", "请病假事假\tCtrl+B", "Ctrl+B"},
          {"m_01010200", "", ""},
          {"m_010103", "请婚假", ""},
          {"m_01010400", "产假（正常一胎）\tCtrl+1", "Ctrl+1"},
          {"m_01010401", "产假（政策二胎）\tCtrl+2", "Ctrl+2"},
          {"m_01010402", "产假（流产）", ""},
          {"m_01010403", "产假（其它）", ""},
          {"m_010105", "", ""},
          {"m_010106", "请探亲假（父母）\tAlt+F", "Alt+F"},
          {"m_010107", "请探亲假（配偶）\tAlt+O", "Alt+O"},
          {"m_010108", "", ""},
          {"m_请丧假", "请丧假\tAlt+S", "Alt+S"},
          {"m_010110", "", ""}}},
        {QStringLiteral("【数据管理(&D)】"),
         {{"m_010201", "员工数据输入\tCtrl+I", "Ctrl+I"},
          {"m_010202", "员工数据修改", ""},
          {"m_010203", "", ""},
          {"m_010204", "领导批假登记\tCtrl+D", "Ctrl+D"},
          {"m_010205", "", ""},
          {"m_010206", "员工休假查询", ""},
          {"m_010207", "员工数据导入导出", ""},
          {"m_010208", "休假数据导入导出", ""},
          {"m_010209", "", ""},
          {"m_010210", "管理员密码修改", ""},
          {"m_010211", "系统初始化", ""}}},
        {QStringLiteral("【系统设置(&S)】"),
         {{"m_010301", "产假设置", ""},
          {"m_010302", "婚假设置", ""},
          {"m_010303", "探亲假设置", ""},
          {"m_010304", "", ""},
          {"m_010305", "年休假设置", ""},
          {"m_010306", "年休假（事假条件）设置", ""},
          {"m_年休假（病假条件）设置", "年休假（病假条件）设置", ""},
          {"m_010308", "", ""},
          {"m_010309", "丧假设置", ""},
          {"m_010310", "", ""},
          {"m_010311", "部门设置", ""},
          {"m_010312", "职务设置", ""}}},
        {QStringLiteral("【相关文件(&A)】"), {{"m_010401", "相关文件查询", ""}}},
        {QStringLiteral("【帮  助(&H)】"),
         {{"m_010501", "系统帮助\tF1", "F1"}, {"m_dash2", "", ""}, {"m_aboutquickapp", "关于......\tAlt+A", "Alt+A"}}},
        {QStringLiteral("【系 统】"), {{"m_dash1", "", ""}, {"m_exit", "退出\tAlt+X", "Alt+X"}}},
    };
    return menu;
}

class MenuTest : public FrameWithMenu {
protected:
    void SetUp() override
    {
        static const bool once = [] {
            for (const char* name : {"w_nxj", "w_hj", "w_sangj"})
                registerStandIn(QString::fromUtf8(name));
            registerStandIn(QStringLiteral("w_csh"), pf::WindowKind::Dialog);
            return true;
        }();
        (void)once;
        // The counts are shared by all tests of the process, so they are emptied before the frame
        // opens; otherwise a test would also see windows opened by an earlier one.
        StandIn::opened().clear();
        FrameWithMenu::SetUp();
    }
    void writeFlag(const QByteArray& iniText)
    {
        // Writes the bytes as given, so the caller supplies section, key and line ends.
        writeFile(programFolder() + QStringLiteral("/vadu.ini"), iniText);
    }
};

TEST_F(MenuTest, MenuBarHasTheTableItemsCaptionsAndShortcuts)
{
    const QList<QAction*> entries = frame->menuBar()->actions();
    // The sizes are asserted before the loops, because the expected lists are indexed with
    // positions taken from the real menu.
    ASSERT_EQ(entries.size(), expectedMenu().size());
    int items = 0, separators = 0, shortcuts = 0;
    for (int e = 0; e < entries.size(); ++e) {
        EXPECT_EQ(entries[e]->text(), expectedMenu()[e].first);
        QMenu* menu = entries[e]->menu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const QList<Expected>& expected = expectedMenu()[e].second;
        ASSERT_EQ(actions.size(), expected.size()) << e;
        for (int i = 0; i < actions.size(); ++i) {
            QAction* a = actions[i];
            const QString caption = QString::fromUtf8(expected[i].caption);
            EXPECT_EQ(a->objectName(), QString::fromUtf8(expected[i].name));
            EXPECT_TRUE(a->isEnabled());
            EXPECT_TRUE(a->isVisible());
            ++items;
            // Separators have only their name and state checked; caption and shortcut do not apply
            // to them.
            if (caption.isEmpty()) {
                EXPECT_TRUE(a->isSeparator()) << expected[i].name;
                ++separators;
                continue;
            }
            EXPECT_FALSE(a->isSeparator());
            EXPECT_EQ(a->text(), caption);
            // Items have no mnemonic of their own; only the menu-bar entries carry an ampersand.
            EXPECT_FALSE(a->text().contains(u'&'));
            const QString shortcut = QString::fromUtf8(expected[i].shortcut);
            // PortableText keeps the comparison independent of the platform's way of writing keys.
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), shortcut) << expected[i].name;
            if (shortcut.isEmpty())
                continue;
            ++shortcuts;
            // The part after the first tab is what the user reads: "请病假事假\tCtrl+B" gives "Ctrl+B".
            // It must name the key that really works.
            EXPECT_EQ(a->text().section(u'\t', 1), shortcut);
            // With this context the key also works while a sheet or another window of the program
            // is active, as long as no modal window blocks the frame.
            EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
        }
    }
    // The loops count what they met. Of 43 items 12 are separators, and 12 of the other 31 have a
    // shortcut.
    EXPECT_EQ(items, 43);
    EXPECT_EQ(separators, 12);
    EXPECT_EQ(shortcuts, 12);
}

TEST_F(MenuTest, ToolbarHasTwentyButtonsInOrderWithTheGapBeforeExit)
{
    const QStringList tips{"安排带薪年休假", "请病假事假", "请婚假", "产假（正常一胎）", "产假（政策二胎）",
                           "产假（流产）", "产假（其它）", "请探亲假（父母）", "请探亲假（配偶）", "请丧假",
                           "员工数据输入", "员工数据修改", "领导批假登记", "员工休假查询", "员工数据导入导出",
                           "休假数据导入导出", "相关文件查询", "系统帮助", "关于", "退出"};
    const QStringList pictures{"CrossTab!", "Custom023!", "Custom028!", "Destination5!", "Join!",
                               "Custom079!", "Structure5!", "DataWindow5!", "SelectReturn!", "SelectAll!",
                               "Custom072!", "DosEdit5!", "Custom038!", "Find!", "Update!",
                               "CheckIn!", "Custom050!", "Help!", "Custom053!", "Exit!"};
    QToolBar* bar = toolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QStringList seen;
    int gapAt = -1;
    for (QAction* a : bar->actions()) {
        if (QWidget* w = bar->widgetForAction(a); w && w->objectName() == QLatin1String("toolbar_gap")) {
            // The gap is a widget and not a button, so it is left out of the list. Its position is
            // the number of buttons seen so far: 19 means it stands directly before the twentieth,
            // the exit button.
            gapAt = seen.size();
            EXPECT_GT(w->width(), 0);
            continue;
        }
        EXPECT_FALSE(a->isSeparator());
        seen << a->toolTip();
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(button->accessibleName(), a->toolTip()); // no shortcut after a tab
        EXPECT_FALSE(a->icon().isNull());
    }
    EXPECT_EQ(seen, tips);
    EXPECT_EQ(gapAt, 19);
    // Twenty different pictures.
    QSet<QByteArray> images;
    for (const QString& p : pictures) {
        const QImage img = app::toolbarPicture(p);
        // The raw pixels go into a set, where two equal pictures would collapse into one and leave
        // fewer than 20 entries.
        images.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(images.size(), 20);
    // No button for the settings, the password change or the initialisation.
    for (const char* name : {"m_010210", "m_010211", "m_010301", "m_010312"})
        EXPECT_EQ(bar->widgetForAction(item(QString::fromUtf8(name))), nullptr) << name;
}

TEST_F(MenuTest, OneSheetPerWindowByMenuShortcutAndToolbar)
{
    item(QStringLiteral("m_010101"))->trigger();
    QWidget* nxj = pf::WindowRegistry::find(QStringLiteral("w_nxj"));
    ASSERT_NE(nxj, nullptr);
    EXPECT_EQ(activeSheet(), nxj);
    // The parent of a sheet is its MDI subwindow, which has to fill the whole viewport.
    EXPECT_EQ(nxj->parentWidget()->geometry().size(), area->viewport()->size());
    item(QStringLiteral("m_010103"))->trigger();
    QWidget* hj = pf::WindowRegistry::find(QStringLiteral("w_hj"));
    ASSERT_NE(hj, nullptr);
    EXPECT_EQ(activeSheet(), hj);
    EXPECT_EQ(hj->windowModality(), Qt::NonModal);

    // Both sheets are open now. Choosing one again by key or button must bring the existing sheet
    // to the front.
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(activeSheet(), nxj);
    ts::click(toolButton(QStringLiteral("m_010103")));
    EXPECT_EQ(activeSheet(), hj);
    ts::click(toolButton(QStringLiteral("m_010101")));
    EXPECT_EQ(activeSheet(), nxj);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(StandIn::opened().value(QStringLiteral("w_nxj")), 1);
    EXPECT_EQ(StandIn::opened().value(QStringLiteral("w_hj")), 1);
}

TEST_F(MenuTest, AltAChoosesAboutAndAltSChoosesFuneralLeave)
{
    // Alt+S is also the mnemonic of 【系统设置(&S)】, and Alt+A that of 【相关文件(&A)】. The item's shortcut
    // has to win, which shows in the window being open and no menu having dropped down. Alt+S goes
    // first because the About window is modal and would suspend it.
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_NE(pf::WindowRegistry::find(QStringLiteral("w_sangj")), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    key(Qt::Key_A, Qt::AltModifier);
    QWidget* about = pf::WindowRegistry::find(QStringLiteral("w_vadu_about"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MenuTest, OtherMnemonicsStillOpenTheirMenus)
{
    // No item uses Alt+D; 领导批假登记 has Ctrl+D. The key is therefore left to the mnemonic of the data
    // menu.
    key(Qt::Key_D, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("m_0102"));
    // An open popup grabs keyboard and mouse, so it is closed before the test ends.
    popup->close();
}

TEST_F(MenuTest, ModalWindowsSuspendTheMenu)
{
    item(QStringLiteral("m_010210"))->trigger();
    QWidget* mm = pf::WindowRegistry::find(QStringLiteral("w_mm"));
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(ts::showActive(mm));
    EXPECT_EQ(QApplication::activeModalWidget(), mm);
    // The three keys stand for a sheet, a modal window and a key shared with a mnemonic. None may
    // get through while the password dialog is open.
    key(Qt::Key_N, Qt::ControlModifier);
    key(Qt::Key_A, Qt::AltModifier);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_nxj")), nullptr);
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_vadu_about")), nullptr);
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_sangj")), nullptr);
    mm->close();
    settle();
    // The frame must be active again before it can receive the key. That Ctrl+N then works shows
    // that the modal window alone had held it back.
    ASSERT_TRUE(ts::showActive(frame));
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(pf::WindowRegistry::find(QStringLiteral("w_nxj")), nullptr);
}

TEST_F(MenuTest, WindowsNotYetThereOpenNothing)
{
    for (const char* name : {"m_010401", "m_010201", "m_010301"})
        item(QString::fromUtf8(name))->trigger();
    settle();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    EXPECT_EQ(visibleWindows(), QList<QWidget*>{frame.data()});
}

TEST_F(MenuTest, HelpStartsTheViewer)
{
    item(QStringLiteral("m_010501"))->trigger();
    // The menu item and F1 each start the viewer once, hence two equal entries in the list.
    key(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(pf::ProgramScript::started(), (QStringList{"hh.exe hp.chm", "hh.exe hp.chm"}));
}

TEST_F(MenuTest, ExitClosesTheFrameAndItsSheets)
{
    item(QStringLiteral("m_010101"))->trigger();
    item(QStringLiteral("m_010103"))->trigger();
    // A QPointer turns null only when the object is destroyed, so the checks below prove that
    // frame and sheet are gone and not merely hidden.
    QPointer<QWidget> nxj = pf::WindowRegistry::find(QStringLiteral("w_nxj"));
    key(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(nxj.isNull());
    EXPECT_TRUE(visibleWindows().isEmpty());
}

TEST_F(MenuTest, EveryFlagButZeroRefusesTheInitialisation)
{
    // Only the exact value "0" allows the initialisation. The quotes in the file keep the blanks
    // part of the value, so " 0" and "0 " differ from it, and "00" is compared as text, not as a
    // number. A missing key, section or file refuses too.
    const QList<std::pair<const char*, QByteArray>> refusals{
        {"empty", "[DataBase]\r\ncsh=\r\n"},
        {"blank before", "[DataBase]\r\ncsh=\" 0\"\r\n"},
        {"blank after", "[DataBase]\r\ncsh=\"0 \"\r\n"},
        {"00", "[DataBase]\r\ncsh=00\r\n"},
        {"1", "[DataBase]\r\ncsh=1\r\n"},
        {"missing key", "[DataBase]\r\nother=0\r\n"},
        {"other section", "[Database2]\r\ncsh=0\r\n"},
        {"missing file", {}},
    };
    for (const auto& [label, text] : refusals) {
        // The file of the previous round has to go first, or the missing-file case would still
        // find one.
        QFile::remove(programFolder() + QStringLiteral("/vadu.ini"));
        // The last case is a null byte array, which means that no file is written.
        if (!text.isNull())
            writeFlag(text);
        // A refusal disables the item for the life of its frame, so each case needs a new frame
        // and the action fetched from it.
        closeEverything();
        frame = openFrame();
        QAction* init = item(QStringLiteral("m_010211"));
        ASSERT_TRUE(init->isEnabled());
        init->trigger();
        const auto boxes = pf::MessageBoxScript::take();
        ASSERT_EQ(boxes.size(), 1) << label;
        EXPECT_EQ(boxes[0].title, QStringLiteral("提示"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("已经做过初始化操作了！"));
        EXPECT_EQ(boxes[0].icon, pf::Icon::Information);
        EXPECT_EQ(boxes[0].buttons, pf::Buttons::OK);
        EXPECT_FALSE(init->isEnabled()) << label;
        EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_csh")), nullptr) << label;
        // Disabled for good: a second choice does nothing.
        init->trigger();
        EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    }
}

TEST_F(MenuTest, ZeroOpensTheInitialisationUntilItWritesOne)
{
    writeFlag("[DataBase]\r\ncsh=0\r\n");
    QAction* init = item(QStringLiteral("m_010211"));
    init->trigger();
    QWidget* csh = pf::WindowRegistry::find(QStringLiteral("w_csh"));
    ASSERT_NE(csh, nullptr);
    EXPECT_EQ(csh->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    // Closed without changing the flag, so the initialisation can be chosen a second time, which
    // brings the count of openings to 2.
    csh->close();
    settle();
    EXPECT_TRUE(init->isEnabled());
    init->trigger();
    csh = pf::WindowRegistry::find(QStringLiteral("w_csh"));
    ASSERT_NE(csh, nullptr);
    EXPECT_EQ(StandIn::opened().value(QStringLiteral("w_csh")), 2);
    // The initialisation writes "1" to the same key.
    ASSERT_EQ(pf::setProfileString(pf::localPath(vadu::ls_dir + QStringLiteral("\\vadu.ini")), QStringLiteral("DataBase"),
                                   QStringLiteral("csh"), QStringLiteral("1")),
              1);
    // The dialog is application modal and is closed before the item is chosen again. The flag now
    // reads "1", so the same action is refused and disabled.
    csh->close();
    settle();
    init->trigger();
    EXPECT_EQ(pf::MessageBoxScript::take().size(), 1);
    EXPECT_FALSE(init->isEnabled());
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_csh")), nullptr);
}

TEST_F(MenuTest, TheTableIsTheMenu)
{
    int items = 0, toolbarItems = 0;
    // Reads the definition table itself, without looking at the frame. Its totals of 43 and 20
    // must agree with what the two tests above count on the real menu and toolbar.
    for (const app::MenuEntryDef& entry : app::m_vadu_main())
        for (const app::MenuItemDef& def : entry.items) {
            ++items;
            // A picture name is what gives an item its toolbar button.
            toolbarItems += def.picture.isEmpty() ? 0 : 1;
            if (def.action == app::MenuAction::Sheet || def.action == app::MenuAction::Modal) {
                EXPECT_TRUE(def.window.startsWith(QLatin1String("w_"))) << def.name.toStdString();
            }
            // The exit item alone asks for space before its button, which matches the single gap
            // found on the toolbar.
            EXPECT_EQ(def.toolbarSpace, def.name == QLatin1String("m_exit") ? 2 : 0);
        }
    EXPECT_EQ(items, 43);
    EXPECT_EQ(toolbarItems, 20);
}

} // namespace
