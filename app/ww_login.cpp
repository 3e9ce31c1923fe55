/*
 * Checks an operator's code and password against ryb and opens w_vadu_main when they match.
 * codeModified() looks the code up and leaves the name and password in vadu globals; confirm()
 * tests the password box against them, so a lookup must have succeeded first. Both add to
 * input_cc, which onOpen() sets to zero and which limits the attempts.
 */
#include "app/ww_login.h"
#include "app/centerwindow.h"
#include "app/passwordcheck.h"
#include "data/database.h"
#include "data/globals.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"

#include <QKeyEvent>
#include <QPushButton>

namespace app {

namespace {

const QColor kBlue(0, 0, 255);

void wrongCode()
{
    pf::messageBox(QStringLiteral("错误"), QStringLiteral("用户工号输入错误!"), pf::Icon::StopSign);
}

void wrongPassword()
{
    pf::messageBox(QStringLiteral("错误 "), QStringLiteral("密码错，您没有权利使用本系统 !"), pf::Icon::StopSign);
}

// One column of the operator's row; empty when there is no row. False when
// the read failed: a database error is no answer about the code.
bool operatorColumn(const QString& sql, const QString& code, QString* value)
{
    const auto row = pf::sqlca().selectRow(sql, {code});
    *value = row && !row->isEmpty() ? row->front().toString() : QString();
    // Asked straight after the select, so that it speaks of this read.
    return !pf::sqlca().failed();
}

} // namespace

ww_login::ww_login(QWidget* parent)
    : pf::Window(QStringLiteral("ww_login"), QStringLiteral("用户登陆"), pf::WindowKind::Dialog, 2171, 876, parent)
{
    // Title bar only: no control menu, no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    pf::picture(this, QStringLiteral("p_1"), pf::localPath(QStringLiteral(".\\Setup.JPG")), 110, 64, 256, 224);
    pf::picture(this, QStringLiteral("p_2"), pf::localPath(QStringLiteral(".\\login.BMP")), 439, 160, 219, 192);
    pf::picture(this, QStringLiteral("p_3"), pf::localPath(QStringLiteral(".\\key.BMP")), 439, 416, 219, 160);
    auto* st_1 = pf::staticText(this, QStringLiteral("st_1"), QStringLiteral("请输入工号"), 731, 160, 457, 52, kBlue);
    sle_1 = pf::singleLineEdit(this, QStringLiteral("sle_1"), 731, 256, 457, 92);
    auto* st_2 = pf::staticText(this, QStringLiteral("st_2"), QStringLiteral("请输入密码"), 731, 384, 457, 52, kBlue);
    sle_2 = pf::singleLineEdit(this, QStringLiteral("sle_2"), 731, 480, 457, 92);
    sle_2->setEchoMode(QLineEdit::Password);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("确认"), 1353, 256, 457, 92);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("取消"), 1353, 448, 457, 92);
    pf::staticText(this, QStringLiteral("st_3"),
                   QStringLiteral("默认管理员工号为") + data::kAdminCode + QStringLiteral("，请登陆后修改"), 329, 672,
                   1573, 96, kBlue);
    st_1->setBuddy(sle_1);
    st_2->setBuddy(sle_2);
    pf::caption(sle_1, st_1->text());
    pf::caption(sle_2, st_2->text());

    // A click confirms once: the buttons take no focus from the password box,
    // so leaving it by the click does not confirm a second time.
    cb_1->setFocusPolicy(Qt::TabFocus);
    cb_2->setFocusPolicy(Qt::TabFocus);
    pf::setTabValues(this, {{"sle_1", 10}, {"sle_2", 30}, {"cb_1", 10}, {"cb_2", 20}});

    // The password box's modified signal leads to the same slot as "确认", so a password can be
    // confirmed without the button.
    connect(sle_1, &pf::SingleLineEdit::modified, this, &ww_login::codeModified);
    connect(sle_2, &pf::SingleLineEdit::modified, this, &ww_login::confirm);
    connect(cb_1, &QPushButton::clicked, this, &ww_login::confirm);
    connect(cb_2, &QPushButton::clicked, this, &ww_login::close);
}

void ww_login::onOpen()
{
    uf_centerwindow(this);
    input_cc = 0;
}

void ww_login::keyPressEvent(QKeyEvent* e)
{
    // The title bar has no close box, so Escape gives the keyboard a way out.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    pf::Window::keyPressEvent(e);
}

void ww_login::codeModified()
{
    vadu::bh_str = pf::trim(sle_1->text());
    // Cleared before the lookup: if it fails, confirm() must not find the name and password of an
    // operator chosen earlier.
    vadu::g_operater.clear();
    vadu::g_password.clear();
    if (vadu::bh_str.isEmpty()) {
        wrongCode();
        sle_1->setFocus();
        return;
    }
    // Both columns go into locals first, so a failure of the second read cannot leave a name
    // without its password in the globals.
    QString name, password;
    if (!operatorColumn(QStringLiteral("select name from ryb where code = ?"), vadu::bh_str, &name)
        || !operatorColumn(QStringLiteral("select password from ryb where code = ?"), vadu::bh_str, &password)) {
        // Nobody is selected, and the operator's code was not wrong: no attempt.
        pf::readErrorBox();
        sle_1->setText(QString());
        sle_1->setFocus();
        return;
    }
    vadu::g_operater = name;
    vadu::g_password = password;
    // An unknown code gives an empty name, and so does a row whose name is empty; both are
    // refused. This counts as an attempt, unlike an empty code box or a failed read.
    if (vadu::g_operater.isEmpty()) {
        wrongCode();
        ++input_cc;
        sle_1->setText(QString());
        sle_1->setFocus();
        return;
    }
    // The box shows the name from here on; the code itself stays in vadu::bh_str.
    sle_1->setText(vadu::g_operater);
    sle_2->setFocus();
}

void ww_login::confirm()
{
    // Counted before the checks, so confirming with an empty box uses up an attempt too.
    ++input_cc;
    if (sle_1->text().isEmpty() || sle_2->text().isEmpty()) {
        wrongPassword();
        return;
    }
    // Three wrong passwords bring input_cc to 3; the fourth confirmation makes it 4 and closes the
    // window, even if that password is right. An unknown code entered earlier leaves one
    // confirmation fewer.
    if (input_cc > 3) {
        wrongPassword();
        close();
        return;
    }
    // An empty name means that no operator is selected, so the password is not even compared.
    if (!vadu::g_operater.isEmpty() && passwordPasses(sle_2->text(), vadu::g_password)) {
        // Opened before this window closes: by default Qt quits when its last window closes.
        pf::WindowRegistry::open(QStringLiteral("w_vadu_main"), pf::OpenAs::TopLevel);
        close();
        return;
    }
    refuse();
}

// Empties only the password; the operator looked up stays selected, so the next try needs no new
// code.
void ww_login::refuse()
{
    pf::beep(10);
    pf::beep(10);
    sle_2->setText(QString());
    wrongPassword();
    sle_2->setFocus();
}

} // namespace app
