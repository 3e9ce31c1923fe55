#pragma once
// Windows of the program: one instance per window name, opened as a sheet of
// the frame, as an application-modal window or as a top-level window. Windows
// never include each other; they open one another by name through here.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QMdiArea;

namespace pf {

// Layout units to pixels and back, in one place.
int ux(double units);
int uy(double units);
double pxToUnitsX(int px);
double pxToUnitsY(int px);
// A rectangle in layout units as pixels.
QRect unitRect(const QRect& units);
// Position and size a widget in layout units of its parent.
void place(QWidget* w, int x, int y, int width, int height);
// Position and size a widget in layout units of the window it stands in,
// whatever parent (a group box) holds it.
void placeInWindow(QWidget* w, const QRect& units);

// A control's tab value, as a window's control table gives it. 0: no tab stop
// (a click still gives it the focus where it took one). Above 0: Tab visits
// the controls in ascending value, those sharing a value in the order listed.
struct TabValue {
    const char* name;
    int value;
};
using TabValues = QList<TabValue>;

// Sets the focus chain of `host` (a window, or a form inside one) and how each
// listed control takes the focus, from its tab values; controls are found by
// name. A control with a value above 0 is a tab stop, display-only or not. A
// control that takes no focus itself but holds fields (a form) stands for its
// fields, in their own order. A grid in the table keeps Tab between its
// cells only where a cell takes typing, and passes it on from its last cell
// (GridView); otherwise Tab goes on from it. A
// window that gives no control the focus itself opens with it on its first
// stop.
void setTabValues(QWidget* host, const TabValues& values);

enum class WindowKind { Main, Dialog, Bare };
enum class OpenAs { TopLevel, Sheet, Modal };

// A window of the program. onOpen() is its open event: it runs once, when the
// single instance is first shown. Its create and destroy events are the
// constructor, which builds the controls, and the destructor. The controls'
// events come from Qt's signals: clicked from QAbstractButton::clicked;
// modified and losefocus from the fields of platform/controls.h;
// selectionchanged from QComboBox::activated (a pick, never a typed text);
// doubleclicked from GridView::rowDoubleClicked (platform/dataviews.h).
class Window : public QWidget {
    Q_OBJECT
public:
    Window(const QString& name, const QString& title, WindowKind kind, int widthUnits, int heightUnits,
           QWidget* parent = nullptr);
    QString windowName() const { return objectName(); }
    WindowKind kind() const { return m_kind; }
    QSize unitSize() const { return m_unitSize; }
    virtual void onOpen() {}
    // Close the window (and its sheet frame when it is one).
    void closeWindow();

private:
    WindowKind m_kind;
    QSize m_unitSize;
};

// Something that has an open event but is not a pf::Window (the frame).
class Openable {
public:
    virtual ~Openable() = default;
    virtual void onOpen() = 0;
};

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    static void registerWindow(const QString& name, Factory factory);
    static bool isRegistered(const QString& name);
    // Every registered window name, sorted.
    static QStringList names();
    // Open: opens the single instance, or brings it to the front when it is open.
    // Returns the window, or nullptr when no window of that name exists.
    static QWidget* open(const QString& name, OpenAs how);
    static QWidget* find(const QString& name);
    static void setSheetArea(QMdiArea* area);
    static QMdiArea* sheetArea();
    // Closes every instance (tests).
    static void closeAll();
};

// Centres a top-level window on its screen.
void centreOnScreen(QWidget* w);

} // namespace pf
