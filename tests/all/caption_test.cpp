// No caption of any window is cut or runs into the control after it, and no
// display-only field cuts what it shows at open: the layout units of the
// forms were made for another font than the one in use.
#include "every_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

namespace {

// Where a caption's text lies in its parent, for captions that show text.
std::optional<QRect> captionText(const QWidget* c)
{
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->wordWrap() || !l->pixmap().isNull() || Qt::mightBeRichText(l->text()))
            return std::nullopt;
        text = l->text();
    } else if (qobject_cast<const QRadioButton*>(c) || qobject_cast<const QCheckBox*>(c)) {
        text = static_cast<const QAbstractButton*>(c)->text();
    }
    if (text.isEmpty())
        return std::nullopt;
    const QSize size = QFontMetrics(c->font()).size(0, text);
    const QRect g = c->geometry();
    int left = g.left();
    if (const auto* b = qobject_cast<const QAbstractButton*>(c))
        left = g.left() + b->sizeHint().width() - size.width(); // after the indicator
    else if (static_cast<const QLabel*>(c)->alignment() & Qt::AlignRight)
        left = g.right() + 1 - size.width();
    else if (static_cast<const QLabel*>(c)->alignment() & Qt::AlignHCenter)
        left = g.center().x() - size.width() / 2;
    return QRect(QPoint(left, g.center().y() - size.height() / 2), size);
}

// A display-only field shows all it holds: the operator cannot scroll it.
bool shownWhole(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const int kInnerMargin = 2; // the edit's own, each side
    return e->fontMetrics().horizontalAdvance(e->text()) <= room.width() - 2 * kInnerMargin;
}

QStringList cutCaptions(QWidget* window)
{
    QStringList out;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // A page that is not shown (a tab not chosen) has not been laid out yet.
        if (!c->isVisibleTo(window) || c->isWindow())
            continue;
        if (const auto* e = qobject_cast<const QLineEdit*>(c); e && e->isReadOnly() && !shownWhole(e)) {
            out << c->objectName() + QStringLiteral(" cut");
            continue;
        }
        const auto text = captionText(c);
        if (!text)
            continue;
        const QString name = c->objectName().isEmpty() ? c->property("text").toString() : c->objectName();
        const QRect g = c->geometry();
        if (text->left() < g.left() || text->right() > g.right() || text->top() < g.top() - 1
            || text->bottom() > g.bottom() + 1) {
            out << name + QStringLiteral(" cut");
            continue;
        }
        // A little space between the text and any control beside it.
        const QRect kept = text->adjusted(-2, 0, 2, 0);
        for (QObject* o : c->parentWidget()->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == c || s->isHidden() || s->isWindow() || qobject_cast<QGroupBox*>(s))
                continue;
            if (s->geometry().intersects(kept))
                out << name + QStringLiteral(" touches ") + s->objectName();
        }
    }
    return out;
}

// Every field of a window given a text wider than itself shows the text's
// start, and the whole text in its tooltip; given a short one, no tooltip.
QStringList fieldsNotFromTheStart(QWidget* window)
{
    QStringList out;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || e->echoMode() != QLineEdit::Normal
            || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue; // a password, or a mask's own line
        const QString name = e->objectName().isEmpty() ? e->parentWidget()->objectName() : e->objectName();
        const QString before = e->text();
        const QString wide = QStringLiteral("1234567890东方西门南宫北斗").repeated(4);
        e->setText(wide);
        e->grab();
        if (e->cursorPosition() != 0 || e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > e->width() / 4)
            out << name + QStringLiteral(" shows the end");
        if (e->toolTip() != wide)
            out << name + QStringLiteral(" has no tooltip");
        e->setText(QStringLiteral("1"));
        if (!e->toolTip().isEmpty())
            out << name + QStringLiteral(" has a tooltip for what it shows whole");
        e->setText(before);
    }
    return out;
}

} // namespace

TEST(Captions, NoCaptionOfAnyWindowIsCutOrTouchesItsNeighbour)
{
    ts::expectOfEveryWindow(cutCaptions);
}

TEST(Fields, EveryFieldShowsAGivenTextFromItsStartAndWholeInItsTooltip)
{
    ts::expectOfEveryWindow(fieldsNotFromTheStart);
}
