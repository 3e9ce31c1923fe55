// Every input of every window carries its caption as accessible name, and
// every button its text, so assistive technology reads a form as an operator
// sees it.
#include "app/shell.h"
#include "leave/register.h"
#include "records/register.h"
#include "platform/windows.h"
#include "staff/register.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QStringList unnamedInputs(QWidget* w)
{
    QStringList out;
    const auto inputs = w->findChildren<QWidget*>();
    for (QWidget* c : inputs) {
        const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
            || qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QAbstractButton*>(c);
        // editors inside composite controls belong to their owner
        if (!input || qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
            continue;
        if (c->objectName().startsWith(QLatin1String("qt_")) || !c->isVisibleTo(w))
            continue;
        const auto* b = qobject_cast<QAbstractButton*>(c);
        if (c->accessibleName().isEmpty() && !(b && !b->text().isEmpty()))
            out << c->objectName();
    }
    return out;
}

} // namespace

TEST(Accessibility, EveryInputOfEveryWindowIsNamed)
{
    ts::connectSqlca();
    app::registerWindows();
    staff::registerWindows();
    leave::registerWindows();
    records::registerWindows();
    QApplication::setQuitOnLastWindowClosed(false);
    for (const char* name : {"ww_login", "w_mm", "w_vadu_about", "w_input", "w_change", "w_setup_bm", "w_setup_zw",
                             "w_setup_nxj", "w_setup_nxj_sj", "w_setup_nxj_bj", "w_setup_hj", "w_setup_sangj",
                             "w_setup_tqj", "w_setup_cj", "w_nxj", "w_bsj", "w_hj", "w_sangj", "w_cha_xj", "w_xjd"}) {
        QWidget* w = pf::WindowRegistry::open(QString::fromLatin1(name), pf::OpenAs::TopLevel);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(unnamedInputs(w), QStringList()) << name;
        w->close();
    }
    pf::WindowRegistry::closeAll();
}
