/*
 * Supplies the input fields, masks and static controls of the windows, and fits captions and lines
 * to their text. The inputs share one pattern: an operator's edit marks m_state as changed, and
 * the modified signal goes out on Enter or when the focus really leaves, not when a message box or
 * popup takes it for a while. Text set by the program through setText resets that state, so it
 * raises nothing. Width limits cut an insertion to the bytes its column holds instead of refusing
 * it. Captions are fitted after the controls are placed, since the fitting moves neighbours
 * according to their current geometry.
 */
#include "platform/controls.h"
#include "platform/clock.h"
#include "platform/gbkcodec.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace pf {

bool ModifiedState::isEnter(const QKeyEvent* e)
{
    // Key_Return is the main key and Key_Enter the one on the keypad; both commit a field.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool focusLostToBoxOrPopup(const QFocusEvent* e, const QWidget* w)
{
    // A popup, such as a field's own context menu, gives the focus back, so the edit is not over
    // yet.
    if (e->reason() == Qt::PopupFocusReason)
        return true;
    // A field whose window is closing or being hidden is leaving the screen,
    // not being left: a handler run now would act on a window going away.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->isHidden())
            return true;
    // Any other reason, such as Tab or a click, is a real leaving. Only a change of the active
    // window needs the look at the modal widget.
    if (e->reason() != Qt::ActiveWindowFocusReason)
        return false;
    // With no modal widget up, switching to another window counts as leaving the field. A field
    // inside the modal dialog itself also counts as left, because the modal widget is then its own
    // window.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != w->window();
}

// ---- a field's text from its start ----

namespace {

// A line edit's room for its text, as the edit lays it out: its contents
// less the frame, the text margins and the two pixels it keeps either side.
int textRoom(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;
}

// Keeps a line edit showing the beginning of a text the program sets, and offers the whole text as
// a tool tip when it is wider than the field. It is a child of the edit and goes with it; its
// object name is how showFromStart finds it again.
class FromStart : public QObject {
public:
    static constexpr const char* kName = "pf_fromStart";

    explicit FromStart(QLineEdit* e) : QObject(e), m_edit(e)
    {
        setObjectName(QLatin1String(kName));
        connect(e, &QLineEdit::textChanged, this, [this] {
            // A text the program sets comes with no undo step; one being
            // typed keeps its cursor.
            if (!m_edit->isUndoAvailable() && !m_edit->hasFocus())
                m_edit->setCursorPosition(0);
            tip();
        });
        e->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        // A resize, font or style change alters what fits without a textChanged, so the tip is
        // worked out again here. The filter returns false to let the edit handle the event as
        // usual.
        if (watched == m_edit
            && (ev->type() == QEvent::Resize || ev->type() == QEvent::FontChange || ev->type() == QEvent::StyleChange))
            tip();
        return false;
    }

private:
    void tip()
    {
        // A password is never shown.
        const bool wide = m_edit->echoMode() == QLineEdit::Normal
                          && m_edit->fontMetrics().horizontalAdvance(m_edit->text()) > textRoom(m_edit);
        // An empty tool tip removes the earlier one once the text fits again.
        m_edit->setToolTip(wide ? m_edit->text() : QString());
    }

    QLineEdit* m_edit;
};

} // namespace

void showFromStart(QLineEdit* e)
{
    // A second call for the same edit finds the helper already there and adds nothing, so the
    // signal is not connected twice.
    if (!e->findChild<QObject*>(QLatin1String(FromStart::kName), Qt::FindDirectChildrenOnly))
        new FromStart(e);
}

// ---- single-line edit ----

SingleLineEdit::SingleLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited comes for the operator's edits only, unlike textChanged, so text set by the
    // program does not count as a change.
    connect(this, &QLineEdit::textEdited, this, [this] { m_state.changed(); });
    showFromStart(this);
}

void SingleLineEdit::setText(const QString& text)
{
    // The reset also drops an operator's change not yet raised. QLineEdit::setText is not virtual:
    // a call through a QLineEdit pointer goes past this method and leaves the state as it was.
    QLineEdit::setText(text);
    m_state.reset();
}

void SingleLineEdit::keyPressEvent(QKeyEvent* e)
{
    // The base class does not see Enter, so returnPressed is not emitted, and the accepted event
    // does not travel on to press a dialog's default button.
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
    // The change stays pending while a box or popup has the focus; the next real leaving or Enter
    // raises it.
    if (focusLostToBoxOrPopup(e, this))
        return;
    // modified goes out before losefocus, so a handler of losefocus finds the new text already
    // dealt with.
    if (m_state.take())
        emit modified();
    emit losefocus();
}

// ---- width limit ----

namespace {

// Cuts what the operator put in to the column's bytes in GBK. It answers Acceptable every time and
// rewrites the input instead, so a paste that is too long still enters the part that fits.
class WidthLimit : public QValidator {
public:
    WidthLimit(QLineEdit* e, std::function<int()> bytes) : QValidator(e), m_edit(e), m_bytes(std::move(bytes))
    {
        // The line edit takes a cut text as if the program had set it; it
        // is the operator's change all the same.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (std::exchange(m_cut, false))
                m_edit->setModified(true);
        });
    }

    State validate(QString& input, int& pos) const override
    {
        // Asked at each check, not stored, so a width that becomes known later takes effect.
        // Without a function or with a width of 0 the length is unlimited, and only text GBK
        // cannot encode is cut.
        const int bytes = m_bytes ? m_bytes() : 0;
        bool encodable = true;
        const int length = gbkByteCount(input, &encodable);
        // A text the program sets comes with no undo step: it is shown whole.
        if ((encodable && (bytes <= 0 || length <= bytes)) || !m_edit->isUndoAvailable()) {
            // Remembered as the text before the next edit, which is what the comparison below
            // measures against.
            m_last = input;
            return Acceptable;
        }
        // What the edit put in: between what the text before it begins and
        // ends with, left of the cursor.
        int head = 0;
        // With a width of 6, "张三" and "李王" pasted between the two, the input is "张李王三" with the
        // cursor at 3. Head and tail are 1 each, "李王" is the insertion, and the room is 6 - 2 - 2
        // = 2 bytes, enough for "李". The result is "张李三" with the cursor at 2. Keeping head left
        // of the cursor and tail right of it finds the insertion even among repeated characters.
        const int most = std::min<int>(m_last.size(), input.size());
        while (head < std::min(most, pos) && m_last[head] == input[head])
            ++head;
        int tail = 0;
        while (tail < std::min<int>(most - head, input.size() - pos) &&
               m_last[m_last.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        // A match may end inside a surrogate pair when two characters share one half. Giving that
        // half back to the insertion keeps the pair whole, here and at the tail.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString inserted = input.mid(head, input.size() - head - tail);
        // -1 stands for no limit on the length; such a text got this far only because part of it
        // cannot be encoded.
        const int room = bytes > 0 ? std::max(0, bytes - gbkLen(input.left(head)) - gbkLen(input.right(tail))) : -1;
        const QString kept = gbkTaken(inserted, room);
        input = input.left(head) + kept + input.right(tail);
        pos = head + int(kept.size());
        m_last = input;
        m_cut = true;
        return Acceptable;
    }

private:
    QLineEdit* m_edit;
    std::function<int()> m_bytes;
    mutable QString m_last; // the text before the edit being checked
    mutable bool m_cut = false;
};

} // namespace

void limitWidth(QLineEdit* e, std::function<int()> bytes)
{
    // The validator is a child of the edit and is deleted with it.
    e->setValidator(new WidthLimit(e, std::move(bytes)));
}

void limitToColumn(QLineEdit* e, const QString& table, const QString& column)
{
    // The names are captured by value, because the lambda outlives this call, and the width is
    // looked up on each check.
    limitWidth(e, [table, column] { return sqlca().widths().width(table, column); });
}

void limitToColumn(QComboBox* list, const QString& table, const QString& column)
{
    // Only an editable list has a line edit, so the list must be made editable before this call.
    Q_ASSERT(list->lineEdit());
    limitToColumn(list->lineEdit(), table, column);
    showFromStart(list->lineEdit());
}

QString LimitedTextEdit::fitting(const QString& text) const
{
    const int bytes = m_bytes ? m_bytes() : 0;
    int room = -1;
    if (bytes > 0) {
        const QTextCursor c = textCursor();
        // The selection is about to be replaced, so its bytes count as free. With a width of 10, 8
        // bytes in the field and 4 of them selected, 6 may come in.
        room = std::max(0, bytes - gbkLen(toPlainText()) + gbkLen(c.selection().toPlainText()));
    }
    return gbkTaken(text, room);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter brings a carriage return as its text, so it is measured as the line break it will
    // insert. With Ctrl held it is not treated as one.
    const bool lineBreak = ModifiedState::isEnter(e) && !(e->modifiers() & Qt::ControlModifier);
    const QString typed = lineBreak ? QStringLiteral("\n") : e->text();
    // Control characters such as that of Backspace are not insertions and go to the base class.
    // Surrogates are let in by name because half a pair is not printable by itself.
    const bool inserts = lineBreak || (!typed.isEmpty() && (typed.front().isPrint() || typed.front().isSurrogate()));
    if (inserts) {
        const QString kept = fitting(typed);
        // Only a text that has to be cut is handled here; one that fits takes the base class's
        // normal path.
        if (kept != typed) {
            if (!kept.isEmpty())
                insertPlainText(kept);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const QString kept = fitting(e->commitString());
    if (kept == e->commitString())
        return QPlainTextEdit::inputMethodEvent(e);
    // The event is rebuilt with the shorter commit text, keeping the preedit text and the
    // replacement range, so that a composition in progress goes on undisturbed.
    QInputMethodEvent cut(e->preeditString(), e->attributes());
    cut.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    // Inserted as plain text, which replaces the selection whose bytes fitting() has counted as
    // free.
    insertPlainText(fitting(source->text()));
}

// ---- date mask ----

namespace {

const QString kNoDate = QStringLiteral("0000/00/00");
constexpr int kDateLength = 10;

// The slashes of "0000/00/00" stand at 4 and 7; typing and erasing must leave them alone, or the
// text no longer has the shape of the mask.
bool isSeparator(int pos)
{
    return pos == 4 || pos == 7;
}

// Where a typed digit goes: the next digit position from pos.
int digitPosition(int pos)
{
    return isSeparator(pos) ? pos + 1 : pos;
}

// The date a spin steps from: the shown one, or the nearest date its digits
// make; all zeros is today.
QDate stepBase(const QString& shown)
{
    const QDate d = parseDateText(shown);
    if (d.isValid())
        return d;
    const QDate today = Clock::today();
    const int y = shown.mid(0, 4).toInt(), m = shown.mid(5, 2).toInt(), day = shown.mid(8, 2).toInt();
    if (y == 0 && m == 0 && day == 0)
        return today;
    // The month is settled before the day, since the last day depends on it: "2023/02/31" gives
    // 2023/02/28. A year of 0 becomes the current year, so "0000/05/00" gives the first of May
    // this year.
    const int year = y > 0 ? y : today.year();
    const int month = std::clamp(m, 1, 12);
    return QDate(year, month, std::clamp(day, 1, QDate(year, month, 1).daysInMonth()));
}

} // namespace

DateMask::DateMask(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setMaxLength(kDateLength);
    lineEdit()->setText(kNoDate);
    setFont(songti());
    // A date pasted over the whole text.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_state.changed(); });
}

QString DateMask::noDateText()
{
    return kNoDate;
}

QString DateMask::text() const
{
    return lineEdit()->text();
}

void DateMask::setText(const QString& text)
{
    // An empty text means no date and is ignored where the mask must hold one. A text that is not
    // a date changes nothing, so the last date stays.
    const QString t = trim(text);
    if (t.isEmpty() || t == kNoDate) {
        if (m_noDateAllowed)
            setNoDate();
        return;
    }
    const QDate d = parseDateText(t);
    if (d.isValid())
        setDate(d);
}

void DateMask::setDate(const QDate& d)
{
    if (!d.isValid()) {
        if (m_noDateAllowed)
            setNoDate();
        return;
    }
    m_date = d;
    showDate(d);
    m_state.reset();
    // The program's date counts as already reported. takeTypedDate compares with it to tell
    // whether a refused typing leaves anything to raise.
    m_raisedDate = d;
}

void DateMask::setNoDate()
{
    if (!m_noDateAllowed)
        return;
    m_date = QDate();
    lineEdit()->setText(kNoDate);
    m_state.reset();
    m_raisedDate = QDate();
}

void DateMask::showDate(const QDate& d)
{
    // Setting the text sends the cursor to the end. Put back, it lets repeated steps go on
    // changing the same part; otherwise the second step of a year would be a step of a day.
    const int pos = lineEdit()->cursorPosition();
    lineEdit()->setText(d.isValid() ? dateText(d) : kNoDate);
    lineEdit()->setCursorPosition(pos);
}

QValidator::State DateMask::validate(QString& input, int&) const
{
    // Pasted text must fill the mask; whether it is a date is decided when
    // the operator commits it.
    static const QRegularExpression mask(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    // A full mask is Intermediate even when it is no calendar date, such as "2023/02/31";
    // takeTypedDate decides that later. Typed digits always keep the shape, so this mainly meets
    // pasted text.
    return mask.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled DateMask::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void DateMask::stepBy(int steps)
{
    QLineEdit* le = lineEdit();
    // With the whole text selected (as Tab leaves it) the step is a day.
    const bool whole = le->selectedText().size() > 4;
    const int pos = whole ? kDateLength : le->cursorPosition();
    const QDate base = stepBase(text());
    QDate d = base;
    // A cursor up to 4 steps the year, up to 7 the month, beyond that the day. Adding months keeps
    // the date valid: 2024/01/31 with the cursor at 6 goes up to 2024/02/29.
    if (text() != kNoDate) // from no date the first step shows today
        d = pos <= 4 ? base.addYears(steps) : pos <= 7 ? base.addMonths(steps) : base.addDays(steps);
    // The mask has room for four digits of year, so a step past either end stops there.
    d = std::clamp(d, QDate(1, 1, 1), QDate(9999, 12, 31));
    m_date = d;
    showDate(d);
    if (whole)
        le->selectAll();
    // A step is only marked as changed; the signal waits for Enter or the loss of focus, so
    // holding an arrow down does not raise it for every date passed.
    m_state.changed();
}

void DateMask::typeDigit(QChar digit)
{
    QLineEdit* le = lineEdit();
    // Digits overwrite, so the length stays 10. In "2024/01/05" with the cursor at 4, a 1 skips
    // the slash, lands on position 5 and gives "2024/11/05" with the cursor at 6.
    int pos = digitPosition(le->hasSelectedText() ? le->selectionStart() : le->cursorPosition());
    if (pos >= kDateLength)
        return;
    QString t = le->text();
    t[pos] = digit;
    le->setText(t);
    le->setCursorPosition(digitPosition(pos + 1));
    m_state.changed();
}

void DateMask::eraseDigit(bool backwards)
{
    QLineEdit* le = lineEdit();
    int pos = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    // -1 marks that nothing is selected; a selection is zeroed digit by digit and its slashes
    // stay.
    const int end = le->hasSelectedText() ? pos + le->selectedText().size() : -1;
    QString t = le->text();
    if (end >= 0) {
        for (int i = pos; i < end && i < kDateLength; ++i)
            if (!isSeparator(i))
                t[i] = u'0';
    } else if (backwards) {
        // Erasing writes 0 and removes nothing. Backspace at 5 in "2024/11/05" steps over the
        // slash to position 3 and gives "2020/11/05".
        if (pos == 0)
            return;
        --pos;
        if (isSeparator(pos))
            --pos;
        t[pos] = u'0';
    } else {
        pos = digitPosition(pos);
        if (pos >= kDateLength)
            return;
        t[pos] = u'0';
    }
    le->setText(t);
    le->setCursorPosition(pos);
    m_state.changed();
}

void DateMask::raiseModified()
{
    if (!m_state.take())
        return;
    // Noted before the signal, so a handler that sets another date has the last word on both
    // m_date and m_raisedDate.
    m_raisedDate = m_date;
    emit modified();
}

void DateMask::keyPressEvent(QKeyEvent* e)
{
    if (ModifiedState::isEnter(e)) {
        // The text is taken into m_date first, since raiseModified reports m_date and a refused
        // typing may cancel the change.
        takeTypedDate();
        raiseModified();
        e->accept();
        return;
    }
    if (isReadOnly()) {
        QAbstractSpinBox::keyPressEvent(e);
        return;
    }
    // With Ctrl, Alt or Meta held the key is a command such as copy or paste and belongs to the
    // base class.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        eraseDigit(e->key() == Qt::Key_Backspace);
        e->accept();
        return;
    }
    const QString typed = e->text();
    if (plain && typed.size() == 1 && typed[0].isPrint()) {
        if (typed[0] >= u'0' && typed[0] <= u'9')
            typeDigit(typed[0]);
        e->accept(); // the mask takes digits only
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

void DateMask::inputMethodEvent(QInputMethodEvent* e)
{
    // Digits committed by an input method go through the same overwriting as keys; every other
    // character, full-width digits included, is dropped.
    for (QChar c : e->commitString())
        if (c >= u'0' && c <= u'9')
            typeDigit(c);
    e->accept();
}

void DateMask::takeTypedDate()
{
    const QString t = text();
    if (t == kNoDate && m_noDateAllowed) {
        m_date = QDate();
        return;
    }
    const QDate d = parseDateText(t);
    if (d.isValid()) {
        m_date = d;
        return;
    }
    // Not a calendar date: refused, the last date stands again, and a
    // refused typing is no change.
    beep(1);
    lineEdit()->setText(m_date.isValid() ? dateText(m_date) : kNoDate);
    // The state is reset only if the restored date is the one last raised. After a step from the
    // 5th to the 6th and then a refused typing, the 6th stands again but has not been raised, so
    // the change must stay pending.
    if (m_date == m_raisedDate)
        m_state.reset();
}

void DateMask::focusOutEvent(QFocusEvent* e)
{
    // A half-typed date is left as it is while a box or popup has the focus, without a beep or a
    // restored date.
    if (focusLostToBoxOrPopup(e, this)) {
        QAbstractSpinBox::focusOutEvent(e);
        return;
    }
    // m_date has to be up to date before the handlers of modified and losefocus run.
    takeTypedDate();
    QAbstractSpinBox::focusOutEvent(e);
    raiseModified();
    emit losefocus();
}

// ---- numbers ----

bool numberTextTaken(QStringView text, int decimals)
{
    // Only the first point is excused in the loop, so a second one fails as a non-digit. With one
    // decimal "12.5" passes (4 - 2 - 1 = 1) and "12.55" does not; with none, any point is refused.
    // An empty text passes, which lets the operator clear the field.
    const qsizetype point = text.indexOf(u'.');
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != point && !text[i].isDigit())
            return false;
    return point < 0 || (decimals > 0 && text.size() - point - 1 <= decimals);
}

namespace {

class NumberText : public QValidator {
public:
    NumberText(int decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}
    State validate(QString& input, int&) const override
    {
        return numberTextTaken(input, m_decimals) ? Acceptable : Invalid;
    }

private:
    int m_decimals;
};

} // namespace

QValidator* numberTextValidator(int decimals, QObject* parent)
{
    return new NumberText(decimals, parent);
}

QValidator::State DecimalMask::validate(QString& input, int& pos) const
{
    QString plain = input;
    // The group separator goes first: in a locale that writes "1.234,5" the text becomes "1234,5"
    // and then "1234.5". The other order would strip the new point as well. The base class still
    // gets the input as typed.
    plain.remove(locale().groupSeparator()).replace(locale().decimalPoint(), QStringLiteral("."));
    if (!numberTextTaken(plain, decimals()))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(input, pos);
}

// ---- number mask ----

namespace {

// A text the mask can show: digits with at most one point.
bool numberShaped(const QString& t)
{
    // The shape alone would accept an empty text or a lone point, so at least one digit is
    // required besides.
    static const QRegularExpression shape(QStringLiteral("^\\d*\\.?\\d*$"));
    return shape.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("\\d")));
}

// "0." and ".0" read as 0.
double numberOf(const QString& text)
{
    bool ok = false;
    // A text that is no number, the empty one included, counts as 0, so value() gives a finite
    // figure for whatever is shown.
    const double v = trim(text).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace

NumberMask::NumberMask(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
    setFont(songti());
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_state.changed(); });
}

QString NumberMask::text() const
{
    return lineEdit()->text();
}

void NumberMask::setText(const QString& text)
{
    const QString t = trim(text);
    // The text is kept as written, so "0." stays "0."; it is neither rounded nor held to the range
    // as in setValue.
    lineEdit()->setText(numberShaped(t) ? t : QStringLiteral("0"));
    m_state.reset();
}

double NumberMask::value() const
{
    return numberOf(text());
}

void NumberMask::setValue(double v)
{
    showNumber(std::clamp(v, m_min, m_max));
    // Unlike setText this counts as a change, which is how a step comes to raise modified at the
    // next Enter or loss of focus.
    m_state.changed();
}

void NumberMask::setRange(double minimum, double maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it, because std::clamp needs its bounds in order.
    // The number shown is not adjusted here.
    m_max = std::max(minimum, maximum);
}

void NumberMask::showNumber(double v)
{
    lineEdit()->setText(QString::number(v, 'f', m_decimals));
}

QValidator::State NumberMask::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (!numberTextTaken(input, m_decimals))
        return QValidator::Invalid;
    // as many whole digits as the largest value has
    const int wholeDigits = std::max(1, int(QString::number(std::floor(std::fabs(m_max)), 'f', 0).size()));
    const qsizetype point = input.indexOf(u'.');
    if ((point < 0 ? input.size() : point) > wholeDigits || numberOf(input) > m_max)
        return QValidator::Invalid;
    // The minimum is not checked while typing, because a number is often below it until its last
    // digit is in.
    return QValidator::Intermediate;
}

QAbstractSpinBox::StepEnabled NumberMask::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled s = StepNone;
    if (value() < m_max)
        s |= StepUpEnabled;
    if (value() > m_min)
        s |= StepDownEnabled;
    return s;
}

void NumberMask::stepBy(int steps)
{
    // setValue holds the result to the range, so a step near either end stops at the bound.
    setValue(value() + steps * m_step);
}

void NumberMask::keyPressEvent(QKeyEvent* e)
{
    if (ModifiedState::isEnter(e)) {
        if (m_state.take())
            emit modified();
        e->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(e);
}

void NumberMask::focusOutEvent(QFocusEvent* e)
{
    QAbstractSpinBox::focusOutEvent(e);
    if (focusLostToBoxOrPopup(e, this))
        return;
    if (m_state.take())
        emit modified();
}

// ---- static controls ----

QFont songti(int points, bool bold)
{
    QFont f;
    // The first family installed is used, so systems without SimSun fall back to the Noto fonts
    // for the Chinese text.
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

void formLook(QWidget* w)
{
    w->setWindowIcon(w->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    // The form takes the colour of buttons as its background; a child widget paints it only with
    // autoFillBackground set.
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    w->setPalette(p);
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

LineText* lineText(QWidget* parent, const QString& name, int x, int y, int w, int h, const QColor& colour, int points)
{
    auto* l = new LineText(parent);
    l->setObjectName(name);
    l->setFont(songti(points));
    l->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    // Placed while still empty: LineText takes its geometry at the first text as the place it
    // returns to.
    place(l, x, y, w, h);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(songti());
    // Keeps Enter in a dialog from pressing a button merely because it can act as the default.
    b->setAutoDefault(false);
    // No accessible name of its own: assistive technology then reads the
    // caption, also after a handler changed it.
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

void placeDropDown(QComboBox* list, const QRect& unitsWithList)
{
    QRect box = unitsWithList;
    // The height given covers the opened list too; the closed box takes no more than
    // kDropDownBoxHeight of it.
    box.setHeight(std::min(unitsWithList.height(), kDropDownBoxHeight));
    placeInWindow(list, box);
}

QLabel* picture(QWidget* parent, const QString& name, const QString& file, int x, int y, int w, int h,
                bool ownSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QPixmap px(file);
    // A picture that cannot be loaded leaves an empty label in its place, and the window still
    // opens.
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

// ---- captions that fit their text ----

namespace {

// Space kept between a caption's text and the control after it.
int captionGap()
{
    return ux(18);
}

// The size a control's caption needs in its own font, margins included.
std::optional<QSize> captionNeed(const QWidget* w)
{
    // Tested before QLabel, because a LineText is a QLabel as well and would match the next
    // branch.
    if (qobject_cast<const LineText*>(w))
        return std::nullopt; // a line fits itself to each text it is given
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() || Qt::mightBeRichText(l->text()))
            return std::nullopt;
        const int edge = 2 * (l->frameWidth() + l->margin()) + std::max(0, l->indent());
        return QFontMetrics(l->font()).size(0, l->text()) + QSize(edge, edge);
    }
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty())
            return std::nullopt;
        // The hint's width includes the indicator beside the text. The height is the font's alone,
        // so the style's padding does not make the control grow.
        return QSize(b->sizeHint().width(), QFontMetrics(b->font()).height());
    }
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return std::nullopt;
        const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margin = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        // TextShowMnemonic leaves the & of a shortcut out of the measured width.
        return QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()) + QSize(frame + margin, frame);
    }
    return std::nullopt;
}

bool sameRow(const QRect& a, const QRect& b)
{
    // Any shared pixel row is enough: QRect's bottom is inclusive, so 10 to 20 and 20 to 30 count
    // as one row.
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Siblings a caption can crowd: shown controls other than frames.
QList<QWidget*> rowNeighbours(QWidget* parent, const QWidget* except)
{
    QList<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (s && s != except && !s->isWindow() && !s->isHidden() && !qobject_cast<QGroupBox*>(s))
            out << s;
    }
    return out;
}

// The control whose left edge the caption's text now reaches moves right by
// what is missing, or gives up that much width when the row has no room.
void makeRoomAfter(QWidget* c, const QRect& text)
{
    QWidget* parent = c->parentWidget();
    const int gap = captionGap();
    QWidget* crowded = nullptr;
    for (QWidget* s : rowNeighbours(parent, c)) {
        const QRect g = s->geometry();
        if (g.left() > c->x() && g.left() < text.right() + 1 + gap && sameRow(g, text)
            && (!crowded || g.left() < crowded->x()))
            crowded = s;
    }
    if (!crowded)
        return;
    const QRect g = crowded->geometry();
    // With the text ending at 109 and a gap of 10, a control at 112 lacks 8. If it is 50 wide in a
    // parent of 200, the room is 200 - 162 = 38, and it moves to 120. In a parent of 175 only 13
    // remain, too few for gap and shift, so it keeps its right edge and shrinks to 42.
    const int delta = text.right() + 1 + gap - g.left();
    int room = parent->width() - (g.right() + 1);
    for (QWidget* s : rowNeighbours(parent, crowded))
        if (s != c && s->x() > g.center().x() && sameRow(s->geometry(), g))
            room = std::min(room, s->x() - (g.right() + 1));
    if (room - gap >= delta)
        crowded->move(g.x() + delta, g.y());
    else
        crowded->setGeometry(g.x() + delta, g.y(), std::max(1, g.width() - delta), g.height());
}

void fitCaption(QWidget* c)
{
    const std::optional<QSize> need = captionNeed(c);
    if (!need)
        return;
    QRect g = c->geometry();
    if (g.width() < need->width()) {
        const int grow = need->width() - g.width();
        // The growth goes away from the aligned edge: a right-aligned label that needs 20 more
        // starts 20 further left and its right edge stays in line.
        const Qt::Alignment a = qobject_cast<QLabel*>(c) ? static_cast<QLabel*>(c)->alignment() : Qt::AlignLeft;
        if (a & Qt::AlignRight)
            g.translate(-grow, 0);
        else if (a & Qt::AlignHCenter)
            g.translate(-grow / 2, 0);
        g.setWidth(need->width());
    }
    if (g.height() < need->height()) {
        g.translate(0, -(need->height() - g.height()) / 2);
        g.setHeight(need->height());
    }
    if (g != c->geometry())
        c->setGeometry(g);
    // Measured by the text and not by the control, so a wide label with a short caption pushes
    // nobody aside.
    const QRect text(g.left(), g.center().y() - need->height() / 2, std::min(g.width(), need->width()), need->height());
    makeRoomAfter(c, text);
}

} // namespace

void fitCaptions(QWidget* window)
{
    // Controls are fitted one after another, each seeing what the earlier ones moved. isHidden is
    // true only for controls hidden themselves, so this also works before the window is shown.
    const auto all = window->findChildren<QWidget*>();
    for (QWidget* c : all)
        if (!c->isHidden() && !c->isWindow())
            fitCaption(c);
}

// ---- lines written at run time ----

namespace {

// The form's extent in its parent: a window's as its layout gives it,
// whatever size the operator has made the window.
QSize formSize(const QWidget* parent)
{
    if (const auto* w = qobject_cast<const Window*>(parent))
        return unitRect(QRect(QPoint(0, 0), w->unitSize())).size();
    return parent->size();
}

// Shown siblings, frames included: a line runs into none of them.
QList<QRect> obstacles(const QWidget* line)
{
    QList<QRect> out;
    for (QObject* o : line->parentWidget()->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (s && s != line && !s->isWindow() && !s->isHidden())
            out << s->geometry();
    }
    return out;
}

} // namespace

LineText::LineText(QWidget* parent) : QLabel(parent) {}

void LineText::setText(const QString& text)
{
    ++m_writes;
    // The place is taken only while the line is empty, as afterwards the geometry may be a fitted
    // one. Going back to it before each text lets a short text after a long one return to the
    // original size.
    if (QLabel::text().isEmpty())
        m_place = geometry(); // nothing fitted yet: the line stands at its place
    setWordWrap(false);
    setGeometry(m_place);
    QLabel::setText(text);
    fit();
}

int LineText::roomRight(const QRect& at) const
{
    int right = formSize(parentWidget()).width() - captionGap();
    // Only siblings that start right of the line's own left edge limit it; one that starts further
    // left is ignored even if it overlaps.
    for (const QRect& s : obstacles(this))
        if (s.left() > at.left() && sameRow(s, at))
            right = std::min(right, s.left() - captionGap());
    return right;
}

int LineText::roomBelow(const QRect& at) const
{
    const int gap = uy(8);
    int bottom = formSize(parentWidget()).height() - gap;
    // A sibling counts when it starts lower and shares some column with the line, so the width
    // must be settled before this is asked.
    for (const QRect& s : obstacles(this))
        if (s.top() > at.top() && s.left() <= at.right() && at.left() <= s.right())
            bottom = std::min(bottom, s.top() - gap);
    return bottom;
}

void LineText::fit()
{
    const QString t = QLabel::text();
    if (t.isEmpty())
        return;
    const int edge = 2 * (frameWidth() + margin()) + std::max(0, indent());
    const QSize one = QFontMetrics(font()).size(0, t) + QSize(edge, edge);
    QRect g = m_place;
    if (one.width() <= g.width() && one.height() <= g.height())
        return;
    const int right = roomRight(g);
    // First choice when the place is too small: one line, widened up to the next sibling and grown
    // in height about its middle.
    if (g.left() + one.width() <= right) {
        g.setWidth(std::max(g.width(), one.width()));
        if (g.height() < one.height()) {
            g.translate(0, -(one.height() - g.height()) / 2);
            g.setHeight(one.height());
        }
        setGeometry(g);
        return;
    }
    // Too long for its row: the widest the row allows, in as many lines as it takes.
    g.setWidth(std::max(g.width(), right - g.left()));
    // Switched on before the measuring, since heightForWidth counts the wrapped lines only with
    // word wrap set.
    setWordWrap(true);
    const int need = heightForWidth(g.width());
    // The top stays and the line grows downwards. With a place 24 high, 60 needed and 50 free
    // below, it becomes 50 high; it never gets lower than its place.
    g.setHeight(std::max(g.height(), std::min(need, roomBelow(g) - g.top())));
    setGeometry(g);
}

} // namespace pf
