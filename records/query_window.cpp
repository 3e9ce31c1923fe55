/*
 * Lets the operator choose one employee and lists that person's leave, narrowed by year and by
 * type. The employee search hands a result over either through load(), which reads the employee
 * row first, or straight from its pick list, and both end in take(). query() then sends the kept
 * id and the two list texts, turned into LIKE patterns, to the grid. onOpen() has to run before
 * query(), since it gives the grid its connection and fills the lists.
 */
#include "records/query_window.h"
#include "data/record_defs.h"
#include "leave/common/form_parts.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_fillers.h"
#include "staff/employee_search.h"

namespace records {

namespace {

// Added to both lists in onOpen() and compared in pattern(), so the entry shown and the text
// tested cannot drift apart.
const QString kAll = QStringLiteral("全部");

// "全部" matches every value; any other text goes into the LIKE as typed.
QString pattern(const QString& listText)
{
    const QString t = pf::trim(listText);
    // "全部" gives "%", while "2024" stays "2024". An empty text stays empty and is not widened to
    // "%".
    return t == kAll ? QStringLiteral("%") : t;
}

} // namespace

w_cha_all::w_cha_all()
    : pf::Window(QStringLiteral("w_cha_all"), QStringLiteral("查休假情况"), pf::WindowKind::Dialog, 3648, 2216)
{
    pf::formLook(this);
    setFont(pf::songti());
    staff::SearchConfig config;
    // These callbacks use sle_2, which is created further down. They read the member when called,
    // so none may run before the constructor has made it.
    config.load = [this](const QString& column, const QString& text) { load(column, text); };
    config.codeMissEmptiesBox = true;
    config.codeMissClears = [this] { sle_2->setText(QString()); };
    config.emptyListClears = [this] { sle_2->setText(QString()); };
    config.pick = staff::SearchConfig::Pick::TakeIdAndName;
    config.picked = [this](const QString& id, const QString& name) { take(id, name); };
    // The pick list reaches from 164 down to 708 and the grid starts at 260, so the two overlap;
    // hence the raise() below.
    const staff::SearchLayout layout{.group = {110, 16, 1580, 200}, .rb1 = {180, 84, 230, 64}, .rb2 = {440, 84, 230, 64},
                                     .rb3 = {700, 84, 230, 64}, .box = {980, 68, 600, 92},
                                     .pickList = {980, 164, 1134, 544}};
    m_search = new staff::EmployeeSearch(this, config, {}, layout);

    sle_2 = pf::singleLineEdit(this, QStringLiteral("sle_2"), 1740, 68, 400, 92);
    sle_2->setReadOnly(true);
    pf::caption(sle_2, QStringLiteral("姓名"));
    QLabel* st_1 = pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("年度"), 2190, 80, 150, 68);
    ddlb_1 = leave::yearList(this, QStringLiteral("ddlb_1"), 2350, 68, 360, 92);
    st_1->setBuddy(ddlb_1);
    pf::caption(ddlb_1, QStringLiteral("年度"));
    QLabel* st_2 = pf::staticText(this, QStringLiteral("st_2"), QStringLiteral("休假类型"), 2770, 80, 260, 68);
    ddlb_2 = new QComboBox(this);
    ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
    pf::place(ddlb_2, 3040, 68, 494, 92);
    st_2->setBuddy(ddlb_2);
    pf::caption(ddlb_2, QStringLiteral("休假类型"));

    dw_1 = new pf::GridView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(data::dwChaAll());
    pf::place(dw_1, 110, 260, 3424, 1640);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("查询"), 2600, 1960, 457, 92);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("退出"), 3077, 1960, 457, 92);
    // In front of the result grid while it is shown.
    m_search->pickList()->raise();
    // The search box, its pick list and the name it found, the lists, the
    // result grid, then "查询" and "退出".
    pf::setTabValues(this, staff::searchModeTabs()
                               + pf::TabValues{
                                   {"sle_1", 10},
                                   {"dw_2", 20},
                                   {"sle_2", 30},
                                   {"ddlb_1", 40},
                                   {"ddlb_2", 50},
                                   {"dw_1", 60},
                                   {"cb_1", 70},
                                   {"cb_2", 80},
                               });

    connect(cb_1, &QPushButton::clicked, this, &w_cha_all::query);
    connect(cb_2, &QPushButton::clicked, this, &w_cha_all::closeWindow);
}

void w_cha_all::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    m_search->bindPickList();
    staff::uf_get_type(ddlb_2);
    // The current year stands even when the list does not offer it.
    ddlb_1->setEditText(QString::number(pf::Clock::today().year()));
    ddlb_1->addItem(kAll);
    ddlb_2->addItem(kAll);
    // "全部" was appended last, so count() - 1 is its index: after five types count() is 6 and index
    // 5 is chosen. An item added after it would be selected instead.
    ddlb_2->setCurrentIndex(ddlb_2->count() - 1);
    m_search->sle_1()->setFocus();
}

void w_cha_all::load(const QString& column, const QString& text)
{
    // The column order here fixes the positions read below: value(0) is the id, value(1) the name.
    const auto row = staff::readEmployee(QStringLiteral("id, name"), column, text);
    if (!row) {
        // No row means either a failed read or no such employee; only the failure brings up a box.
        if (pf::sqlca().failed())
            pf::readErrorBox();
        return;
    }
    take(row->value(0).toString(), row->value(1).toString());
}

void w_cha_all::take(const QString& id, const QString& name)
{
    m_id = id;
    sle_2->setText(name);
}

void w_cha_all::query()
{
    // The arguments go by position: id, year, type. Year 2024 with all types sends the id, "2024"
    // and "%". A result of 0 rows is no error; only a negative one is.
    if (dw_1->retrieve({m_id, pattern(ddlb_1->currentText()), pattern(ddlb_2->currentText())}) < 0)
        pf::readErrorBox();
}

} // namespace records
