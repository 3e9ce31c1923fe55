/*
 * Builds the small controls that the leave forms share, then moves each into position. The label,
 * group, radio and field builders take a rectangle and leave positioning to pf::placeInWindow;
 * yearList takes bare coordinates and uses pf::place. captionedField combines formLabel and
 * nameBy, so a field and its caption are tied together in one call.
 */
#include "leave/common/form_parts.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/windows.h"

namespace leave {

QLabel* formLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    // The zeros are placeholders; the real rectangle comes from placeInWindow.
    QLabel* l = pf::staticText(parent, name, text, 0, 0, 0, 0);
    pf::placeInWindow(l, at);
    return l;
}

QGroupBox* formGroup(QWidget* host, const QString& name, const QString& title, const QRect& at)
{
    auto* g = new QGroupBox(title, host);
    g->setObjectName(name);
    g->setFont(pf::songti());
    pf::placeInWindow(g, at);
    return g;
}

QRadioButton* formRadio(QGroupBox* group, const QString& name, const QString& caption, const QRect& at)
{
    auto* rb = new QRadioButton(caption, group);
    rb->setObjectName(name);
    rb->setFont(pf::songti());
    pf::placeInWindow(rb, at);
    return rb;
}

void resetRadios(const QList<QRadioButton*>& radios)
{
    // An exclusive radio can be unchecked only while it is not exclusive.
    for (QRadioButton* rb : radios) {
        rb->setEnabled(true);
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        // Exclusivity must come back, or a later choice would leave two radios of the group
        // checked.
        rb->setAutoExclusive(true);
    }
}

void nameBy(QLabel* label, QWidget* input)
{
    label->setBuddy(input);
    // The text is taken now: a label reworded later needs nameBy again.
    pf::caption(input, label->text());
}

pf::SingleLineEdit* captionedField(QWidget* host, const QString& labelName, const QString& caption,
                                   const QString& fieldName, const QRect& labelAt, const QRect& fieldAt, bool editable)
{
    QLabel* l = formLabel(host, labelName, caption, labelAt);
    pf::SingleLineEdit* f = pf::singleLineEdit(host, fieldName, 0, 0, 0, 0);
    pf::placeInWindow(f, fieldAt);
    f->setReadOnly(!editable);
    // A read-only line edit still accepts focus in Qt, so the focus policy is set too.
    if (!editable)
        f->setFocusPolicy(Qt::NoFocus);
    nameBy(l, f);
    return f;
}

QComboBox* yearList(QWidget* host, const QString& name, int x, int y, int w, int h)
{
    auto* list = new QComboBox(host);
    list->setObjectName(name);
    list->setFont(pf::songti());
    list->setEditable(true);
    // Both ends are included, giving 13 entries; another year has to be typed or set as edit text.
    for (int year = 2008; year <= 2020; ++year)
        list->addItem(QString::number(year));
    // Its text is a record's year, or the year the records are looked up by.
    pf::limitToColumn(list, QStringLiteral("xjxxb"), QStringLiteral("year"));
    pf::place(list, x, y, w, h);
    return list;
}

QString currentYear()
{
    return QString::number(pf::Clock::today().year());
}

void noEmployeeNotice()
{
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
}

} // namespace leave
