#pragma once
// Windows of the program: one instance per window name, opened as a sheet of
// the frame, as an application-modal window or as a top-level window. Windows
// never include each other; they open one another by name through here.
#include <QHash>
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

enum class WindowKind { Main, Dialog, Bare };
enum class OpenAs { TopLevel, Sheet, Modal };

// A window of the program. onOpen() is its open event: it runs once, when the
// single instance is first shown.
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
    // Opens the single instance, or brings it to the front when it is open.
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
