/*
 * Turns one table into the frame's menu bar and toolbar, and carries out an item when it is
 * chosen. makeTable lists the entries, m_vadu_main keeps them, and buildMainMenu walks them in
 * order, making one action per item. An action that is triggered, from menu, button or key, ends
 * in choose, which goes by the item's MenuAction. One key filter is shared by the menu bar and the
 * actions with shortcuts, so that it knows every item's key whichever of them receives the event.
 */
#include "app/menu.h"
#include "app/pictures.h"
#include "data/globals.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/programs.h"
#include "platform/windows.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcutEvent>
#include <QToolBar>

namespace app {

namespace {

using A = MenuAction;

// The name matters even here, as it becomes the separator's object name. The "-" is not displayed:
// makeAction recognises a separator by its action alone.
MenuItemDef separator(const char* name)
{
    return MenuItemDef{QString::fromUtf8(name), QStringLiteral("-"), {}, {}, {}, 0, A::Separator, {}};
}

// Builds a row from UTF-8 literals. Mind the order: space comes last here but stands before action
// in MenuItemDef.
MenuItemDef item(const char* name, const char* caption, const char* shortcut, const char* picture,
                 const char* toolbarText, A action, const char* window, int space = 0)
{
    return MenuItemDef{QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(shortcut),
                       QString::fromUtf8(picture), QString::fromUtf8(toolbarText), space, action,
                       QString::fromUtf8(window)};
}

// A shortcut is written twice in a row: after the tab in the caption, which is the text the menu
// displays, and as the third argument, which is the key that works. Change both together. Sheet,
// Modal and Initialisation rows end with the name under which the window is opened from the
// registry.
QList<MenuEntryDef> makeTable()
{
    return {
        {QStringLiteral("m_0101"), QStringLiteral("【休假安排(&P)】"),
         {
             item("m_010101", "安排带薪年休假\tCtrl+N", "Ctrl+N", "CrossTab!", "安排带薪年休假", A::Sheet, "w_nxj"),
             item("m_010102", "请病假事假\tCtrl+B", "Ctrl+B", "Custom023!", "请病假事假", A::Sheet, "w_bsj"),
             separator("m_01010200"),
             item("m_010103", "请婚假", "", "Custom028!", "请婚假", A::Sheet, "w_hj"),
             item("m_01010400", "产假（正常一胎）\tCtrl+1", "Ctrl+1", "Destination5!", "产假（正常一胎）", A::Sheet,
                  "w_cj"),
             item("m_01010401", "产假（政策二胎）\tCtrl+2", "Ctrl+2", "Join!", "产假（政策二胎）", A::Sheet,
                  "w_cj_2t"),
             item("m_01010402", "产假（流产）", "", "Custom079!", "产假（流产）", A::Sheet, "w_lcj"),
             item("m_01010403", "产假（其它）", "", "Structure5!", "产假（其它）", A::Sheet, "w_cj_qt"),
             separator("m_010105"),
             item("m_010106", "请探亲假（父母）\tAlt+F", "Alt+F", "DataWindow5!", "请探亲假（父母）", A::Sheet,
                  "w_tqj_fm"),
             item("m_010107", "请探亲假（配偶）\tAlt+O", "Alt+O", "SelectReturn!", "请探亲假（配偶）", A::Sheet,
                  "w_tqj_po"),
             separator("m_010108"),
             item("m_请丧假", "请丧假\tAlt+S", "Alt+S", "SelectAll!", "请丧假", A::Sheet, "w_sangj"),
             separator("m_010110"),
         }},
        {QStringLiteral("m_0102"), QStringLiteral("【数据管理(&D)】"),
         {
             item("m_010201", "员工数据输入\tCtrl+I", "Ctrl+I", "Custom072!", "员工数据输入", A::Sheet, "w_input"),
             item("m_010202", "员工数据修改", "", "DosEdit5!", "员工数据修改", A::Sheet, "w_change"),
             separator("m_010203"),
             item("m_010204", "领导批假登记\tCtrl+D", "Ctrl+D", "Custom038!", "领导批假登记", A::Sheet, "w_xjd_pz"),
             separator("m_010205"),
             item("m_010206", "员工休假查询", "", "Find!", "员工休假查询", A::Sheet, "w_cha_all"),
             item("m_010207", "员工数据导入导出", "", "Update!", "员工数据导入导出", A::Sheet, "w_yg_drdc"),
             item("m_010208", "休假数据导入导出", "", "CheckIn!", "休假数据导入导出", A::Sheet, "w_xj_drdc"),
             separator("m_010209"),
             item("m_010210", "管理员密码修改", "", "", "", A::Modal, "w_mm"),
             item("m_010211", "系统初始化", "", "", "", A::Initialisation, "w_csh"),
         }},
        {QStringLiteral("m_0103"), QStringLiteral("【系统设置(&S)】"),
         {
             item("m_010301", "产假设置", "", "", "", A::Modal, "w_setup_cj"),
             item("m_010302", "婚假设置", "", "", "", A::Modal, "w_setup_hj"),
             item("m_010303", "探亲假设置", "", "", "", A::Modal, "w_setup_tqj"),
             separator("m_010304"),
             item("m_010305", "年休假设置", "", "", "", A::Modal, "w_setup_nxj"),
             item("m_010306", "年休假（事假条件）设置", "", "", "", A::Modal, "w_setup_nxj_sj"),
             item("m_年休假（病假条件）设置", "年休假（病假条件）设置", "", "", "", A::Modal, "w_setup_nxj_bj"),
             separator("m_010308"),
             item("m_010309", "丧假设置", "", "", "", A::Modal, "w_setup_sangj"),
             separator("m_010310"),
             item("m_010311", "部门设置", "", "", "", A::Modal, "w_setup_bm"),
             item("m_010312", "职务设置", "", "", "", A::Modal, "w_setup_zw"),
         }},
        {QStringLiteral("m_0104"), QStringLiteral("【相关文件(&A)】"),
         {
             item("m_010401", "相关文件查询", "", "Custom050!", "相关文件查询", A::Sheet, "w_office"),
         }},
        {QStringLiteral("m_help"), QStringLiteral("【帮  助(&H)】"),
         {
             item("m_010501", "系统帮助\tF1", "F1", "Help!", "系统帮助", A::Help, ""),
             separator("m_dash2"),
             item("m_aboutquickapp", "关于......\tAlt+A", "Alt+A", "Custom053!", "关于", A::Modal, "w_vadu_about"),
         }},
        {QStringLiteral("m_01040"), QStringLiteral("【系 统】"),
         {
             separator("m_dash1"),
             item("m_exit", "退出\tAlt+X", "Alt+X", "Exit!", "退出", A::Exit, "", 2),
         }},
    };
}

// Item shortcuts come before the menu bar's mnemonics (Alt+A, Alt+S): both
// claim the key, and whichever of them the shortcut map hands the key to,
// the item is chosen.
class ShortcutsFirst : public QObject {
public:
    explicit ShortcutsFirst(QObject* parent) : QObject(parent) {}
    // Stores the action under the key it has at this moment, so the shortcut must be set first. A
    // second action with the same key would replace the earlier one in the map.
    void add(QAction* a) { m_actions.insert(a->shortcut(), a); }

protected:
    // Catches the shortcut event before its receiver does. Alt+A, for example, is both the
    // mnemonic of the related-files menu and the key of the about item: if the menu bar gets the
    // event, the lookup finds the about item and triggers it, and the menu does not open.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return QObject::eventFilter(watched, e);
        auto* se = static_cast<QShortcutEvent*>(e);
        QAction* a = m_actions.value(se->key());
        // A key that no item claims, such as Alt+P, goes on to the menu bar and opens its menu as
        // usual.
        if (!a)
            return QObject::eventFilter(watched, e);
        if (a->isEnabled())
            a->trigger();
        // The event ends here even when the item is disabled. Passing it on would let an action
        // trigger a second time, or the menu bar open the menu with the same letter.
        return true;
    }

private:
    QHash<QKeySequence, QAction*> m_actions;
};

// Only Exit uses the frame and only Initialisation uses the action; the other cases need just the
// table row.
void choose(const MenuItemDef& def, QAction* action, QMainWindow* frame)
{
    switch (def.action) {
    case A::Separator: return;
    case A::Sheet: pf::WindowRegistry::open(def.window, pf::OpenAs::Sheet); return;
    case A::Modal: pf::WindowRegistry::open(def.window, pf::OpenAs::Modal); return;
    case A::Help: pf::runProgram(QStringLiteral("hh.exe hp.chm")); return;
    // Closing the frame, rather than quitting the application, sends it the normal close event,
    // which a window can refuse.
    case A::Exit: frame->close(); return;
    case A::Initialisation:
        // The flag is looked up at each choice and not when the menu is built, so the item starts
        // out enabled even when initialisation is already done. The first refused choice shows the
        // message and greys it.
        if (initialisationAllowed()) {
            pf::WindowRegistry::open(def.window, pf::OpenAs::Modal);
            return;
        }
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("已经做过初始化操作了！"));
        action->setEnabled(false);
        return;
    }
}

// Makes the action for one row and appends it to the menu. A separator returns early, without
// shortcut, picture or connection.
QAction* makeAction(const MenuItemDef& def, QMenu* menu, QMainWindow* frame, ShortcutsFirst* first)
{
    if (def.action == A::Separator) {
        QAction* s = menu->addSeparator();
        s->setObjectName(def.name);
        return s;
    }
    auto* a = new QAction(def.caption, frame);
    a->setObjectName(def.name);
    if (!def.shortcut.isEmpty()) {
        // Portable text is read the same way under every system language.
        a->setShortcut(QKeySequence(def.shortcut, QKeySequence::PortableText));
        // The key works while another window of the application is active, not only in the frame.
        a->setShortcutContext(Qt::ApplicationShortcut);
        a->installEventFilter(first);
        first->add(a);
    }
    if (!def.picture.isEmpty()) {
        a->setIcon(QIcon(QPixmap::fromImage(toolbarPicture(def.picture))));
        a->setIconVisibleInMenu(false);
        // Without this, Qt would derive the tool tip from the caption, which also holds the
        // shortcut text.
        a->setToolTip(def.toolbarText);
    }
    // The lambda keeps its own copy of the row. With the frame as context, the connection ends
    // when the frame is destroyed.
    QObject::connect(a, &QAction::triggered, frame, [def, a, frame] { choose(def, a, frame); });
    menu->addAction(a);
    return a;
}

// An empty widget of fixed width serves as the gap, at 8 pixels a space: the exit item's 2 spaces
// give 16.
void addToolbarGap(QToolBar* bar, int spaces)
{
    auto* gap = new QWidget(bar);
    gap->setObjectName(QStringLiteral("toolbar_gap"));
    gap->setFixedWidth(spaces * 8);
    bar->addWidget(gap);
}

} // namespace

const QList<MenuEntryDef>& m_vadu_main()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const QList<MenuEntryDef> table = makeTable();
    return table;
}

// The fallback is an empty text, which is not "0", so without the entry initialisation is refused.
bool initialisationAllowed()
{
    const QString path = pf::localPath(vadu::ls_dir + QStringLiteral("\\vadu.ini"));
    return pf::profileString(path, QStringLiteral("DataBase"), QStringLiteral("csh"), QString())
        == QLatin1String("0");
}

// Meant for one call per frame: a second would append all the menus again and add another toolbar.
void buildMainMenu(QMainWindow* frame)
{
    QMenuBar* bar = frame->menuBar();
    bar->setObjectName(QStringLiteral("m_vadu_main"));
    auto* first = new ShortcutsFirst(frame);
    bar->installEventFilter(first);
    auto* tools = new QToolBar(frame);
    tools->setObjectName(QStringLiteral("toolbar"));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->setIconSize(QSize(24, 24)); // all twenty fit the frame's width
    frame->addToolBar(Qt::TopToolBarArea, tools);

    for (const MenuEntryDef& entry : m_vadu_main()) {
        QMenu* menu = bar->addMenu(entry.caption);
        menu->setObjectName(entry.name);
        for (const MenuItemDef& def : entry.items) {
            QAction* a = makeAction(def, menu, frame, first);
            // Separators have no picture either, so they also stop here and leave no trace on the
            // toolbar.
            if (def.picture.isEmpty())
                continue;
            if (def.toolbarSpace > 0)
                addToolbarGap(tools, def.toolbarSpace);
            tools->addAction(a);
            // The button is read by its toolbar text, not by the item's
            // caption with its shortcut after a tab.
            if (QWidget* button = tools->widgetForAction(a)) {
                button->setObjectName(def.name + QStringLiteral("_button"));
                button->setAccessibleName(def.toolbarText);
            }
        }
    }
}

} // namespace app
