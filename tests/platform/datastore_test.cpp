#include "platform/dataviews.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

namespace {

DataDef deptDef()
{
    DataDef d;
    d.name = QStringLiteral("t_bmb");
    d.select = QStringLiteral("select id, bm from bmb order by id");
    d.columns = {Column{.name = QStringLiteral("id"), .heading = QStringLiteral("序列号"), .displayWidth = 300},
                 Column{.name = QStringLiteral("bm"), .heading = QStringLiteral("部门"), .displayWidth = 600}};
    d.updateTable = QStringLiteral("bmb");
    d.keys = {QStringLiteral("id")};
    d.alternateRows = true;
    return d;
}

DataDef ruleDef()
{
    DataDef d;
    d.name = QStringLiteral("t_hjb");
    d.select = QStringLiteral("select id, dw, gl1, gl2, y_day, k_day, ok from hjb where dw = :sex order by id");
    d.arguments = {QStringLiteral("sex")};
    d.columns = {
        Column{.name = QStringLiteral("id"), .updatable = false},
        Column{.name = QStringLiteral("dw"), .heading = QStringLiteral("性别"), .displayWidth = 200, .readOnly = true},
        Column{.name = QStringLiteral("gl1"), .type = ColType::Decimal, .heading = QStringLiteral("年龄段起"), .displayWidth = 200},
        Column{.name = QStringLiteral("gl2"), .type = ColType::Decimal, .heading = QStringLiteral("年龄段止"), .displayWidth = 200},
        Column{.name = QStringLiteral("y_day"), .type = ColType::Long, .heading = QStringLiteral("休假天数"), .displayWidth = 200},
        Column{.name = QStringLiteral("k_day"), .type = ColType::Long, .heading = QStringLiteral("婚姻状况"), .displayWidth = 200,
               .codeTable = {{QStringLiteral("初婚"), 0}, {QStringLiteral("再婚"), 1}}},
        Column{.name = QStringLiteral("ok"), .heading = QStringLiteral("资格"), .displayWidth = 200,
               .codeTable = {{QStringLiteral("有"), QStringLiteral("1")}, {QStringLiteral("无"), QStringLiteral("0")}}},
    };
    d.updateTable = QStringLiteral("hjb");
    d.keys = {QStringLiteral("id")};
    return d;
}

QStringList depts()
{
    QStringList out;
    for (const Row& r : sqlca().selectAll(QStringLiteral("select id, bm from bmb order by id")))
        out << r[0].toString() + u'=' + r[1].toString();
    return out;
}

// The men's marriage rules in a shown, active grid, ready for typing.
bool showRules(GridView& g)
{
    g.setDataObject(ruleDef());
    g.setTransObject(&sqlca());
    g.resize(800, 400);
    if (!ts::showActive(&g))
        return false;
    return g.retrieve({QStringLiteral("男")}) == 3;
}

class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ts::connectSqlca(); }
};

} // namespace

TEST_F(DataStoreTest, RetrieveWithNamedArgumentsAndReadItems)
{
    DataStore s(ruleDef());
    s.setTransObject(&sqlca());
    EXPECT_EQ(s.retrieve({QStringLiteral("女")}), 3);
    EXPECT_EQ(s.itemString(1, QStringLiteral("dw")), QStringLiteral("女"));
    EXPECT_EQ(s.item(2, QStringLiteral("gl1")).toDouble(), 23.0);
    EXPECT_EQ(s.item(1, QStringLiteral("y_day")).toLongLong(), 3);
    EXPECT_EQ(s.find([&](int r) { return s.item(r, QStringLiteral("k_day")).toInt() == 1; }), 3);
    EXPECT_EQ(s.find([](int) { return false; }), 0);
    EXPECT_TRUE(s.item(99, 0).isNull());
    EXPECT_EQ(s.retrieve({QStringLiteral("无")}), 0);

    DataDef broken = ruleDef();
    broken.select = QStringLiteral("select nothing from nowhere");
    DataStore b(broken);
    b.setTransObject(&sqlca());
    EXPECT_EQ(b.retrieve(), -1);
    EXPECT_EQ(b.rowCount(), 0);
}

TEST_F(DataStoreTest, UpdateWritesNewChangedAndRemovedRowsByKey)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("办公室")}});
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("2")}, {QStringLiteral("bm"), QStringLiteral("教务处")}});
    sqlca().commit();

    DataStore s(deptDef());
    s.setTransObject(&sqlca());
    ASSERT_EQ(s.retrieve(), 2);
    EXPECT_FALSE(s.hasPendingChanges());
    EXPECT_EQ(s.update(), 1); // nothing to write
    EXPECT_TRUE(s.setItem(1, QStringLiteral("bm"), QStringLiteral("校长办公室")));
    EXPECT_EQ(s.rowStatus(1), RowStatus::DataModified);
    EXPECT_TRUE(s.deleteRow(2));
    const int r = s.insertRow();
    EXPECT_EQ(s.rowStatus(r), RowStatus::New);
    s.setItem(r, QStringLiteral("id"), QStringLiteral("3"));
    s.setItem(r, QStringLiteral("bm"), QStringLiteral("总务处"));
    EXPECT_EQ(s.rowStatus(r), RowStatus::NewModified);

    ASSERT_EQ(s.update(), 1) << s.lastError().toStdString();
    sqlca().commit();
    EXPECT_EQ(depts(), (QStringList{"1=校长办公室", "3=总务处"}));
    EXPECT_FALSE(s.hasPendingChanges());
    EXPECT_EQ(s.rowStatus(1), RowStatus::NotModified);
    EXPECT_EQ(s.deletedCount(), 0);
}

TEST_F(DataStoreTest, AFailedUpdateKeepsEveryPendingChangeForTheNextSave)
{
    DataStore s(deptDef());
    s.setTransObject(&sqlca());
    s.retrieve();
    for (const char* id : {"1", "1"}) {
        const int r = s.insertRow();
        s.setItem(r, QStringLiteral("id"), QString::fromLatin1(id));
        s.setItem(r, QStringLiteral("bm"), QStringLiteral("科%1").arg(r));
    }
    ASSERT_TRUE(sqlca().begin());
    EXPECT_EQ(s.update(), -1);
    EXPECT_FALSE(s.lastError().isEmpty());
    sqlca().rollback();
    EXPECT_TRUE(depts().isEmpty());
    EXPECT_EQ(s.rowStatus(1), RowStatus::NewModified);
    EXPECT_EQ(s.rowStatus(2), RowStatus::NewModified);

    s.setItem(2, QStringLiteral("id"), QStringLiteral("2"));
    ASSERT_EQ(s.update(), 1);
    sqlca().commit();
    EXPECT_EQ(depts(), (QStringList{"1=科1", "2=科2"}));
}

TEST_F(DataStoreTest, ARowGoneSinceRetrieveFailsTheUpdate)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("甲")}});
    sqlca().commit();
    DataStore s(deptDef());
    s.setTransObject(&sqlca());
    s.retrieve();
    sqlca().deleteRows(QStringLiteral("bmb"), {});
    sqlca().commit();
    s.setItem(1, QStringLiteral("bm"), QStringLiteral("乙"));
    EXPECT_EQ(s.update(), -1);
    sqlca().rollback();
}

TEST_F(DataStoreTest, ValuesMustFitTheirColumn)
{
    DataStore s(ruleDef());
    s.setTransObject(&sqlca());
    s.retrieve({QStringLiteral("男")});
    EXPECT_FALSE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("abc")));
    EXPECT_FALSE(s.setItem(1, QStringLiteral("gl1"), QStringLiteral("1.2.3")));
    EXPECT_TRUE(s.setItem(1, QStringLiteral("gl1"), QStringLiteral("18.5")));
    EXPECT_EQ(s.item(1, QStringLiteral("gl1")).toDouble(), 18.5);
    EXPECT_TRUE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("")));
    EXPECT_TRUE(s.item(1, QStringLiteral("y_day")).isNull());
    EXPECT_FALSE(s.setItem(1, QStringLiteral("y_day"), QStringLiteral("99999999999")));
}

TEST_F(DataStoreTest, GridShowsHeadingsLabelsAndAlternateRows)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    DataDef d = ruleDef();
    d.alternateRows = true;
    g.setDataObject(d);
    g.setTransObject(&sqlca());
    ASSERT_EQ(g.retrieve({QStringLiteral("男")}), 3);
    QAbstractItemModel* m = g.model();
    ASSERT_EQ(m->columnCount(), 6); // id not shown
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("性别"));
    EXPECT_EQ(m->data(m->index(2, g.viewColumn(QStringLiteral("k_day")))).toString(), QStringLiteral("再婚"));
    EXPECT_EQ(m->data(m->index(0, g.viewColumn(QStringLiteral("ok")))).toString(), QStringLiteral("有"));
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 240));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_FALSE(m->flags(m->index(0, g.viewColumn(QStringLiteral("dw")))) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, g.viewColumn(QStringLiteral("y_day")))) & Qt::ItemIsEditable);
    EXPECT_EQ(g.getRow(), 1);
}

TEST_F(DataStoreTest, AValueStillBeingTypedIsSavedAndLettersInANumberFailTheSave)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(showRules(g));

    g.editCell(1, QStringLiteral("y_day"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    static_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, QStringLiteral("12"));
    ASSERT_EQ(g.store().update(), 1);
    sqlca().commit();
    auto r = sqlca().selectRow(QStringLiteral("select y_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 12);

    g.editCell(1, QStringLiteral("y_day"));
    editor = QApplication::focusWidget();
    static_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, QStringLiteral("1x"));
    EXPECT_EQ(g.store().update(), -1);
    sqlca().rollback();
    r = sqlca().selectRow(QStringLiteral("select y_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 12);
}

TEST_F(DataStoreTest, CodeTableColumnsStoreTheValueOfTheLabelPicked)
{
    GridView g(nullptr, QStringLiteral("dw_1"));
    ASSERT_TRUE(showRules(g));
    g.editCell(1, QStringLiteral("k_day"));
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->count(), 2);
    box->setCurrentIndex(box->findText(QStringLiteral("再婚")));
    ASSERT_EQ(g.store().update(), 1);
    sqlca().commit();
    auto r = sqlca().selectRow(QStringLiteral("select k_day from hjb where id = ?"), {QStringLiteral("1")});
    EXPECT_EQ(r->at(0).toInt(), 1);
}

TEST_F(DataStoreTest, FormShowsRowOneAndWritesFieldsBack)
{
    sqlca().insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("bm"), QStringLiteral("甲")}});
    sqlca().commit();
    DataDef d = deptDef();
    d.select = QStringLiteral("select id, bm from bmb where id = :id");
    d.arguments = {QStringLiteral("id")};
    FormView f(nullptr, QStringLiteral("dw_1"));
    f.setDataObject(d);
    f.setTransObject(&sqlca());
    auto* bm = qobject_cast<QLineEdit*>(f.addField(QStringLiteral("bm"), 0, 0, 400, 80));
    ASSERT_TRUE(bm);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.retrieve({QStringLiteral("1")}), 1);
    EXPECT_EQ(bm->text(), QStringLiteral("甲"));
    bm->setFocus();
    bm->selectAll();
    ts::type(bm, QStringLiteral("乙"));
    ASSERT_EQ(f.store().update(), 1); // the focused field is taken first
    sqlca().commit();
    EXPECT_EQ(depts(), QStringList{"1=乙"});
    EXPECT_EQ(f.retrieve({QStringLiteral("none")}), 0);
    EXPECT_EQ(bm->text(), QString());
}
