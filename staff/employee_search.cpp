/*
 * Runs the employee search inside a host window. Text entered in the box goes to search(), which
 * takes one path by the checked mode button. The code path counts the matches and then calls the
 * host's load; name and pinyin act at once on exactly one match and otherwise fill the pick list
 * with a contains pattern. A pick either hands id and name to the host or turns the row into a
 * code search, which enters search() again. The SearchConfig decides at each fork, and the list
 * has to be bound to the transaction before it is retrieved.
 */
#include "staff/employee_search.h"
#include "data/employee_defs.h"
#include "data/globals.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/unit_of_work.h"
#include "platform/windows.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRadioButton>

namespace staff {

namespace {

// Stands for the half of the pick list's condition the mode does not use.
const QString kFiller = QStringLiteral("99999999");

// Both statements carry the same where clause and get the same bound text, so the code is read
// from the employees the count saw.
struct ColumnStatements {
    QString count;
    QString code;
};

// Statements of the exact match, by column; constants, the text is bound.
std::optional<ColumnStatements> statementsFor(const QString& column)
{
    if (column == kByName)
        return ColumnStatements{QStringLiteral("select count ( *) from main where name = ?"),
                                QStringLiteral("select code from main where name = ? order by id")};
    if (column == kByPy)
        return ColumnStatements{QStringLiteral("select count ( *) from main where py = ?"),
                                QStringLiteral("select code from main where py = ? order by id")};
    // The callers dereference the result without a test, so only kByName and kByPy may be passed
    // to them.
    return std::nullopt;
}

// The exact-match count (r_1). A count that comes back null counts 0; one
// that fails is reported and is no count at all, so the search stops there.
std::optional<int> countOf(const QString& sql, const QString& text)
{
    const auto row = pf::sqlca().selectRow(sql, {text});
    // Asked before the row is looked at: a failed read taken for a count of 0 would tell the
    // operator that the employee does not exist.
    if (pf::sqlca().failed()) {
        pf::readErrorBox();
        return std::nullopt;
    }
    if (!row || row->isEmpty())
        return 0;
    return row->first().toInt();
}

QRadioButton* radio(QWidget* host, const char* name, const QString& text, const QRect& at)
{
    auto* rb = new QRadioButton(text, host);
    // searchModeTabs() addresses the buttons by these names, so the two must agree.
    rb->setObjectName(QString::fromLatin1(name));
    rb->setFont(pf::songti());
    rb->setAccessibleName(text);
    pf::place(rb, at.x(), at.y(), at.width(), at.height());
    return rb;
}

} // namespace

pf::TabValues searchModeTabs()
{
    return {{"rb_1", 0}, {"rb_2", 0}, {"rb_3", 0}};
}

EmployeeSearch::EmployeeSearch(QWidget* host, SearchConfig config, const SearchControls& adopt,
                               const SearchLayout& layout)
    : QObject(host), m_host(host), m_config(std::move(config))
{
    // The controls come first: the connections below need them, and eventFilter() dereferences
    // m_list.
    makeControls(adopt, layout);
    preparePickList();
    connect(m_box, &pf::SingleLineEdit::modified, this, &EmployeeSearch::search);
    connect(m_list, &pf::GridView::rowDoubleClicked, this, [this] { pick(); });
    if (m_config.backgroundClickHides)
        m_host->installEventFilter(this);
}

void EmployeeSearch::makeControls(const SearchControls& adopt, const SearchLayout& layout)
{
    m_gb = adopt.gb_1;
    if (!m_gb) {
        m_gb = new QGroupBox(m_host);
        m_gb->setObjectName(QStringLiteral("gb_1"));
        pf::place(m_gb, layout.group.x(), layout.group.y(), layout.group.width(), layout.group.height());
    }
    m_rb1 = adopt.rb_1 ? adopt.rb_1 : radio(m_host, "rb_1", QStringLiteral("工号"), layout.rb1);
    m_rb2 = adopt.rb_2 ? adopt.rb_2 : radio(m_host, "rb_2", QStringLiteral("姓名"), layout.rb2);
    m_rb3 = adopt.rb_3 ? adopt.rb_3 : radio(m_host, "rb_3", QStringLiteral("拼音"), layout.rb3);
    // The three modes are one group of their own, apart from any other
    // buttons of the host.
    if (!m_rb1->group()) {
        // A button group is exclusive, so checking rb_1 in searchAgainByCode() unchecks the other
        // two whatever their parent is. An adopted rb_1 that already has a group keeps the host's
        // grouping.
        auto* modes = new QButtonGroup(this);
        for (QRadioButton* rb : {m_rb1.data(), m_rb2.data(), m_rb3.data()})
            modes->addButton(rb);
    }
    // An adopted rb_1 keeps the state its host gave it; one made here starts as the checked mode.
    if (!adopt.rb_1)
        m_rb1->setChecked(true);
    m_box = adopt.sle_1;
    if (!m_box) {
        m_box = pf::singleLineEdit(m_host, QStringLiteral("sle_1"), layout.box.x(), layout.box.y(),
                                   layout.box.width(), layout.box.height());
        pf::caption(m_box, QStringLiteral("查找"));
    }
    m_list = adopt.pickList;
    if (!m_list) {
        m_list = new pf::GridView(m_host, layout.pickListName);
        pf::place(m_list, layout.pickList.x(), layout.pickList.y(), layout.pickList.width(),
                  layout.pickList.height());
    }
}

void EmployeeSearch::preparePickList()
{
    QHeaderView* header = m_list->horizontalHeader();
    header->setMinimumSectionSize(1); // "Sex" is narrower than Qt's default minimum
    m_list->setFloating(true); // drawn over the host's controls while shown
    m_list->setDataObject(data::dddwXm());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A double-click on the headings picks the current row too.
    header->viewport()->installEventFilter(this);
    m_list->hide();
}

void EmployeeSearch::bindPickList()
{
    m_list->setTransObject(&pf::sqlca());
}

QString EmployeeSearch::searchText() const
{
    return pf::trim(m_box->text());
}

void EmployeeSearch::search()
{
    const QString text = searchText();
    if (m_rb1->isChecked())
        return searchByCode(text);
    if (m_rb2->isChecked())
        return searchByColumn(kByName, text);
    if (m_rb3->isChecked())
        return searchByColumn(kByPy, text);
}

void EmployeeSearch::searchByCode(const QString& text)
{
    if (m_config.codeSearch) {
        const std::optional<bool> found = m_config.codeSearch(text);
        // Only a definite false is a miss. An empty optional stands for a read that failed and was
        // reported, and a not-found notice after it would be wrong.
        if (found && !*found)
            codeMissed();
        return;
    }
    const std::optional<int> count = countOf(m_config.codeCheck, text);
    if (!count)
        return;
    if (*count < 1)
        return codeMissed();
    // With a count of 2 the host's flag decides: either the notice alone, with the box and the
    // host's fields left as they are, or the same load as for a count of 1.
    if (*count > 1 && m_config.sharedCodeIsNotFound)
        return notFound();
    if (m_config.load)
        m_config.load(kByCode, text);
}

// Both code paths end here on a miss. The host's callback runs last, so it sees the box in its
// final state.
void EmployeeSearch::codeMissed()
{
    notFound();
    if (m_config.codeMissEmptiesBox)
        m_box->setText(QString());
    if (m_config.codeMissClears)
        m_config.codeMissClears();
}

void EmployeeSearch::searchByColumn(const QString& column, const QString& text)
{
    const std::optional<int> count = countOf(statementsFor(column)->count, text);
    if (!count)
        return;
    // Counts of 0 and of 2 or more both go on to the list: with 0 the text may be part of a name,
    // and with 2 the operator has to choose.
    if (*count == 1)
        return uniqueMatch(column, text);
    // "%" and "_" typed by the operator stay wildcards: they are bound values.
    const QString pattern = u'%' + text + u'%';
    // "王" typed in the name mode gives the arguments "%王%" and the filler; in the pinyin mode the
    // two change places. An empty box gives "%%".
    if (column == kByName)
        listStep(pattern, kFiller);
    else
        listStep(kFiller, pattern);
}

void EmployeeSearch::uniqueMatch(const QString& column, const QString& text)
{
    if (m_config.uniqueMatch == SearchConfig::UniqueMatch::Load) {
        if (m_config.load)
            m_config.load(column, text);
        return;
    }
    const auto row = pf::sqlca().selectRow(statementsFor(column)->code, {text});
    if (pf::sqlca().failed())
        return pf::readErrorBox();
    // A row that has gone since the count leaves an empty code, and the code search then treats
    // that like any other text.
    searchAgainByCode(row && !row->isEmpty() ? row->first().toString() : QString());
}

// The mode is switched before search() runs, or the code would be looked up as a name or pinyin.
// The code path does not call back into this method, so the re-entry ends after one step.
void EmployeeSearch::searchAgainByCode(const QString& code)
{
    m_rb1->setChecked(true);
    m_box->setText(code);
    search();
}

void EmployeeSearch::listStep(const QString& ss1, const QString& ss2)
{
    // The list is already on screen during the retrieval and the notice, so each path that ends
    // without rows has to hide it again.
    m_list->show();
    m_list->raise();
    if (m_config.binding == SearchConfig::Binding::BeforeEveryRetrieval)
        bindPickList();
    if (m_list->retrieve({ss1, ss2}) < 0) {
        // No answer is no "nothing found": the box keeps the text to try again.
        pf::readErrorBox();
        hidePickList();
        return;
    }
    // With rows the list stays up and the box keeps its text until a pick or a background click.
    if (m_list->store().rowCount() > 0)
        return;
    notFound();
    m_box->setText(QString());
    if (m_config.emptyListClears)
        m_config.emptyListClears();
    hidePickList();
}

void EmployeeSearch::pick()
{
    const int row = m_list->getRow();
    // Rows count from 1. A double-click on the headings can arrive while the list has no current
    // row, and then nothing is picked.
    if (row < 1)
        return;
    const pf::DataStore& rows = m_list->store();
    if (m_config.pick == SearchConfig::Pick::TakeIdAndName) {
        if (m_config.picked)
            m_config.picked(rows.itemString(row, QStringLiteral("id")), rows.itemString(row, QStringLiteral("name")));
        hidePickList();
        return;
    }
    const QString code = rows.itemString(row, QStringLiteral("code"));
    // Written before the search, so that the host's load already finds the code there.
    if (m_config.pickWritesSss)
        vadu::s_sss = code;
    // The list stays shown while the search runs, so its notices stand over it.
    searchAgainByCode(code);
    hidePickList();
}

void EmployeeSearch::backgroundClick()
{
    if (pickListShown())
        hidePickList();
}

void EmployeeSearch::hidePickList()
{
    m_list->hide();
}

bool EmployeeSearch::pickListShown() const
{
    // isHidden() looks at the list's own state; isVisible() would also be false while the host
    // itself is not on screen.
    return !m_list->isHidden();
}

void EmployeeSearch::notFound()
{
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("找不到相关信息！"));
}

bool EmployeeSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_list->horizontalHeader()->viewport()) {
        pick();
        // Returning true keeps the header from handling the double-click as well.
        return true;
    }
    if (watched == m_host && event->type() == QEvent::MouseButtonPress) {
        // A press a control let through (a static text) is no background click.
        const auto* me = static_cast<QMouseEvent*>(event);
        // The event was sent to the host, so its position is in the host's coordinates, as
        // childAt() expects. The press is not consumed and still reaches the host.
        if (!m_host->childAt(me->position().toPoint()))
            backgroundClick();
    }
    return QObject::eventFilter(watched, event);
}

std::optional<pf::Row> readEmployee(const QString& columns, const QString& column, const QString& text)
{
    // A column name cannot be bound and is put into the statement as text, so only the three known
    // ones get through. `columns` goes in the same way and must be a constant of the caller;
    // `text` is bound.
    if (column != kByCode && column != kByName && column != kByPy)
        return std::nullopt;
    // Two employees may share a code after an import; the first by key wins.
    return pf::sqlca().selectRow(
        QStringLiteral("select %1 from main where %2 = ? order by id").arg(columns, column), {text});
}

} // namespace staff
