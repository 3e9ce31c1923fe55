#include "records/approval_window.h"
#include "data/globals.h"
#include "data/record_defs.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/report.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "records/approval_slip.h"
#include "staff/employee_search.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace records {

namespace {

constexpr int kButtonW = 457, kButtonH = 92, kColumnX = 2200;

// The approval status a decision stores.
QString statusOf(const QString& decision)
{
    if (decision == u"同意")
        return QStringLiteral("1");
    if (decision == u"不同意")
        return QStringLiteral("2");
    return QStringLiteral("3");
}

void saved(bool committed)
{
    if (committed)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存成功！"));
    else
        pf::messageBox(QStringLiteral("错误"), QStringLiteral("数据保存失败！"));
}

} // namespace

w_xjd_pz::w_xjd_pz()
    : pf::Window(QStringLiteral("w_xjd_pz"), QStringLiteral("领导批假登记"), pf::WindowKind::Dialog, 2853, 2304)
{
    pf::formLook(this);
    setFont(pf::songti());
    staff::SearchConfig config;
    // A code is looked up among the leave records, not the employees: a
    // record whose employee is gone is still listed.
    config.codeSearch = [this](const QString& code) { return listPending(code); };
    config.uniqueMatch = staff::SearchConfig::UniqueMatch::SearchByCode;
    config.pickWritesSss = false;
    config.backgroundClickHides = false; // the window hides both of its lists itself
    config.binding = staff::SearchConfig::Binding::BeforeEveryRetrieval;
    const staff::SearchLayout layout{.group = {37, 16, 1580, 200}, .rb1 = {110, 84, 230, 64}, .rb2 = {370, 84, 230, 64},
                                     .rb3 = {630, 84, 230, 64}, .box = {1170, 68, 400, 92},
                                     .pickList = {1170, 164, 1138, 596}, .pickListName = QStringLiteral("dw_3")};
    m_search = new staff::EmployeeSearch(this, config, {}, layout);

    dw_1 = new pf::ReportView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(dwXjdPz(), approvalSlipLayout());
    pf::place(dw_1, 37, 236, 2011, 1880);

    ddlb_1 = new QComboBox(this);
    ddlb_1->setObjectName(QStringLiteral("ddlb_1"));
    ddlb_1->addItems({QStringLiteral("同意"), QStringLiteral("不同意"), QStringLiteral("减假")});
    pf::caption(ddlb_1, QStringLiteral("批准情况"));
    pf::place(ddlb_1, kColumnX, 260, kButtonW, 92);
    cb_6 = pf::button(this, QStringLiteral("cb_6"), QStringLiteral("删除"), kColumnX, 560, kButtonW, kButtonH);
    cb_5 = pf::button(this, QStringLiteral("cb_5"), QStringLiteral("存盘"), kColumnX, 700, kButtonW, kButtonH);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("打印"), kColumnX, 840, kButtonW, kButtonH);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("打印设置"), kColumnX, 980, kButtonW, kButtonH);
    cb_3 = pf::button(this, QStringLiteral("cb_3"), QStringLiteral("预览"), kColumnX, 1120, kButtonW, kButtonH);
    cb_4 = pf::button(this, QStringLiteral("cb_4"), QStringLiteral("退出"), kColumnX, 1260, kButtonW, kButtonH);

    dw_2 = new pf::GridView(this, QStringLiteral("dw_2"));
    dw_2->setFloating(true);
    dw_2->setDataObject(data::dddwXjxx());
    dw_2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dw_2->setSelectionBehavior(QAbstractItemView::SelectRows);
    pf::place(dw_2, 1170, 164, 951, 512);
    dw_2->hide();
    m_search->pickList()->raise();

    // The search box and the two lists under it, the slip's fields in their
    // own order, then the right-hand column top to bottom.
    pf::setTabValues(this, staff::searchModeTabs()
                               + pf::TabValues{
                                   {"sle_1", 10},
                                   {"dw_3", 20},
                                   {"dw_2", 30},
                                   {"dw_1", 40},
                                   {"ddlb_1", 50},
                                   {"cb_6", 60},
                                   {"cb_5", 70},
                                   {"cb_1", 80},
                                   {"cb_2", 90},
                                   {"cb_3", 100},
                                   {"cb_4", 110},
                               });

    connect(dw_2, &pf::GridView::rowDoubleClicked, this, [this] { pickRecord(); });
    connect(cb_6, &QPushButton::clicked, this, &w_xjd_pz::deleteRecord);
    connect(cb_5, &QPushButton::clicked, this, &w_xjd_pz::save);
    connect(cb_3, &QPushButton::clicked, this, [this] { dw_1->togglePreview(cb_3); });
    // Print setup and print report nothing back to the operator.
    connect(cb_2, &QPushButton::clicked, this, [this] { dw_1->printSetup(); });
    connect(cb_1, &QPushButton::clicked, this, [this] { dw_1->print(); });
    connect(cb_4, &QPushButton::clicked, this, &w_xjd_pz::closeWindow);
}

void w_xjd_pz::onOpen()
{
    m_search->hidePickList();
    dw_2->hide();
    dw_1->setTransObject(&pf::sqlca());
    dw_2->setTransObject(&pf::sqlca());
    ddlb_1->setCurrentText(QStringLiteral("同意"));
    m_search->sle_1()->setFocus();
}

std::optional<bool> w_xjd_pz::listPending(const QString& code)
{
    // The pending records are read first: when there are some, the code has
    // records and no count is needed. A code without any leave record leaves
    // the list as it was.
    pf::DataStore pending(dw_2->store().def());
    pending.setTransObject(&pf::sqlca());
    if (pending.retrieve({code}) < 0) {
        pf::readErrorBox();
        return std::nullopt;
    }
    if (pending.rowCount() == 0) {
        const auto count = pf::sqlca().selectRow(QStringLiteral("select count ( *) from xjxxb where code = ?"), {code});
        if (pf::sqlca().failed()) {
            pf::readErrorBox();
            return std::nullopt;
        }
        if (!count || count->isEmpty() || count->first().toInt() < 1)
            return false;
    }
    dw_2->show();
    dw_2->raise();
    dw_2->showRowsOf(pending); // the rows of an earlier search go

    return true;
}

void w_xjd_pz::pickRecord()
{
    const int row = dw_2->getRow();
    if (row < 1)
        return;
    if (dw_1->retrieve({dw_2->store().itemString(row, QStringLiteral("id"))}) < 0) {
        pf::readErrorBox();
        return;
    }
    dw_1->setText(QStringLiteral("t_1"), vadu::s_dwmc);
    dw_2->hide();
}

void w_xjd_pz::save()
{
    pf::DataStore& slip = dw_1->store();
    // Nothing shown and nothing pending: there is nothing to send.
    if (slip.rowCount() < 1 && !slip.hasPendingChanges())
        return;
    if (slip.rowCount() >= 1) {
        // Sent even when unchanged, so a record deleted meanwhile is told,
        // not reported saved.
        slip.setItem(1, QStringLiteral("char1"), statusOf(ddlb_1->currentText()));
        slip.setItemModified(1, QStringLiteral("char1"));
    }
    saved(pf::unitOfWork([&] { return slip.update() == 1; }));
}

void w_xjd_pz::deleteRecord()
{
    pf::DataStore& slip = dw_1->store();
    if (slip.rowCount() < 1)
        return;
    const QString question = QStringLiteral("确实删除") + slip.itemString(1, QStringLiteral("xm"))
                             + slip.itemString(1, QStringLiteral("year")) + QStringLiteral("年度的")
                             + slip.itemString(1, QStringLiteral("type")) + QStringLiteral("数据吗?");
    if (pf::messageBox(QStringLiteral("删除！"), question, pf::Icon::Exclamation, pf::Buttons::OKCancel, 2) != 1)
        return;
    slip.deleteRow(1);
    const bool committed = pf::unitOfWork([&] { return slip.update() == 1; });
    saved(committed);
    // On failure the deletion stays pending: the next save sends it again.
    if (committed)
        slip.reset();
}

void w_xjd_pz::mousePressEvent(QMouseEvent* e)
{
    pf::Window::mousePressEvent(e);
    // A press a control let through (a static text) is no background click.
    if (!childAt(e->position().toPoint()))
        backgroundClick();
}

void w_xjd_pz::backgroundClick()
{
    dw_2->hide();
    m_search->backgroundClick();
}

} // namespace records
