#include "leave/common/w_xjd.h"
#include "data/globals.h"
#include "leave/common/slip_defs.h"
#include "platform/controls.h"
#include "platform/report.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QPushButton>

namespace leave {

// The create event (w_xjd.create); the controls go with the window (w_xjd.destroy).
w_xjd::w_xjd(QWidget* parent)
    : pf::Window(QStringLiteral("w_xjd"), QStringLiteral("请假条"), pf::WindowKind::Dialog, 2853, 2448, parent)
{
    dw_1 = new pf::ReportView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(slipDef(), slipLayout());
    pf::place(dw_1, 146, 64, 2021, 2124);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("打印"), 2277, 928, 457, 92);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("打印设置"), 2277, 1228, 457, 92);
    cb_3 = pf::button(this, QStringLiteral("cb_3"), QStringLiteral("预览"), 2277, 1556, 457, 92);
    cb_4 = pf::button(this, QStringLiteral("cb_4"), QStringLiteral("退出"), 2277, 1856, 457, 92);
    pf::setTabValues(this, {{"dw_1", 10}, {"cb_1", 20}, {"cb_2", 30}, {"cb_3", 40}, {"cb_4", 50}});

    // Print and print setup report nothing back to the operator here.
    connect(cb_1, &QPushButton::clicked, this, [this] { dw_1->print(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { dw_1->printSetup(); });
    connect(cb_3, &QPushButton::clicked, this, [this] { dw_1->togglePreview(cb_3); });
    connect(cb_4, &QPushButton::clicked, this, [this] { closeWindow(); });
}

// w_xjd.open
void w_xjd::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    if (dw_1->retrieve({vadu::s_xjxlh}) < 0)
        pf::readErrorBox(); // an empty slip would read as a record that is not there
    dw_1->setText(QStringLiteral("t_1"), vadu::s_dwmc);
    dw_1->setText(QStringLiteral("t_5"), vadu::s_tsmc);
}

} // namespace leave
