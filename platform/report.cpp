/*
 * Turns a list of positioned objects and one row of a DataStore into a drawn form. Every output
 * goes through ReportLayout::render, which differs between screen, preview and paper only by its
 * UnitMapping and the painter's transform. Computed fields are parsed afresh each time they are
 * shown. ReportView owns the store, the layout and the editors: store changes reach the editors
 * through an observer, and edits return through commit(), which writes to row 1. Because typed
 * text reaches the store only on commit, printing and preview switches call acceptText() first.
 */
#include "platform/report.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/filedialog.h"
#include "platform/heldfiles.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/windows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <optional>

namespace pf {

// The values follow the member order of ReportObject, so reordering its members breaks these
// builders. tabOrder and limit keep their default of 0, which leaves an object display only until
// the caller sets a tab order.
ReportObject reportText(const QString& name, const QString& text, int x, int y, int w, int h, Qt::Alignment align,
                        int points, bool bold)
{
    return {ReportItem::Text, name, text, x, y, w, h, points, bold, align, false};
}

ReportObject reportColumn(const QString& name, const QString& column, int x, int y, int w, int h,
                          Qt::Alignment align, bool wrap)
{
    return {ReportItem::Column, name, column, x, y, w, h, 10, false, align, wrap};
}

ReportObject reportCompute(const QString& name, const QString& expression, int x, int y, int w, int h,
                           Qt::Alignment align)
{
    return {ReportItem::Compute, name, expression, x, y, w, h, 10, false, align, false};
}

ReportObject reportLine(const QString& name, int x1, int y1, int x2, int y2)
{
    // Width and height are signed differences: a line from (100, 50) to (20, 50) is stored with
    // width -80 and height 0. extent() allows for that, and render() adds the width back to x to
    // reach the end point.
    return {ReportItem::Line, name, {}, x1, y1, x2 - x1, y2 - y1, 10, false, Qt::AlignLeft, false};
}

// --- computed fields -------------------------------------------------------

namespace {

QString valueText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return numberText(v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return dateText(v.toDate());
    return v.toString();
}

// Only a double counts as a number, which is why column values and date parts are converted to
// double before '+' sees them.
bool isNumber(const QVariant& v) { return v.typeId() == QMetaType::Double; }

// Recursive descent over: sum := term ('+' term)*; term := 'text' | number |
// name | name '(' [sum (',' sum)*] ')'.
class ComputeParser {
public:
    ComputeParser(const QString& text, const DataStore& store, int row) : m_s(text), m_store(store), m_row(row) {}

    // The whole text must be used up. For "1 2" the sum stops after the 1 with text left over, so
    // the result is nothing rather than 1.
    std::optional<QVariant> run()
    {
        auto v = sum();
        skipBlanks();
        if (!v || m_pos != m_s.size())
            return std::nullopt;
        return v;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Works from left to right, adding only while both sides are numbers. So 1 + 2 + 'x' gives
    // "3x", but 'x' + 1 + 2 gives "x12", because the left side has turned into text by the time
    // the 2 is read.
    std::optional<QVariant> sum()
    {
        auto left = term();
        while (left && take(u'+')) {
            auto right = term();
            if (!right)
                return std::nullopt;
            if (isNumber(*left) && isNumber(*right))
                left = QVariant(left->toDouble() + right->toDouble());
            else
                left = QVariant(valueText(*left) + valueText(*right));
        }
        return left;
    }

    std::optional<QVariant> term()
    {
        skipBlanks();
        if (m_pos >= m_s.size())
            return std::nullopt;
        const QChar c = m_s[m_pos];
        if (c == u'\'' || c == u'"')
            return literal(c);
        if (c.isDigit())
            return number();
        if (c.isLetter() || c == u'_')
            return nameOrCall();
        return std::nullopt;
    }

    // Starts with m_pos on the opening quote and ends just past the closing one. There is no
    // escape: a text holding one kind of quote has to be enclosed in the other kind.
    std::optional<QVariant> literal(QChar quote)
    {
        const qsizetype end = m_s.indexOf(quote, m_pos + 1);
        if (end < 0)
            return std::nullopt;
        const QString text = m_s.mid(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        return QVariant(text);
    }

    std::optional<QVariant> number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double v = m_s.mid(start, m_pos - start).toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }

    // The name is lowered, so function names match in any case. Only a following '(' makes it a
    // call; take() skips blanks before it.
    std::optional<QVariant> nameOrCall()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == u'_'))
            ++m_pos;
        const QString name = m_s.mid(start, m_pos - start).toLower();
        if (!take(u'('))
            return columnValue(name);
        QVariantList args;
        // An empty argument list is tested first, because sum() fails on a ')'.
        if (!take(u')')) {
            do {
                auto a = sum();
                if (!a)
                    return std::nullopt;
                args << *a;
            } while (take(u','));
            if (!take(u')'))
                return std::nullopt;
        }
        return call(name, args);
    }

    // An unknown column fails the whole expression, while a null value is an empty text. A null in
    // a numeric column therefore makes '+' join instead of add: null + 5 gives "5" as text.
    std::optional<QVariant> columnValue(const QString& name) const
    {
        const int c = m_store.def().columnIndex(name);
        if (c < 0)
            return std::nullopt;
        const QVariant v = m_store.item(m_row, c);
        if (v.isNull() || m_store.def().columns[c].type == ColType::Text)
            return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
        return QVariant(v.toDouble());
    }

    // Takes exactly one argument, either a date as it is or a text that parses as one. Anything
    // else gives nothing, and the calling expression fails.
    static std::optional<QDate> dateOf(const QVariantList& args)
    {
        if (args.size() != 1)
            return std::nullopt;
        if (args[0].typeId() == QMetaType::QDate)
            return args[0].toDate();
        const QDate d = parseDateText(args[0].toString());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }

    // today() and string() are settled first because they need no date argument; every name after
    // them does. Date parts come back as doubles so that '+' adds them: in March, month(today()) +
    // 1 is 4.
    static std::optional<QVariant> call(const QString& name, const QVariantList& args)
    {
        if (name == u"today" && args.isEmpty())
            return QVariant(Clock::today());
        if (name == u"string" && args.size() == 1)
            return QVariant(valueText(args[0]));
        const auto d = dateOf(args);
        if (!d)
            return std::nullopt;
        if (name == u"year")
            return QVariant(double(d->year()));
        if (name == u"month")
            return QVariant(double(d->month()));
        if (name == u"day")
            return QVariant(double(d->day()));
        return std::nullopt;
    }

    // The text and the store are held by reference, so a parser must not outlive them;
    // computeText() uses one within a single statement.
    const QString& m_s;
    const DataStore& m_store;
    int m_row;
    qsizetype m_pos = 0;
};

} // namespace

QString computeText(const QString& expression, const DataStore& store, int row)
{
    const auto v = ComputeParser(expression, store, row).run();
    return v ? valueText(*v) : QString();
}

// --- units onto devices ----------------------------------------------------

// Layout units per inch at the screen's 96 dpi, from the one conversion.
static double unitsPerInchX() { return pxToUnitsX(96); }
static double unitsPerInchY() { return pxToUnitsY(96); }

UnitMapping UnitMapping::forDevice(const QPaintDevice& device, QPointF origin)
{
    return {double(device.logicalDpiX()), double(device.logicalDpiY()), origin};
}

// Units become inches and then device dots. A length of pxToUnitsX(96) units is one inch, so at
// dpiX 600 it covers 600 dots, and at the default 96 it covers 96.
double UnitMapping::x(double units) const { return origin.x() + units * dpiX / unitsPerInchX(); }
double UnitMapping::y(double units) const { return origin.y() + units * dpiY / unitsPerInchY(); }

QRectF UnitMapping::rect(int x0, int y0, int w, int h) const
{
    // Both corners are mapped, not a corner and a size: x(w) would add the origin to the width. It
    // also makes boxes that touch in layout units share the same edge on the device.
    return QRectF(QPointF(x(x0), y(y0)), QPointF(x(x0 + w), y(y0 + h)));
}

// --- layout ----------------------------------------------------------------

const ReportObject* ReportLayout::object(const QString& name) const
{
    // With duplicate names the first object in the list wins.
    for (const ReportObject& o : m_objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

bool ReportLayout::setText(const QString& name, const QString& text)
{
    for (ReportObject& o : m_objects)
        if (o.name == name && o.kind == ReportItem::Text) {
            o.text = text;
            return true;
        }
    return false;
}

QString ReportLayout::text(const QString& name) const
{
    const ReportObject* o = object(name);
    return o && o->kind == ReportItem::Text ? o->text : QString();
}

// Codes are compared by the text form of the stored value. A value without an entry in the code
// table shows as itself, and a null is never looked up, so it cannot pick up the label of an empty
// code.
static QString columnText(const DataStore& store, const QString& column, int row)
{
    const int c = store.def().columnIndex(column);
    if (c < 0)
        return {};
    const Column& col = store.def().columns[c];
    const QVariant v = store.item(row, c);
    const QString text = DataStore::valueToText(col, v);
    for (const CodeItem& i : col.codeTable)
        if (!v.isNull() && i.value.toString() == text)
            return i.label;
    return text;
}

QString ReportLayout::shownText(const ReportObject& o, const DataStore& store, int row) const
{
    switch (o.kind) {
    case ReportItem::Text:
        return o.text;
    case ReportItem::Column:
        return columnText(store, o.text, row);
    case ReportItem::Compute:
        return computeText(o.text, store, row);
    case ReportItem::Line:
        break;
    }
    return {};
}

QRect ReportLayout::extent() const
{
    QRect r;
    // Negative sizes are turned round and each side is at least 1, so a flat line still takes up
    // room: the one from (100, 50) to (20, 50) counts as 80 by 1 starting at x 20.
    for (const ReportObject& o : m_objects)
        r = r.united(QRect(QPoint(std::min(o.x, o.x + o.width), std::min(o.y, o.y + o.height)),
                           QSize(std::max(1, std::abs(o.width)), std::max(1, std::abs(o.height)))));
    return r;
}

namespace {
// The reports' Song face, on screen as on paper. Its glyphs each stand for
// one character, so the text of a printed PDF reads back as printed: the
// usual faces share a glyph between an ideograph and its radical form, and
// the PDF's text map then names the radical. They still give the characters
// it lacks, and bold text, which it has no face for (the title, "请假条").
QFont reportFont(int points, bool bold)
{
    QFont f = songti(points, bold);
    if (!bold)
        f.setFamilies(QStringList{QStringLiteral("AR PL UMing CN")} + f.families());
    return f;
}
} // namespace

void ReportLayout::render(QPainter& p, const UnitMapping& m, const DataStore& store, int row,
                          bool withEditable) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A hairline on screen keeps its thickness on paper, and stays one
    // pixel on a page drawn scaled down.
    QPen pen(Qt::black, std::max(1.0, m.dpiY / 96.0));
    // m22 is the painter's vertical scale. A preview at 0.5 would thin a one-pixel pen to half a
    // pixel, and a cosmetic pen ignores the scale. On a 600 dpi printer the painter is not scaled
    // and the pen is 600 / 96 = 6.25 dots wide.
    pen.setCosmetic(p.worldTransform().m22() < 1.0);
    p.setPen(pen);
    const double deviceDpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    for (const ReportObject& o : m_objects) {
        if (!withEditable && o.editable())
            continue;
        if (o.kind == ReportItem::Line) {
            p.drawLine(QPointF(m.x(o.x), m.y(o.y)), QPointF(m.x(o.x + o.width), m.y(o.y + o.height)));
            continue;
        }
        QFont f = reportFont(o.points, o.bold);
        // Qt turns points into pixels with the device's own dpi, while the boxes follow the
        // mapping's. The factor makes the text follow the mapping too: on a 120 dpi screen mapped
        // at 96, 10 points become 10 * 96 / 120 = 8, which is as many pixels as 10 points take at
        // 96 dpi.
        f.setPointSizeF(o.points * m.dpiY / deviceDpi);
        // Unhinted glyphs break lines at the same words on screen, in the
        // preview and on paper.
        f.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(f);
        // Single-line fields may run over their box rather than lose letters.
        const int flags = int(o.align) | (o.wrap ? Qt::TextWordWrap : Qt::TextDontClip);
        p.drawText(m.rect(o.x, o.y, o.width, o.height), flags, shownText(o, store, row));
    }
    p.restore();
}

// --- printing --------------------------------------------------------------

namespace {
QPrinter* g_printer = nullptr;
// Runs as a post routine when the application object is destroyed, so the printer does not linger
// until static destruction. Clearing the pointer lets a later currentPrinter() make a new one
// instead of returning a deleted one.
void freePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}
} // namespace

QPrinter& currentPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(freePrinter);
    }
    return *g_printer;
}

// A PDF needs only a file name. A real printer must also be known to the system at this moment,
// since a name alone may belong to one that has been removed.
bool hasDestination(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

int printReport(const ReportLayout& layout, const DataStore& store, int row, QPrinter& printer)
{
    // Both refusals come before the painter begins, because beginning is what opens the output.
    if (!hasDestination(printer))
        return -1;
    if (printer.outputFormat() == QPrinter::PdfFormat && heldOpen(printer.outputFileName()))
        return -1; // a file named for the output that is the database: never written over

    QPainter p;
    if (!p.begin(&printer))
        return -1;
    layout.render(p, UnitMapping::forDevice(printer), store, row);
    // Output can still fail while it is being finished, so the result of end() decides, not that
    // of begin().
    return p.end() ? 1 : -1;
}

int printSetup(QWidget* parent)
{
    // The dialog works on the shared printer itself, so an accepted choice needs no copying back.
    QPrintDialog dialog(&currentPrinter(), parent);
    const FileViewsByName byName(&dialog); // its file field lists folders too
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted ? 1 : -1;
}

// --- the view --------------------------------------------------------------

// The drawing surface inside the view's scroll area.
class ReportCanvas : public QWidget {
public:
    explicit ReportCanvas(ReportView* view) : QWidget(view), m_view(view) {}

    // Resizes only on a real difference but repaints regardless, since a new text or value can
    // leave the size as it was.
    void updateSize()
    {
        const QSize s = m_view->isPreview() ? previewGeometry().canvas : normalSize();
        if (s != size())
            resize(s);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_view->isPreview())
            paintPreview(p);
        else
            paintNormal(p);
    }

private:
    static constexpr int kMargin = 16; // pixels round the form or the page

    struct Preview {
        QSize canvas;
        QRectF page;       // pixels
        QPointF formAt;    // pixels: layout (0, 0) on the page
        double scale = 1;  // page pixels per screen pixel
    };

    // Layout (0, 0) sits at the canvas corner, so the margin is added only on the right and at the
    // bottom.
    QSize normalSize() const
    {
        const QRect e = m_view->reportLayout().extent();
        return QSize(ux(e.right()) + kMargin, uy(e.bottom()) + kMargin);
    }

    // The page of the current printer, fitted to the view's width.
    Preview previewGeometry() const
    {
        const QPageLayout pl = currentPrinter().pageLayout();
        const QRectF full = pl.fullRect(QPageLayout::Inch);
        const QRectF paint = pl.paintRect(QPageLayout::Inch);
        const int avail = std::max(1, m_view->viewport()->width() - 2 * kMargin);
        // With a page 8 inches wide, 400 free pixels give 50 dpi and a scale of 0.52; 800 would
        // give 100 and are held to 96, true screen size. Below 24 dpi the page stops shrinking and
        // the view scrolls instead. The 0.1 guards against dividing by a zero page width.
        const double dpi = std::clamp(avail / std::max(0.1, full.width()), 24.0, 96.0);
        Preview v;
        v.page = QRectF(kMargin, kMargin, full.width() * dpi, full.height() * dpi);
        v.canvas = QSize(int(v.page.width()) + 2 * kMargin, int(v.page.height()) + 2 * kMargin);
        // The form starts at the corner of the printable area, not of the sheet, because that is
        // where a QPrinter that is not in full-page mode puts its painter's origin.
        v.formAt = v.page.topLeft() + QPointF(paint.left() * dpi, paint.top() * dpi);
        v.scale = dpi / 96.0;
        return v;
    }

    void paintNormal(QPainter& p)
    {
        p.fillRect(rect(), Qt::white);
        // While editing, the fields under the editors are left out, so that painted text does not
        // show beside or behind them.
        m_view->reportLayout().render(p, UnitMapping{}, m_view->store(), 1, !m_view->isEditing());
    }

    void paintPreview(QPainter& p)
    {
        const Preview v = previewGeometry();
        p.fillRect(rect(), palette().color(QPalette::Mid));
        p.fillRect(v.page, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(v.page);
        // The form is laid out at screen size and scaled as a whole, so its
        // lines break where they do on paper, not where a small font would.
        p.translate(v.formAt);
        // Scaling after the move keeps formAt in canvas pixels; the other way round the offset
        // would shrink as well.
        p.scale(v.scale, v.scale);
        m_view->reportLayout().render(p, UnitMapping{}, m_view->store(), 1);
    }

    // Not owned: the view owns this canvas as its scroll widget.
    ReportView* m_view;
};

// --- editing -----------------------------------------------------------------

ListField::ListField(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

// The value is saved first because clear() drops it, and adding to an empty combo box selects the
// first item by itself. Restoring through setValue() also sorts the value anew: one missing from
// the new list becomes unlisted, and one that has now appeared is selected.
void ListField::setItems(const QList<CodeItem>& items)
{
    const QString shown = value();
    clear();
    for (const CodeItem& i : items)
        addItem(i.label, i.value);
    setValue(shown);
}

// Either an item is selected and m_unlisted is empty, or the index is -1 and m_unlisted holds the
// value. The explicit update() matters when one unlisted value follows another: the index stays at
// -1, so the combo box sees nothing to repaint.
void ListField::setValue(const QString& stored)
{
    const int i = findData(stored);
    m_unlisted = i < 0 ? stored : QString();
    setCurrentIndex(i);
    update();
}

// The index decides, so once the operator picks an item any leftover m_unlisted is ignored.
QString ListField::value() const
{
    return currentIndex() >= 0 ? currentData().toString() : m_unlisted;
}

QString ListField::shownText() const
{
    return currentIndex() >= 0 ? currentText() : m_unlisted;
}

void ListField::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // A value the list does not hold is shown, though it is not offered.
    if (currentIndex() < 0)
        opt.currentText = m_unlisted;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}


ReportView::ReportView(QWidget* parent, const QString& name) : QScrollArea(parent)
{
    setObjectName(name);
    m_canvas = new ReportCanvas(this);
    setWidget(m_canvas);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A change to a single item touches only its own editor, and only in row 1, the row shown. Any
    // other change may add or remove that row, so the visibility of all editors is worked out
    // again.
    m_observer = m_store.addObserver([this](DataStore::Change what, int row, int col) {
        if (what != DataStore::Change::Item)
            refreshEditors();
        else if (row == 1)
            refreshEditor(col);
        refresh();
    });
    m_store.setAcceptText([this] { return acceptText(); });
    refresh();
}

// The base class deletes the editors after m_store is gone. Their width limits share m_live, so it
// is cleared here to show them that the store no longer exists.
ReportView::~ReportView()
{
    *m_live = nullptr;
    m_store.removeObserver(m_observer);
}

void ReportView::setDataObject(const DataDef& def, const ReportLayout& layout)
{
    m_layout = layout;
    m_store.setDef(def);
    // Needs both the new layout and the new definition, as it matches objects to columns by name.
    // The refresh that follows hides the editors unless there is a row to edit.
    makeEditors();
    refreshEditors();
    refresh();
}

void ReportView::setTransObject(Transaction* t)
{
    m_store.setTransObject(t); // the lists are read by the retrieve
}

int ReportView::retrieve(const QVariantList& args)
{
    // The lists are read afresh with every row, so they offer what the
    // database holds now; one that cannot be read fails the retrieve, and
    // the row shown before is gone as with any failed retrieve.
    if (!fillLists()) {
        m_store.reset();
        return -1;
    }
    return m_store.retrieve(args);
}

bool ReportView::setText(const QString& object, const QString& text)
{
    if (!m_layout.setText(object, text))
        return false;
    refresh();
    return true;
}

QString ReportView::text(const QString& object) const
{
    return m_layout.text(object);
}

QString ReportView::shownText(const QString& object) const
{
    const ReportObject* o = m_layout.object(object);
    return o ? m_layout.shownText(*o, m_store, 1) : QString();
}

QWidget* ReportView::field(const QString& column) const
{
    // An unknown column gives index -1, which has no entry, so the result is null.
    return m_editors.value(m_store.def().columnIndex(column)).data();
}

QList<QWidget*> ReportView::fields() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& e : m_tabOrder)
        if (e)
            out << e.data();
    return out;
}

bool ReportView::isEditing() const
{
    // Without any editor this is false even when there is a row, and the canvas then paints every
    // field itself.
    return !m_preview && m_store.rowCount() > 0 && !m_editors.isEmpty();
}

void ReportView::makeEditors()
{
    for (const QPointer<QWidget>& e : std::as_const(m_tabOrder))
        delete e.data();
    m_editors.clear();
    m_tabOrder.clear();
    // These point into m_layout, so the layout must not change while the editors are being built.
    QList<const ReportObject*> editable;
    for (const ReportObject& o : m_layout.objects())
        if (o.editable())
            editable << &o;
    // Stable, so fields with the same tab order keep their order in the layout.
    std::stable_sort(editable.begin(), editable.end(),
                     [](const ReportObject* a, const ReportObject* b) { return a->tabOrder < b->tabOrder; });
    for (const ReportObject* o : std::as_const(editable)) {
        const int col = m_store.def().columnIndex(o->text);
        // One editor per column: when two objects show the same column, the first in tab order
        // gets it.
        if (col < 0 || m_editors.contains(col))
            continue;
        const Column& c = m_store.def().columns[col];
        QWidget* editor = nullptr;
        // A column with only a drop-down starts with an empty list here; fillLists() fills it at
        // the next retrieve.
        if (!c.codeTable.isEmpty() || !c.dropDown.isEmpty()) {
            auto* list = new ListField(m_canvas);
            list->setItems(c.codeTable);
            // activated comes only from the operator's picks, so setting a value from the store
            // does not commit it back.
            connect(list, &QComboBox::activated, this, [this, col] { commit(col); });
            editor = list;
        } else if (o->wrap) {
            auto* text = new LimitedTextEdit(m_canvas);
            // The limit gets m_live rather than the address of m_store, because the editor
            // outlives the store when the view is destroyed.
            text->setWidthLimit(columnWidthLimit(m_live, col));
            text->setTabChangesFocus(true);
            text->setFrameShape(QFrame::NoFrame);
            text->document()->setDocumentMargin(1);
            text->installEventFilter(this); // its change is taken when it loses the focus
            editor = text;
        } else {
            auto* line = new QLineEdit(m_canvas);
            line->setFrame(false);
            if (o->limit > 0)
                line->setMaxLength(o->limit);
            if (c.type == ColType::Text)
                limitWidth(line, columnWidthLimit(m_live, col));
            else
                line->setValidator(numberValidator(c, line));
            // Enter and then leaving the field can both end the edit. The second commit finds the
            // text unchanged and does nothing.
            connect(line, &QLineEdit::editingFinished, this, [this, col] { commit(col); });
            editor = line;
        }
        editor->setObjectName(c.name);
        editor->setAccessibleName(c.heading);
        // The size the painted fields have, whatever the screen's resolution.
        QFont f = reportFont(o->points, o->bold);
        // The same correction as in render(): on a 120 dpi screen 10 points become 8, so the text
        // does not change size when an editor gives way to the painted field.
        f.setPointSizeF(o->points * 96.0 / std::max(1, m_canvas->logicalDpiY()));
        editor->setFont(f);
        QRect r = UnitMapping{}.rect(o->x, o->y, o->width, o->height).toRect();
        const int lineHeight = editor->fontMetrics().height() + 4;
        // A box too low for a line of text grows around its centre: with a line height of 20 and
        // the centre at y 50, the editor starts at y 40.
        if (!o->wrap && r.height() < lineHeight)
            r = QRect(r.x(), r.center().y() - lineHeight / 2, r.width(), lineHeight);
        editor->setGeometry(r);
        m_editors.insert(col, editor);
        m_tabOrder << editor;
    }
    // Each call links one pair, so the pairs have to be set from first to last to form a chain.
    for (int i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
    // Tab goes from field to field, not to the view around them.
    if (!m_tabOrder.isEmpty())
        setFocusPolicy(Qt::NoFocus);
}

// Stops at the first list that cannot be read, with earlier ones already refilled; retrieve() then
// empties the store, so no row is shown with a mix of old and new lists.
bool ReportView::fillLists()
{
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it)
        if (auto* list = qobject_cast<ListField*>(it.value().data())) {
            QList<CodeItem> items;
            if (!listItems(m_store.def().columns[it.key()], m_store.transObject(), &items))
                return false;
            list->setItems(items);
            refreshEditor(it.key());
        }
    return true;
}

void ReportView::refreshEditors()
{
    const bool shown = isEditing();
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        if (!it.value())
            continue;
        it.value()->setVisible(shown);
        refreshEditor(it.key());
    }
}

// Without a row the editor is emptied. Text boxes are set only when the text differs, because
// setting it again would move the cursor and drop the undo history.
void ReportView::refreshEditor(int col)
{
    QWidget* editor = m_editors.value(col).data();
    if (!editor)
        return;
    const QString text = m_store.rowCount() > 0
        ? DataStore::valueToText(m_store.def().columns[col], m_store.item(1, col))
        : QString();
    if (auto* list = qobject_cast<ListField*>(editor))
        list->setValue(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(editor)) {
        if (box->toPlainText() != text)
            box->setPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (line->text() != text)
            line->setText(text);
    }
}

// A list gives its stored value, not its label, so that commit() can compare every kind of editor
// with the text form of the row's value.
QString ReportView::editorText(QWidget* editor) const
{
    if (auto* list = qobject_cast<ListField*>(editor))
        return list->value();
    if (auto* box = qobject_cast<QPlainTextEdit*>(editor))
        return box->toPlainText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    return {};
}

// Text equal to the row's value returns before setItem(), so merely passing through a field does
// not write to the row. No editor or no row counts as success, as there is nothing to take.
bool ReportView::commit(int col)
{
    QWidget* editor = m_editors.value(col).data();
    if (!editor || m_store.rowCount() < 1)
        return true;
    const QString text = editorText(editor);
    if (text == DataStore::valueToText(m_store.def().columns[col], m_store.item(1, col)))
        return true;
    const bool ok = m_store.setItem(1, col, text);
    // Shows the value as the row holds it: "5." as 5, a refused text as before.
    refreshEditor(col);
    return ok;
}

bool ReportView::acceptText()
{
    // focusWidget() remembers the last focused child of the canvas, so the field is still found
    // after a click on a button elsewhere has taken the focus. isAncestorOf() covers an editor
    // whose inner widget holds it.
    QWidget* focus = m_canvas->focusWidget();
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it)
        if (focus && it.value() && (it.value() == focus || it.value()->isAncestorOf(focus)))
            return commit(it.key());
    return true;
}

bool ReportView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the multi-line boxes are watched, as QPlainTextEdit has no editingFinished signal. The
    // event is passed on, so the box still handles losing the focus itself.
    if (event->type() == QEvent::FocusOut)
        for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it)
            if (it.value() == watched)
                commit(it.key());
    return QScrollArea::eventFilter(watched, event);
}

bool ReportView::setPreviewSetting(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v != u"yes" && v != u"no")
        return false;
    acceptText(); // the editors go while the page is shown
    // The flag is set before the refreshes, since both read it: one to show or hide the editors,
    // the other to choose the size of the canvas.
    m_preview = v == u"yes";
    refreshEditors();
    refresh();
    return true;
}

void ReportView::togglePreview(QAbstractButton* button)
{
    const bool on = !m_preview;
    setPreviewSetting(on ? QStringLiteral("yes") : QStringLiteral("no"));
    button->setText(on ? QStringLiteral("关闭") : QStringLiteral("预览"));
}

int ReportView::print()
{
    return print(currentPrinter());
}

int ReportView::print(QPrinter& printer)
{
    // The result is not checked: a text the column refuses has already been replaced by the row's
    // value, and that is what gets printed.
    acceptText(); // the slip as the operator sees it, unsaved edits included
    const int result = printReport(m_layout, m_store, 1, printer);
    // A print that put no page out would otherwise pass without a word.
    if (result != 1)
        messageBox(QStringLiteral("提示"), QStringLiteral("打印失败!"), Icon::StopSign);
    return result;
}

int ReportView::printSetup()
{
    // The pf:: is needed because the member of the same name hides the free function.
    const int result = pf::printSetup(this);
    refresh(); // the page of the preview may have changed
    return result;
}

void ReportView::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // The preview is fitted to the width of the viewport, so its scale has to be worked out again.
    refresh();
}

void ReportView::refresh()
{
    // Does nothing until the constructor has made the canvas.
    if (m_canvas)
        m_canvas->updateSize();
}

} // namespace pf
