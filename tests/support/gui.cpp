#include "support/gui.h"
#include "platform/controls.h"
#include "platform/dataviews.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ts {

bool showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
void pressTab(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }
void pressEsc(QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }

void retype(QWidget* w, const QString& text)
{
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        type(w, text);
}

void click(QAbstractButton* b)
{
    // A radio or check box takes a click on its indicator and caption only,
    // which need not fill its place: the operator clicks the caption.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QRect area = b->rect();
    if (qobject_cast<QRadioButton*>(b))
        area = b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b);
    else if (qobject_cast<QCheckBox*>(b))
        area = b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, b);
    QTest::mouseClick(b, Qt::LeftButton, {}, area.center());
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

void leaveDates(QWidget* window, const QString& from, const QString& to)
{
    auto* em1 = window->findChild<pf::DateMask*>(QStringLiteral("em_1"));
    auto* em2 = window->findChild<pf::DateMask*>(QStringLiteral("em_2"));
    auto* sle1 = window->findChild<QLineEdit*>(QStringLiteral("sle_1"));
    if (!em1 || !em2 || !sle1) {
        ADD_FAILURE() << "no dates to leave";
        return;
    }
    em1->setFocus();
    em1->setText(from);
    em2->setFocus();
    em2->setText(to);
    sle1->setFocus();
}

void typeInCell(pf::GridView* g, int row, const QString& column, const QString& text)
{
    g->editCell(row, column);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << column.toStdString();
    retype(editor, text);
}

QWidget* clickCell(pf::GridView* g, int row, const QString& column)
{
    QWidget* port = g->viewport();
    const QPoint at = g->visualRect(g->model()->index(row - 1, g->viewColumn(column))).center();
    QWidget* over = port->childAt(at);
    QWidget* target = over ? over : port;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(port, at));
    // a click on the current cell opens its editor once no double-click can follow
    (void)QTest::qWaitFor([g] { return QApplication::focusWidget() != g; }, 2 * QApplication::doubleClickInterval());
    return QApplication::focusWidget();
}

} // namespace ts
