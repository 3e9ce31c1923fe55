#include "platform/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace pf {

namespace {
bool g_scripted = false;
std::deque<int> g_answers;
QList<BoxRecord> g_boxes;
QList<int> g_beeps;
int g_sounded = 0;
int g_beepsDue = 0;

QMessageBox::Icon qtIcon(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::StopSign: return QMessageBox::Critical;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Answers a scripted box the way an operator would: once it is shown and has
// taken the focus, its button is clicked. It goes before the box does, so no
// event of the box's destruction reaches it.
class ScriptedAnswer : public QObject {
public:
    ScriptedAnswer(QMessageBox* box, QAbstractButton* button) : m_box(box), m_button(button)
    {
        box->installEventFilter(this);
        // A platform that never activates the box still gets its answer.
        QTimer::singleShot(500, this, [this] { click(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_box && e->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, [this] { click(); });
        return QObject::eventFilter(watched, e);
    }

private:
    void click()
    {
        if (m_box && m_box->isVisible() && m_button)
            m_button->click();
    }
    QPointer<QMessageBox> m_box;
    QPointer<QAbstractButton> m_button;
};

// The window that was active before the box takes the keyboard again, as a
// window manager gives it back when a modal box closes.
void giveBackFocus(QWidget* window)
{
    if (!window || !window->isVisible() || QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < 200)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

void soundDueBeeps()
{
    if (g_beepsDue <= 0)
        return;
    --g_beepsDue;
    ++g_sounded;
    if (!g_scripted)
        QApplication::beep();
    // Spaced so that a count is heard as that many beeps.
    QTimer::singleShot(g_scripted ? 0 : 150, qApp, soundDueBeeps);
}
} // namespace

int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons, int defaultButton)
{
    if (buttons == Buttons::OK)
        defaultButton = 1;
    QPointer<QWidget> before = QApplication::activeWindow();
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, before);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (buttons) {
    case Buttons::OK:
        first = box.addButton(QMessageBox::Ok);
        break;
    case Buttons::OKCancel:
        first = box.addButton(QMessageBox::Ok);
        second = box.addButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        break;
    }
    box.setDefaultButton(defaultButton == 2 && second ? second : first);
    box.setEscapeButton(second ? second : first);
    std::unique_ptr<ScriptedAnswer> answerer;
    if (g_scripted) {
        // A real box all the same: it takes the focus as a shown box does.
        int scripted = defaultButton;
        if (!g_answers.empty()) {
            scripted = g_answers.front();
            g_answers.pop_front();
        }
        answerer = std::make_unique<ScriptedAnswer>(&box, scripted == 2 && second ? second : first);
    }
    box.exec();
    const int answer = box.clickedButton() == first ? 1 : 2;
    giveBackFocus(before);
    g_boxes << BoxRecord{title, text, icon, buttons, defaultButton, second ? answer : 1};
    return second ? answer : 1;
}

void beep(int count)
{
    g_beeps << count;
    if (count <= 0)
        return;
    const bool idle = g_beepsDue == 0;
    g_beepsDue += count;
    if (idle)
        soundDueBeeps();
}

void MessageBoxScript::enable(bool on) { g_scripted = on; }
bool MessageBoxScript::enabled() { return g_scripted; }
void MessageBoxScript::answer(int button) { g_answers.push_back(button); }
QList<BoxRecord> MessageBoxScript::boxes() { return g_boxes; }
QList<BoxRecord> MessageBoxScript::take()
{
    QList<BoxRecord> b = g_boxes;
    g_boxes.clear();
    return b;
}
QList<int> MessageBoxScript::beeps() { return g_beeps; }
int MessageBoxScript::beepsSounded() { return g_sounded; }
void MessageBoxScript::clear()
{
    g_answers.clear();
    g_boxes.clear();
    g_beeps.clear();
    g_sounded = 0;
    g_beepsDue = 0;
}

} // namespace pf
