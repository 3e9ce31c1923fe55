/*
 * Runs an unfiltered delete on one of four database tables per button and records the
 * initialisation in an ini file. The constructor builds the buttons from a small array, giving
 * each click the table name and the two result messages that belong to it. initialise() then runs
 * the delete in a unit of work, reports how it went and writes the flag.
 */
#include "records/w_csh.h"
#include "data/globals.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QLabel>
#include <QPushButton>

namespace records {

w_csh::w_csh() : pf::Window(QStringLiteral("w_csh"), QStringLiteral("系统初始化"), pf::WindowKind::Dialog, 2683, 984)
{
    pf::formLook(this);
    setFont(pf::songti());

    QLabel* st_1 = pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("系统数据初始化"), 0, 40, 2683, 96,
                                  QColor(255, 0, 0), 12);
    st_1->setAlignment(Qt::AlignCenter);
    st_2 = pf::staticText(this, QStringLiteral("st_2"), QString(), 46, 176, 2590, 72, QColor(255, 0, 0));
    st_2->setAlignment(Qt::AlignCenter);

    // Two columns of two.
    const struct {
        const char* name;
        const char* caption;
        Target target;
        int x, y;
    } buttons[] = {
        {"cb_1", "初始化部门表", {"bmb", "部门表初始化成功！", "部门表初始化失败！"}, 786, 312},
        {"cb_2", "初始化职务表", {"zwb", "职务表初始化成功！", "职务表初始化失败！"}, 786, 448},
        {"cb_3", "初始化员工表", {"main", "员工表初始化成功！", "员工表初始化失败！"}, 1440, 312},
        {"cb_4", "初始化休假表", {"xjxxb", "休假表初始化成功！", "休假表初始化失败！"}, 1440, 448},
    };
    for (const auto& b : buttons) {
        // Captions and messages hold Chinese text in narrow literals and need fromUtf8(); object
        // and table names are plain ASCII, so fromLatin1() is enough.
        QPushButton* cb = pf::button(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption), b.x, b.y, 457, 92);
        // The click comes long after the array has gone, so the lambda keeps its own copy of the
        // record. Copying the pointers is enough, as they point to string literals.
        const Target target = b.target;
        connect(cb, &QPushButton::clicked, this, [this, target] { initialise(target); });
    }
    QPushButton* cb_5 = pf::button(this, QStringLiteral("cb_5"), QStringLiteral("退出"), 1113, 660, 457, 92);
    pf::setTabValues(this, {{"cb_5", 50}, {"cb_4", 40}, {"cb_3", 30}, {"cb_2", 20}, {"cb_1", 10}});
    connect(cb_5, &QPushButton::clicked, this, &w_csh::closeWindow);
}

void w_csh::onOpen()
{
    st_2->setText(QStringLiteral("提示：数据初始化工作仅可在正式运行前运行一次，而且删除的数据无法恢复，请谨慎操作！"));
}

void w_csh::initialise(const Target& target)
{
    // An empty table emptied again has been initialised: the statement's
    // success counts, not the rows it found.
    pf::Transaction& t = pf::sqlca();
    // A table name cannot be a bound parameter, so it is joined into the text; it comes from the
    // constructor's array, not from typed input.
    if (pf::unitOfWork([&] { return t.execute(QStringLiteral("delete from ") + QString::fromLatin1(target.table)); }))
        pf::messageBox(QStringLiteral("提示"), QString::fromUtf8(target.succeeded));
    else
        pf::messageBox(QStringLiteral("错误"), QString::fromUtf8(target.failed));

    i_ss = pf::setProfileString(pf::localPath(vadu::ls_dir + QStringLiteral("\\vadu.ini")), QStringLiteral("DataBase"),
                                QStringLiteral("csh"), QStringLiteral("1"));
    if (i_ss != 1)
        pf::messageBox(QStringLiteral("失败"), QStringLiteral("设置初始化标志失败！"));
}

} // namespace records
