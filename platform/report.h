#pragma once
// Free-form reports (the printed slips): a layout held as data, drawn with
// QPainter from one row of a DataStore onto any paint device: the view on
// screen, a printer, a PDF file. Positions are window layout units; on every
// device they keep the proportions they have on screen. Column objects with a
// tab order are edited in place on screen.
#include "platform/datastore.h"
#include "platform/dataviews.h"

#include <QComboBox>
#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QString>

class QAbstractButton;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace pf {

enum class ReportItem { Text, Column, Compute, Line };

struct ReportObject {
    ReportItem kind = ReportItem::Text;
    QString name;
    // Text: the text shown; Column: the store column shown; Compute: the
    // expression (see computeText).
    QString text;
    // Layout units. A line runs from (x, y) to (x + width, y + height).
    int x = 0, y = 0, width = 0, height = 0;
    int points = 10;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // several lines inside the box, cut at its edges
    // Column objects: place among the editable fields, in tab order from 1;
    // 0 is display only.
    int tabOrder = 0;
    // Characters an editable text field takes at most; 0 sets no limit.
    int limit = 0;

    bool editable() const { return kind == ReportItem::Column && tabOrder > 0; }
};

ReportObject reportText(const QString& name, const QString& text, int x, int y, int w, int h,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int points = 10, bool bold = false);
ReportObject reportColumn(const QString& name, const QString& column, int x, int y, int w, int h,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false);
ReportObject reportCompute(const QString& name, const QString& expression, int x, int y, int w, int h,
                           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
ReportObject reportLine(const QString& name, int x1, int y1, int x2, int y2);

// A computed field's value for a row (0 or past the end: no row). The
// expression joins terms with '+': 'text' literals, numbers, column names,
// and the functions today(), year(d), month(d), day(d), string(v). Numbers
// join as their plain text (3, not 03), dates as "yyyy/mm/dd". '+' of two
// numbers adds them. An expression it cannot read gives "".
QString computeText(const QString& expression, const DataStore& store, int row);

// Layout units onto one device: `dpiX`/`dpiY` are the dots per inch the
// units are drawn at, `origin` the device point of layout (0, 0). At 96 dpi
// a unit is what pf::ux/pf::uy make of it.
struct UnitMapping {
    double dpiX = 96;
    double dpiY = 96;
    QPointF origin;

    // The device's own resolution: true size on paper.
    static UnitMapping forDevice(const QPaintDevice& device, QPointF origin = {});
    double x(double units) const;
    double y(double units) const;
    QRectF rect(int x, int y, int w, int h) const;
};

class ReportLayout {
public:
    ReportLayout() = default;
    explicit ReportLayout(QList<ReportObject> objects) : m_objects(std::move(objects)) {}

    const QList<ReportObject>& objects() const { return m_objects; }
    const ReportObject* object(const QString& name) const;
    // The text of a text object, changed while the report runs; false when
    // no text object has that name.
    bool setText(const QString& name, const QString& text);
    QString text(const QString& name) const;

    // What an object shows for a row (0 or past the end: no row, so columns
    // are empty; texts, computed fields and lines still show). Code-table
    // columns show their labels.
    QString shownText(const ReportObject& o, const DataStore& store, int row) const;
    // Bounding box of every object, layout units.
    QRect extent() const;
    // Draws the form; the painter's font and pen are restored afterwards.
    // `withEditable` false leaves out the fields an editor stands over.
    void render(QPainter& p, const UnitMapping& m, const DataStore& store, int row, bool withEditable = true) const;

private:
    QList<ReportObject> m_objects;
};

// The printer prints go to: the one chosen in the print setup, else the
// system's default printer. One for the program, like the runtime's.
QPrinter& currentPrinter();
// Whether printing on `printer` reaches anything: a printer that exists, or
// a PDF file name.
bool hasDestination(const QPrinter& printer);
// Prints row `row` as one page. 1 when printed; -1 with nowhere to print
// (nothing is drawn, nothing happens) or when the device refuses.
int printReport(const ReportLayout& layout, const DataStore& store, int row, QPrinter& printer);
// The printer-setup dialog on the current printer. 1 when accepted (the
// choice holds for the prints that follow), -1 when cancelled.
int printSetup(QWidget* parent = nullptr);

class ReportCanvas;

// A drop-down field that offers only its list, yet shows a stored value the
// list does not hold, as stored, until the operator picks another.
class ListField : public QComboBox {
    Q_OBJECT
public:
    explicit ListField(QWidget* parent = nullptr);
    // The list: display labels with their stored values.
    void setItems(const QList<CodeItem>& items);
    // Selects the item of a stored value, or shows the value as it is.
    void setValue(const QString& stored);
    // The stored value of the pick, or the value shown when none is picked.
    QString value() const;
    // What the field shows.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_unlisted;
};

// The data-presentation control of a free-form report: a scrollable view of
// row 1 of its data object, the form itself or (print preview "yes") the
// page as it will be printed. On the form, each editable column object has
// an editor over it: a list for a column with a code table or a drop-down,
// a text box of several lines for a wrapped object, else a one-line box
// (numbers typed with the column's decimals at most). An editor changes its
// column in row 1 when the operator leaves it, picks, or presses Enter; the
// row and its deletions go back to the table by key with store().update().
class ReportView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr, const QString& name = {});
    ~ReportView() override;

    void setDataObject(const DataDef& def, const ReportLayout& layout);
    void setTransObject(Transaction* t);
    int retrieve(const QVariantList& args = {});
    DataStore& store() { return m_store; }
    const DataStore& store() const { return m_store; }
    const ReportLayout& reportLayout() const { return m_layout; }

    bool setText(const QString& object, const QString& text);
    QString text(const QString& object) const;
    // The text an object shows now (row 1).
    QString shownText(const QString& object) const;

    // The editor of an editable column, named after the column; null when
    // the column has none.
    QWidget* field(const QString& column) const;
    // The editable fields in their tab order.
    QList<QWidget*> fields() const;
    // Takes the text still being typed into the row; false when it cannot be
    // a value of its column (the field then shows the row's value again).
    bool acceptText();

    // "yes" or "no".
    QString previewSetting() const { return m_preview ? QStringLiteral("yes") : QStringLiteral("no"); }
    // Takes "yes" or "no" (any case); false and no change for anything else.
    bool setPreviewSetting(const QString& value);
    bool isPreview() const { return m_preview; }
    // The editors stand over their fields: the form is shown with a row.
    bool isEditing() const;
    // The preview button: preview on with the caption "关闭", or off again
    // with "预览".
    void togglePreview(QAbstractButton* button);

    // Row 1 on the current printer, or on `printer`; 1 or -1 (printReport).
    // When no page was printed the operator is told so in one box, "提示" /
    // "打印失败!".
    int print();
    int print(QPrinter& printer);
    int printSetup();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void makeEditors();
    bool fillLists();
    void refreshEditors();
    void refreshEditor(int col);
    QString editorText(QWidget* editor) const;
    bool commit(int col);

    DataStore m_store;
    LiveStore m_live = std::make_shared<const DataStore*>(&m_store);
    ReportLayout m_layout;
    ReportCanvas* m_canvas = nullptr;
    // Store column -> its editor, and the editors in tab order.
    QHash<int, QPointer<QWidget>> m_editors;
    QList<QPointer<QWidget>> m_tabOrder;
    int m_observer = 0;
    bool m_preview = false;
};

} // namespace pf
