// The leave query driven as an operator: find an employee, choose a year
// and a type (or "全部", or a typed pattern), query, read the grid and its
// total, on both engines.
#include "records/query_window.h"
#include "records_fixture.h"
#include "staff/employee_search.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the leave query window over a fixed set of records: find() chooses the employee, query()
// enters year and type and presses the button, and listed() and total() read the result. The
// employee has to come first, because the query lists the records of the one that employeeId()
// holds, and nothing when there is none. A search that fails leaves the earlier employee in place.
// Messages are compared as "title|text", the form this constant has.
const QString kNotFound = QStringLiteral("提示|找不到相关信息！");

class Query : public rt::RecordsTest {
protected:
    void SetUp() override
    {
        rt::RecordsTest::SetUp();
        if (IsSkipped())
            return;
        ts::addEmployee({{"id", "Y1"}, {"code", "001"}, {"name", "张三"}, {"py", "zs"}});
        // This employee and the next share name and py, so a search by either finds two people and
        // needs the pick list.
        ts::addEmployee({{"id", "Y2"}, {"code", "002"}, {"name", "李四"}, {"py", "ls"}});
        ts::addEmployee({{"id", "Y4"}, {"code", "004"}, {"name", "李四"}, {"py", "ls"}});
        ts::addEmployee({{"id", "Y3"}, {"code", "003"}, {"name", "王五"}, {"py", "ww"}});
        // All six belong to Y1, the default of leaveRow(). Their days add up to 5 + 2.5 + 3 + 1 +
        // 10 + 1.5 = 23. A6 has an empty year, which is not the same as NULL.
        const struct {
            const char *id, *year, *type;
            double day;
            const char* status;
        } records[] = {
            {"A1", "2025", "年休假", 5, "1"}, {"A2", "2025", "病假", 2.5, "2"},          {"A3", "2024", "病假", 3, "0"},
            {"A4", "2024", "事假", 1, "3"},   {"A5", "2025", "探亲假（父母）", 10, "9"}, {"A6", "", "事假", 1.5, "0"},
        };
        for (const auto& r : records)
            rt::addLeave({{"id", r.id}, {"year", r.year}, {"type", r.type}, {"day", r.day}, {"char1", r.status}});
        // Its day is the default 5, so if it were matched the total over all years would be 28.0
        // instead of 23.0.
        rt::addLeave({{"id", "A7"}, {"year", QVariant()}, {"type", "事假"}}); // no year: never matched
        // The one record of another employee; it shows whether a query keeps to the employee
        // chosen.
        rt::addLeave({{"id", "B1"}, {"xlh", "Y2"}, {"code", "002"}, {"xm", "李四"}});
        w = open<records::w_cha_all>("w_cha_all");
        ASSERT_TRUE(w);
        search = w->search();
        years = child<QComboBox>(w, "ddlb_1");
        types = child<QComboBox>(w, "ddlb_2");
    }

    // The tests pass rb_1 with a code, rb_2 with a name and rb_3 with the letters of py.
    void find(QRadioButton* mode, const QString& text) { et::enter(mode, search->sle_1(), text); }
    // The year box is editable, so any text can be typed, patterns included; the type box isn't,
    // so its value has to be one of the items.
    void query(const QString& year, const QString& type)
    {
        ts::retype(years->lineEdit(), year);
        et::choose(types, type);
        ts::click(child<QPushButton>(w, "cb_1"));
    }
    // Sorted, so the tests compare which records are listed and not their order. Store rows count
    // from 1.
    QStringList listed()
    {
        QStringList ids;
        const pf::DataStore& rows = w->grid()->store();
        for (int r = 1; r <= rows.rowCount(); ++r)
            ids << rows.itemString(r, QStringLiteral("id"));
        ids.sort();
        return ids;
    }
    // The total line under a column.
    QString total(const char* column)
    {
        pf::GridView* g = w->grid();
        // The model has one row more than the store. Model rows count from 0, so with three
        // records they are 0 to 2 and the total is row 3, which is rowCount() itself.
        return g->model()->index(g->store().rowCount(), g->viewColumn(QString::fromLatin1(column))).data().toString();
    }
    QString nameBox() { return child<QLineEdit>(w, "sle_2")->text(); }

    records::w_cha_all* w = nullptr;
    staff::EmployeeSearch* search = nullptr;
    QComboBox* years = nullptr;
    QComboBox* types = nullptr;
};

TEST_P(Query, OpensOnThisYearAndAllTypesWithAnEmptyGrid)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("查休假情况"));
    EXPECT_EQ(years->currentText(), QStringLiteral("2025")); // past the items, still preset
    EXPECT_EQ(years->count(), 14);
    EXPECT_EQ(years->itemText(0), QStringLiteral("2008"));
    EXPECT_EQ(years->itemText(13), QStringLiteral("全部"));
    EXPECT_TRUE(years->isEditable());
    EXPECT_FALSE(types->isEditable());
    EXPECT_EQ(types->currentText(), QStringLiteral("全部"));
    QStringList offered;
    // Stops before the last item, "全部", which is checked by itself below; the types before it may
    // stand in any order.
    for (int i = 0; i < types->count() - 1; ++i)
        offered << types->itemText(i);
    offered.sort();
    QStringList stored = {"年休假", "病假", "事假", "婚假", "丧假", "产假", "探亲假（配偶）", "探亲假（父母）"};
    stored.sort();
    EXPECT_EQ(offered, stored);
    EXPECT_EQ(types->itemText(types->count() - 1), QStringLiteral("全部"));
    EXPECT_EQ(w->grid()->store().rowCount(), 0);
    EXPECT_TRUE(search->rb_1()->isChecked());
    EXPECT_FALSE(search->pickListShown());
    // It writes no global.
    EXPECT_TRUE(vadu::s_nd.isEmpty());
}

TEST_P(Query, EveryColumnIsInViewTheTypeAndTheTotalWhole)
{
    // No other record has the year 2026, so the query lists just these two, and 9999.5 + 10005.5
    // gives the wide total 20005.0.
    rt::addLeave({{"id", "C1"}, {"year", "2026"}, {"type", "探亲假（父母）"}, {"day", 9999.5}});
    rt::addLeave({{"id", "C2"}, {"year", "2026"}, {"type", "探亲假（配偶）"}, {"day", 10005.5}});
    find(search->rb_1(), QStringLiteral("001"));
    query(QStringLiteral("2026"), QStringLiteral("全部"));
    pf::GridView* g = w->grid();
    ASSERT_EQ(total("day"), QStringLiteral("20005.0"));
    EXPECT_TRUE(ts::columnsInView(g));
    const QModelIndex sum = g->model()->index(g->store().rowCount(), g->viewColumn(QStringLiteral("day")));
    // The column must be at least as wide as the total needs, or the figure would be cut short.
    EXPECT_GE(g->columnWidth(sum.column()), g->sizeHintForIndex(sum).width());
    for (int row = 1; row <= 2; ++row)
        EXPECT_TRUE(ts::shownWhole(g, row, QStringLiteral("type")));
}

// Any day count its column holds (numeric(8,1)) shows whole, however long
// the reason in its row.
TEST_P(Query, AFigureShowsWholeBesideALongReason)
{
    const QString reason(50, QChar(u'理')); // all 100 bytes of liy
    rt::addLeave({{"id", "C1"}, {"year", "2026"}, {"day", 123456.5}, {"int1", 1.5}, {"liy", reason}});
    // The widest values either way: they cancel out in the total, so only
    // the column's own width can show them.
    rt::addLeave({{"id", "C2"}, {"year", "2026"}, {"day", -9999999.9}, {"int1", -9999999.9}, {"liy", reason}});
    rt::addLeave({{"id", "C3"}, {"year", "2026"}, {"day", 9999999.9}, {"int1", 9999999.9}});
    find(search->rb_1(), QStringLiteral("001"));
    query(QStringLiteral("2026"), QStringLiteral("全部"));
    pf::GridView* g = w->grid();
    const int c1 = g->store().find([g](int r) { return g->store().itemString(r, QStringLiteral("id")) == u"C1"; });
    ASSERT_EQ(g->model()->index(c1 - 1, g->viewColumn(QStringLiteral("day"))).data().toString(),
              QStringLiteral("123456.5"));
    EXPECT_TRUE(ts::columnsInView(g));
    for (int row = 1; row <= 3; ++row) {
        for (const char* figure : {"day", "int1"})
            EXPECT_TRUE(ts::cellToolTip(g, row, QString::fromLatin1(figure)).isEmpty()) << figure << " is cut";
        EXPECT_TRUE(ts::shownWhole(g, row, QStringLiteral("liy")));
    }
}

struct Case {
    const char* label;
    const char* year;
    const char* type;
    QStringList ids;
    const char* total;
};

// Days are summed over the ids given. "202_" takes 2024 and 2025, 5 + 2.5 + 3 + 1 + 10 = 21.5, but
// not the empty year of A6, while "全部" takes A6 too and still leaves out the NULL year of A7. An
// empty year is a value of its own and finds A6 alone, not every record. Blanks around a typed
// year are dropped.
const QList<Case>& queryCases()
{
    static const QList<Case> all = {
        {"thisYearAllTypes", "2025", "全部", {"A1", "A2", "A5"}, "17.5"},
        {"allYearsAllTypes", "全部", "全部", {"A1", "A2", "A3", "A4", "A5", "A6"}, "23.0"},
        {"allYearsOneType", "全部", "病假", {"A2", "A3"}, "5.5"},
        {"yearAndType", "2024", "事假", {"A4"}, "1.0"},
        {"typedPattern", "202_", "全部", {"A1", "A2", "A3", "A4", "A5"}, "21.5"},
        {"typedPercent", "%", "年休假", {"A1"}, "5.0"},
        {"trimmed", " 2024 ", "全部", {"A3", "A4"}, "4.0"},
        {"emptyYear", "", "全部", {"A6"}, "1.5"},
        {"noRecord", "2030", "全部", {}, "0.0"},
        {"bracketsMatchOnlyTheirType", "全部", "探亲假（父母）", {"A5"}, "10.0"},
    };
    return all;
}

TEST_P(Query, EachYearAndTypeChoiceListsItsRecordsAndTheirTotal)
{
    find(search->rb_1(), QStringLiteral("001"));
    EXPECT_EQ(nameBox(), QStringLiteral("张三"));
    // One window serves all the cases, so each query must also clear away the rows of the one
    // before; "noRecord" would otherwise show the earlier records.
    for (const Case& c : queryCases()) {
        SCOPED_TRACE(c.label);
        query(QString::fromUtf8(c.year), QString::fromUtf8(c.type));
        EXPECT_EQ(listed(), c.ids);
        EXPECT_EQ(total("endr"), QStringLiteral("共："));
        EXPECT_EQ(total("day"), QString::fromLatin1(c.total));
        EXPECT_EQ(total("xjfs"), QStringLiteral("天"));
    }
    EXPECT_EQ(ts::boxTexts(), QStringList());
}

TEST_P(Query, TheGridShowsTheStatusByItsLabelInAlternateColours)
{
    find(search->rb_1(), QStringLiteral("001"));
    query(QStringLiteral("全部"), QStringLiteral("全部"));
    pf::GridView* g = w->grid();
    QStringList headings;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        headings << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"姓名", "年度", "类型", "开始日", "结束日", "天数", "方式", "批准情况",
                                     "路程或特殊假", "理由"}));
    const int status = g->viewColumn(QStringLiteral("char1"));
    // Keyed by id, so the labels can be checked without knowing the order of the rows.
    QHash<QString, QString> shown;
    for (int r = 1; r <= g->store().rowCount(); ++r)
        shown.insert(g->store().itemString(r, QStringLiteral("id")), g->model()->index(r - 1, status).data().toString());
    EXPECT_EQ(shown.value("A1"), QStringLiteral("同意"));
    EXPECT_EQ(shown.value("A2"), QStringLiteral("不同意"));
    EXPECT_EQ(shown.value("A3"), QStringLiteral("未处理"));
    EXPECT_EQ(shown.value("A4"), QStringLiteral("减假"));
    EXPECT_EQ(shown.value("A5"), QStringLiteral("9")); // outside the code table: as stored
    // The colours go by the row's position, whatever record stands there.
    EXPECT_EQ(g->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    EXPECT_EQ(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_P(Query, ACodeNobodyHasEmptiesBothBoxesAndKeepsTheEmployee)
{
    find(search->rb_1(), QStringLiteral("001"));
    // The second search fails after a good one: the boxes are emptied, but Y1 stays the employee,
    // and the query below still lists the 2024 records of Y1.
    find(search->rb_1(), QStringLiteral("999"));
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_EQ(search->sle_1()->text(), QString());
    EXPECT_EQ(nameBox(), QString());
    EXPECT_EQ(w->employeeId(), QStringLiteral("Y1"));
    query(QStringLiteral("2024"), QStringLiteral("全部"));
    EXPECT_EQ(listed(), (QStringList{"A3", "A4"}));
}

TEST_P(Query, NamesLoadAtOnceOrThroughThePickList)
{
    find(search->rb_2(), QStringLiteral("王五"));
    EXPECT_FALSE(search->pickListShown());
    EXPECT_EQ(w->employeeId(), QStringLiteral("Y3"));
    EXPECT_EQ(nameBox(), QStringLiteral("王五"));

    // Two of one name: the pick list takes the row's employee without a search.
    find(search->rb_3(), QStringLiteral("l"));
    // "l" is only the beginning of "ls", the py of Y2 and Y4.
    ASSERT_TRUE(search->pickListShown());
    const pf::DataStore& people = search->pickList()->store();
    EXPECT_EQ(people.rowCount(), 2);
    // The row is looked up by id, since both people have the same name and their order in the list
    // isn't assumed.
    et::doubleClickRow(search->pickList(),
                       people.find([&](int r) { return people.itemString(r, QStringLiteral("id")) == u"Y2"; }));
    EXPECT_FALSE(search->pickListShown());
    EXPECT_EQ(w->employeeId(), QStringLiteral("Y2"));
    EXPECT_EQ(nameBox(), QStringLiteral("李四"));
    // Picking a row fills the name box but leaves the search text and the chosen mode as they
    // were.
    EXPECT_EQ(search->sle_1()->text(), QStringLiteral("l"));
    EXPECT_TRUE(search->rb_3()->isChecked());
    query(QStringLiteral("全部"), QStringLiteral("全部"));
    EXPECT_EQ(listed(), QStringList{"B1"});

    // Nobody even partly: the notice, both boxes emptied, the list hidden.
    find(search->rb_2(), QStringLiteral("钱七"));
    // Exactly one box: neither the direct hit nor the pick list above brought a message.
    EXPECT_EQ(ts::boxTexts(), QStringList{kNotFound});
    EXPECT_EQ(nameBox(), QString());
    EXPECT_FALSE(search->pickListShown());
    EXPECT_EQ(w->employeeId(), QStringLiteral("Y2"));
}

TEST_P(Query, AQueryBeforeAnyEmployeeListsNothing)
{
    query(QStringLiteral("全部"), QStringLiteral("全部"));
    EXPECT_EQ(listed(), QStringList());
    // The total line exists without any records too; it is then model row 0.
    EXPECT_EQ(total("day"), QStringLiteral("0.0"));
    EXPECT_EQ(ts::boxTexts(), QStringList());
}

TEST_P(Query, TheWindowOnlyReads)
{
    find(search->rb_1(), QStringLiteral("001"));
    query(QStringLiteral("全部"), QStringLiteral("全部"));
    ts::click(child<QPushButton>(w, "cb_2"));
    // Compares every column with the row as SetUp() wrote it, so a change to any field of A2 would
    // show.
    EXPECT_EQ(rt::recordOf(QStringLiteral("A2")),
              rt::expected({{"id", "A2"}, {"year", "2025"}, {"type", "病假"}, {"day", 2.5}, {"char1", "2"}}));
    // Reading must not leave a transaction open on the shared connection.
    EXPECT_FALSE(pf::sqlca().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Engines, Query, ::testing::ValuesIn(ts::engines()), ts::engineParam);

} // namespace
