#include "platform/controls.h"
#include "platform/windows.h"

#include <QKeyEvent>
#include <QPixmap>

namespace pf {

bool ModifiedState::isEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

SingleLineEdit::SingleLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_state.changed(); });
}

void SingleLineEdit::setText(const QString& text)
{
    QLineEdit::setText(text);
    m_state.reset();
}

void SingleLineEdit::keyPressEvent(QKeyEvent* e)
{
    if (ModifiedState::isEnter(e)) {
        if (m_state.take())
            emit modified();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void SingleLineEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (m_state.take())
        emit modified();
    emit losefocus();
}

DateMask::DateMask(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setMinimumDate(QDate(1753, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
}

QString DateMask::text() const
{
    return date().toString(QStringLiteral("yyyy/MM/dd"));
}

void DateMask::setText(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (d.isValid())
        setDate(d);
}

void DateMask::focusOutEvent(QFocusEvent* e)
{
    QDateEdit::focusOutEvent(e);
    emit losefocus();
}

NumberMask::NumberMask(QWidget* parent) : QDoubleSpinBox(parent)
{
    setDecimals(1);
    setSingleStep(1.0);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_setting)
            m_state.changed();
    });
}

void NumberMask::setText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    m_setting = true;
    setValue(ok ? v : 0.0);
    m_setting = false;
    m_state.reset();
}

void NumberMask::keyPressEvent(QKeyEvent* e)
{
    if (ModifiedState::isEnter(e)) {
        interpretText();
        if (m_state.take())
            emit modified();
        e->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(e);
}

void NumberMask::focusOutEvent(QFocusEvent* e)
{
    QDoubleSpinBox::focusOutEvent(e);
    if (m_state.take())
        emit modified();
}

QFont songti(int points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QLabel* staticText(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
                   const QColor& colour, int points)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(songti(points));
    // A style sheet, so no desktop theme paints over the colour.
    l->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    place(l, x, y, w, h);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(songti());
    b->setAutoDefault(false);
    b->setAccessibleName(text);
    place(b, x, y, w, h);
    return b;
}

SingleLineEdit* singleLineEdit(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* e = new SingleLineEdit(parent);
    e->setObjectName(name);
    e->setFont(songti());
    place(e, x, y, w, h);
    return e;
}

QLabel* picture(QWidget* parent, const QString& name, const QString& file, int x, int y, int w, int h,
                bool ownSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QPixmap px(file);
    if (!px.isNull()) {
        l->setPixmap(px);
        l->setScaledContents(!ownSize);
    }
    place(l, x, y, w, h);
    return l;
}

void caption(QWidget* input, const QString& text)
{
    input->setAccessibleName(text);
}

} // namespace pf
