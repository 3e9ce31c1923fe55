// Tab walks each window's controls in the order of their tab values: from the
// control that has the focus at open, through every tab stop (display-only
// fields included), back to the first; controls whose value is 0 (the radios,
// the check boxes of the entry window) are passed by, though shown and
// usable; a list or grid is one stop, whatever it holds, except a grid whose
// cells take typing: Tab goes from cell to cell and on out of its last one.
#include "data/globals.h"
#include "every_window.h"
#include "platform/dataviews.h"
#include "support/builders.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TabCase {
    const char* window;
    pf::OpenAs as;
    // Focused at open, then after each Tab; one more Tab comes back to the first.
    QStringList order;
    QStringList noStops;
    std::function<void(QWidget*)> prepare = {};
};

void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << c.window;
}

const QStringList kSearchModes = {"rb_1", "rb_2", "rb_3"};

// The rows all ten leave windows share, the year list enabled.
const QStringList kSharedRows = {"sle_1",  "sle_2",  "sle_3",  "sle_8",  "sle_4", "sle_5", "sle_9",
                                 "sle_10", "sle_11", "sle_12", "ddlb_1", "sle_6", "sle_7"};

QStringList sharedRowsThen(const QStringList& rest)
{
    return kSharedRows + rest;
}

const QStringList kTravelRows = {"sle_13", "em_1",   "ddlb_2", "sle_16", "em_2", "sle_14",
                                 "cb_4",   "sle_15", "cb_1",   "em_3",   "cb_2", "cb_3"};
const QStringList kVisitRows = {"sle_13", "em_1",   "ddlb_2", "sle_16", "em_2", "sle_17", "sle_14",
                                "cb_5",   "sle_15", "cb_1",   "em_3",   "cb_2", "cb_3"};
const QStringList kMaternityRows = {"sle_13", "em_1", "ddlb_2", "em_2", "sle_14", "sle_16",
                                    "sle_15", "cb_1", "cb_2",   "cb_3", "cb_5"};

const QList<TabCase> kCases = {
    {"ww_login", pf::OpenAs::TopLevel, {"sle_1", "cb_1", "cb_2", "sle_2"}, {}},
    {"w_vadu_about", pf::OpenAs::Modal, {"cb_ok"}, {}},
    {"w_mm", pf::OpenAs::Modal, {"sle_1", "sle_2", "sle_3", "cb_1", "cb_2"}, {}},
    // 新增 is disabled until a save; the ID number must pass its check to be left.
    {"w_input",
     pf::OpenAs::Sheet,
     {"sle_2", "sle_3", "sle_4", "ddlb_1", "ddlb_2", "ddlb_4", "ddlb_3", "sle_5", "em_2", "em_1", "ddlb_5", "ddlb_6",
      "cb_2", "cb_3", "sle_1"},
     {"cbx_1", "cbx_2", "cbx_3", "cbx_7", "cbx_10"},
     [](QWidget* w) { ts::child<QLineEdit>(w, "sle_5")->setText(QStringLiteral("110101800101123")); }},
    {"w_change",
     pf::OpenAs::Sheet,
     {"sle_1", "name",  "py",    "bm",   "zw", "sex", "hun", "sfz",  "times", "ygz", "zt",
      "hsj",   "tqjfm", "tqjpo", "hunj", "cj", "bxj", "j4",  "cb_1", "cb_3",  "cb_4"},
     kSearchModes + QStringList{"code"}},
    {"w_xjd", pf::OpenAs::Modal, {"dw_1", "cb_1", "cb_2", "cb_3", "cb_4"}, {}},
    {"w_cha_xj", pf::OpenAs::Modal, {"ddlb_1", "ddlb_2", "dw_1", "cb_1", "cb_2"}, {}},
    {"w_nxj",
     pf::OpenAs::Sheet,
     // the year list is disabled
     {"sle_1",  "sle_2",  "sle_3", "sle_8", "sle_4",  "sle_5",  "sle_9",  "sle_10", "sle_11",
      "sle_12", "sle_6",  "sle_7", "em_1",  "sle_16", "sle_18", "sle_19", "sle_13", "sle_15",
      "em_2",   "sle_14", "cb_4",  "cb_1",  "em_3",   "cb_2",   "cb_3"},
     kSearchModes + QStringList{"rb_4", "rb_5"}},
    {"w_bsj", pf::OpenAs::Sheet,
     sharedRowsThen({"sle_13", "em_1", "ddlb_2", "em_2", "sle_14", "sle_15", "cb_4", "cb_1", "cb_2", "cb_3"}),
     kSearchModes},
    {"w_hj", pf::OpenAs::Sheet, sharedRowsThen(kTravelRows), kSearchModes},
    {"w_sangj", pf::OpenAs::Sheet, sharedRowsThen(kTravelRows), kSearchModes},
    // 正常生产 is always ticked and cannot be changed.
    {"w_cj", pf::OpenAs::Sheet,
     sharedRowsThen({"sle_13", "em_1", "ddlb_2", "cbx_2", "cbx_3", "ddlb_3", "cbx_4", "cbx_5", "em_2", "sle_14",
                     "sle_16", "sle_15", "cb_4", "cb_1", "cb_2", "cb_3", "cb_5"}),
     kSearchModes},
    {"w_cj_2t", pf::OpenAs::Sheet,
     sharedRowsThen({"sle_13", "em_1", "ddlb_2", "ddlb_4", "cbx_3", "ddlb_3", "cbx_4", "em_2", "sle_14", "sle_16",
                     "sle_15", "cb_4", "cb_1", "cb_2", "cb_3", "cb_5"}),
     kSearchModes},
    {"w_lcj", pf::OpenAs::Sheet, sharedRowsThen(kMaternityRows),
     kSearchModes + QStringList{"rb_4", "rb_5", "rb_6", "rb_7"}},
    {"w_cj_qt", pf::OpenAs::Sheet, sharedRowsThen(kMaternityRows), kSearchModes + QStringList{"rb_4", "rb_6"}},
    {"w_tqj_po", pf::OpenAs::Sheet, sharedRowsThen(kVisitRows), kSearchModes},
    {"w_tqj_fm", pf::OpenAs::Sheet, sharedRowsThen(kVisitRows), kSearchModes + QStringList{"rb_4", "rb_5", "rb_6"}},
    // The slip's fields show once a record is picked.
    {"w_xjd_pz", pf::OpenAs::Sheet, {"sle_1", "ddlb_1", "cb_6", "cb_5", "cb_1", "cb_2", "cb_3", "cb_4"}, kSearchModes},
    {"w_cha_all", pf::OpenAs::Sheet, {"sle_1", "sle_2", "ddlb_1", "ddlb_2", "dw_1", "cb_1", "cb_2"}, kSearchModes},
    {"w_office", pf::OpenAs::Sheet, {"mle_1", "dw_1", "cb_1"}, {}},
    {"w_csh", pf::OpenAs::Modal, {"cb_1", "cb_2", "cb_3", "cb_4", "cb_5"}, {}},
};

// Windows opened as the program opens them, sheets in a frame's area.
class Windows : public ::testing::Test {
protected:
    void SetUp() override { start(ts::Engine::SQLite); }
    void start(ts::Engine e)
    {
        ts::startWindows(e);
        ts::registerEveryWindow();
        m_area.resize(1400, 900);
        pf::WindowRegistry::setSheetArea(&m_area);
        ASSERT_TRUE(ts::showActive(&m_area));
    }
    void TearDown() override
    {
        ts::finishWindows();
        pf::WindowRegistry::setSheetArea(nullptr);
    }

    // The names of the controls focused, from the one focused now, after each
    // of `presses` presses of Tab.
    static QStringList tabbedThrough(int presses)
    {
        QStringList seen;
        for (int i = 0; i <= presses; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                break;
            seen << f->objectName();
            if (i < presses)
                ts::pressTab(f);
        }
        return seen;
    }

    QMdiArea m_area;
};

class TabOrder : public Windows, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, TabWalksTheStopsInTheOrderOfTheirValues)
{
    const TabCase& c = GetParam();
    QWidget* w = ts::openShown(c.window, c.as);
    ASSERT_TRUE(w);
    if (c.prepare)
        c.prepare(w);
    const QStringList seen = tabbedThrough(int(c.order.size()));
    EXPECT_EQ(seen, c.order + QStringList{c.order.first()});
    for (const QString& name : c.noStops) {
        QWidget* control = ts::child(w, name.toLatin1().constData());
        ASSERT_TRUE(control);
        EXPECT_TRUE(control->isVisible() && control->isEnabled()) << name.toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, TabOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.window); });

class ListsInTheOrder : public Windows, public ::testing::WithParamInterface<ts::Engine> {
protected:
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        start(GetParam());
    }
};

TEST_P(ListsInTheOrder, AGridHoldingRowsIsOneStop)
{
    ts::addEmployee();
    ts::addLeaveRecord({{"id", "J1"}});
    ts::addLeaveRecord({{"id", "J2"}, {"star", "2025/03/05"}, {"endr", "2025/03/05"}});
    vadu::s_xlh = QStringLiteral("Y1");
    vadu::s_nd = QStringLiteral("2025");
    vadu::s_type = QStringLiteral("年休假");
    QWidget* w = ts::openShown("w_cha_xj", pf::OpenAs::Modal);
    ASSERT_TRUE(w);
    ASSERT_EQ(ts::child<pf::GridView>(w, "dw_1")->store().rowCount(), 2);
    EXPECT_EQ(tabbedThrough(5), (QStringList{"ddlb_1", "ddlb_2", "dw_1", "cb_1", "cb_2", "ddlb_1"}));
}

TEST_P(ListsInTheOrder, APickListShownStandsRightAfterTheDepartment)
{
    ts::addEmployee();
    ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "张四"}});
    QWidget* w = ts::openShown("w_lcj", pf::OpenAs::Sheet);
    ASSERT_TRUE(w);
    ts::click(ts::child<QRadioButton>(w, "rb_2"));
    auto* box = ts::child<QLineEdit>(w, "sle_1");
    ts::retype(box, QStringLiteral("张"));
    ts::pressEnter(box);
    ASSERT_TRUE(ts::child(w, "dw_1")->isVisible());
    ts::child(w, "sle_3")->setFocus();
    EXPECT_EQ(tabbedThrough(3), (QStringList{"sle_3", "dw_1", "sle_8", "sle_4"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ListsInTheOrder, ::testing::ValuesIn(ts::engines()), ts::engineParam);

// ---- the grid editors: Tab through the cells and out to the buttons ----

struct EditorTabCase {
    const char* window;
    // The cells that take typing, as "row:column": the first, the one Tab
    // goes to from it, and the last.
    const char* first;
    const char* second;
    const char* last;
    QStringList buttons; // in their order
};

void PrintTo(const EditorTabCase& c, std::ostream* os)
{
    *os << c.window;
}

const QStringList kListButtons = {"cb_1", "cb_2", "cb_3", "cb_4"};
const QStringList kRuleButtons = {"cb_1", "cb_2"};

// The rule tables hold the rows the database comes with; each list three.
const QList<EditorTabCase> kEditorTabCases = {
    {"w_setup_bm", "1:id", "1:bm", "3:bm", kListButtons},
    {"w_setup_zw", "1:id", "1:zw", "3:zw", kListButtons},
    {"w_setup_cj", "1:y_day", "2:y_day", "14:y_day", kRuleButtons},
    {"w_setup_hj", "1:gl1", "1:gl2", "6:ok", kRuleButtons},
    {"w_setup_tqj", "1:gl1", "1:gl2", "4:ok", kRuleButtons},
    {"w_setup_nxj", "1:gl1", "1:gl2", "4:ok", kRuleButtons},
    {"w_setup_nxj_sj", "1:gl1", "1:gl2", "1:ok", kRuleButtons},
    {"w_setup_nxj_bj", "1:gl1", "1:gl2", "3:ok", kRuleButtons},
    {"w_setup_sangj", "1:gl1", "1:gl2", "1:ok", kRuleButtons},
};

class EditorTabs : public Windows, public ::testing::WithParamInterface<EditorTabCase> {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        for (const char* table : {"bmb", "zwb"})
            for (const char* id : {"1", "2", "3"})
                ts::exec(QStringLiteral("insert into %1 values (?, ?)").arg(QLatin1String(table)),
                         {QString::fromLatin1(id), QStringLiteral("科") + QLatin1String(id)});
        w = ts::openShown(GetParam().window, pf::OpenAs::Modal);
        ASSERT_TRUE(w);
        g = ts::child<pf::GridView>(w, "dw_1");
    }

    // Where the focus is: a button by name, or the grid's current cell as
    // "row:column" while the grid or the cell's editor holds it.
    QString focus() const
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return QStringLiteral("nothing");
        if (f != g && !g->isAncestorOf(f))
            return f->objectName();
        const QModelIndex i = g->currentIndex();
        for (const pf::Column& c : g->store().def().columns)
            if (g->viewColumn(c.name) == i.column())
                return QStringLiteral("%1:%2").arg(i.row() + 1).arg(c.name);
        return QStringLiteral("grid");
    }
    // A key as the keyboard sends it: Shift+Tab comes as Backtab.
    QString press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        return focus();
    }
    QString tab() { return press(Qt::Key_Tab); }
    QString backtab() { return press(Qt::Key_Backtab, Qt::ShiftModifier); }
    QString ctrlTab() { return press(Qt::Key_Tab, Qt::ControlModifier); }
    QString ctrlBacktab() { return press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }

    QWidget* w = nullptr;
    pf::GridView* g = nullptr;
};

TEST_P(EditorTabs, TabGoesCellByCellThenOnToTheButtonsAndCtrlTabLeavesAtOnce)
{
    const EditorTabCase& c = GetParam();
    const QString first = QString::fromLatin1(c.first), second = QString::fromLatin1(c.second),
                  last = QString::fromLatin1(c.last);
    const QString firstButton = c.buttons.first(), lastButton = c.buttons.last();

    // The focus opens in the first cell that takes typing.
    EXPECT_EQ(focus(), first);
    // Tab moves to the next cell and opens it for typing; what is typed there
    // goes in with the next Tab.
    EXPECT_EQ(tab(), second);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    ts::retype(cell, QStringLiteral("7"));
    EXPECT_NE(tab(), second);
    const int row = second.section(u':', 0, 0).toInt();
    const QString column = second.section(u':', 1);
    EXPECT_EQ(g->store().itemString(row, column), QStringLiteral("7"));
    EXPECT_EQ(backtab(), second);

    // Ctrl+Tab and Ctrl+Shift+Tab leave the grid from any cell at once.
    EXPECT_EQ(ctrlTab(), firstButton);
    EXPECT_EQ(backtab(), last); // back in at the last cell
    EXPECT_EQ(ctrlBacktab(), lastButton);
    // From the last control Tab comes round into the first cell; Shift+Tab
    // from there goes back to the control before the grid.
    EXPECT_EQ(tab(), first);
    EXPECT_EQ(backtab(), lastButton);
    EXPECT_EQ(tab(), first);

    // Through the buttons and round into the first cell again.
    EXPECT_EQ(ctrlTab(), firstButton);
    QStringList through;
    for (int i = 0; i < c.buttons.size(); ++i)
        through << tab();
    EXPECT_EQ(through, c.buttons.mid(1) + QStringList{first});

    // From the last cell Tab goes on to the next control.
    g->setCurrentIndex(g->model()->index(last.section(u':', 0, 0).toInt() - 1, g->viewColumn(last.section(u':', 1))));
    EXPECT_EQ(focus(), last);
    EXPECT_EQ(tab(), firstButton);
    EXPECT_EQ(backtab(), last);
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditorTabs, ::testing::ValuesIn(kEditorTabCases),
                         [](const auto& info) { return std::string(info.param.window); });

} // namespace
