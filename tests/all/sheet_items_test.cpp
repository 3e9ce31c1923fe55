// Every menu item that opens a sheet, through the real frame on both engines:
// the item, its toolbar button and its shortcut each give the one sheet of
// its window, brought to the front when it is open.
#include "app/app_fixture.h"
#include "every_window.h"

#include <QAction>

namespace {

struct SheetItem {
    const char* item;
    const char* window;
    const char* title;
    const char* shortcut; // "" for none
};

const SheetItem kSheetItems[] = {
    {"m_010101", "w_nxj", "安排带薪年休假", "Ctrl+N"},
    {"m_010102", "w_bsj", "请病事假", "Ctrl+B"},
    {"m_010103", "w_hj", "请婚假", ""},
    {"m_01010400", "w_cj", "产假（正常一胎）", "Ctrl+1"},
    {"m_01010401", "w_cj_2t", "产假（政策二胎）", "Ctrl+2"},
    {"m_01010402", "w_lcj", "产假（流产）", ""},
    {"m_01010403", "w_cj_qt", "产假（其它）", ""},
    {"m_010106", "w_tqj_fm", "请探亲假（父母）", "Alt+F"},
    {"m_010107", "w_tqj_po", "请探亲假（配偶）", "Alt+O"},
    {"m_请丧假", "w_sangj", "请丧假", "Alt+S"},
    {"m_010201", "w_input", "员工数据输入", "Ctrl+I"},
    {"m_010202", "w_change", "员工数据修改", ""},
    {"m_010204", "w_xjd_pz", "领导批假登记", "Ctrl+D"},
    {"m_010206", "w_cha_all", "查休假情况", ""},
    {"m_010207", "w_yg_drdc", "员工数据导入导出", ""},
    {"m_010208", "w_xj_drdc", "休假数据导入导出", ""},
    {"m_010401", "w_office", "相关文件查询", ""},
};

class SheetItems : public apptest::OnEachEngine<apptest::FrameWithMenu> {
protected:
    void SetUp() override
    {
        ts::registerEveryWindow();
        OnEachEngine::SetUp();
    }
    static QWidget* sheetOf(const SheetItem& s) { return pf::WindowRegistry::find(QString::fromLatin1(s.window)); }
    // The window's sheet is the active one, as the item promises it.
    void expectActive(const SheetItem& s, const char* how)
    {
        QWidget* sheet = sheetOf(s);
        ASSERT_TRUE(sheet) << s.item << " " << how;
        EXPECT_EQ(activeSheet(), sheet) << s.item << " " << how;
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(sheet->parentWidget())) << s.item << " " << how;
        EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8(s.title)) << s.item;
        EXPECT_EQ(sheet->windowModality(), Qt::NonModal) << s.item;
    }
    void closeSheet(const SheetItem& s)
    {
        qobject_cast<pf::Window*>(sheetOf(s))->closeWindow();
        ts::settle();
        ASSERT_EQ(sheetOf(s), nullptr) << s.item;
    }
};

TEST_P(SheetItems, TheItemTheButtonAndTheShortcutOpenOneSheetEach)
{
    for (const SheetItem& s : kSheetItems) {
        QAction* a = item(QString::fromUtf8(s.item));
        ASSERT_TRUE(a) << s.item;
        a->trigger();
        ts::settle();
        expectActive(s, "item");
        closeSheet(s);

        QToolButton* button = toolButton(QString::fromUtf8(s.item));
        ASSERT_TRUE(button) << s.item;
        ts::click(button);
        ts::settle();
        expectActive(s, "button");
        QWidget* sheet = sheetOf(s);
        ts::click(button); // brought to the front, not opened twice
        ts::settle();
        EXPECT_EQ(sheetOf(s), sheet) << s.item;

        if (*s.shortcut) {
            closeSheet(s);
            shortcut(QString::fromLatin1(s.shortcut));
            expectActive(s, s.shortcut);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << s.item; // no menu of the bar instead
            sheet = sheetOf(s);
            a->trigger();
            ts::settle();
            EXPECT_EQ(sheetOf(s), sheet) << s.item;
        }
    }
    EXPECT_EQ(area->subWindowList().size(), int(std::size(kSheetItems)));
    EXPECT_EQ(ts::boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, SheetItems, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
