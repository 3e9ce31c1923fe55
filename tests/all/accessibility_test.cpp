// Every input of every window carries its caption as accessible name, and
// every button its text, so assistive technology reads a form as an operator
// sees it.
#include "every_window.h"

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
    ts::expectOfEveryWindow(unnamedInputs);
}
