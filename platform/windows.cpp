/*
 * Turns layout units into pixel geometry and opens windows by name, keeping one recorded instance
 * for a name. A factory registered under the name builds the widget on the first open; the widget
 * is recorded, framed as sheet, modal or top-level window, given its open event and then shown.
 * The `pf_opened` property set after showing lets a later lookup tell a closed window from one
 * still being opened. The tables and the sheet area are shared by the whole program, and the area
 * must be set before a sheet can open as one.
 */
#include "platform/windows.h"
#include "platform/controls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <cmath>

namespace pf {

// One layout unit is 7/32 of a pixel across and 8/32 down.
static constexpr double kUnitX = 7.0 / 32.0;
static constexpr double kUnitY = 8.0 / 32.0;

// Rounds to the nearest pixel, so a trip back is not exact: 100 units are 21.875, hence 22 pixels,
// which give about 100.57 units.
int ux(double units) { return static_cast<int>(std::lround(units * kUnitX)); }
int uy(double units) { return static_cast<int>(std::lround(units * kUnitY)); }
double pxToUnitsX(int px) { return px / kUnitX; }
double pxToUnitsY(int px) { return px / kUnitY; }

QRect unitRect(const QRect& units)
{
    // Width and height are rounded apart from the corner, so edges can differ by a pixel: x 2 with
    // width 2 gives 0 and 0, although ux(4) is 1.
    return QRect(ux(units.x()), uy(units.y()), ux(units.width()), uy(units.height()));
}

void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(unitRect(QRect(x, y, width, height)));
}

void placeInWindow(QWidget* w, const QRect& units)
{
    // The window's corner as the parent sees it: the parents' own offsets in
    // pixels, so a control in a group box lands where one beside it would.
    QPoint origin;
    // Parents must already stand in their final place, as their positions are read now. With a
    // group box 10 pixels in, x 320 is 70 pixels in the window and 60 in the box.
    for (QWidget* p = w->parentWidget(); p && !qobject_cast<Window*>(p) && !p->isWindow(); p = p->parentWidget())
        origin += p->pos();
    w->setGeometry(unitRect(units).translated(-origin));
}

Window::Window(const QString& name, const QString& title, WindowKind kind, int widthUnits, int heightUnits,
               QWidget* parent)
    : QWidget(parent), m_kind(kind), m_unitSize(widthUnits, heightUnits)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ux(widthUnits), uy(heightUnits));
    if (kind != WindowKind::Main)
        setFixedSize(ux(widthUnits), uy(heightUnits));
}

void Window::closeWindow()
{
    // A sheet is closed through its frame, which closes the widget inside as well.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

namespace {
QHash<QString, WindowRegistry::Factory>& factories()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static QHash<QString, WindowRegistry::Factory> f;
    return f;
}
QHash<QString, QPointer<QWidget>>& instances()
{
    // A deleted window's pointer turns null by itself; its entry may stay until the name is opened
    // again.
    static QHash<QString, QPointer<QWidget>> i;
    return i;
}
QPointer<QMdiArea> g_area;

WindowKind kindOf(QWidget* w)
{
    if (auto* pw = qobject_cast<Window*>(w))
        return pw->kind();
    // Any other widget counts as Main, so it gets minimise and maximise buttons and, as a sheet,
    // fills the area.
    return WindowKind::Main;
}

void runOpen(QWidget* w)
{
    if (auto* pw = qobject_cast<Window*>(w))
        pw->onOpen();
    else if (auto* o = dynamic_cast<Openable*>(w))
        o->onOpen();
}

// When a modal window closes, the window that opened it takes the keyboard
// again, as a window manager gives it back (and where none runs).
class GiveBackOnHide : public QObject {
public:
    GiveBackOnHide(QWidget* modal, QWidget* opener) : QObject(modal), m_opener(opener)
    {
        // The filter is a child of the modal window it watches and is deleted with it.
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && m_opener && m_opener->isVisible())
            m_opener->activateWindow();
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> m_opener;
};

void bringToFront(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        if (auto* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->showNormal();
        sub->raise();
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
}
} // namespace

void WindowRegistry::registerWindow(const QString& name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString& name)
{
    return factories().contains(name);
}

QStringList WindowRegistry::names()
{
    QStringList out = factories().keys();
    out.sort();
    return out;
}

QWidget* WindowRegistry::find(const QString& name)
{
    QWidget* w = instances().value(name).data();
    // A window closed but not yet deleted is gone already.
    QWidget* frame = w && qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    // Without the property, a window whose open event is still running, hidden until then, would
    // be taken for closed and could be built twice.
    if (w && w->property("pf_opened").toBool() && frame->isHidden()) {
        instances().remove(name);
        return nullptr;
    }
    return w;
}

void WindowRegistry::setSheetArea(QMdiArea* area)
{
    g_area = area;
}

QMdiArea* WindowRegistry::sheetArea()
{
    return g_area.data();
}

QWidget* WindowRegistry::open(const QString& name, OpenAs how)
{
    // An open window keeps the form it was first opened in, whatever `how` says, and its open
    // event does not run again.
    if (QWidget* w = find(name)) {
        bringToFront(w);
        return w;
    }
    auto it = factories().constFind(name);
    if (it == factories().constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (!w)
        return nullptr;
    w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Recorded before the open event, so code run by that event finds this instance by name.
    instances().insert(name, w);
    const WindowKind kind = kindOf(w);

    // With no area set, or once it is destroyed, a sheet opens as a top-level window below.
    if (how == OpenAs::Sheet && g_area) {
        Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if (kind == WindowKind::Main)
            flags |= Qt::WindowMinMaxButtonsHint;
        // This makes the frame the widget's parent, which find, bringToFront, closeWindow and
        // closeAll use to recognise a sheet.
        QMdiSubWindow* sub = g_area->addSubWindow(w, flags);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        if (kind == WindowKind::Main)
            sub->setGeometry(g_area->viewport()->rect());
        else
            sub->adjustSize();
        runOpen(w);
        fitCaptions(w);
        sub->show();
        w->setProperty("pf_opened", true);
        g_area->setActiveSubWindow(sub);
        return w;
    }

    if (how == OpenAs::Modal) {
        w->setParent(nullptr);
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if (kind == WindowKind::Main)
            flags |= Qt::WindowMinMaxButtonsHint;
        else
            flags |= Qt::MSWindowsFixedSizeDialogHint;
        w->setWindowFlags(flags);
        // Modality takes effect only if set before the window is shown. Nothing waits here: the
        // caller gets the window back while it is still open.
        w->setWindowModality(Qt::ApplicationModal);
        // Read before showing, while the opener is still the active window.
        if (QWidget* opener = QApplication::activeWindow())
            new GiveBackOnHide(w, opener);
        centreOnScreen(w);
        runOpen(w);
        fitCaptions(w);
        w->show();
        w->setProperty("pf_opened", true);
        w->activateWindow();
        return w;
    }

    // Top-level: the login and the frame.
    runOpen(w);
    fitCaptions(w);
    w->show();
    w->setProperty("pf_opened", true);
    w->activateWindow();
    return w;
}

void WindowRegistry::closeAll()
{
    // Works on a copy, since closing a window can run code that changes the table.
    const auto all = instances();
    for (const QPointer<QWidget>& p : all) {
        if (!p)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            sub->close();
        else
            p->close();
    }
    instances().clear();
}

void centreOnScreen(QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect g = s->availableGeometry();
    const QSize size = w->frameGeometry().size().isValid() ? w->size() : w->sizeHint();
    // On a 1920 by 1040 area at 0,0 an 800 by 600 window goes to 560,220; one 2000 wide starts at
    // -40.
    w->move(g.x() + (g.width() - size.width()) / 2, g.y() + (g.height() - size.height()) / 2);
}

} // namespace pf
