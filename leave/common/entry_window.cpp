#include "leave/common/entry_window.h"
#include "data/globals.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "leave/records/reads.h"
#include "leave/rules/refusal.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_search.h"

#include <algorithm>

namespace leave {

namespace {

constexpr int kRow1 = 40, kRow2 = 260, kRow3 = 380, kRow4 = 580, kRow6 = 960, kRow7 = 1080, kRow8 = 1210, kButtons = 1400;

const QString kSick = QStringLiteral("病假");
const QString kPersonal = QStringLiteral("事假");
const QString kAnnual = QStringLiteral("年休假");

QString today()
{
    return pf::dateText(pf::Clock::today());
}

// The employee handed over to other windows: nobody.
void emptyHandOver()
{
    vadu::s_xlh.clear();
    vadu::s_gh.clear();
    vadu::s_name.clear();
}

pf::DateMask* dateMask(QWidget* host, const QString& labelName, const QString& caption, const QString& name, int x)
{
    QLabel* l = formLabel(host, labelName, caption, x, kRow7, 80);
    auto* em = new pf::DateMask(host);
    em->setObjectName(name);
    pf::place(em, x + 80, kRow7, 420, kFieldH);
    nameBy(l, em);
    return em;
}

} // namespace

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
    layout.group = {40, kRow1 - 20, 1560, 190};
    layout.rb1 = {90, kRow1 + 30, 256, 64};
    layout.rb2 = {370, kRow1 + 30, 256, 64};
    layout.rb3 = {650, kRow1 + 30, 256, 64};
    layout.box = {950, kRow1 + 14, 600, 96};
    layout.pickList = {940, kRow1 + 118, 1125, 552};
    layout.pickListName = QStringLiteral("dw_1");
    m_search = new staff::EmployeeSearch(this, sc, {}, layout);
    gb_1 = m_search->gb_1();
    rb_1 = m_search->rb_1();
    rb_2 = m_search->rb_2();
    rb_3 = m_search->rb_3();
    sle_1 = m_search->sle_1();

    sle_2 = captionedField(this, QStringLiteral("st_1"), QStringLiteral("姓名"), QStringLiteral("sle_2"), 1660, kRow1 + 20, 150, 480);
    sle_3 = captionedField(this, QStringLiteral("st_2"), QStringLiteral("部门"), QStringLiteral("sle_3"), 2340, kRow1 + 20, 150, 880);

    sle_8 = captionedField(this, QStringLiteral("st_12"), QStringLiteral("性别"), QStringLiteral("sle_8"), 40, kRow2, 150, 160);
    sle_9 = captionedField(this, QStringLiteral("st_13"), QStringLiteral("婚否"), QStringLiteral("sle_9"), 400, kRow2, 150, 200);
    sle_10 = captionedField(this, QStringLiteral("st_14"), QStringLiteral("年龄"), QStringLiteral("sle_10"), 800, kRow2, 150, 150);
    formLabel(this, QStringLiteral("st_15"), QStringLiteral("岁"), 1110, kRow2, 70);
    sle_11 = captionedField(this, QStringLiteral("st_16"), QStringLiteral("身份证号码"), QStringLiteral("sle_11"), 1220, kRow2, 300, 660);
    sle_12 = captionedField(this, QStringLiteral("st_17"), QStringLiteral("职务"), QStringLiteral("sle_12"), 2240, kRow2, 150, 980);

    QLabel* st_7 = formLabel(this, QStringLiteral("st_7"), QStringLiteral("年度"), 40, kRow3, 150);
    ddlb_1 = yearList(this, QStringLiteral("ddlb_1"), 190, kRow3, 300, kFieldH);
    ddlb_1->setEnabled(m_config.yearListEnabled);
    nameBy(st_7, ddlb_1);
    sle_4 = captionedField(this, QStringLiteral("st_3"), QStringLiteral("工作年限"), QStringLiteral("sle_4"), 560, kRow3, 250, 160);
    formLabel(this, QStringLiteral("st_6"), QStringLiteral("年"), 980, kRow3, 70);
    sle_5 = captionedField(this, QStringLiteral("st_4"), QStringLiteral("本年度已休事假"), QStringLiteral("sle_5"), 1100, kRow3, 420, 160);
    formLabel(this, QStringLiteral("st_8"), QStringLiteral("日"), 1690, kRow3, 70);
    sle_6 = captionedField(this, QStringLiteral("st_5"), QStringLiteral("本年度已休病假"), QStringLiteral("sle_6"), 1800, kRow3, 420, 160);
    formLabel(this, QStringLiteral("st_9"), QStringLiteral("日"), 2390, kRow3, 70);

    sle_7 = captionedField(this, QStringLiteral("st_11"), QStringLiteral("参加本单位工作时间"), QStringLiteral("sle_7"), 40, kRow4, 520, 330);

    if (!m_config.typeItems.isEmpty()) {
        QLabel* st_26 = formLabel(this, QStringLiteral("st_26"), QStringLiteral("休假类别"), 1000, kRow4, 250);
        ddlb_2 = new QComboBox(this);
        ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
        ddlb_2->setFont(pf::songti());
        ddlb_2->addItems(m_config.typeItems);
        ddlb_2->setCurrentIndex(-1);
        pf::place(ddlb_2, 1250, kRow4, 500, kFieldH);
        nameBy(st_26, ddlb_2);
        sle_15 = captionedField(this, QStringLiteral("st_25"), QStringLiteral("事由"), QStringLiteral("sle_15"), 1850, kRow4, 150, 1400, true);
        // Windows without a split line show the year's annual leave here.
        sle_13 = captionedField(this, QStringLiteral("st_18"), QStringLiteral("本年度已休年休假"), QStringLiteral("sle_13"), 2500,
                                kRow3, 470, 160);
        formLabel(this, QStringLiteral("st_19"), QStringLiteral("日"), 3140, kRow3, 70);
    }

    const bool summaryOnLineRow = std::any_of(m_config.summaryFields.begin(), m_config.summaryFields.end(),
                                              [](const SummaryFieldConfig& sf) { return !sf.at; });
    st_10 = pf::staticText(this, QStringLiteral("st_10"), {}, 40, kRow6, summaryOnLineRow ? 2300 : 3500, 80,
                           m_config.redEntitlementLine ? Qt::red : Qt::black, 12);
    buildSummaryFields();
    buildDateRow();
    st_20 = pf::staticText(this, QStringLiteral("st_20"), {}, 40, kRow8, 2400, 80,
                           m_config.redReasonLine ? Qt::red : Qt::black, 12);

    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("清除"), 1100, kButtons, 457, 92);
    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("确定"), 1584, kButtons, 457, 92);
    cb_3 = pf::button(this, QStringLiteral("cb_3"), QStringLiteral("退出"), 2068, kButtons, 457, 92);

    m_search->pickList()->raise(); // drawn over the panel while shown

    connect(em_1, &pf::DateMask::losefocus, this, [this] { dateLeft(true); });
    connect(em_2, &pf::DateMask::losefocus, this, [this] { dateLeft(false); });
    if (em_3)
        connect(em_3, &pf::NumberMask::modified, this, &LeaveEntryWindow::extraDaysChanged);
    if (ddlb_2 && m_config.typeChangeSetsReason)
        connect(ddlb_2, &QComboBox::currentIndexChanged, this, [this] { sle_15->setText(leaveType()); });
    connect(cb_1, &QPushButton::clicked, this, &LeaveEntryWindow::save);
    connect(cb_2, &QPushButton::clicked, this, &LeaveEntryWindow::clear);
    connect(cb_history, &QPushButton::clicked, this, &LeaveEntryWindow::history);
    connect(cb_3, &QPushButton::clicked, this, &LeaveEntryWindow::exit);
}

void LeaveEntryWindow::buildDateRow()
{
    em_1 = dateMask(this, QStringLiteral("st_21"), QStringLiteral("从"), QStringLiteral("em_1"), 40);
    em_2 = dateMask(this, QStringLiteral("st_22"), QStringLiteral("到"), QStringLiteral("em_2"), 600);
    int nextX = 1160;
    if (m_config.extraDays) {
        const ExtraDaysConfig& xd = *m_config.extraDays;
        const int w = pf::gbkLen(xd.caption) * 30 + 20;
        QLabel* st = formLabel(this, m_config.typeItems.isEmpty() ? QStringLiteral("st_25") : QStringLiteral("st_27"),
                               xd.caption, nextX, kRow7, w);
        em_3 = new pf::NumberMask(this);
        em_3->setObjectName(QStringLiteral("em_3"));
        em_3->setRange(0, xd.maximum);
        pf::place(em_3, nextX + w, kRow7, 220, kFieldH);
        nameBy(st, em_3);
        nextX += w + 230;
        if (m_config.typeItems.isEmpty())
            formLabel(this, QStringLiteral("st_26"), QStringLiteral("天"), nextX, kRow7, 70);
        nextX += 100;
    }
    sle_14 = captionedField(this, QStringLiteral("st_23"), QStringLiteral("共"), QStringLiteral("sle_14"), nextX, kRow7, 80, 200);
    formLabel(this, QStringLiteral("st_24"), QStringLiteral("天"), nextX + 290, kRow7, 70);
    cb_history = pf::button(this, m_config.historyButton, QStringLiteral("查年度休假情况"), 2900, kRow7, 600, 92);
}

void LeaveEntryWindow::buildSummaryFields()
{
    for (const SummaryFieldConfig& sf : m_config.summaryFields) {
        const QPoint at = sf.at.value_or(QPoint(2400, kRow6 - 10));
        const int w = pf::gbkLen(sf.caption) * 30 + 10;
        m_summaries << captionedField(this, sf.labelName, sf.caption, sf.fieldName, at.x(), at.y(), w, 200);
        if (sf.redCaption)
            findChild<QLabel*>(sf.labelName)->setStyleSheet(QStringLiteral("color: %1").arg(QColor(Qt::red).name()));
        formLabel(this, sf.unitName, sf.unit, at.x() + w + 210, at.y(), 90);
    }
}

void LeaveEntryWindow::onOpen()
{
    vadu::s_nd = currentYear();
    m_search->bindPickList();
    ddlb_1->setEditText(vadu::s_nd);
    if (ddlb_2) {
        ddlb_2->setCurrentIndex(ddlb_2->findText(m_config.typeAtOpen));
        sle_15->setText(m_config.reasonAtOpen);
    }
    em_1->setText(today());
    em_2->setText(today());
    if (em_3)
        setExtraDaysText(QStringLiteral("0"));
    if (m_config.typeItems.isEmpty())
        sle_1->setFocus();
}

QString LeaveEntryWindow::yearText() const
{
    return pf::trim(ddlb_1->currentText());
}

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

void LeaveEntryWindow::setDayCount(std::optional<qint64> tenths)
{
    m_day = tenths;
    sle_14->setText(tenths ? tenthsText(*tenths) : QString());
}

void LeaveEntryWindow::failRead()
{
    pf::readErrorBox();
    setAllowance(0);
    readFailed();
}

bool LeaveEntryWindow::grant(qint64 tenths, const std::optional<rules::Refusal>& refusal)
{
    setAllowance(tenths);
    if (refusal)
        st_20->setText(rules::refusalText(*refusal));
    return !refusal;
}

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
    QStringList columns = lookupColumns();
    if (!m_config.eligibilityFlag.isEmpty())
        columns << m_config.eligibilityFlag;
    const auto found = readEmployee(column, text, columns);
    if (found.failed()) {
        pf::readErrorBox(); // nobody new is loaded; the form stays as it was
        return;
    }
    if (!*found)
        return;
    const data::EmployeeRow e = **found;
    if (m_config.takeOver == TakeOver::NameFirst)
        m_name = e.text(QStringLiteral("name"));
    if (!admit(e))
        return;
    if (m_config.takeOver == TakeOver::OnFind)
        takeOver(e);

    sle_2->setText(e.text(QStringLiteral("name")));
    sle_3->setText(e.text(QStringLiteral("bm")));
    sle_7->setText(e.text(QStringLiteral("times")));
    sle_8->setText(e.text(QStringLiteral("sex")));
    sle_9->setText(e.text(QStringLiteral("hun")));
    sle_11->setText(e.text(QStringLiteral("sfz")));
    sle_12->setText(e.text(QStringLiteral("zw")));

    LookupFigures f;
    const Age a = age(e.text(QStringLiteral("sfz")));
    if (!a.lengthAccepted)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("身份证号码不符"));
    f.age = a.age;
    if (!afterAge(e, f.age))
        return endedEarly(e, true);
    m_age = a.age;
    sle_10->setText(QString::number(a.age));
    f.serviceTenths = yearsOfService(e.text(QStringLiteral("times")));
    sle_4->setText(f.serviceTenths ? tenthsText(*f.serviceTenths) : QString());
    if (!afterService(e, f.serviceTenths))
        return endedEarly(e, false);
    f.year = yearText();
    if (readTaken(e.text(QStringLiteral("id")), f)) {
        sle_5->setText(tenthsText(f.personalTenths));
        sle_6->setText(tenthsText(f.sickTenths));
        if (sle_13 && !m_config.typeItems.isEmpty())
            sle_13->setText(tenthsText(f.annualTenths));
        entitlementStep(e, f);
    } else {
        failRead();
    }
    if (m_config.takeOver != TakeOver::OnFind)
        takeOver(e);
}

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

void LeaveEntryWindow::emptyTakenFigures()
{
    for (pf::SingleLineEdit* f : {sle_5, sle_6})
        f->setText({});
    if (sle_13 && !m_config.typeItems.isEmpty())
        sle_13->setText({});
    for (pf::SingleLineEdit* f : m_summaries)
        f->setText({});
}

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

bool LeaveEntryWindow::readTaken(const QString& key, LookupFigures& f)
{
    // No figure of the previous employee stays up while these are read.
    emptyTakenFigures();
    const Read<YearTaken> taken = yearTaken(key, f.year, {kSick, kPersonal, kAnnual}, kAnnual);
    if (taken.failed())
        return false;
    f.sickTenths = taken->tenths[0];
    f.personalTenths = taken->tenths[1];
    f.annualTenths = taken->tenths[2];
    f.annualCount = taken->count;
    return true;
}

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
    if (d1.isValid() && d2.isValid() && d2 < d1)
        endBeforeStartNotice();
    const qint64 dayTenths = qint64(dayCount(s1, s2)) * 10;
    bool warn = false;
    if (m_config.dateCheck == DateCheck::Pattern) {
        setDayCount(dayTenths);
        warn = m_config.allowanceWarning && dayTenths > m_allowance;
    } else if (startField) {
        // The annual window's start date counts confirmed special days in.
        setDayCount(dayTenths + m_lc);
        warn = dayTenths > m_allowance;
    } else {
        setDayCount(dayTenths);
        warn = dayTenths > m_allowance && m_lc == 0;
    }
    if (warn)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假日大于可休日，请返回修改！"));
}

void LeaveEntryWindow::setExtraDaysText(const QString& text)
{
    em_3->setText(text);
    m_lc = toTenths(em_3->value());
}

void LeaveEntryWindow::extraDaysChanged()
{
    const ExtraDaysConfig& xd = *m_config.extraDays;
    m_lc = toTenths(em_3->value());
    if (m_lc == 0)
        return;
    const int answer = pf::messageBox(QStringLiteral("确认"), xd.confirmWord + tenthsText(m_lc) + QStringLiteral("天么？"),
                                      pf::Icon::Question, pf::Buttons::YesNo, 2);
    if (answer != 1) {
        setExtraDaysText(xd.refusalText);
        return;
    }
    // The end date moves by the whole days; the day count rises by the exact value.
    const QDate end = pf::parseDateText(em_2->text());
    if (end.isValid())
        em_2->setText(pf::dateText(end.addDays(m_lc / 10)));
    setDayCount(m_day.value_or(0) + m_lc);
    m_extraConfirmed = true;
    em_1->setEnabled(false);
    em_2->setEnabled(false);
    em_3->setEnabled(false);
}

// ---- save, clear, history, exit ----

std::optional<qint64> LeaveEntryWindow::chargedDays()
{
    // An empty day count counts as 0.
    if (m_config.saveCheck == SaveCheck::B) {
        const qint64 charged = m_day.value_or(0);
        if (charged > 0)
            return charged;
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
        return std::nullopt;
    }
    const qint64 charged = m_day.value_or(0) - m_lc;
    if (charged > m_allowance) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假天数大于可休天数!"));
        return std::nullopt;
    }
    if (!(charged > 0 && m_allowance > 0)) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
        return std::nullopt;
    }
    return charged;
}

void LeaveEntryWindow::save()
{
    // No record without an employee: every leave window refuses alike.
    if (m_key.isEmpty() || !holdsOneEmployee())
        return noEmployeeNotice();
    const std::optional<qint64> charged = chargedDays();
    if (!charged)
        return;

    data::LeaveRecord r;
    r.id = pf::recordKey(u'J');
    r.xlh = m_key;
    r.code = m_code;
    r.xm = pf::trim(m_name);
    r.year = yearText();
    r.type = leaveType();
    r.liy = sle_15 ? pf::trim(sle_15->text()) : m_config.fixedType;
    r.star = pf::trim(em_1->text());
    r.endr = pf::trim(em_2->text());
    r.dayTenths = *charged;
    r.bm = pf::trim(m_employee.text(QStringLiteral("bm")));
    if (em_3)
        r.int1Tenths = m_lc;
    fillRecord(r);
    if (!pf::unitOfWork([&] { return data::insertLeaveRecord(pf::sqlca(), r); })) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存出错!"), pf::Icon::StopSign);
        return;
    }
    pf::messageBox(QStringLiteral("提示"), QStringLiteral("数据保存成功!"));
    if (disableSaveAfterCommit())
        cb_1->setEnabled(false);
    cb_2->setEnabled(true);
    afterSaveCommitted();
    if (pf::messageBox(QStringLiteral("打印"), QStringLiteral("是否打印请假条？"), pf::Icon::Question, pf::Buttons::YesNo, 2)
        != 1)
        return;
    vadu::s_tsmc = m_config.slipCaption;
    vadu::s_xjxlh = r.id;
    pf::WindowRegistry::open(QStringLiteral("w_xjd"), pf::OpenAs::Modal);
}

void LeaveEntryWindow::clear()
{
    ddlb_1->setEditText(currentYear());
    em_1->setText(today());
    em_2->setText(today());
    if (em_3)
        setExtraDaysText(m_config.extraDays->clearText);
    if (m_config.clearChecksCodeMode)
        rb_1->setChecked(true);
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
    if (sle_15 && m_config.reasonAtClear == ReasonAtClear::AsAtOpen)
        sle_15->setText(m_config.reasonAtOpen);
    else if (sle_15 && m_config.reasonAtClear == ReasonAtClear::TypeText)
        sle_15->setText(leaveType());
    clearOwn();
    m_employee = {};
    m_key.clear();
    m_code.clear();
    m_name.clear();
    emptyHandOver();
    setDatesEnabled(true);
    m_extraConfirmed = false;
    st_10->setText({});
    st_20->setText({});
    sle_1->setFocus();
}

void LeaveEntryWindow::history()
{
    vadu::s_nd = yearText();
    vadu::s_type = leaveType();
    vadu::s_xlh = m_key;
    pf::WindowRegistry::open(QStringLiteral("w_cha_xj"), pf::OpenAs::Modal);
}

void LeaveEntryWindow::exit()
{
    if (m_config.exitEmptiesHandOver)
        emptyHandOver();
    closeWindow();
}

} // namespace leave
