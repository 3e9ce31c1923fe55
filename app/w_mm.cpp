/*
 * Lets the administrator replace the password held in the ryb row of data::kAdminCode. The
 * constructor lays out three masked boxes and two buttons, and "修改" runs change(). That reads the
 * stored password, tests the old one against it, compares the two new ones, and only then calls
 * writePassword() inside a unit of work. A failed step shows a box and leaves the dialog open for
 * another try; a successful write empties the boxes and closes it.
 */
#include "app/dialogs.h"
#include "app/passwordcheck.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QLabel>
#include <QPushButton>

namespace app {

namespace {

void notice(const QString& text)
{
    pf::messageBox(QStringLiteral("提示"), text);
}

// The label must exist first: its text is reused as the box's caption, and the box becomes its
// buddy.
pf::SingleLineEdit* maskedBox(QWidget* parent, const QString& name, QLabel* label, int x, int y)
{
    pf::SingleLineEdit* e = pf::singleLineEdit(parent, name, x, y, 457, 92);
    e->setEchoMode(QLineEdit::Password);
    label->setBuddy(e);
    pf::caption(e, label->text());
    return e;
}

// The administrator's stored password; null when there is no row. False
// when the read failed.
bool adminPassword(QVariant* stored)
{
    pf::Transaction& t = pf::sqlca();
    // An empty result alone does not tell a missing administrator from a failed read; failed()
    // below does.
    const auto row = t.selectRow(QStringLiteral("select password from ryb where code = ?"), {data::kAdminCode});
    *stored = row && !row->isEmpty() ? row->front() : QVariant();
    return !t.failed();
}

} // namespace

w_mm::w_mm(QWidget* parent)
    : pf::Window(QStringLiteral("w_mm"), QStringLiteral("管理员密码修改"), pf::WindowKind::Dialog, 1691, 1044, parent)
{
    const QColor blue(0, 0, 255);
    pf::formLook(this);
    pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("管理员密码修改"), 517, 108, 677, 88, blue, 14);
    QLabel* st_2 = pf::staticText(this, QStringLiteral("st_2"), QStringLiteral("原密码"), 261, 276, 242, 76, blue);
    sle_1 = maskedBox(this, QStringLiteral("sle_1"), st_2, 635, 268);
    QLabel* st_3 = pf::staticText(this, QStringLiteral("st_3"), QStringLiteral("新密码"), 256, 412, 224, 64, blue);
    sle_2 = maskedBox(this, QStringLiteral("sle_2"), st_3, 635, 400);
    QLabel* st_4 = pf::staticText(this, QStringLiteral("st_4"), QStringLiteral("重复新密码"), 251, 552, 366, 60, blue);
    sle_3 = maskedBox(this, QStringLiteral("sle_3"), st_4, 635, 520);
    QPushButton* cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("修改"), 526, 748, 302, 92);
    QPushButton* cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("放弃"), 827, 748, 302, 92);
    pf::setTabValues(this, {{"sle_1", 10}, {"sle_2", 20}, {"sle_3", 30}, {"cb_1", 40}, {"cb_2", 50}});
    connect(cb_1, &QPushButton::clicked, this, &w_mm::change);
    connect(cb_2, &QPushButton::clicked, this, &pf::Window::closeWindow);
}

void w_mm::change()
{
    const QString oldPassword = pf::trim(sle_1->text());
    const QString newPassword = pf::trim(sle_2->text());
    const QString repeat = pf::trim(sle_3->text());
    QVariant stored;
    // Read before the checks, so that a database error is not reported as a wrong old password.
    if (!adminPassword(&stored)) {
        pf::readErrorBox();
        return;
    }
    // An empty old password is refused before any comparison, whatever is stored, even null.
    if (oldPassword.isEmpty() || !passwordPasses(oldPassword, stored)) {
        notice(QStringLiteral("原密码不对！"));
        sle_1->setText(QString());
        return;
    }
    if (newPassword.isEmpty() || repeat.isEmpty()) {
        notice(QStringLiteral("密码不能为空！"));
        return;
    }
    if (newPassword != repeat) {
        notice(QStringLiteral("两次新密码不一致，请重新输入！"));
        // The old password stays in its box, so only the new pair has to be typed again.
        sle_2->setText(QString());
        sle_3->setText(QString());
        return;
    }
    // A false from writePassword() ends here as well; the boxes keep their texts, so the change
    // can be tried again.
    if (!pf::unitOfWork([&] { return writePassword(newPassword); })) {
        pf::messageBox(QStringLiteral("错误"), QStringLiteral("密码修改失败！"));
        return;
    }
    notice(QStringLiteral("密码修改成功！"));
    sle_1->setText(QString());
    sle_2->setText(QString());
    sle_3->setText(QString());
    closeWindow();
}

bool w_mm::writePassword(const QString& password)
{
    const QString stored = storedPasswordForm(password);
    // An empty stored form counts as a failure before any update is sent, so ryb keeps its present
    // password.
    if (stored.isEmpty())
        return false;
    pf::Transaction& t = pf::sqlca();
    // The administrator's row must change; an update that meets no row fails.
    return t.updateOneRow(QStringLiteral("ryb"), {{QStringLiteral("password"), stored}},
                          {{QStringLiteral("code"), data::kAdminCode}});
}

} // namespace app
