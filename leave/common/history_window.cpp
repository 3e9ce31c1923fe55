#include "leave/common/history_window.h"
#include "data/globals.h"
#include "data/leave_records.h"
#include "data/record_defs.h"
#include "leave/common/form_parts.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_fillers.h"

#include <QLabel>

namespace leave {

pf::DataDef dw_cha_xj()
{
    pf::DataDef d = data::leaveRecordGrid(QStringLiteral("dw_cha_xj"),
                                          QStringLiteral("xlh = :ss1 and year = :ss2 and type = :ss3"));
    d.headingColour = QColor(166, 202, 240);
    return d;
}

w_cha_xj::w_cha_xj() : pf::Window(QStringLiteral("w_cha_xj"), QStringLiteral("查休假情况"), pf::WindowKind::Dialog, 3648, 2248)
{
    setFont(pf::songti());
    QLabel* st_1 = pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("年度"), 174, 80, 165, 68);
    ddlb_1 = yearList(this, QStringLiteral("ddlb_1"), 366, 68, 389, 84);
    nameBy(st_1, ddlb_1);
    QLabel* st_2 = pf::staticText(this, QStringLiteral("st_2"), QStringLiteral("休假类型"), 809, 76, 279, 68);
    ddlb_2 = new QComboBox(this);
    ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
    pf::place(ddlb_2, 1115, 60, 617, 84);
    nameBy(st_2, ddlb_2);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("查询"), 2231, 64, 457, 92);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("退出"), 2693, 64, 457, 92);
    dw_1 = new pf::GridView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(dw_cha_xj());
    pf::place(dw_1, 110, 224, 3424, 1696);
    pf::setTabValues(this, {{"ddlb_1", 10}, {"ddlb_2", 10}, {"cb_1", 20}, {"cb_2", 20}, {"dw_1", 10}});
    connect(cb_1, &QPushButton::clicked, this, &w_cha_xj::query);
    connect(cb_2, &QPushButton::clicked, this, &w_cha_xj::closeWindow);
}

void w_cha_xj::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    staff::uf_get_type(ddlb_2);
    const bool typesRead = !pf::sqlca().failed(); // a failure has been shown
    ddlb_1->setEditText(vadu::s_nd);
    // A type the list does not hold still stands as the list's text, and is queried.
    const int i = ddlb_2->findText(vadu::s_type);
    if (i >= 0) {
        ddlb_2->setCurrentIndex(i);
    } else {
        ddlb_2->addItem(vadu::s_type);
        ddlb_2->setCurrentIndex(ddlb_2->count() - 1);
    }
    // A database that failed a read is reported once: the query then waits
    // for the operator's 查询.
    if (typesRead)
        query();
}

void w_cha_xj::query()
{
    // An empty grid would read as a year without leave.
    if (dw_1->retrieve({vadu::s_xlh, pf::trim(ddlb_1->currentText()), pf::trim(ddlb_2->currentText())}) < 0)
        pf::readErrorBox();
}

} // namespace leave
