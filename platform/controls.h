#pragma once
// Controls with the event vocabulary the windows are written in: a single-line
// edit raises `modified` when the operator changed its text and then pressed
// Enter or Tab or left it, and `losefocus` whenever it loses the focus. Texts
// a handler sets raise nothing.
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pf {

// Whether the operator changed an input since its `modified` was last raised.
class ModifiedState {
public:
    void changed() { m_changed = true; }
    void reset() { m_changed = false; }
    // True once per change.
    bool take()
    {
        const bool was = m_changed;
        m_changed = false;
        return was;
    }
    static bool isEnter(const QKeyEvent* e);

private:
    bool m_changed = false;
};

class SingleLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SingleLineEdit(QWidget* parent = nullptr);
    // Sets the text without raising `modified` later.
    void setText(const QString& text);

signals:
    void modified();
    void losefocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    ModifiedState m_state;
};

// A date edit mask "yyyy/mm/dd" with spin buttons; raises `losefocus`.
class DateMask : public QDateEdit {
    Q_OBJECT
public:
    explicit DateMask(QWidget* parent = nullptr);
    QString text() const;
    // A text that is no date leaves the field as it was.
    void setText(const QString& text);

signals:
    void losefocus();

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// A numeric edit mask "#.0" with spin buttons; raises `modified` when the
// operator changed it and pressed Enter or left it.
class NumberMask : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberMask(QWidget* parent = nullptr);
    QString text() const { return cleanText(); }
    // Sets the value a text reads as (not a number: 0) without raising `modified`.
    void setText(const QString& text);

signals:
    void modified();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    ModifiedState m_state;
    bool m_setting = false;
};

// The program's text font: 宋体 at the given size, with CJK fallbacks.
QFont songti(int points = 10, bool bold = false);

// A static text in layout units.
QLabel* staticText(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
                   const QColor& colour = Qt::black, int points = 10);
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h);
SingleLineEdit* singleLineEdit(QWidget* parent, const QString& name, int x, int y, int w, int h);
// A picture read from a file; an unreadable file leaves it blank.
QLabel* picture(QWidget* parent, const QString& name, const QString& file, int x, int y, int w, int h,
                bool ownSize = false);
// Gives an input its visible caption as accessible name.
void caption(QWidget* input, const QString& text);

} // namespace pf
