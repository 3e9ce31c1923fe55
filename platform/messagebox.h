#pragma once
// Every message box of the program goes through here, so tests can answer
// them and read back what was shown.
#include <QList>
#include <QString>
#include <deque>

namespace pf {

enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo };

struct BoxRecord {
    QString title;
    QString text;
    Icon icon;
    Buttons buttons;
    int defaultButton; // 1 or 2
    int answer;        // 1 first button, 2 second
};

// Shows the box and returns 1 for the first button (OK, Yes), 2 for the second.
int messageBox(const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int defaultButton = 1);

// The system beep, sounded `count` times one after another; it does not wait
// for them.
void beep(int count);

// Test seam: in scripted mode each box is shown and takes the focus as a real
// one does, and is answered at once with the next scripted answer, or its
// default button when none is left; beeps are counted, not heard.
class MessageBoxScript {
public:
    static void enable(bool on = true);
    static bool enabled();
    static void answer(int button); // queue an answer
    static QList<BoxRecord> boxes();
    static QList<BoxRecord> take(); // returns and clears the record
    static QList<int> beeps();
    // Beeps sounded so far (a count of 10 sounds ten).
    static int beepsSounded();
    static void clear();
};

} // namespace pf
