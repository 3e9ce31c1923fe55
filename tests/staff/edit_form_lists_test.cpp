// The edit form's drop-down lists are read when the window binds its form; a
// list that cannot be read is the database's error, not an empty list.
#include "employee_fixture.h"
#include "staff/w_change.h"

namespace {

class EditFormListsTest : public et::WindowTest {};

TEST_F(EditFormListsTest, AListThatCannotBeReadIsReportedWhenTheWindowOpens)
{
    ts::exec(QStringLiteral("drop table zwb"));
    auto* w = open<staff::w_change>("w_change");
    ASSERT_TRUE(w);
    const QString text = ts::readErrorText();
    EXPECT_TRUE(text.contains(QStringLiteral("zwb"))) << text.toStdString();
}

TEST_F(EditFormListsTest, TheListsHoldWhatTheTablesHeldAtOpen)
{
    ts::exec(QStringLiteral("insert into bmb (id, bm) values ('1', '办公室')"));
    ts::exec(QStringLiteral("insert into bmb (id, bm) values ('2', '财务科')"));
    auto* w = open<staff::w_change>("w_change");
    ASSERT_TRUE(w);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    auto* bm = qobject_cast<QComboBox*>(w->form()->field(QStringLiteral("bm")));
    ASSERT_TRUE(bm);
    EXPECT_EQ(bm->count(), 2);
    EXPECT_EQ(bm->itemText(1), QStringLiteral("财务科"));
}

} // namespace
