#include "leave/common/history_window.h"
#include "data/codes.h"
#include "data/globals.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "staff/employee_fillers.h"

#include <QLabel>

namespace leave {

pf::DataDef dw_cha_xj()
{
    using pf::ColType;
    auto col = [](const char* name, ColType type = ColType::Text, const QString& heading = {}, int width = 0) {
        pf::Column c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.heading = heading;
        c.displayWidth = width;
        c.decimals = 1;
        return c;
    };
    pf::Column status = col("char1", ColType::Text, QStringLiteral("批准情况"), 370);
    status.codeTable = data::kApprovalStatus;
    pf::Column mun1 = col("mun1", ColType::Decimal);
    mun1.decimals = 2;

    pf::DataDef d;
    d.name = QStringLiteral("dw_cha_xj");
    d.select = QStringLiteral(
        "select id, xlh, code, xm, year, type, liy, star, endr, day, xjfs, bm, pzr1, pzr2, yj1, yj2, char1, char2, "
        "char3, char4, int2, mun1, int1 from xjxxb where xlh = :ss1 and year = :ss2 and type = :ss3");
    d.arguments = {QStringLiteral("ss1"), QStringLiteral("ss2"), QStringLiteral("ss3")};
    // Columns in the select's order; the grid shows them in the order below.
    d.columns = {col("id"), col("xlh"), col("code"), col("xm", ColType::Text, QStringLiteral("姓名"), 270),
                 col("year", ColType::Text, QStringLiteral("年度"), 187),
                 col("type", ColType::Text, QStringLiteral("类型"), 416),
                 col("liy", ColType::Text, QStringLiteral("理由"), 521),
                 col("star", ColType::Text, QStringLiteral("开始日"), 352),
                 col("endr", ColType::Text, QStringLiteral("结束日"), 370),
                 col("day", ColType::Decimal, QStringLiteral("天数"), 219),
                 col("xjfs", ColType::Text, QStringLiteral("方式"), 265), col("bm"), col("pzr1"), col("pzr2"),
                 col("yj1"), col("yj2"), status, col("char2"), col("char3"), col("char4"), col("int2", ColType::Long),
                 mun1, col("int1", ColType::Decimal, QStringLiteral("路程或特殊假"), 393)};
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
    ddlb_1 = new QComboBox(this);
    ddlb_1->setObjectName(QStringLiteral("ddlb_1"));
    ddlb_1->setEditable(true);
    for (int y = 2008; y <= 2020; ++y)
        ddlb_1->addItem(QString::number(y));
    pf::place(ddlb_1, 366, 68, 389, 84);
    st_1->setBuddy(ddlb_1);
    pf::caption(ddlb_1, QStringLiteral("年度"));
    QLabel* st_2 = pf::staticText(this, QStringLiteral("st_2"), QStringLiteral("休假类型"), 809, 76, 279, 68);
    ddlb_2 = new QComboBox(this);
    ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
    pf::place(ddlb_2, 1115, 60, 617, 84);
    st_2->setBuddy(ddlb_2);
    pf::caption(ddlb_2, QStringLiteral("休假类型"));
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
