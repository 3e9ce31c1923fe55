#pragma once
// Controls with the event vocabulary the windows are written in: an input
// raises `modified` once when the operator changed it and then pressed Enter
// or Tab or left it, and `losefocus` whenever it loses the focus. Texts a
// handler sets raise nothing, and neither does a focus loss to a box or
// dialog a handler opened: the field gets the focus back when it closes.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace pf {

// Whether the operator changed an input since its `modified` was last raised.
class ModifiedState {
public:
    void changed() { m_changed = true; }
    void reset() { m_changed = false; }
    // True once per change; clears before the caller raises `modified`, so a
    // handler that opens a box or moves the focus cannot raise it again.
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

// True for a focus loss the operator did not cause by leaving the field: a
// box or dialog that took the focus, a popup of the field's own, or the
// field's window closing.
bool focusLostToBoxOrPopup(const QFocusEvent* e, const QWidget* w);

// A field shows a text it is given from its start, and whole in its
// tooltip while the field is too narrow for it; what the operator is typing
// stays where the cursor is. Every single-line edit, editable drop-down and
// form field gets it.
void showFromStart(QLineEdit* e);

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

// Holds a field to the text column it is bound to: what typing or a paste
// would put past the column's width in GBK bytes is cut off at a whole
// character, and a character that has no GBK form is refused while the rest
// of the input is kept, so the field never holds what the save or a GBK file
// would refuse. `bytes` is asked at every change (0 or less: no width
// known, characters are still refused), so a field made before the
// connection gets its column's width all the same. A text the program sets
// is shown whole.
void limitWidth(QLineEdit* e, std::function<int()> bytes);
// The width of `table`.`column` on sqlca.
void limitToColumn(QLineEdit* e, const QString& table, const QString& column);
// An editable drop-down's line, typed or pasted into, held the same way.
void limitToColumn(QComboBox* list, const QString& table, const QString& column);

// A text box of several lines held to a text column, as limitWidth holds a
// line edit.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    void setWidthLimit(std::function<int()> bytes) { m_bytes = std::move(bytes); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What of `text` fits in place of the selection.
    QString fitting(const QString& text) const;

    std::function<int()> m_bytes;
};

// What a number field takes as typed or pasted: digits and, where the
// figure has `decimals` places, one point followed by at most that many. No
// sign: no figure the operator types is below 0.
bool numberTextTaken(QStringView text, int decimals);
// A line edit's validator that lets it take only that.
QValidator* numberTextValidator(int decimals, QObject* parent);

// A numeric edit mask with group separators ("####,###.00"). What is typed
// or pasted into it is held to what numberTextTaken takes, the separators it
// shows aside.
class DecimalMask : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalMask(QWidget* parent = nullptr) : QDoubleSpinBox(parent) {}
    QValidator::State validate(QString& input, int& pos) const override;
};

// A date edit mask "yyyy/mm/dd" with spin buttons. Typed digits overwrite
// the mask position by position; the spin buttons step the part the cursor
// stands in. A text that is no calendar date is refused when the operator
// leaves it or presses Enter: the field beeps and shows its last date
// again. Where no date is allowed, "0000/00/00" is the empty date.
class DateMask : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit DateMask(QWidget* parent = nullptr);

    static QString noDateText();

    // The text the mask shows, "yyyy/mm/dd" or "0000/00/00".
    QString text() const;
    // A date text, or (where allowed) "0000/00/00" or an empty text for no
    // date; any other text leaves the field as it was.
    void setText(const QString& text);
    // Invalid when the field holds no date.
    QDate date() const { return m_date; }
    void setDate(const QDate& d);
    bool hasDate() const { return m_date.isValid(); }

    void setNoDateAllowed(bool on) { m_noDateAllowed = on; }
    bool noDateAllowed() const { return m_noDateAllowed; }
    // Shows the empty date (only where no date is allowed).
    void setNoDate();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void modified();
    void losefocus();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typeDigit(QChar digit);
    void eraseDigit(bool backwards);
    void showDate(const QDate& d);
    // Takes the shown text as the field's date; when it is none the field
    // beeps and shows its last date again.
    void takeTypedDate();
    void raiseModified();

    QDate m_date;
    QDate m_raisedDate; // the date when `modified` was last raised or a handler set one
    bool m_noDateAllowed = false;
    ModifiedState m_state;
};

// A numeric edit mask (decimals as "#.0" shows them) with spin buttons. It
// shows the text it was given ("0", "0.", ".0") and reads as the number that
// text is; a spin step shows the number with the mask's decimals.
class NumberMask : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumberMask(QWidget* parent = nullptr);

    QString text() const;
    // Shows a number's text as given (not a number: "0") without raising
    // `modified`.
    void setText(const QString& text);
    // The number the text reads as; a text that is no number reads 0.
    double value() const;
    // As a spin to that value would: the operator's change.
    void setValue(double v);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    int decimals() const { return m_decimals; }
    void setSingleStep(double step) { m_step = step; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void modified();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showNumber(double v);

    double m_min = 0.0, m_max = 99.0, m_step = 1.0;
    int m_decimals = 1;
    ModifiedState m_state;
};

// The program's text font: 宋体 at the given size, with CJK fallbacks.
QFont songti(int points = 10, bool bold = false);

// A form window's look: the stock form icon on the button-face background.
void formLook(QWidget* w);

// A static text in layout units.
QLabel* staticText(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h,
                   const QColor& colour = Qt::black, int points = 10);

// A line a window writes while it runs (an entitlement, a reason), empty
// where its form places it until written. Every text it is given shows
// whole: wider than its place, the line widens to its right as far as its
// row is free within the window; where that is still too narrow it wraps at
// that width and grows down as far as the room beneath it is free. Each
// text is fitted from the line's place again.
class LineText : public QLabel {
    Q_OBJECT
public:
    explicit LineText(QWidget* parent = nullptr);
    // How many texts the line has been given: a window tells by it which of
    // its lines a step wrote.
    quint64 writes() const { return m_writes; }

public slots:
    // Hides QLabel::setText, so that every text written is fitted.
    void setText(const QString& text);

private:
    void fit();
    int roomRight(const QRect& at) const;
    int roomBelow(const QRect& at) const;

    QRect m_place; // where the form puts the line
    quint64 m_writes = 0;
};
// An empty line in layout units.
LineText* lineText(QWidget* parent, const QString& name, int x, int y, int w, int h, const QColor& colour = Qt::black,
                   int points = 10);

// A button in layout units; its accessible name is its caption, whatever the
// caption becomes.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h);
SingleLineEdit* singleLineEdit(QWidget* parent, const QString& name, int x, int y, int w, int h);
// A drop-down list placed in its window by a rectangle whose height counts
// the open list, as form layouts give it; the closed box is a field's height.
inline constexpr int kDropDownBoxHeight = 92;
void placeDropDown(QComboBox* list, const QRect& unitsWithList);
// A picture read from a file; an unreadable file leaves it blank.
QLabel* picture(QWidget* parent, const QString& name, const QString& file, int x, int y, int w, int h,
                bool ownSize = false);
// Gives an input its visible caption as accessible name.
void caption(QWidget* input, const QString& text);

// Makes every caption of a window at least as large as its text in the font
// in use, keeping where it starts; a field its text would then reach moves
// right (or, with no room, gives up the width). Windows get it when opened.
void fitCaptions(QWidget* window);

} // namespace pf
