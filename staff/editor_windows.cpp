/*
 * Describes the nine editor windows as data and registers a factory for each. listEditor() and
 * ruleEditor() fill an EditorConfig for the two kinds of window, and editorConfigs() calls them
 * with each window's own names and sizes. The windows themselves are created later, when a factory
 * is called, so registration has to come before a window is requested by name.
 */
#include "staff/editor_grid.h"

#include <QList>

namespace staff {

namespace {

constexpr int kButtonW = 457;
constexpr int kButtonH = 92;

// Lists and rules keep separate pairs because their texts and icons differ: a failed list save
// shows a stop sign, while both rule boxes use the information icon.
const EditorBox kListSaved{QStringLiteral("提示"), QStringLiteral("数据保存成功!"), pf::Icon::None};
const EditorBox kListNotSaved{QStringLiteral("错误"), QStringLiteral("数据保存出错!"), pf::Icon::StopSign};
const EditorBox kRuleSaved{QStringLiteral("提示"), QStringLiteral("数据保存成功！"), pf::Icon::Information};
const EditorBox kRuleNotSaved{QStringLiteral("错误"), QStringLiteral("数据保存失败！"), pf::Icon::Information};

// List windows state their places outright, in layout units; ruleEditor() computes its own from
// the window size.
struct ListPlaces {
    QRect grid, note;
    int buttonY;
    int buttonX[4];
};

// Department and position lists: add, delete, save, exit and the note.
EditorConfig listEditor(const char* window, const QString& title, QSize size, const char* gridDef,
                      const char* nameColumn, const ListPlaces& at)
{
    // texts, actions and at.buttonX are matched by index, so a change of order in one must be made
    // in all three.
    const QString texts[4] = {QStringLiteral("增加"), QStringLiteral("删除"), QStringLiteral("存盘"),
                              QStringLiteral("退出")};
    const EditorAction actions[4] = {EditorAction::Add, EditorAction::Delete, EditorAction::Save,
                                     EditorAction::Exit};
    EditorConfig s;
    s.window = QString::fromLatin1(window);
    s.title = title;
    s.size = size;
    s.gridDef = QString::fromLatin1(gridDef);
    s.grid = at.grid;
    s.tintedHeader = true;
    s.note = QStringLiteral("注：系列号是唯一索引，请勿重复！");
    s.notePlace = at.note;
    s.nameColumn = QString::fromLatin1(nameColumn);
    // Button names count from 1: in w_setup_bm, i = 0 gives cb_1, the add button, at x 274 and y
    // 1308.
    for (int i = 0; i < 4; ++i)
        s.buttons << EditorButton{QStringLiteral("cb_%1").arg(i + 1), texts[i], actions[i],
                                  QRect(at.buttonX[i], at.buttonY, kButtonW, kButtonH)};
    s.saved = kListSaved;
    s.notSaved = kListNotSaved;
    return s;
}

// Leave rules: the grid across the upper part, save and exit side by side
// about the middle under it.
EditorConfig ruleEditor(const char* window, const QString& title, QSize size, const char* gridDef)
{
    const int w = size.width();
    const int buttonY = size.height() - 260;
    // The fields not set here keep their defaults: no note line and no tinted header. nameColumn
    // is read only when a row is deleted, and these windows have no button for that.
    EditorConfig s;
    s.window = QString::fromLatin1(window);
    s.title = title;
    s.size = size;
    s.gridDef = QString::fromLatin1(gridDef);
    // The margins are 64 at the sides, 48 above and 60 down to the buttons. For w_setup_cj, 2322
    // by 1592, buttonY is 1332 and the grid is 2194 by 1224, ending at y 1272.
    s.grid = QRect(64, 48, w - 128, buttonY - 48 - 60);
    // Each button stands 46 units from the middle, leaving a gap of 92. With a width of 2322 the
    // middle is 1161, so save starts at 658 and exit at 1207.
    s.buttons = {
        EditorButton{QStringLiteral("cb_1"), QStringLiteral("存盘"), EditorAction::Save,
                     QRect(w / 2 - 46 - kButtonW, buttonY, kButtonW, kButtonH)},
        EditorButton{QStringLiteral("cb_2"), QStringLiteral("退出"), EditorAction::Exit,
                     QRect(w / 2 + 46, buttonY, kButtonW, kButtonH)},
    };
    s.saved = kRuleSaved;
    s.notSaved = kRuleNotSaved;
    return s;
}

QList<EditorConfig> editorConfigs()
{
    // Each grid name must be one that editorDef() knows, as any other yields an empty definition
    // and a grid without columns. For the two lists, the name after it must be a column of that
    // grid, because the delete question reads its value.
    return {
        listEditor("w_setup_bm", QStringLiteral("部门设置"), {2368, 1628}, "dw_bm", "bm",
                   {QRect(297, 176, 1755, 964), QRect(306, 1188, 1367, 68), 1308, {274, 731, 1189, 1646}}),
        listEditor("w_setup_zw", QStringLiteral("职务设置"), {2254, 1620}, "dw_zw", "zw",
                   {QRect(187, 88, 1824, 1020), QRect(187, 1180, 1673, 64), 1316, {174, 635, 1097, 1559}}),
        ruleEditor("w_setup_cj", QStringLiteral("产假政策设置"), {2322, 1592}, "dw_setup_cj"),
        ruleEditor("w_setup_hj", QStringLiteral("婚假政策设置"), {2162, 1504}, "dw_setup_hj"),
        ruleEditor("w_setup_tqj", QStringLiteral("探亲假政策设置"), {2853, 1544}, "dddw_setup_tqj"),
        ruleEditor("w_setup_nxj", QStringLiteral("年休假政策设置"), {2469, 1552}, "dddw_nxj"),
        ruleEditor("w_setup_nxj_sj", QStringLiteral("年休假（事假条件）设置"), {1906, 1500}, "dddw_setup_nxj_sj"),
        ruleEditor("w_setup_nxj_bj", QStringLiteral("年休假（病假条件）设置"), {1883, 1488}, "dddw_setup_nxj_bj"),
        ruleEditor("w_setup_sangj", QStringLiteral("丧假政策设置"), {1961, 1404}, "dddw_setup_sangj"),
    };
}

} // namespace

// The list and leave-rule editors register here.
void registerEditorWindows()
{
    // The list lasts only as long as this loop, so the factory captures its own copy of config.
    // Each call creates a new editor from that copy.
    for (const EditorConfig& config : editorConfigs())
        pf::WindowRegistry::registerWindow(config.window, [config] { return new GridEditor(config); });
}

} // namespace staff
