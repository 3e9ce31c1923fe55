#include "support/gui.h"
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/windows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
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
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        // A character beyond the basic plane comes as one, both its halves.
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString typed = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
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
    // Selects the old text in widgets that are not line edits, where the cast above gives null.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Typing nothing would leave the old text selected but in place, so an empty text needs
    // Delete.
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
    // The click rectangle is measured from the caption, and initFrom does not copy it.
    opt.text = b->text();
    QRect area = b->rect();
    if (qobject_cast<QRadioButton*>(b))
        area = b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b);
    else if (qobject_cast<QCheckBox*>(b))
        area = b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, b);
    // In a check box 200 wide whose indicator and caption take the left 80, this clicks at 40; the
    // middle of the whole widget, 100, would miss.
    QTest::mouseClick(b, Qt::LeftButton, {}, area.center());
}

void paste(QWidget* w, const QString& text)
{
    QApplication::clipboard()->setText(text);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

::testing::AssertionResult keepsTypedAndPasted(QLineEdit* e, const QString& input, const QString& kept)
{
    retype(e, input);
    // Kept before the field is emptied for the second round. Emptying matters because paste
    // inserts at the cursor and does not replace.
    const QString typed = e->text();
    retype(e, QString());
    paste(e, input);
    if (typed == kept && e->text() == kept)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e->objectName().toStdString() << " kept \"" << typed.toStdString()
                                         << "\" typed and \"" << e->text().toStdString() << "\" pasted, not \""
                                         << kept.toStdString() << '"';
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

QString cellToolTip(pf::GridView* g, int row, const QString& column)
{
    // A tip shown before fades out first, so it is not read for this cell.
    QToolTip::hideText();
    // A tip that outlasts the two seconds gives a text of its own, so the caller's comparison
    // shows the cause.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(a tooltip stays)");
    const QRect cell = g->visualRect(g->model()->index(row - 1, g->viewColumn(column)));
    // Sent to the viewport, in its coordinates, since that is where an item view handles tooltips.
    // sendEvent is synchronous, so the tip can be read on return.
    QHelpEvent help(QEvent::ToolTip, cell.center(), g->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(g->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

::testing::AssertionResult shownWhole(pf::GridView* g, int row, const QString& column)
{
    const QModelIndex cell = g->model()->index(row - 1, g->viewColumn(column));
    const QString text = cell.data().toString();
    // The cell is its column less the grid's line.
    if (g->visualRect(cell).width() >= g->sizeHintForIndex(cell).width())
        return ::testing::AssertionSuccess() << text.toStdString() << " fits its cell";
    const QString tip = cellToolTip(g, row, column);
    if (tip == text)
        return ::testing::AssertionSuccess() << text.toStdString() << " is in its tooltip";
    return ::testing::AssertionFailure() << text.toStdString() << " is cut, its tooltip reads \""
                                         << tip.toStdString() << '"';
}

::testing::AssertionResult columnsInView(pf::GridView* g)
{
    if (!g->isVisible())
        return ::testing::AssertionFailure() << g->objectName().toStdString() << " is not shown";
    if (g->horizontalScrollBar()->maximum() > 0)
        return ::testing::AssertionFailure() << "the view scrolls sideways by " << g->horizontalScrollBar()->maximum();
    // Qt shows or hides a scroll bar once the event at hand is through.
    QScrollBar* bar = g->horizontalScrollBar();
    if (!QTest::qWaitFor([bar] { return !bar->isVisible(); }, 200))
        return ::testing::AssertionFailure() << "a horizontal scroll bar shows, though nothing is hidden";
    for (const pf::Column& c : g->store().def().columns) {
        const int vc = g->viewColumn(c.name);
        if (vc < 0)
            continue;
        const int left = g->columnViewportPosition(vc), width = g->columnWidth(vc);
        if (width < pf::ux(c.displayWidth))
            return ::testing::AssertionFailure() << c.name.toStdString() << " is " << width << " wide, less than "
                                                 << pf::ux(c.displayWidth);
        if (left < 0 || left + width > g->viewport()->width())
            return ::testing::AssertionFailure() << c.name.toStdString() << " at " << left << ".." << left + width
                                                 << " lies outside the view's " << g->viewport()->width();
    }
    return ::testing::AssertionSuccess();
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
    // Each field gets the focus before its text, so that moving on makes it lose the focus and run
    // whatever it does on leaving. Setting em_2 comes after em_1 has been left, and the last line
    // leaves em_2.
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
    // The editor is found as the widget with the focus. If no line edit opened, the check stops
    // here, before keys go to some other widget.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << column.toStdString();
    retype(editor, text);
}

QWidget* clickCell(pf::GridView* g, int row, const QString& column)
{
    QWidget* port = g->viewport();
    const QPoint at = g->visualRect(g->model()->index(row - 1, g->viewColumn(column))).center();
    QWidget* over = port->childAt(at);
    QWidget* target = over ? over : port;
    // The point is translated to the widget that receives it: with an editor at (100, 40) in the
    // viewport, a cell centre of (130, 50) becomes (30, 10).
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(port, at));
    // a click on the current cell opens its editor once no double-click can follow
    (void)QTest::qWaitFor([g] { return QApplication::focusWidget() != g; }, 2 * QApplication::doubleClickInterval());
    // Reached also when the wait runs out, as for a cell that opens no editor; the result may then
    // be the grid itself.
    return QApplication::focusWidget();
}

} // namespace ts
