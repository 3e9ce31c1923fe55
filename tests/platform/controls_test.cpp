// The controls as an operator uses them: typing, Enter, leaving, the spin
// buttons, and boxes that handlers open while the operator works.
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/windows.h"
#include "support/gui.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pf;

namespace {

// The cursor and the selection belong to the QLineEdit inside a spin box.
// QAbstractSpinBox::lineEdit() is protected, so the child is found by its type; the pointer stays
// the spin box's own.
QLineEdit* editOf(QAbstractSpinBox* s)
{
    return s->findChild<QLineEdit*>();
}

// Gives each test an active, empty window, a fixed clock and a message box script with nothing
// recorded. Controls added to the window are its children, so they go with it after TearDown.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script is shared by the whole process: boxes and beeps left by an earlier test would
        // be counted in this one.
        MessageBoxScript::clear();
        // The spin button test needs this day: a step from no date must show 2025-06-16.
        Clock::set(QDateTime(QDate(2025, 6, 16), QTime(10, 0)));
        host.resize(600, 200);
        // A widget has the keyboard focus only while its window is active. Without this the
        // hasFocus checks and the signals raised on leaving would fail for a reason outside the
        // controls.
        ASSERT_TRUE(ts::showActive(&host));
    }
    void TearDown() override
    {
        Clock::reset();
        MessageBoxScript::clear();
    }
    // Puts a control of any class at x in the one row of the host. A child added to a window
    // already visible stays hidden until show(), and a hidden one can't take the focus. Steps of
    // 150 keep the 120 wide controls apart.
    template <class T> T* add(int x)
    {
        auto* c = new T(&host);
        c->setGeometry(x, 10, 120, 30);
        c->show();
        return c;
    }
    // A date typed as the operator types it: into the field, key by key.
    void typeDate(DateMask* d, const QString& keys, int at = 0)
    {
        // Focus comes first because taking it may change the cursor or the selection; the position
        // set afterwards is the one the keys start from.
        d->setFocus();
        editOf(d)->setCursorPosition(at);
        QTest::keyClicks(d, keys);
    }

    QWidget host;
};

// The box opens in the middle of a focus change: a is being left and b entered. For a moment b
// loses the focus to the box, and this must not count as the operator leaving b.
TEST_F(ControlsTest, ABoxAHandlerOpensTakesTheFocusButRaisesNothing)
{
    auto* a = add<SingleLineEdit>(0);
    auto* b = add<SingleLineEdit>(150);
    QSignalSpy aLost(a, &SingleLineEdit::losefocus), bLost(b, &SingleLineEdit::losefocus);
    QSignalSpy bModified(b, &SingleLineEdit::modified);
    QObject::connect(a, &SingleLineEdit::losefocus, &host,
                     [] { messageBox(QStringLiteral("提示"), QStringLiteral("离开了")); });
    bool boxHadFocus = false;
    auto* probe = new QObject(&host);
    // Focus in a window other than the host means the box has it. The new widget is null while no
    // widget of the program has the focus, hence the first test.
    QObject::connect(qApp, &QApplication::focusChanged, probe, [&](QWidget*, QWidget* now) {
        if (now && now->window() != &host)
            boxHadFocus = true;
    });

    a->setFocus();
    // The keys are sent straight to b while a still has the focus, so b holds an unreported change
    // before it is entered.
    ts::type(b, QStringLiteral("x")); // a change pending in b when it takes the focus
    b->setFocus();
    // Without this check the zero counts below would also hold if the box had not taken the focus
    // at all.
    EXPECT_TRUE(boxHadFocus);
    EXPECT_EQ(aLost.count(), 1);
    EXPECT_EQ(bLost.count(), 0);
    EXPECT_EQ(bModified.count(), 0);
    EXPECT_EQ(MessageBoxScript::take().size(), 1);
    // The box gave the focus back; the pending change is raised when b is left.
    EXPECT_TRUE(b->hasFocus());
    a->setFocus();
    EXPECT_EQ(bModified.count(), 1);
    EXPECT_EQ(bLost.count(), 1);
}

// Enter raises modified, and its handler moves the focus away before the Enter is finished.
// Leaving the field is itself a moment to report a change, so the same text could be reported
// twice; the count of 1 rules that out.
TEST_F(ControlsTest, ModifiedIsRaisedOncePerChangeWhateverTheHandlerDoes)
{
    auto* e = add<SingleLineEdit>(0);
    auto* other = add<SingleLineEdit>(150);
    QSignalSpy modified(e, &SingleLineEdit::modified);
    // A handler that shows a box and moves the focus away, as a lookup does.
    QObject::connect(e, &SingleLineEdit::modified, &host, [&] {
        messageBox(QStringLiteral("提示"), QStringLiteral("找不到相关信息！"));
        other->setFocus();
    });
    e->setFocus();
    ts::type(e, QStringLiteral("1001"));
    ts::pressEnter(e);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(MessageBoxScript::take().size(), 1);
    e->setFocus();
    other->setFocus(); // left unchanged
    EXPECT_EQ(modified.count(), 1);
}

// Digits overwrite the ten places of the text and do not insert, so its length stays the same. A
// half typed date such as 2001/00/00 is allowed to stand while typing goes on.
TEST_F(ControlsTest, TypedDigitsFillTheDateMaskPositionByPosition)
{
    auto* d = add<DateMask>(0);
    d->setNoDateAllowed(true);
    d->setNoDate();
    EXPECT_EQ(d->text(), QStringLiteral("0000/00/00"));
    EXPECT_FALSE(d->hasDate());

    typeDate(d, QStringLiteral("2001"));
    EXPECT_EQ(d->text(), QStringLiteral("2001/00/00"));
    // No position is given here: the cursor goes on from where the year ended, passing over the
    // separator to the month.
    QTest::keyClicks(d, QStringLiteral("0101"));
    EXPECT_EQ(d->text(), QStringLiteral("2001/01/01"));
    QTest::keyClicks(d, QStringLiteral("9")); // the mask is full
    EXPECT_EQ(d->text(), QStringLiteral("2001/01/01"));

    // The third member is the cursor's index in the text: in 2025/06/16 the first separator is at
    // 4 and the month starts at 5. So "12" typed at 5 replaces 06 and leaves the day alone.
    struct Case { const char* before; const char* keys; int at; const char* after; } cases[] = {
        {"2025/06/16", "20250701", 0, "2025/07/01"}, // over a whole date
        {"2025/06/16", "1999", 0, "1999/06/16"},     // over the year only
        {"2025/06/16", "12", 5, "2025/12/16"},       // from the month on
        {"2025/06/16", "0930", 4, "2025/09/30"},     // from the separator: it is skipped
    };
    for (const Case& c : cases) {
        d->setText(QString::fromLatin1(c.before));
        typeDate(d, QString::fromLatin1(c.keys), c.at);
        EXPECT_EQ(d->text(), QString::fromLatin1(c.after)) << c.keys;
    }
    // Typed over a selection, from its start.
    d->setText(QStringLiteral("2025/06/16"));
    d->setFocus();
    // selectAll leaves the cursor at the end of the text, where the mask would take no digit; the
    // typing has to start from the beginning of the selection.
    editOf(d)->selectAll();
    QTest::keyClicks(d, QStringLiteral("20010101"));
    EXPECT_EQ(d->text(), QStringLiteral("2001/01/01"));
    // Letters are no part of a date.
    QTest::keyClicks(d, QStringLiteral("ab/"));
    EXPECT_EQ(d->text(), QStringLiteral("2001/01/01"));
}

TEST_F(ControlsTest, ADateIsCommittedOnLeavingOrEnterAndAnImpossibleOneRefused)
{
    auto* d = add<DateMask>(0);
    auto* other = add<SingleLineEdit>(150);
    QSignalSpy modified(d, &DateMask::modified), lost(d, &DateMask::losefocus);
    d->setText(QStringLiteral("2025/06/16"));

    typeDate(d, QStringLiteral("20010101"));
    other->setFocus();
    EXPECT_EQ(d->date(), QDate(2001, 1, 1));
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(lost.count(), 1);

    // The 30th of February, month 13, day 0, and no date at all, which this field was not told to
    // allow. Each is refused with one beep and the last committed date comes back, so modified
    // stays at 1.
    for (const char* impossible : {"20010230", "20011301", "20010100", "00000000"}) {
        typeDate(d, QString::fromLatin1(impossible));
        ts::pressEnter(d);
        EXPECT_EQ(d->text(), QStringLiteral("2001/01/01")) << impossible;
        EXPECT_EQ(d->date(), QDate(2001, 1, 1));
    }
    // The list has one entry per call, holding its count: four refusals, four single beeps.
    EXPECT_EQ(MessageBoxScript::beeps(), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(modified.count(), 1);

    typeDate(d, QStringLiteral("20240229"));
    ts::pressEnter(d);
    EXPECT_EQ(d->date(), QDate(2024, 2, 29));
    EXPECT_EQ(modified.count(), 2);
    // Backspace puts zeros back, from the right.
    QTest::keyClick(d, Qt::Key_End);
    // From 2024/02/29 the first two clear the day, 20 then 00. The third passes the separator and
    // clears the 2 of the month, whose first digit is 0 already.
    QTest::keyClick(d, Qt::Key_Backspace);
    QTest::keyClick(d, Qt::Key_Backspace);
    QTest::keyClick(d, Qt::Key_Backspace);
    EXPECT_EQ(d->text(), QStringLiteral("2024/00/00"));
    // Month 0 is no date, so leaving brings back the date last committed, as Enter does above.
    other->setFocus();
    EXPECT_EQ(d->text(), QStringLiteral("2024/02/29"));
}

TEST_F(ControlsTest, TheDateMasksSpinButtonsStepThePartTheCursorIsIn)
{
    auto* d = add<DateMask>(0);
    EXPECT_NE(d->buttonSymbols(), QAbstractSpinBox::NoButtons);
    d->setText(QStringLiteral("2025/01/31"));
    d->setFocus();
    // Position 10 is behind the last digit and still counts as the day. A step up from 31 January
    // carries into the next month. Positions 6 and 2 below lie in the month and the year.
    editOf(d)->setCursorPosition(10);
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->text(), QStringLiteral("2025/02/01"));
    editOf(d)->setCursorPosition(6);
    QTest::keyClick(d, Qt::Key_Down);
    EXPECT_EQ(d->text(), QStringLiteral("2025/01/01"));
    editOf(d)->setCursorPosition(2);
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->text(), QStringLiteral("2026/01/01"));
    // The up arrow, clicked (the top right corner), with the cursor in the day.
    editOf(d)->setCursorPosition(10);
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 5, 5));
    EXPECT_EQ(d->text(), QStringLiteral("2026/01/02"));

    // From no date the first step shows today.
    auto* empty = add<DateMask>(150);
    empty->setNoDateAllowed(true);
    empty->setNoDate();
    empty->setFocus();
    QTest::keyClick(empty, Qt::Key_Up);
    EXPECT_EQ(empty->date(), QDate(2025, 6, 16));
}

TEST_F(ControlsTest, NoDateOnlyWhereAllowed)
{
    auto* d = add<DateMask>(0);
    d->setText(QStringLiteral("2025/06/16"));
    // Neither the text of zeros nor setNoDate empties the field before it is allowed to be empty;
    // the date it has stays.
    d->setText(QStringLiteral("0000/00/00"));
    d->setNoDate();
    EXPECT_EQ(d->text(), QStringLiteral("2025/06/16"));
    d->setText(QStringLiteral("2025/02/30"));
    EXPECT_EQ(d->text(), QStringLiteral("2025/06/16"));

    d->setNoDateAllowed(true);
    // An empty text is taken as no date and shown in the form with zeros, while date() gives an
    // invalid QDate.
    d->setText(QString());
    EXPECT_EQ(d->text(), QStringLiteral("0000/00/00"));
    EXPECT_FALSE(d->date().isValid());
    d->setText(QStringLiteral("2025/06/16"));
    d->setFocus();
    editOf(d)->selectAll();
    QTest::keyClick(d, Qt::Key_Delete); // the operator empties it
    ts::pressEnter(d);
    EXPECT_EQ(d->text(), QStringLiteral("0000/00/00"));
    EXPECT_FALSE(d->hasDate());
    // Holds for the whole test: texts refused from the program make no sound, and neither does an
    // emptying that is allowed.
    EXPECT_TRUE(MessageBoxScript::beeps().isEmpty());
}

// The text and the number are kept apart: "0." and ".0" stay as given though both read as 0.
// Spaces around a number are dropped, and a text that is no number becomes 0.
TEST_F(ControlsTest, TheNumberMaskShowsTheTextItWasGivenAndReadsTheNumber)
{
    auto* n = add<NumberMask>(0);
    n->setRange(0, 3);
    struct Case { const char* set; const char* shown; double value; } cases[] = {
        {"0", "0", 0}, {"0.", "0.", 0}, {".0", ".0", 0}, {"1.5", "1.5", 1.5}, {" 2 ", "2", 2}, {"abc", "0", 0},
    };
    for (const Case& c : cases) {
        n->setText(QString::fromLatin1(c.set));
        EXPECT_EQ(n->text(), QString::fromLatin1(c.shown)) << c.set;
        EXPECT_DOUBLE_EQ(n->value(), c.value) << c.set;
    }
}

TEST_F(ControlsTest, TheNumberMaskTakesTypingAndSpinsWithinItsRange)
{
    auto* n = add<NumberMask>(0);
    auto* other = add<SingleLineEdit>(150);
    n->setRange(0, 3);
    QSignalSpy modified(n, &NumberMask::modified);
    n->setText(QStringLiteral("0"));

    ts::retype(n, QStringLiteral("1.5"));
    EXPECT_EQ(n->text(), QStringLiteral("1.5"));
    ts::pressEnter(n);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_DOUBLE_EQ(n->value(), 1.5);
    // Nothing was typed since the last Enter, so this one has no change to report.
    ts::pressEnter(n);
    EXPECT_EQ(modified.count(), 1);

    // Beyond the range or the mask's one decimal: the keys are refused.
    ts::retype(n, QStringLiteral("4"));
    // The refused 4 must not take the old text with it: the field still shows 1.5, not an empty
    // text. In 1.25 below only the last key is refused, which leaves 1.2.
    EXPECT_EQ(n->text(), QStringLiteral("1.5"));
    ts::retype(n, QStringLiteral("1.25"));
    EXPECT_EQ(n->text(), QStringLiteral("1.2"));

    n->setText(QStringLiteral("0."));
    n->setFocus();
    QTest::keyClick(n, Qt::Key_Up);
    EXPECT_EQ(n->text(), QStringLiteral("1.0"));
    // One step has reached 1.0; five more would make 6.0, but the range ends at 3.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(n, Qt::Key_Up);
    EXPECT_EQ(n->text(), QStringLiteral("3.0"));
    other->setFocus();
    // All the steps together are one change, reported on leaving. The 1.2 typed earlier was
    // replaced by setText and is not reported.
    EXPECT_EQ(modified.count(), 2);
}

// Typing, a paste and an input method's text past a field's width in GBK
// bytes: the field keeps what fits, never half a character, in a line edit
// and in a box of several lines alike. A character GBK has no form for
// ("😀", "䶮" U+4DAE) is refused, and the rest of a paste is kept.
TEST_F(ControlsTest, AFieldStopsTakingTextAtItsWidthInGbkBytes)
{
    auto* line = add<SingleLineEdit>(0);
    limitWidth(line, [] { return 10; });
    auto* box = add<LimitedTextEdit>(150);
    box->setWidthLimit([] { return 10; });
    enum How { Type, Paste, Commit };
    // A letter counts one byte and a Chinese character two. "a" and four characters make 9; a
    // fifth would make 11, so the last byte stays unused. In "abcd" 6 bytes are free, so three
    // characters go in at the cursor and "cd" is kept. A selection replaced by a paste frees its
    // bytes first, and a character refused for lack of a GBK form uses none.
    struct Case {
        const char* label;
        const char* before;
        int cursor; // -1: the whole text selected
        How how;
        const char* input;
        const char* after;
    } cases[] = {
        {"Letters", "", 0, Type, "abcdefghijk", "abcdefghij"},
        {"Chinese", "", 0, Type, "张三李四王五", "张三李四王"},
        {"NoHalfCharacter", "a", 1, Type, "张三李四王", "a张三李四"},
        {"PasteAtTheEnd", "ab", 2, Paste, "一二三四五六", "ab一二三四"},
        {"PasteInTheMiddle", "abcd", 2, Paste, "一二三四", "ab一二三cd"},
        {"PasteOverTheSelection", "abcdefghij", -1, Paste, "张三李四王五", "张三李四王"},
        {"PasteIntoAFullField", "abcdefghij", 10, Paste, "x", "abcdefghij"},
        {"InputMethod", "abc", 3, Commit, "张三李四", "abc张三李"},
        {"NoGbkFormTyped", "", 0, Type, "张😀䶮三", "张三"},
        {"NoGbkFormPastedAmongOthers", "ab", 2, Paste, "😀一䶮二三四五", "ab一二三四"},
        {"NoGbkFormPastedAlone", "ab", 1, Paste, "😀䶮", "ab"},
        {"NoGbkFormCommitted", "abc", 3, Commit, "😀张䶮三", "abc张三"},
        {"NoGbkFormInAFullField", "abcdefghij", 10, Type, "😀", "abcdefghij"},
    };
    for (const Case& c : cases)
        for (QWidget* w : {static_cast<QWidget*>(line), static_cast<QWidget*>(box)}) {
            SCOPED_TRACE(std::string(c.label) + (w == line ? " line" : " box"));
            const QString before = QString::fromUtf8(c.before);
            w->setFocus();
            if (w == line) {
                // QLineEdit::setText clears the modified flag, so the check at the end tells of
                // this case's input alone. It must be set even where nothing was kept, as with "x"
                // pasted into a full field.
                line->setText(before);
                if (c.cursor < 0)
                    line->selectAll();
                else
                    line->setCursorPosition(c.cursor);
            } else {
                box->setPlainText(before);
                // textCursor() returns a copy: moving it changes nothing in the box until
                // setTextCursor hands it back.
                QTextCursor cur = box->textCursor();
                if (c.cursor < 0)
                    cur.select(QTextCursor::Document);
                else
                    cur.setPosition(c.cursor);
                box->setTextCursor(cur);
            }
            const QString input = QString::fromUtf8(c.input);
            if (c.how == Type) {
                ts::type(w, input);
            } else if (c.how == Paste) {
                ts::paste(w, input);
            } else {
                // An input method delivers its text as one event without key presses, so a limit
                // that watched only keys would miss it.
                QInputMethodEvent commit;
                commit.setCommitString(input);
                QApplication::sendEvent(w, &commit);
            }
            EXPECT_EQ(w == line ? line->text() : box->toPlainText(), QString::fromUtf8(c.after));
            // A cut text is the operator's change too: a grid or form takes it.
            EXPECT_TRUE(w != line || line->isModified());
        }
}

// The limit binds what the operator enters, not what the program sets: 8 bytes stand in a field of
// 4. Deleting still works, but typing is refused while the text is too long, as with the 6 bytes
// left after one Backspace.
TEST_F(ControlsTest, ATextTheProgramSetsPastTheWidthShowsWholeAndTakesNoMore)
{
    auto* line = add<SingleLineEdit>(0);
    limitWidth(line, [] { return 4; });
    line->setText(QStringLiteral("张三李四"));
    EXPECT_EQ(line->text(), QStringLiteral("张三李四"));
    line->setFocus();
    line->end(false);
    ts::type(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), QStringLiteral("张三李四"));
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), QStringLiteral("张三李"));
    ts::type(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), QStringLiteral("张三李")); // still past 4 bytes

    // A box of several lines: a line break is a byte like any other.
    auto* box = add<LimitedTextEdit>(150);
    box->setWidthLimit([] { return 3; });
    box->setFocus();
    ts::type(box, QStringLiteral("ab"));
    ts::pressEnter(box);
    // "ab" and the first line break fill the 3 bytes, so this second break and the "c" are
    // refused.
    ts::pressEnter(box);
    ts::type(box, QStringLiteral("c"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("ab\n"));

    // No width known: no limit, but still no character that GBK lacks.
    auto* free = add<SingleLineEdit>(300);
    limitWidth(free, [] { return 0; });
    ts::type(free, QStringLiteral("abcdefghijklmnop😀"));
    EXPECT_EQ(free->text(), QStringLiteral("abcdefghijklmnop"));
    // Such a character the program sets (a value read) shows; what is
    // typed beside it is taken.
    free->setText(QStringLiteral("䶮"));
    free->end(false);
    ts::type(free, QStringLiteral("x䶮"));
    EXPECT_EQ(free->text(), QStringLiteral("䶮x"));
}

// A field given a text wider than itself shows its start, with the whole
// text in its tooltip; a text that fits has none; what is being typed stays
// at the cursor. A line edit, an editable drop-down's line and a password
// field each in turn.
TEST_F(ControlsTest, AFieldShowsAGivenTextFromItsStartAndWholeInItsTooltip)
{
    auto* line = add<SingleLineEdit>(0);
    auto* list = add<QComboBox>(150);
    list->setEditable(true);
    limitToColumn(list, QStringLiteral("xjxxb"), QStringLiteral("year"));
    auto* secret = add<SingleLineEdit>(300);
    // A tooltip would show the password in clear, so this field must have none however long its
    // text is.
    secret->setEchoMode(QLineEdit::Password);
    const QString wide = QStringLiteral("东方西门南宫北斗一二三四五六七八九十");
    const QList<std::pair<const char*, std::function<void(const QString&)>>> fields = {
        {"line", [line](const QString& t) { line->setText(t); }},
        {"drop-down", [list](const QString& t) { list->setEditText(t); }},
        {"password", [secret](const QString& t) { secret->setText(t); }},
    };
    // The three lists run in parallel by index. The checks go to the line edit, while the resizing
    // goes to the whole control; the two differ only for the drop-down.
    const QList<QLineEdit*> edits = {line, list->lineEdit(), secret};
    const QList<QWidget*> boxes = {line, list, secret};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& [what, set] = fields[i];
        QLineEdit* e = edits[i];
        set(wide);
        e->grab(); // laid out and painted as shown
        EXPECT_EQ(e->cursorPosition(), 0) << what;
        // The cursor at position 0 does not prove that the start is in view. Its rectangle lying
        // in the left quarter of the field does.
        EXPECT_LT(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), e->width() / 4) << what;
        EXPECT_EQ(e->toolTip(), e == secret ? QString() : wide) << what;
        set(QStringLiteral("2025"));
        EXPECT_TRUE(e->toolTip().isEmpty()) << what;
        // Narrowed until the text no longer fits, it gets its tooltip.
        boxes[i]->resize(boxes[i]->height(), 30);
        EXPECT_EQ(e->toolTip(), e == secret ? QString() : QStringLiteral("2025")) << what;
        // Only the size changes here, not the text, so the tooltip has to follow a resize as well
        // as a new text.
        boxes[i]->resize(120, 30);
        EXPECT_TRUE(e->toolTip().isEmpty()) << what;
        if (e == line) {
            line->setFocus();
            line->end(false);
            ts::type(line, QStringLiteral("x"));
            // Four digits and the typed x: the cursor stays behind the x and is not sent back to
            // the start, as it is for a text the program sets.
            EXPECT_EQ(line->cursorPosition(), 5);
        }
    }
}

TEST_F(ControlsTest, AButtonsAccessibleNameFollowsItsCaption)
{
    QPushButton* b = button(&host, QStringLiteral("cb_3"), QStringLiteral("预览"), 0, 0, 457, 92);
    EXPECT_EQ(ts::accessibleName(b), QStringLiteral("预览"));
    b->setText(QStringLiteral("关闭"));
    EXPECT_EQ(ts::accessibleName(b), QStringLiteral("关闭"));
}

TEST_F(ControlsTest, TheBeepSoundsItsCount)
{
    beep(10);
    beep(10);
    // The calls are recorded at once but sound later, while events are processed, so the sum of 20
    // is waited for, at most two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxScript::beepsSounded(), 20, 2000);
    EXPECT_EQ(MessageBoxScript::beeps(), (QList<int>{10, 10}));
    beep(0);
    // Gives a beep wrongly queued for a count of 0 the chance to sound before the total is checked
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageBoxScript::beepsSounded(), 20);
}

TEST_F(ControlsTest, ACaptionGrowsToItsTextAndTheFieldAfterItMakesRoom)
{
    QWidget form;
    form.resize(800, 200);
    QLabel* roomy = staticText(&form, QStringLiteral("st_1"), QStringLiteral("参加本单位工作时间"), 40, 40, 200, 20);
    auto* field1 = singleLineEdit(&form, QStringLiteral("sle_1"), 240, 20, 300, 84);
    QLabel* tight = staticText(&form, QStringLiteral("st_2"), QStringLiteral("身份证号码"), 40, 300, 200, 60);
    auto* field2 = singleLineEdit(&form, QStringLiteral("sle_2"), 240, 300, 300, 84);
    auto* next = singleLineEdit(&form, QStringLiteral("sle_3"), 540, 300, 300, 84);
    // Taken before fitCaptions, which moves and narrows the fields. The first field has free room
    // on its right; the second ends at 540, just where the third begins.
    const QRect before1 = field1->geometry(), before2 = field2->geometry(), beforeNext = next->geometry();
    fitCaptions(&form);

    const QFontMetrics fm(roomy->font());
    EXPECT_EQ(roomy->x(), ux(40));
    EXPECT_GE(roomy->width(), fm.horizontalAdvance(roomy->text()));
    EXPECT_GE(roomy->height(), fm.height());
    // The caption grows in height around its middle, so it stays level with where it was placed.
    EXPECT_EQ(roomy->geometry().center().y(), QRect(ux(40), uy(40), ux(200), uy(20)).center().y());
    // Room on its right: the field moves and keeps its width.
    EXPECT_GT(field1->x(), roomy->x() + fm.horizontalAdvance(roomy->text()));
    EXPECT_EQ(field1->width(), before1.width());
    // None: the field starts later and gives up that much width.
    EXPECT_GT(field2->x(), tight->x() + fm.horizontalAdvance(tight->text()));
    EXPECT_EQ(field2->geometry().right(), before2.right());
    EXPECT_EQ(next->geometry(), beforeNext);
}

TEST_F(ControlsTest, ALineWidensToItsRightUpToItsNeighbourThenWrapsIntoTheRoomBelow)
{
    QWidget form;
    form.resize(ux(2000), uy(1000));
    // The line spans 100 to 500. It may widen until the field at 1200 and, once wrapped, grow down
    // until the field at 400.
    LineText* line = lineText(&form, QStringLiteral("st_20"), 100, 100, 400, 96, Qt::red, 12);
    auto* beside = singleLineEdit(&form, QStringLiteral("sle_1"), 1200, 100, 400, 92);
    auto* below = singleLineEdit(&form, QStringLiteral("sle_2"), 100, 400, 1500, 92);
    const QRect place = line->geometry();
    const QFontMetrics fm(line->font());

    line->setText(QStringLiteral("原因："));
    EXPECT_EQ(line->geometry(), place);
    EXPECT_FALSE(line->wordWrap());

    const QString wider = QStringLiteral("原因：不在职不享受。");
    // If the font made this text fit the original width, the widening below would prove nothing.
    ASSERT_GT(fm.horizontalAdvance(wider), place.width());
    line->setText(wider);
    EXPECT_FALSE(line->wordWrap());
    EXPECT_EQ(line->pos(), place.topLeft());
    EXPECT_GE(line->contentsRect().width(), fm.horizontalAdvance(wider));
    EXPECT_LT(line->geometry().right(), beside->x());

    const QString longest = wider + wider + wider;
    line->setText(longest);
    EXPECT_TRUE(line->wordWrap());
    EXPECT_EQ(line->pos(), place.topLeft());
    EXPECT_LT(line->geometry().right(), beside->x());
    EXPECT_LT(line->geometry().bottom(), below->y());
    EXPECT_GE(line->height(), fm.boundingRect(line->contentsRect(), Qt::TextWordWrap, longest).height());
    // One write for each text set so far; changing the geometry and the wrapping adds none.
    EXPECT_EQ(line->writes(), 3u);

    // The place is worked out anew from the original one for each text, so an emptied line shrinks
    // back and does not keep the size of the longest.
    line->setText({});
    EXPECT_EQ(line->geometry(), place);
    EXPECT_FALSE(line->wordWrap());
}

} // namespace

namespace {

// A window with nothing in it, only there to take the focus from the host and be closed again.
class Dialog : public pf::Window {
public:
    Dialog() : Window(QStringLiteral("w_probe_modal"), QStringLiteral("对话"), WindowKind::Dialog, 1000, 600) {}
};

TEST_F(ControlsTest, AModalWindowAHandlerOpensGivesTheFocusBackWhenItCloses)
{
    auto* e = add<SingleLineEdit>(0);
    QSignalSpy lost(e, &SingleLineEdit::losefocus);
    WindowRegistry::registerWindow(QStringLiteral("w_probe_modal"), [] { return new Dialog; });
    e->setFocus();
    // Opening returns while the window is still up, so the test goes on and has to wait until the
    // window is active before it looks at the counts.
    QWidget* d = WindowRegistry::open(QStringLiteral("w_probe_modal"), OpenAs::Modal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(lost.count(), 0);
    static_cast<Window*>(d)->closeWindow();
    // The host becomes active again only through the event loop, and the field has the focus only
    // after that.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(lost.count(), 0);
}

} // namespace
