/*
 * Checks the employee search by code, name or pinyin: which entry loads an employee at once, which
 * opens the pick list and which is answered with the message that nothing was found. SearchTest
 * works through the real window w_change over six prepared employees. HostTest puts an
 * EmployeeSearch on a bare widget instead, so that each option of SearchConfig can be set alone
 * and its callbacks recorded. In both, a search is a mode clicked and a text committed with Enter,
 * and a pick is a double click in the list.
 */
#include "employee_fixture.h"
#include "staff/w_change.h"
#include "staff/employee_search.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

using staff::EmployeeSearch;
using staff::SearchConfig;

namespace {

// Title and text joined by a bar, the form in which ts::boxTexts() gives a box.
const QString kNotFound = QStringLiteral("提示|找不到相关信息！");

// The six employees are chosen against each other: 张三 is unique but also the start of 张三丰, 李四
// exists twice and within 李四光, and the last has the SQL wildcards % and _ in his name and pinyin.
// A further employee may change the expected lists of several tests.
class SearchTest : public et::WindowTest {
protected:
    void SetUp() override
    {
        et::WindowTest::SetUp();
        ts::addEmployee({{"id", "Y1"}, {"code", "001"}, {"name", "张三"}, {"py", "zs"}, {"bm", "办公室"}});
        ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "张三丰"}, {"py", "zsf"}, {"bm", "财务科"}, {"sex", "女"}});
        ts::addEmployee({{"id", "Y3"}, {"code", "003"}, {"name", "李四"}, {"py", "ls"}});
        ts::addEmployee({{"id", "Y4"}, {"code", "004"}, {"name", "李四"}, {"py", "ls"}});
        ts::addEmployee({{"id", "Y5"}, {"code", "005"}, {"name", "李四光"}, {"py", "lsg"}});
        ts::addEmployee({{"id", "Y6"}, {"code", "006"}, {"name", "王%五"}, {"py", "w_w"}});
    }

    staff::w_change* openChange()
    {
        w = open<staff::w_change>("w_change");
        s = w->search();
        return w;
    }

    void searchFor(QRadioButton* mode, const QString& text) { et::enter(mode, s->sle_1(), text); }

    QString loadedName() { return w->form()->store().itemString(1, QStringLiteral("name")); }
    // Reads the first row of the window's form, which gives an empty text while no employee is
    // loaded.
    QString loadedId() { return w->form()->store().itemString(1, QStringLiteral("id")); }

    // Sorted, so that the expected lists do not depend on the order of retrieval. Rows are
    // numbered from 1.
    QStringList listed(const QString& column = QStringLiteral("id"))
    {
        QStringList out;
        const pf::DataStore& rows = s->pickList()->store();
        for (int r = 1; r <= rows.rowCount(); ++r)
            out << rows.itemString(r, column);
        out.sort();
        return out;
    }

    staff::w_change* w = nullptr;
    EmployeeSearch* s = nullptr;
};

TEST_F(SearchTest, OpensEmptyWithCodeModeAndFocusInTheBox)
{
    openChange();
    EXPECT_TRUE(s->rb_1()->isChecked());
    EXPECT_FALSE(s->rb_2()->isChecked());
    EXPECT_FALSE(s->pickListShown());
    EXPECT_EQ(QApplication::focusWidget(), s->sle_1());
    EXPECT_EQ(s->sle_1()->objectName(), QStringLiteral("sle_1"));
    EXPECT_EQ(s->gb_1()->objectName(), QStringLiteral("gb_1"));
    EXPECT_EQ(s->pickList()->objectName(), QStringLiteral("dw_2"));
    EXPECT_EQ(s->rb_3()->accessibleName(), QStringLiteral("拼音"));
}

// For each case one of three things happens: an id is loaded, a list is shown, or nothing is
// found.
struct ModeCase {
    const char* label;
    int mode; // 1 工号, 2 姓名, 3 拼音
    const char* text;
    const char* loaded;  // id loaded at once, or ""
    QStringList listed;  // ids in the pick list when it is shown
    bool notFound;
    const char* boxAfter; // the search box's text afterwards
};

class SearchModes : public SearchTest, public ::testing::WithParamInterface<ModeCase> {};

// The mode counts from 1, hence the minus one. The box's text is compared last because a miss
// treats it differently: a code stays for correction, a name or pinyin is emptied.
TEST_P(SearchModes, MatchesAsTheModeSays)
{
    const ModeCase& c = GetParam();
    openChange();
    QRadioButton* modes[] = {s->rb_1(), s->rb_2(), s->rb_3()};
    searchFor(modes[c.mode - 1], QString::fromUtf8(c.text));
    EXPECT_EQ(ts::boxTexts(), c.notFound ? QStringList{kNotFound} : QStringList{});
    EXPECT_EQ(loadedId(), QString::fromUtf8(c.loaded));
    EXPECT_EQ(s->pickListShown(), !c.listed.isEmpty());
    if (!c.listed.isEmpty()) {
        EXPECT_EQ(listed(), c.listed);
    }
    EXPECT_EQ(s->sle_1()->text(), QString::fromUtf8(c.boxAfter));
}

// A name or pinyin is first compared as a whole, and exactly one hit loads at once: 张三 gives Y1
// although 张三丰 contains it. With no hit or several, the list shows everyone who contains the text,
// so 李四 brings Y3, Y4 and also Y5. One row found that way is still listed, as w_ shows. Wildcards
// work in the second step alone, so 王%五 is found as plain text. ZS equals no pinyin, but SQLite's
// LIKE ignores the case of Latin letters, so it lists Y1 and Y2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchModes,
    ::testing::Values(
        ModeCase{"CodeExact", 1, "002", "Y2", {}, false, "002"},
        ModeCase{"CodeBlanksTrimmed", 1, "  003  ", "Y3", {}, false, "  003  "},
        ModeCase{"CodeNeverPartial", 1, "00", "", {}, true, "00"},
        ModeCase{"CodeEmpty", 1, "", "", {}, true, ""},
        ModeCase{"CodeWildcardIsPlain", 1, "00%", "", {}, true, "00%"},
        ModeCase{"NameUniqueLoadsAtOnce", 2, "张三", "Y1", {}, false, "张三"},
        ModeCase{"NameTrimmed", 2, " 张三丰 ", "Y2", {}, false, " 张三丰 "},
        ModeCase{"NamePartialLists", 2, "张", "", {"Y1", "Y2"}, false, "张"},
        ModeCase{"NameTwiceListsBothAndLonger", 2, "李四", "", {"Y3", "Y4", "Y5"}, false, "李四"},
        ModeCase{"NameEmptyListsEveryone", 2, "", "", {"Y1", "Y2", "Y3", "Y4", "Y5", "Y6"}, false, ""},
        ModeCase{"NamePercentIsWildcard", 2, "%", "", {"Y1", "Y2", "Y3", "Y4", "Y5", "Y6"}, false, "%"},
        ModeCase{"NameUnderscoreIsWildcard", 2, "_三", "", {"Y1", "Y2"}, false, "_三"},
        ModeCase{"NamePercentExactCountIsPlain", 2, "王%五", "Y6", {}, false, "王%五"},
        ModeCase{"NameNoneEmptiesBox", 2, "赵", "", {}, true, ""},
        ModeCase{"PinyinUnique", 3, "lsg", "Y5", {}, false, "lsg"},
        ModeCase{"PinyinExactAmongLonger", 3, "zs", "Y1", {}, false, "zs"},
        ModeCase{"PinyinContained", 3, "s", "", {"Y1", "Y2", "Y3", "Y4", "Y5"}, false, "s"},
        ModeCase{"PinyinTwoExact", 3, "ls", "", {"Y3", "Y4", "Y5"}, false, "ls"},
        ModeCase{"PinyinUnderscore", 3, "w_", "", {"Y6"}, false, "w_"},
        ModeCase{"PinyinComparedAsTheDatabaseDoes", 3, "ZS", "", {"Y1", "Y2"}, false, "ZS"},
        ModeCase{"PinyinNone", 3, "qq", "", {}, true, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SearchTest, PickListShowsNameBmSexPyWithWidthsAndColours)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("张"));
    pf::GridView* g = s->pickList();
    QHeaderView* h = g->horizontalHeader();
    const QStringList expected = {"Name", "Bm", "Sex", "Py"};
    const int widths[] = {352, 425, 137, 311};
    ASSERT_EQ(g->model()->columnCount(), 4);
    for (int v = 0; v < 4; ++v) {
        // The columns are compared in the order seen on the screen; the header turns that position
        // into the model's own column number.
        const int logical = h->logicalIndex(v);
        EXPECT_EQ(g->model()->headerData(logical, Qt::Horizontal).toString(), expected[v]);
        // The widths are lower bounds in the units that pf::ux turns into pixels; a column may be
        // wider.
        EXPECT_GE(g->columnWidth(logical), pf::ux(widths[v]));
    }
    // All four in view, "Py" too, and no scroll bar under them.
    EXPECT_TRUE(ts::columnsInView(g));
    // Rows take turns in two colours, starting with the tinted one. The search for 张 gives the two
    // rows needed to see both.
    EXPECT_EQ(g->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    EXPECT_EQ(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
}

TEST_F(SearchTest, DoubleClickPicksTheRowByCode)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("李四"));
    ASSERT_TRUE(s->pickListShown());
    const pf::DataStore& rows = s->pickList()->store();
    // Code and id are read before the double click, since the pick hides the list. The order of
    // the rows is not assumed, so the test asks the list which employee stands in row 2.
    const QString code = rows.itemString(2, QStringLiteral("code"));
    const QString id = rows.itemString(2, QStringLiteral("id"));
    et::doubleClickRow(s->pickList(), 2);
    EXPECT_EQ(vadu::s_sss, code);
    EXPECT_TRUE(s->rb_1()->isChecked());
    EXPECT_EQ(s->sle_1()->text(), code);
    EXPECT_EQ(loadedId(), id);
    EXPECT_FALSE(s->pickListShown());
    EXPECT_TRUE(ts::boxTexts().isEmpty());

    // The mode stays "工号": the next text typed is a code.
    ts::retype(s->sle_1(), QStringLiteral("张三"));
    ts::pressEnter(s->sle_1());
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
}

// The search lists three rows and the first is the current one. A point twelve pixels below the
// last row belongs to no row, so the pick falls back on the current one.
TEST_F(SearchTest, DoubleClickOffTheRowsPicksTheCurrentRow)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("李四"));
    const QString first = s->pickList()->store().itemString(1, QStringLiteral("id"));
    const QRect last = s->pickList()->visualRect(s->pickList()->model()->index(2, 0));
    QTest::mouseDClick(s->pickList()->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 12));
    EXPECT_EQ(loadedId(), first);
    EXPECT_FALSE(s->pickListShown());
}

TEST_F(SearchTest, DoubleClickOnTheHeadingsPicksTheCurrentRow)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("李四"));
    pf::GridView* g = s->pickList();
    const QString first = g->store().itemString(1, QStringLiteral("id"));
    QHeaderView* h = g->horizontalHeader();
    // The headings are a widget of their own with their own viewport, so the click has to be sent
    // there and not to the list's.
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_EQ(loadedId(), first);
    EXPECT_FALSE(s->pickListShown());
    EXPECT_TRUE(s->rb_1()->isChecked());
}

// A pick searches again by the row's code instead of trusting the listed data, so an employee
// deleted in between is reported as not found. The list closes all the same.
TEST_F(SearchTest, PickOfAnEmployeeDeletedMeanwhileIsNotFound)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("张"));
    ts::exec(QStringLiteral("delete from main where code = ?"), {s->pickList()->store().itemString(1, "code")});
    et::doubleClickRow(s->pickList(), 1);
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_FALSE(s->pickListShown());
}

// The list belongs to the earlier search for 张 and stays up while 003 is loaded beside it; loading
// alone does not close it.
TEST_F(SearchTest, ExactMatchLeavesAnOpenListOpen)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("张"));
    searchFor(s->rb_1(), QStringLiteral("003"));
    EXPECT_EQ(loadedId(), QStringLiteral("Y3"));
    EXPECT_TRUE(s->pickListShown());
    // A change of mode alone searches nothing and leaves the list.
    ts::click(s->rb_3());
    EXPECT_TRUE(s->pickListShown());
}

TEST_F(SearchTest, BackgroundClickHidesTheListButAControlClickDoesNot)
{
    openChange();
    searchFor(s->rb_2(), QStringLiteral("张"));
    ts::click(s->rb_2());
    EXPECT_TRUE(s->pickListShown());
    // This click goes to the window itself, at a point meant to be free of controls. The second
    // one shows that a background click only hides and does not bring the list back.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(pf::ux(100), pf::uy(2100)));
    EXPECT_FALSE(s->pickListShown());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(pf::ux(100), pf::uy(2100)));
    EXPECT_FALSE(s->pickListShown());
}

// Qt treats radio buttons with one parent as a single exclusive set unless they are grouped. Were
// the modes not kept apart, clicking rb_2 would uncheck the host's own button.
TEST_F(SearchTest, ModesAreApartFromOtherButtonsOfTheHost)
{
    QWidget host;
    auto* other = new QRadioButton(&host);
    other->setChecked(true);
    EmployeeSearch search(&host, {});
    ASSERT_TRUE(ts::showActive(&host));
    ts::click(search.rb_2());
    EXPECT_TRUE(other->isChecked());
    EXPECT_TRUE(search.rb_2()->isChecked());
    EXPECT_FALSE(search.rb_1()->isChecked());
}

// A host of its own, configured as the other windows configure theirs.
class HostTest : public SearchTest {
protected:
    // Used in place of openChange(), so w and s stay null here: tests on this fixture call type()
    // and search, not searchFor(), listed() or loadedId(). The field sle_2 starts with a text so
    // that a test can see whether a callback emptied it.
    void make(SearchConfig config)
    {
        host = std::make_unique<QWidget>();
        host->resize(800, 400);
        name = new QLineEdit(host.get());
        name->setObjectName("sle_2");
        name->setText("前一个");
        name->setGeometry(600, 350, 100, 20);
        search = new EmployeeSearch(host.get(), std::move(config), {}, staff::SearchLayout{.pickListName = "dw_1"});
        // The list is bound once by hand, as the default setting of the config wants it.
        // BindingBeforeEveryRetrieval leaves this call out.
        search->bindPickList();
        ASSERT_TRUE(ts::showActive(host.get()));
    }
    void type(QRadioButton* mode, const QString& text) { et::enter(mode, search->sle_1(), text); }
    // The callback notes "column=text" instead of loading anything, so a test can check which
    // searches led to a load, and in which order.
    SearchConfig recording()
    {
        SearchConfig c;
        c.load = [this](const QString& column, const QString& text) { loads << column + u'=' + text; };
        return c;
    }

    std::unique_ptr<QWidget> host;
    QLineEdit* name = nullptr;
    EmployeeSearch* search = nullptr;
    QStringList loads;
};

// Four searches but three loads: two employees have the pinyin ls, so that one opens the list
// instead. The code arrives without its blanks.
TEST_F(HostTest, LoadIsGivenTheMatchedColumnAndText)
{
    make(recording());
    type(search->rb_1(), " 001 ");
    type(search->rb_2(), "张三丰");
    type(search->rb_3(), "ls");
    type(search->rb_3(), "lsg");
    EXPECT_EQ(loads, (QStringList{"code=001", "name=张三丰", "py=lsg"}));
    EXPECT_EQ(search->pickList()->objectName(), QStringLiteral("dw_1"));
}

// By default a code that is not found stays in the box, as the case CodeNeverPartial shows. These
// two options empty the box and let the host clear its own fields.
TEST_F(HostTest, CodeMissEmptiesTheBoxAndTheHostsFieldsWhenAsked)
{
    SearchConfig c = recording();
    c.codeMissEmptiesBox = true;
    c.codeMissClears = [this] { name->clear(); };
    make(c);
    type(search->rb_1(), "999");
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_EQ(search->sle_1()->text(), QString());
    EXPECT_EQ(name->text(), QString());
    EXPECT_TRUE(loads.isEmpty());
}

// The same for a name without a match: the search empties the box by itself, and the callback is
// there for the host's fields.
TEST_F(HostTest, EmptyListEmptiesTheBoxAndTheHostsFields)
{
    SearchConfig c = recording();
    c.emptyListClears = [this] { name->clear(); };
    make(c);
    type(search->rb_2(), "赵");
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_EQ(search->sle_1()->text(), QString());
    EXPECT_EQ(name->text(), QString());
    EXPECT_FALSE(search->pickListShown());
}

// The unique hit for zsf is turned into a search for that employee's code, 002. The load is
// therefore told the code and not the pinyin, and mode and box look as if the code had been typed.
TEST_F(HostTest, UniqueMatchCanSearchAgainByCode)
{
    SearchConfig c = recording();
    c.uniqueMatch = SearchConfig::UniqueMatch::SearchByCode;
    make(c);
    type(search->rb_3(), "zsf");
    EXPECT_EQ(loads, QStringList{"code=002"});
    EXPECT_TRUE(search->rb_1()->isChecked());
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("002"));
}

// With its own statement the code is looked up in the leave records: 001 is an employee without
// one and is not found, 003 has one and is loaded. The statement must take the code as its one
// parameter.
TEST_F(HostTest, CodeCheckOfAnotherTable)
{
    SearchConfig c = recording();
    c.codeCheck = QStringLiteral("select count ( *) from xjxxb where code = ?");
    make(c);
    ts::addLeaveRecord({{"id", "J1"}, {"xlh", "Y3"}, {"code", "003"}, {"type", "病假"}, {"day", 2}});
    type(search->rb_1(), "001");
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    type(search->rb_1(), "003");
    EXPECT_EQ(loads, QStringList{"code=003"});
}

// This kind of pick hands id and name to the host and leaves the rest of the search as it was,
// with no load, no change of mode and no code put into vadu::s_sss.
TEST_F(HostTest, PickCanTakeIdAndNameWithoutSearching)
{
    SearchConfig c = recording();
    c.pick = SearchConfig::Pick::TakeIdAndName;
    QStringList picks;
    c.picked = [&picks](const QString& id, const QString& n) { picks << id + u'=' + n; };
    make(c);
    type(search->rb_2(), "张");
    et::doubleClickRow(search->pickList(), 2);
    const pf::DataStore& rows = search->pickList()->store();
    EXPECT_EQ(picks, QStringList{rows.itemString(2, "id") + u'=' + rows.itemString(2, "name")});
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(search->rb_2()->isChecked());
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("张"));
    EXPECT_TRUE(vadu::s_sss.isEmpty());
    EXPECT_FALSE(search->pickListShown());
}

TEST_F(HostTest, WithoutBackgroundClickTheListStays)
{
    SearchConfig c = recording();
    c.backgroundClickHides = false;
    make(c);
    type(search->rb_2(), "张");
    // The point is near the lower left corner of the host, which is 400 pixels high.
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(20, 380));
    EXPECT_TRUE(search->pickListShown());
}

// The list shows a scroll bar only where it hides something: none while
// its rows and columns fit, a vertical one for more rows than it has room
// for, a horizontal one in a host too narrow for its four columns.
TEST_F(HostTest, ThePickListShowsAScrollBarOnlyWhereItHidesSomething)
{
    make(recording());
    pf::GridView* list = search->pickList();
    // A scroll bar may appear a little after the search, when the layout settles, so this waits up
    // to 200 milliseconds. A bar that stays hidden costs the whole wait.
    const auto shows = [](QScrollBar* bar) { return QTest::qWaitFor([bar] { return bar->isVisible(); }, 200); };
    type(search->rb_2(), "张");
    ASSERT_TRUE(search->pickListShown());
    ASSERT_EQ(list->store().rowCount(), 2);
    EXPECT_TRUE(ts::columnsInView(list));
    EXPECT_FALSE(shows(list->verticalScrollBar()));

    for (int i = 1; i <= 20; ++i)
        ts::addEmployee({{"id", QStringLiteral("Z%1").arg(i)},
                         {"code", QStringLiteral("1%1").arg(i)},
                         {"name", QStringLiteral("张%1").arg(i)}});
    // The rows come from the search, so it has to be made again: the two employees from before and
    // the twenty new ones make 22.
    type(search->rb_2(), "张");
    ASSERT_EQ(list->store().rowCount(), 22);
    EXPECT_TRUE(shows(list->verticalScrollBar()));
    EXPECT_TRUE(ts::columnsInView(list));

    // Leaves 150 pixels from the list's left edge to the host's, too little for the four columns.
    host->resize(list->x() + 150, host->height());
    type(search->rb_2(), "张");
    EXPECT_TRUE(shows(list->horizontalScrollBar()));
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

// The list is not bound beforehand here; the search does it itself, and 李四 still brings its three
// rows.
TEST_F(HostTest, BindingBeforeEveryRetrieval)
{
    SearchConfig c = recording();
    c.binding = SearchConfig::Binding::BeforeEveryRetrieval;
    host = std::make_unique<QWidget>();
    search = new EmployeeSearch(host.get(), c);
    ASSERT_TRUE(ts::showActive(host.get()));
    type(search->rb_2(), "李四");
    EXPECT_TRUE(search->pickListShown());
    EXPECT_EQ(search->pickList()->store().rowCount(), 3);
}

// Y0 is added last but has the lowest key, so it is the one read for the code it shares with Y3. A
// column that may not be searched and a name nobody has both give an empty result, so a caller
// cannot tell the two apart by it.
TEST_F(HostTest, ReadEmployeeTakesTheFirstByKeyAndOnlyKnownColumns)
{
    ts::addEmployee({{"id", "Y0"}, {"code", "003"}, {"name", "重号"}});
    const auto row = staff::readEmployee("id, name", staff::kByCode, "003");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("Y0"));
    EXPECT_FALSE(staff::readEmployee("id", "sfz", "110101198001011234"));
    EXPECT_FALSE(staff::readEmployee("id", staff::kByName, "无此人"));
}

} // namespace
