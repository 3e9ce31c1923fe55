// The frame's menu items and toolbar buttons open one sheet of each records
// window, and bring it to the front when it is open.
#include "app/app_fixture.h"
#include "records/approval_window.h"
#include "records/query_window.h"
#include "records/register.h"

#include <QComboBox>

namespace {

class RecordsMenu : public apptest::FrameWithMenu {
protected:
    void SetUp() override
    {
        ts::registerOnce<records::registerWindows>();
        FrameWithMenu::SetUp();
    }
};

TEST_F(RecordsMenu, CtrlDTheItemAndTheButtonOpenOneApprovalSheet)
{
    QTest::keyClick(frame, Qt::Key_D, Qt::ControlModifier);
    apptest::settle();
    auto* pz = qobject_cast<records::w_xjd_pz*>(activeSheet());
    ASSERT_NE(pz, nullptr);
    EXPECT_EQ(pz->windowModality(), Qt::NonModal);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(pz->parentWidget()));
    EXPECT_EQ(pz->minimumSize(), pz->maximumSize()); // keeps its size
    auto* decision = pz->findChild<QComboBox*>(QStringLiteral("ddlb_1"));
    decision->setCurrentText(QStringLiteral("减假"));

    item("m_010206")->trigger();
    EXPECT_TRUE(qobject_cast<records::w_cha_all*>(activeSheet()));
    ts::click(toolButton("m_010204"));
    EXPECT_EQ(activeSheet(), pz);
    item("m_010204")->trigger();
    EXPECT_EQ(activeSheet(), pz);
    // Brought to the front, not opened again.
    EXPECT_EQ(decision->currentText(), QStringLiteral("减假"));
    ts::click(toolButton("m_010206"));
    EXPECT_TRUE(qobject_cast<records::w_cha_all*>(activeSheet()));
    EXPECT_EQ(area->subWindowList().size(), 2);
}

} // namespace
