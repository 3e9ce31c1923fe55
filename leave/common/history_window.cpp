#include "leave/common/history_window.h"
#include "data/codes.h"
#include "data/globals.h"
#include "data/leave_records.h"
#include "leave/common/form_parts.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "staff/employee_fillers.h"

#include <QLabel>

namespace leave {

pf::DataDef dw_cha_xj()
{
    // Every column of the record, int1 moved last.
    QStringList names = data::xjxxbColumns();
    names.removeOne(QStringLiteral("int1"));
    names << QStringLiteral("int1");
    const QHash<QString, std::pair<QString, int>> shown = {
        {QStringLiteral("xm"), {QStringLiteral("姓名"), 270}},       {QStringLiteral("year"), {QStringLiteral("年度"), 187}},
        {QStringLiteral("type"), {QStringLiteral("类型"), 416}},     {QStringLiteral("liy"), {QStringLiteral("理由"), 521}},
        {QStringLiteral("star"), {QStringLiteral("开始日"), 352}},   {QStringLiteral("endr"), {QStringLiteral("结束日"), 370}},
        {QStringLiteral("day"), {QStringLiteral("天数"), 219}},      {QStringLiteral("xjfs"), {QStringLiteral("方式"), 265}},
        {QStringLiteral("char1"), {QStringLiteral("批准情况"), 370}}, {QStringLiteral("int1"), {QStringLiteral("路程或特殊假"), 393}},
    };

    pf::DataDef d;
    d.name = QStringLiteral("dw_cha_xj");
    d.select = QStringLiteral("select %1 from xjxxb where xlh = :ss1 and year = :ss2 and type = :ss3")
                   .arg(names.join(QStringLiteral(", ")));
    d.arguments = {QStringLiteral("ss1"), QStringLiteral("ss2"), QStringLiteral("ss3")};
    for (const QString& name : names) {
        pf::Column c = data::xjxxbColumn(name);
        c.heading = shown.value(name).first;
        c.displayWidth = shown.value(name).second;
        if (name == u"char1")
            c.codeTable = data::kApprovalStatus;
        d.columns << c;
    }
    // Columns in the select's order; the grid shows them in the order below.
    d.shownOrder = {QStringLiteral("xm"), QStringLiteral("year"), QStringLiteral("type"), QStringLiteral("star"),
                    QStringLiteral("endr"), QStringLiteral("day"), QStringLiteral("xjfs"), QStringLiteral("char1"),
                    QStringLiteral("int1"), QStringLiteral("liy")};
    // No update table: the history never saves, so every cell is display only.
    d.alternateRows = true;
    d.headingColour = QColor(166, 202, 240);
    d.summary = {{QStringLiteral("endr"), QStringLiteral("共："), {}, 1},
                 {QStringLiteral("day"), {}, QStringLiteral("day"), 1},
                 {QStringLiteral("xjfs"), QStringLiteral("天"), {}, 1}};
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
    connect(cb_1, &QPushButton::clicked, this, &w_cha_xj::query);
    connect(cb_2, &QPushButton::clicked, this, &w_cha_xj::closeWindow);
}

void w_cha_xj::onOpen()
{
    dw_1->setTransObject(&pf::sqlca());
    staff::uf_get_type(ddlb_2);
    ddlb_1->setEditText(vadu::s_nd);
    // A type the list does not hold still stands as the list's text, and is queried.
    const int i = ddlb_2->findText(vadu::s_type);
    if (i >= 0) {
        ddlb_2->setCurrentIndex(i);
    } else {
        ddlb_2->addItem(vadu::s_type);
        ddlb_2->setCurrentIndex(ddlb_2->count() - 1);
    }
    query();
}

void w_cha_xj::query()
{
    dw_1->retrieve({vadu::s_xlh, pf::trim(ddlb_1->currentText()), pf::trim(ddlb_2->currentText())});
}

} // namespace leave
