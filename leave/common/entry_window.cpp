/*
 * Runs a leave-entry form whose differences between kinds of leave come from an EntryConfig and
 * from steps that a derived window overrides. The employee search calls back with a match; the
 * lookup then fills the panel, reads the leave taken in the year and lets the entitlement step set
 * the allowance. The date and extra-days handlers keep the day count (m_day) and the extra days
 * (m_lc) in tenths. Saving checks these against the allowance and writes the record in one unit of
 * work. The employee held is also put into the vadu globals, through which the history window
 * learns whom to show.
 */
#include "leave/common/entry_window.h"
#include "data/globals.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "leave/common/form_places.h"
#include "leave/common/form_tabs.h"
#include "leave/records/reads.h"
#include "leave/rules/refusal.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_search.h"

namespace leave {

namespace {

// readTaken asks for the year's totals under these names, while save stores leaveType() as the
// record's type. The spellings must agree for a saved leave to be counted.
const QString kSick = QStringLiteral("病假");
const QString kPersonal = QStringLiteral("事假");
const QString kAnnual = QStringLiteral("年休假");

QString today()
{
    return pf::dateText(pf::Clock::today());
}

void overAllowanceNotice()
{
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假天数大于可休天数!"));
}

// The employee handed over to other windows: nobody.
void emptyHandOver()
{
    vadu::s_xlh.clear();
    vadu::s_gh.clear();
    vadu::s_name.clear();
}

} // namespace

// The base is initialised before m_config, so it reads the name and title while `config` is still
// whole; only then is it moved. buildForm needs m_config and so runs in the body. A derived
// window's own controls do not exist yet at that point.
LeaveEntryWindow::LeaveEntryWindow(EntryConfig config, QWidget* parent)
    : pf::Window(config.windowName, config.title, pf::WindowKind::Main, 3625, 2292, parent),
      m_config(std::move(config))
{
    buildForm();
}

LeaveEntryWindow::~LeaveEntryWindow() = default;

void LeaveEntryWindow::buildForm()
{
    setFont(pf::songti());
    staff::SearchConfig sc;
    sc.load = [this](const QString& column, const QString& text) { onEmployeeFound(column, text); };
    sc.codeMissEmptiesBox = m_config.codeMissEmptiesSearch;
    sc.sharedCodeIsNotFound = m_config.sharedCodeLoadsNobody;
    sc.backgroundClickHides = m_config.backgroundClickHidesPickList;
    staff::SearchLayout layout;
    layout.group = placeOf(QStringLiteral("gb_1"));
    layout.rb1 = placeOf(QStringLiteral("rb_1"));
    layout.rb2 = placeOf(QStringLiteral("rb_2"));
    layout.rb3 = placeOf(QStringLiteral("rb_3"));
    layout.box = placeOf(QStringLiteral("sle_1"));
    layout.pickList = placeOf(QStringLiteral("dw_1"));
    layout.pickListName = QStringLiteral("dw_1");
    // The search creates its group, radios and box; the window keeps pointers to them so that
    // onOpen and clear can reach them.
    m_search = new staff::EmployeeSearch(this, sc, {}, layout);
    gb_1 = m_search->gb_1();
    rb_1 = m_search->rb_1();
    rb_2 = m_search->rb_2();
    rb_3 = m_search->rb_3();
    sle_1 = m_search->sle_1();

    sle_2 = placedField(QStringLiteral("st_1"), QStringLiteral("姓名"), QStringLiteral("sle_2"));
    sle_3 = placedField(QStringLiteral("st_2"), QStringLiteral("部门"), QStringLiteral("sle_3"));

    sle_8 = placedField(QStringLiteral("st_12"), QStringLiteral("性别"), QStringLiteral("sle_8"));
    sle_9 = placedField(QStringLiteral("st_13"), QStringLiteral("婚否"), QStringLiteral("sle_9"));
    sle_10 = placedField(QStringLiteral("st_14"), QStringLiteral("年龄"), QStringLiteral("sle_10"));
    placedLabel(QStringLiteral("st_15"), QStringLiteral("岁"));
    sle_11 = placedField(QStringLiteral("st_16"), QStringLiteral("身份证号码"), QStringLiteral("sle_11"));
    sle_12 = placedField(QStringLiteral("st_17"), QStringLiteral("职务"), QStringLiteral("sle_12"));

    QLabel* st_7 = placedLabel(QStringLiteral("st_7"), QStringLiteral("年度"));
    // Built with an empty rectangle, as the other controls here are; the real place is looked up
    // by the control's name.
    ddlb_1 = yearList(this, QStringLiteral("ddlb_1"), 0, 0, 0, 0);
    pf::placeDropDown(ddlb_1, placeOf(QStringLiteral("ddlb_1")));
    ddlb_1->setEnabled(m_config.yearListEnabled);
    nameBy(st_7, ddlb_1);
    sle_4 = placedField(QStringLiteral("st_3"), QStringLiteral("工作年限"), QStringLiteral("sle_4"));
    placedLabel(QStringLiteral("st_6"), QStringLiteral("年"));
    sle_5 = placedField(QStringLiteral("st_4"), QStringLiteral("本年度已休事假"), QStringLiteral("sle_5"));
    placedLabel(QStringLiteral("st_8"), QStringLiteral("日"));
    sle_6 = placedField(QStringLiteral("st_5"), QStringLiteral("本年度已休病假"), QStringLiteral("sle_6"));
    placedLabel(QStringLiteral("st_9"), QStringLiteral("日"));

    sle_7 = placedField(QStringLiteral("st_11"), QStringLiteral("参加本单位工作时间"), QStringLiteral("sle_7"));

    // An empty type list marks the annual window. ddlb_2 and the reason field sle_15 are then not
    // built, which is why later code tests these pointers before using them.
    if (!m_config.typeItems.isEmpty()) {
        QLabel* st_26 = placedLabel(QStringLiteral("st_26"), QStringLiteral("休假类别"));
        ddlb_2 = new QComboBox(this);
        ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
        ddlb_2->setFont(pf::songti());
        ddlb_2->addItems(m_config.typeItems);
        // Adding items would select the first one; nothing is to be picked until onOpen sets the
        // configured type.
        ddlb_2->setCurrentIndex(-1);
        pf::placeDropDown(ddlb_2, placeOf(QStringLiteral("ddlb_2")));
        nameBy(st_26, ddlb_2);
        // Windows without a split line show the year's annual leave here.
        sle_13 = placedField(QStringLiteral("st_18"), QStringLiteral("本年度已休年休假"), QStringLiteral("sle_13"));
        placedLabel(QStringLiteral("st_19"), QStringLiteral("日"));
    }

    st_10 = placedLine(QStringLiteral("st_10"), m_config.redEntitlementLine);
    buildSummaryFields();
    buildDateRow();
    if (!m_config.typeItems.isEmpty()) {
        sle_15 = placedField(QStringLiteral("st_25"), QStringLiteral("事由"), QStringLiteral("sle_15"), true);
        pf::limitToColumn(sle_15, QStringLiteral("xjxxb"), QStringLiteral("liy"));
    }
    st_20 = placedLine(QStringLiteral("st_20"), m_config.redReasonLine);

    cb_2 = placedButton(QStringLiteral("cb_2"), QStringLiteral("清除"));
    cb_1 = placedButton(QStringLiteral("cb_1"), QStringLiteral("确定"));
    cb_3 = placedButton(QStringLiteral("cb_3"), QStringLiteral("退出"));

    m_search->pickList()->raise(); // drawn over the panel while shown

    connect(em_1, &pf::DateMask::losefocus, this, [this] { dateLeft(true); });
    connect(em_2, &pf::DateMask::losefocus, this, [this] { dateLeft(false); });
    if (em_3)
        connect(em_3, &pf::NumberMask::modified, this, &LeaveEntryWindow::extraDaysChanged);
    // sle_15 needs no test of its own here: it is built under the same condition as ddlb_2.
    if (ddlb_2 && m_config.typeChangeSetsReason)
        connect(ddlb_2, &QComboBox::currentIndexChanged, this, [this] { sle_15->setText(leaveType()); });
    connect(cb_1, &QPushButton::clicked, this, &LeaveEntryWindow::save);
    connect(cb_2, &QPushButton::clicked, this, &LeaveEntryWindow::clear);
    connect(cb_history, &QPushButton::clicked, this, &LeaveEntryWindow::history);
    connect(cb_3, &QPushButton::clicked, this, &LeaveEntryWindow::exit);
}

void LeaveEntryWindow::buildDateRow()
{
    em_1 = placedDate(QStringLiteral("st_21"), QStringLiteral("从"), QStringLiteral("em_1"));
    em_2 = placedDate(QStringLiteral("st_22"), QStringLiteral("到"), QStringLiteral("em_2"));
    if (m_config.extraDays) {
        const ExtraDaysConfig& xd = *m_config.extraDays;
        // The annual window names the special days st_25 and their unit st_26.
        const bool annual = m_config.typeItems.isEmpty();
        QLabel* st = placedLabel(annual ? QStringLiteral("st_25") : QStringLiteral("st_27"), xd.caption);
        em_3 = new pf::NumberMask(this);
        em_3->setObjectName(QStringLiteral("em_3"));
        em_3->setRange(0, xd.maximum);
        pf::placeInWindow(em_3, placeOf(QStringLiteral("em_3")));
        nameBy(st, em_3);
        if (annual)
            placedLabel(QStringLiteral("st_26"), QStringLiteral("天"));
    }
    sle_14 = placedField(QStringLiteral("st_23"), QStringLiteral("共"), QStringLiteral("sle_14"));
    placedLabel(QStringLiteral("st_24"), QStringLiteral("天"));
    cb_history = placedButton(m_config.historyButton, QStringLiteral("查年度休假情况"));
}

// m_summaries keeps the order of m_config.summaryFields, because clear uses one index for both.
void LeaveEntryWindow::buildSummaryFields()
{
    for (const SummaryFieldConfig& sf : m_config.summaryFields) {
        m_summaries << placedField(sf.labelName, sf.caption, sf.fieldName);
        // placedField returns the field and not its caption, so the caption is found again by its
        // object name.
        auto* caption = findChild<QLabel*>(sf.labelName);
        if (sf.redCaption)
            caption->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Qt::red).name()));
        if (sf.endsAtField)
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placedLabel(sf.unitName, sf.unit);
    }
}

// A place given by the window's own configuration wins; the shared rows serve as the default for
// names it does not list.
QRect LeaveEntryWindow::placeOf(const QString& name) const
{
    return m_config.places.value(name, sharedRows().value(name));
}

QLabel* LeaveEntryWindow::placedLabel(const QString& name, const QString& text, const QColor& colour, int points)
{
    QLabel* l = pf::staticText(this, name, text, 0, 0, 0, 0, colour, points);
    pf::placeInWindow(l, placeOf(name));
    return l;
}

pf::LineText* LeaveEntryWindow::placedLine(const QString& name, bool red)
{
    pf::LineText* l = pf::lineText(this, name, 0, 0, 0, 0, red ? Qt::red : Qt::black, 12);
    pf::placeInWindow(l, placeOf(name));
    return l;
}

pf::SingleLineEdit* LeaveEntryWindow::placedField(const QString& labelName, const QString& caption,
                                                  const QString& fieldName, bool editable)
{
    return captionedField(this, labelName, caption, fieldName, placeOf(labelName), placeOf(fieldName), editable);
}

pf::DateMask* LeaveEntryWindow::placedDate(const QString& labelName, const QString& caption, const QString& name)
{
    QLabel* l = placedLabel(labelName, caption);
    auto* em = new pf::DateMask(this);
    em->setObjectName(name);
    pf::placeInWindow(em, placeOf(name));
    nameBy(l, em);
    return em;
}

QPushButton* LeaveEntryWindow::placedButton(const QString& name, const QString& caption)
{
    QPushButton* b = pf::button(this, name, caption, 0, 0, 0, 0);
    pf::placeInWindow(b, placeOf(name));
    return b;
}

void LeaveEntryWindow::onOpen()
{
    vadu::s_nd = currentYear();
    m_search->bindPickList();
    ddlb_1->setEditText(vadu::s_nd);
    if (ddlb_2) {
        // A configured type that is not in the list gives index -1, so nothing is picked. The
        // reason is set after the type, because a change of type may itself write the reason
        // field.
        ddlb_2->setCurrentIndex(ddlb_2->findText(m_config.typeAtOpen));
        sle_15->setText(m_config.reasonAtOpen);
    }
    em_1->setText(today());
    em_2->setText(today());
    if (em_3)
        setExtraDaysText(QStringLiteral("0"));
    // Every control of the window stands by now, a window's own ones too.
    pf::setTabValues(this, sharedTabs() + m_config.tabs);
    // The search box is the first tab stop (the radios before it are none):
    // a code typed right after opening goes into it.
    sle_1->setFocus();
}

// The lookup, the check at saving, the record and the history window all take the year from here,
// so they agree on one trimmed text.
QString LeaveEntryWindow::yearText() const
{
    return pf::trim(ddlb_1->currentText());
}

// Without a type list the window stands for one type, the configured one.
QString LeaveEntryWindow::leaveType() const
{
    return ddlb_2 ? pf::trim(ddlb_2->currentText()) : m_config.fixedType;
}

void LeaveEntryWindow::setDatesEnabled(bool on)
{
    em_1->setEnabled(on);
    em_2->setEnabled(on);
    if (em_3)
        em_3->setEnabled(on);
}

// None empties the field while 0 shows "0"; chargedDays counts both as 0.
void LeaveEntryWindow::setDayCount(std::optional<qint64> tenths)
{
    m_day = tenths;
    sle_14->setText(tenths ? tenthsText(*tenths) : QString());
}

// With the allowance at 0, save check A refuses whatever day count is entered. readFailed then
// lets the window drop what it keeps itself, as the annual window does with its entitlement.
void LeaveEntryWindow::failRead()
{
    pf::readErrorBox();
    setAllowance(0);
    readFailed();
}

// The allowance is set with or without a refusal, so a caller that refuses must pass the tenths
// that are to stand. True means no refusal; st_20 is then left untouched.
bool LeaveEntryWindow::grant(qint64 tenths, const std::optional<rules::Refusal>& refusal)
{
    setAllowance(tenths);
    if (refusal)
        st_20->setText(rules::refusalText(*refusal));
    return !refusal;
}

// For rule reads made after the lookup has ended. On failure the allowance becomes 0 and the
// entitlement line is emptied, so no earlier promise stays on screen. readFailed is not called
// here, so the window's own state remains.
std::optional<rules::RuleTable> LeaveEntryWindow::rulesForClick(const QString& table)
{
    const Read<rules::RuleTable> rows = readRuleTable(table);
    if (!rows.failed())
        return *rows;
    pf::readErrorBox();
    setAllowance(0);
    st_10->setText({});
    return std::nullopt;
}

void LeaveEntryWindow::endBeforeStartNotice()
{
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("结束日期小于开始日期，请正确选择结束日期！"));
}

// ---- the lookup ----

void LeaveEntryWindow::onEmployeeFound(const QString& column, const QString& text)
{
    // The search has settled on one employee by this column; read the row.
    const auto found = readEmployee(column, text, employeeColumns());
    if (found.failed()) {
        pf::readErrorBox(); // nobody new is loaded; the form stays as it was
        return;
    }
    // Two layers are told apart: a failed read was handled above, and an empty optional inside a
    // successful read means that no row matched. That case ends without a message.
    if (!*found)
        return;
    // The found row: s_id, s_code, s_zw, s_bm, s_sex, s_hun, s_sfz, s_times, s_zt.
    const data::EmployeeRow e = **found;
    // Taken before admit runs, so that a line admit writes counts as new and survives the emptying
    // below.
    const QHash<pf::LineText*, quint64> linesBefore = lineWrites();
    if (m_config.takeOver == TakeOver::NameFirst)
        m_name = e.text(QStringLiteral("name"));
    // An employee turned away ends the lookup before this method changes any panel field, so the
    // employee shown before stays up.
    if (!admit(e))
        return;
    // OnFind takes the employee over now, so the key is held even if a later step ends the lookup.
    // The other modes wait until the figures have been read.
    if (m_config.takeOver == TakeOver::OnFind)
        takeOver(e);

    // The panel shows this employee from here on: no line still speaks of
    // the one before, only what this lookup writes.
    emptyLinesUnwrittenSince(linesBefore);

    sle_2->setText(e.text(QStringLiteral("name")));
    sle_3->setText(e.text(QStringLiteral("bm")));
    sle_7->setText(e.text(QStringLiteral("times")));
    sle_8->setText(e.text(QStringLiteral("sex")));
    sle_9->setText(e.text(QStringLiteral("hun")));
    sle_11->setText(e.text(QStringLiteral("sfz")));
    sle_12->setText(e.text(QStringLiteral("zw")));

    LookupFigures f;
    const Age a = age(e.text(QStringLiteral("sfz")));
    // A wrong length only warns; the lookup goes on with the age that was returned.
    if (!a.lengthAccepted)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("身份证号码不符"));
    f.age = a.age;
    // The age is not shown or kept until afterAge agrees, so an early end here has to empty the
    // old age and service too.
    if (!afterAge(e, f.age))
        return endedEarly(e, true);
    m_age = a.age;
    sle_10->setText(QString::number(a.age));
    // A joining date that cannot be read leaves the field empty, and afterService receives the
    // absent value rather than 0.
    f.serviceTenths = yearsOfService(e.text(QStringLiteral("times")));
    sle_4->setText(f.serviceTenths ? tenthsText(*f.serviceTenths) : QString());
    if (!afterService(e, f.serviceTenths))
        return endedEarly(e, false);
    // The year has to be set before readTaken, which takes it from `f`.
    f.year = yearText();
    // No figure of the previous employee stays up while these are read.
    emptyTakenFigures();
    if (readTaken(e.text(QStringLiteral("id")), f)) {
        sle_5->setText(tenthsText(f.personalTenths));
        sle_6->setText(tenthsText(f.sickTenths));
        if (sle_13 && !m_config.typeItems.isEmpty())
            sle_13->setText(tenthsText(f.annualTenths));
        // Runs once the leave taken is in `f`, since the entitlement may depend on those totals.
        entitlementStep(e, f);
    } else {
        failRead();
    }
    // Reached after a failed read as well: the employee is then held, but with an allowance of 0.
    if (m_config.takeOver != TakeOver::OnFind)
        takeOver(e);
}

// `beforeAge` tells how far the lookup came. When it is false, the age and service on screen
// already belong to this employee and stay. TakeOver::Last still takes the employee over; OnFind
// has done so already.
void LeaveEntryWindow::endedEarly(const data::EmployeeRow& e, bool beforeAge)
{
    // Figures the lookup did not reach are not the employee before's either.
    if (beforeAge) {
        m_age.reset();
        sle_10->setText({});
        sle_4->setText({});
    }
    emptyTakenFigures();
    if (m_config.takeOver == TakeOver::Last)
        takeOver(e);
}

// Empties all summary fields, including those that clear leaves standing. sle_13 is touched only
// where a type list makes it the year's annual leave.
void LeaveEntryWindow::emptyTakenFigures()
{
    for (pf::SingleLineEdit* f : {sle_5, sle_6})
        f->setText({});
    if (sle_13 && !m_config.typeItems.isEmpty())
        sle_13->setText({});
    for (pf::SingleLineEdit* f : m_summaries)
        f->setText({});
}

// Searches the window's children, so lines added by a derived window are covered too.
QHash<pf::LineText*, quint64> LeaveEntryWindow::lineWrites() const
{
    QHash<pf::LineText*, quint64> out;
    for (pf::LineText* l : findChildren<pf::LineText*>())
        out.insert(l, l->writes());
    return out;
}

// Write counts are compared and not texts, so a line written again with the same words is kept. A
// count of 3 before and 3 now empties the line; 3 before and 4 now leaves it.
void LeaveEntryWindow::emptyLinesUnwrittenSince(const QHash<pf::LineText*, quint64>& before)
{
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key()->writes() == it.value())
            it.key()->setText({});
}

// The members and the globals change together, so a window opened from here sees the same person
// that save would record. The whole row is kept because save takes the department from it.
void LeaveEntryWindow::takeOver(const data::EmployeeRow& e)
{
    m_employee = e;
    m_key = e.text(QStringLiteral("id"));
    m_code = e.text(QStringLiteral("code"));
    m_name = e.text(QStringLiteral("name"));
    vadu::s_xlh = m_key;
    vadu::s_gh = m_code;
    vadu::s_name = m_name;
}

// Used by the lookup and by the check at saving, so both see the same columns. A flag that was not
// read would come back from the row as null, just like a stored NULL.
QStringList LeaveEntryWindow::employeeColumns() const
{
    QStringList columns = lookupColumns();
    if (!m_config.eligibilityFlag.isEmpty())
        columns << m_config.eligibilityFlag;
    return columns;
}

// The order of the type list fixes the indexes below: 0 sick, 1 personal, 2 annual. On failure `f`
// keeps its old figures, so callers must not use them.
bool LeaveEntryWindow::readTaken(const QString& key, LookupFigures& f)
{
    const Read<YearTaken> taken = yearTaken(key, f.year, {kSick, kPersonal, kAnnual}, kAnnual);
    if (taken.failed())
        return false;
    f.sickTenths = taken->tenths[0];
    f.personalTenths = taken->tenths[1];
    f.annualTenths = taken->tenths[2];
    f.annualCount = taken->count;
    return true;
}

// The base step only reports an employee who is not in service and sets no allowance; a window
// with an entitlement overrides it.
void LeaveEntryWindow::entitlementStep(const data::EmployeeRow& row, const LookupFigures&)
{
    if (!rules::inService(row.value(QStringLiteral("zt"))))
        st_20->setText(rules::refusalText(rules::Refusal::NotInService));
}

// ---- dates and extra days ----

void LeaveEntryWindow::dateLeft(bool startField)
{
    const QString s1 = pf::trim(em_1->text());
    const QString s2 = pf::trim(em_2->text());
    const QDate d1 = pf::parseDateText(s1), d2 = pf::parseDateText(s2);
    // The notice does not end the step; the day count is still worked out and shown.
    if (d1.isValid() && d2.isValid() && d2 < d1)
        endBeforeStartNotice();
    // Both ends count: the 1st to the 3rd of a month gives 3 days, held as 30. An end two days
    // before the start gives -1, held as -10, which raises no warning here but is refused at
    // saving.
    const qint64 dayTenths = qint64(dayCount(s1, s2)) * 10;
    bool warn = false;
    if (m_config.dateCheck != DateCheck::Annual) {
        setDayCount(dayTenths);
        // DateCheck::Warn adds the comparison with the allowance; the remaining mode just shows
        // the count.
        warn = m_config.dateCheck == DateCheck::Warn && dayTenths > m_allowance;
    } else if (startField) {
        // The annual window's start date counts confirmed special days in.
        setDayCount(dayTenths + m_lc);
        // The special days are shown but not held against the allowance: 3 days with 1.5 special
        // days show 4.5, while 30 is compared.
        warn = dayTenths > m_allowance;
    } else {
        setDayCount(dayTenths);
        // Leaving the end date shows the plain count, and the warning is held back while special
        // days are entered.
        warn = dayTenths > m_allowance && m_lc == 0;
    }
    if (warn)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假日大于可休日，请返回修改！"));
}

void LeaveEntryWindow::setExtraDaysText(const QString& text)
{
    em_3->setText(text);
    // Read back from the field rather than from `text`, so m_lc matches what the field really
    // holds.
    m_lc = toTenths(em_3->value());
}

void LeaveEntryWindow::extraDaysChanged()
{
    const ExtraDaysConfig& xd = *m_config.extraDays;
    m_lc = toTenths(em_3->value());
    // Zero extra days need no confirmation and change neither the end date nor the count.
    if (m_lc == 0)
        return;
    const int answer = pf::messageBox(QStringLiteral("确认"), xd.confirmWord + tenthsText(m_lc) + QStringLiteral("天么？"),
                                      pf::Icon::Question, pf::Buttons::YesNo, 2);
    // Any answer but 1 (yes) puts the configured text back, and m_lc with it; the dates and the
    // day count stay as they were.
    if (answer != 1) {
        setExtraDaysText(xd.refusalText);
        return;
    }
    // The end date moves by the whole days; the day count rises by the exact value.
    const QDate end = pf::parseDateText(em_2->text());
    // With m_lc at 15 the integer division moves the end date by 1 day, while a count of 30 rises
    // to 45.
    if (end.isValid())
        em_2->setText(pf::dateText(end.addDays(m_lc / 10)));
    setDayCount(m_day.value_or(0) + m_lc);
    m_extraConfirmed = true;
    // Locked once the extra days are in the count, so that they cannot be added a second time and
    // the dates cannot move beneath them. clear unlocks the fields.
    em_1->setEnabled(false);
    em_2->setEnabled(false);
    em_3->setEnabled(false);
}

// ---- save, clear, history, exit ----

bool LeaveEntryWindow::namesOneEmployee() const
{
    // A value of blanks counts as empty, and one empty value is enough to fail.
    for (const QString& v : {m_key, m_code, m_name})
        if (pf::trim(v).isEmpty())
            return false;
    return true;
}

// d_xjts: the days the save charges, or none when a check refused them.
std::optional<qint64> LeaveEntryWindow::chargedDays()
{
    // An empty day count counts as 0.
    if (m_config.saveCheck == SaveCheck::B) {
        // Check B compares with no allowance and leaves the extra days in: a count of 45 is
        // charged as 45. Zero or less is refused.
        const qint64 charged = m_day.value_or(0);
        if (charged > 0)
            return charged;
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
        return std::nullopt;
    }
    // Check A takes the extra days out again: a count of 45 with 15 extra charges 30. An allowance
    // of 30 lets that pass and one of 25 refuses it.
    const qint64 charged = m_day.value_or(0) - m_lc;
    if (charged > m_allowance) {
        overAllowanceNotice();
        return std::nullopt;
    }
    // Catches what the comparison above lets through: a charge of 0 or less, such as when no day
    // count was ever set.
    if (!(charged > 0 && m_allowance > 0)) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
        return std::nullopt;
    }
    return charged;
}

// Works the allowance out afresh from the database without touching the panel or m_allowance. An
// employee row that is gone counts as a failure, like a read that failed. The year is the one in
// the list now, which is also the year the record gets.
data::Read<qint64> LeaveEntryWindow::allowanceNow()
{
    // What the lookup read for the entitlement, read again.
    const auto found = readEmployeeByKey(m_key, employeeColumns());
    if (found.failed() || !*found)
        return Read<qint64>::failure();
    const data::EmployeeRow& e = **found;
    LookupFigures f;
    f.age = age(e.text(QStringLiteral("sfz"))).age;
    f.serviceTenths = yearsOfService(e.text(QStringLiteral("times")));
    f.year = yearText();
    if (!readTaken(m_key, f))
        return Read<qint64>::failure();
    return allowanceAtSave(e, f);
}

void LeaveEntryWindow::save()
{
    // No record without an employee: every leave window refuses alike, also
    // for an employee whose key, code or name is empty (imported so).
    if (!namesOneEmployee() || !holdsOneEmployee())
        return noEmployeeNotice();
    // The first check uses the allowance on screen and shows its own boxes, so a plain refusal
    // never opens a transaction.
    const std::optional<qint64> charged = chargedDays();
    if (!charged)
        return;

    data::LeaveRecord r;
    // The key is made before the insert and kept in `r`, because the slip window needs it after
    // the save.
    r.id = pf::recordKey(u'J');
    r.xlh = m_key;
    r.code = m_code;
    r.xm = pf::trim(m_name);
    r.year = yearText();
    r.type = leaveType();
    // A window without a reason field stores its fixed type as the reason.
    r.liy = sle_15 ? pf::trim(sle_15->text()) : m_config.fixedType;
    r.star = pf::trim(em_1->text());
    r.endr = pf::trim(em_2->text());
    r.dayTenths = *charged;
    r.bm = pf::trim(m_employee.text(QStringLiteral("bm")));
    // Windows with an extra-days field store 0 when none are taken; the others leave the value
    // absent, which is stored as NULL.
    if (em_3)
        r.int1Tenths = m_lc;
    // Called after the shared fields are filled, so a window can add to or replace them.
    fillRecord(r);
    // Both a refusal and a database error make the unit return false; this flag tells them apart
    // afterwards.
    bool overAllowance = false;
    const bool saved = pf::unitOfWork([&] {
        // The employee's lock before check A reads, so that no other
        // program's save comes between those reads and this record.
        pf::Transaction& t = pf::sqlca();
        if (!t.lockOneRow(QStringLiteral("main"), {{QStringLiteral("id"), m_key}}))
            return false;
        if (m_config.saveCheck == SaveCheck::A) {
            const Read<qint64> allowance = allowanceNow();
            if (allowance.failed())
                return false;
            // The allowance on screen may be out of date by now, so the charge is compared again
            // with the figure read under the lock.
            overAllowance = *charged > *allowance;
            if (overAllowance)
                return false;
        }
        // The record and whatever the window writes along with it succeed or fail as one; the
        // second write is not tried when the insert is refused.
        return data::insertLeaveRecord(t, r) && writeWithRecord(t);
    });
    // Boxes only once the transaction has ended: none waits on the operator with a lock held.
    if (overAllowance)
        return overAllowanceNotice();
    // A failed lock or a failed read of the allowance also ends here. The form keeps its entries,
    // so the operator can try again.
    if (!saved) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存出错!"), pf::Icon::StopSign);
        return;
    }
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存成功!"));
    // With the button off, a second click cannot store the same leave again; clear switches it
    // back on.
    if (disableSaveAfterCommit())
        cb_1->setEnabled(false);
    cb_2->setEnabled(true);
    // The print prompt (i_dy).
    if (pf::messageBox(QStringLiteral("打印"), QStringLiteral("是否打印请假条？"), pf::Icon::Question, pf::Buttons::YesNo, 2)
        != 1)
        return;
    // Both globals must be set before the slip window opens, since that is how it learns its
    // caption and which record to print.
    vadu::s_tsmc = m_config.slipCaption;
    vadu::s_xjxlh = r.id;
    pf::WindowRegistry::open(QStringLiteral("w_xjd"), pf::OpenAs::Modal);
}

void LeaveEntryWindow::clear()
{
    ddlb_1->setEditText(currentYear());
    em_1->setText(today());
    em_2->setText(today());
    // Goes through setExtraDaysText so that m_lc follows the field; setting the text alone could
    // leave the old extra days in the next charge.
    if (em_3)
        setExtraDaysText(m_config.extraDays->clearText);
    if (m_config.clearChecksCodeMode)
        rb_1->setChecked(true);
    // sle_13 may be absent, depending on the window, hence the test inside the loop.
    for (pf::SingleLineEdit* e : {sle_1, sle_2, sle_3, sle_4, sle_5, sle_6, sle_7, sle_8, sle_9, sle_10, sle_11, sle_12,
                                  sle_13})
        if (e)
            e->setText({});
    for (int i = 0; i < m_summaries.size(); ++i)
        if (m_config.summaryFields.at(i).emptiedByClear)
            m_summaries.at(i)->setText({});
    setDayCount(std::nullopt);
    m_age.reset();
    cb_1->setEnabled(true);
    cb_2->setEnabled(true);
    // Any other setting leaves the reason as typed. TypeText uses the type now picked, since the
    // type list is not reset here.
    if (sle_15 && m_config.reasonAtClear == ReasonAtClear::AsAtOpen)
        sle_15->setText(m_config.reasonAtOpen);
    else if (sle_15 && m_config.reasonAtClear == ReasonAtClear::TypeText)
        sle_15->setText(leaveType());
    // The window's own clearing runs while the employee is still held. st_10 and st_20 are emptied
    // after it, so nothing it writes to them remains.
    clearOwn();
    m_employee = {};
    m_key.clear();
    m_code.clear();
    m_name.clear();
    emptyHandOver();
    // Undoes the lock that confirmed extra days put on the date fields.
    setDatesEnabled(true);
    m_extraConfirmed = false;
    st_10->setText({});
    st_20->setText({});
    sle_1->setFocus();
}

void LeaveEntryWindow::history()
{
    // The globals are set again from this form, since another window may have changed them since
    // the lookup. Without an employee the key handed over is empty.
    vadu::s_nd = yearText();
    vadu::s_type = leaveType();
    vadu::s_xlh = m_key;
    pf::WindowRegistry::open(QStringLiteral("w_cha_xj"), pf::OpenAs::Modal);
}

void LeaveEntryWindow::exit()
{
    // Where the configuration does not ask for this, the last employee stays in the globals after
    // the window has closed.
    if (m_config.exitEmptiesHandOver)
        emptyHandOver();
    closeWindow();
}

} // namespace leave
