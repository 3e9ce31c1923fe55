#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pf {

namespace {
bool g_scripted = false;
std::deque<int> g_answers;
QList<BoxRecord> g_boxes;
QList<int> g_beeps;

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
} // namespace

int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons, int defaultButton)
{
    if (buttons == Buttons::OK)
        defaultButton = 1;
    int answer = defaultButton;
    if (g_scripted) {
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        }
        if (buttons == Buttons::OK)
            answer = 1;
    } else {
        QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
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
        box.exec();
        answer = box.clickedButton() == first ? 1 : 2;
    }
    g_boxes << BoxRecord{title, text, icon, buttons, defaultButton, answer};
    return answer;
}

void beep(int count)
{
    g_beeps << count;
    if (!g_scripted)
        QApplication::beep();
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
void MessageBoxScript::clear()
{
    g_answers.clear();
    g_boxes.clear();
    g_beeps.clear();
}

} // namespace pf
