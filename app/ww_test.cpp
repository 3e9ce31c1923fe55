#include "app/dialogs.h"
#include "app/orgname.h"
#include "platform/controls.h"
#include "platform/text.h"

#include <QPushButton>
#include <QStyle>

namespace app {

// The transformed side is shown byte for byte (one character per byte), so
// any content of dwmc.dat survives the box; the plain side is GBK text.
ww_test::ww_test(QWidget* parent)
    : pf::Window(QStringLiteral("ww_test"), QStringLiteral("Untitled"), pf::WindowKind::Main, 2000, 1000, parent)
{
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    sle_1 = pf::singleLineEdit(this, QStringLiteral("sle_1"), 100, 100, 1200, 92);
    sle_2 = pf::singleLineEdit(this, QStringLiteral("sle_2"), 100, 250, 1200, 92);
    sle_3 = pf::singleLineEdit(this, QStringLiteral("sle_3"), 100, 500, 1200, 92);
    sle_4 = pf::singleLineEdit(this, QStringLiteral("sle_4"), 100, 650, 1200, 92);
    pf::caption(sle_1, QStringLiteral("单位名称"));
    pf::caption(sle_2, QStringLiteral("加密结果"));
    pf::caption(sle_3, QStringLiteral("加密内容"));
    pf::caption(sle_4, QStringLiteral("解密结果"));
    QPushButton* cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("加密"), 1400, 100, 400, 92);
    QPushButton* cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("解密"), 1400, 500, 400, 92);
    connect(cb_1, &QPushButton::clicked, this,
            [this] { sle_2->setText(QString::fromLatin1(pass_ini(pf::toGbk(sle_1->text())))); });
    connect(cb_2, &QPushButton::clicked, this,
            [this] { sle_4->setText(pf::fromGbk(ini_pass(sle_3->text().toLatin1()))); });
}

} // namespace app
