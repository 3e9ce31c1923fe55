#include "leave/common/entry_window.h"
#include "data/globals.h"
#include "leave/common/arithmetic.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_search.h"

#include <cmath>

namespace leave {

namespace {

constexpr int kRow1 = 40, kRow2 = 260, kRow3 = 380, kRow4 = 580, kRow7 = 1080, kRow8 = 1210, kButtons = 1400;
constexpr int kFieldH = 84, kTextH = 60;

QString yearNow()
{
    return QString::number(pf::Clock::today().year());
}

pf::SingleLineEdit* displayField(QWidget* host, const QString& name, int x, int y, int w)
{
    pf::SingleLineEdit* e = pf::singleLineEdit(host, name, x, y, w, kFieldH);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* label(QWidget* host, const QString& name, const QString& text, int x, int y, int w)
{
    return pf::staticText(host, name, text, x, y + 12, w, kTextH);
}

// A caption with its field, the caption giving the field its accessible name.
pf::SingleLineEdit* captioned(QWidget* host, const QString& labelName, const QString& caption,
                              const QString& fieldName, int x, int y, int labelW, int fieldW)
{
    QLabel* l = label(host, labelName, caption, x, y, labelW);
    pf::SingleLineEdit* f = displayField(host, fieldName, x + labelW, y, fieldW);
    l->setBuddy(f);
    pf::caption(f, caption);
    return f;
}

} // namespace

qint64 textTenths(const QString& text)
{
    bool ok = false;
    const double v = pf::trim(text).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return std::llround(v * 10.0);
}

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

    sle_2 = captioned(this, QStringLiteral("st_1"), QStringLiteral("姓名"), QStringLiteral("sle_2"), 1660, kRow1 + 20, 150, 480);
    sle_3 = captioned(this, QStringLiteral("st_2"), QStringLiteral("部门"), QStringLiteral("sle_3"), 2340, kRow1 + 20, 150, 880);

    sle_8 = captioned(this, QStringLiteral("st_12"), QStringLiteral("性别"), QStringLiteral("sle_8"), 40, kRow2, 150, 160);
    sle_9 = captioned(this, QStringLiteral("st_13"), QStringLiteral("婚否"), QStringLiteral("sle_9"), 400, kRow2, 150, 200);
    sle_10 = captioned(this, QStringLiteral("st_14"), QStringLiteral("年龄"), QStringLiteral("sle_10"), 800, kRow2, 150, 150);
    label(this, QStringLiteral("st_15"), QStringLiteral("岁"), 1110, kRow2, 70);
    sle_11 = captioned(this, QStringLiteral("st_16"), QStringLiteral("身份证号码"), QStringLiteral("sle_11"), 1220, kRow2, 300, 660);
    sle_12 = captioned(this, QStringLiteral("st_17"), QStringLiteral("职务"), QStringLiteral("sle_12"), 2240, kRow2, 150, 980);

    QLabel* st_7 = label(this, QStringLiteral("st_7"), QStringLiteral("年度"), 40, kRow3, 150);
    ddlb_1 = new QComboBox(this);
    ddlb_1->setObjectName(QStringLiteral("ddlb_1"));
    ddlb_1->setFont(pf::songti());
    ddlb_1->setEditable(true);
    for (int y = 2008; y <= 2020; ++y)
        ddlb_1->addItem(QString::number(y));
    ddlb_1->setEnabled(m_config.yearListEnabled);
    pf::place(ddlb_1, 190, kRow3, 300, kFieldH);
    st_7->setBuddy(ddlb_1);
    pf::caption(ddlb_1, QStringLiteral("年度"));
    sle_4 = captioned(this, QStringLiteral("st_3"), QStringLiteral("工作年限"), QStringLiteral("sle_4"), 560, kRow3, 250, 160);
    label(this, QStringLiteral("st_6"), QStringLiteral("年"), 980, kRow3, 70);
    sle_5 = captioned(this, QStringLiteral("st_4"), QStringLiteral("本年度已休事假"), QStringLiteral("sle_5"), 1100, kRow3, 420, 160);
    label(this, QStringLiteral("st_8"), QStringLiteral("日"), 1690, kRow3, 70);
    sle_6 = captioned(this, QStringLiteral("st_5"), QStringLiteral("本年度已休病假"), QStringLiteral("sle_6"), 1800, kRow3, 420, 160);
    label(this, QStringLiteral("st_9"), QStringLiteral("日"), 2390, kRow3, 70);

    sle_7 = captioned(this, QStringLiteral("st_11"), QStringLiteral("参加本单位工作时间"), QStringLiteral("sle_7"), 40, kRow4, 520, 330);

    if (!m_config.typeItems.isEmpty()) {
        QLabel* st_26 = label(this, QStringLiteral("st_26"), QStringLiteral("休假类别"), 1000, kRow4, 250);
        ddlb_2 = new QComboBox(this);
        ddlb_2->setObjectName(QStringLiteral("ddlb_2"));
        ddlb_2->setFont(pf::songti());
        ddlb_2->addItems(m_config.typeItems);
        ddlb_2->setCurrentIndex(-1);
        pf::place(ddlb_2, 1250, kRow4, 500, kFieldH);
        st_26->setBuddy(ddlb_2);
        pf::caption(ddlb_2, QStringLiteral("休假类别"));
        QLabel* st_25 = label(this, QStringLiteral("st_25"), QStringLiteral("事由"), 1850, kRow4, 150);
        sle_15 = pf::singleLineEdit(this, QStringLiteral("sle_15"), 2000, kRow4, 1400, kFieldH);
        st_25->setBuddy(sle_15);
        pf::caption(sle_15, QStringLiteral("事由"));
        // Windows without a split line show the year's annual leave here.
        sle_13 = captioned(this, QStringLiteral("st_18"), QStringLiteral("本年度已休年休假"), QStringLiteral("sle_13"), 2500,
                           kRow3, 470, 160);
        label(this, QStringLiteral("st_19"), QStringLiteral("日"), 3140, kRow3, 70);
    }

    st_10 = pf::staticText(this, QStringLiteral("st_10"), {}, 40, 960, 3500, 80,
                           m_config.redEntitlementLine ? Qt::red : Qt::black, 12);

    QLabel* st_21 = label(this, QStringLiteral("st_21"), QStringLiteral("从"), 40, kRow7, 80);
    em_1 = new pf::DateMask(this);
    em_1->setObjectName(QStringLiteral("em_1"));
    pf::place(em_1, 120, kRow7, 420, kFieldH);
    st_21->setBuddy(em_1);
    pf::caption(em_1, QStringLiteral("从"));
    QLabel* st_22 = label(this, QStringLiteral("st_22"), QStringLiteral("到"), 600, kRow7, 80);
    em_2 = new pf::DateMask(this);
    em_2->setObjectName(QStringLiteral("em_2"));
    pf::place(em_2, 680, kRow7, 420, kFieldH);
    st_22->setBuddy(em_2);
    pf::caption(em_2, QStringLiteral("到"));
    int nextX = 1160;
    if (m_config.extraDays) {
        const ExtraDaysConfig& xd = *m_config.extraDays;
        const int w = pf::gbkLen(xd.caption) * 30 + 20;
        QLabel* st = label(this, m_config.typeItems.isEmpty() ? QStringLiteral("st_25") : QStringLiteral("st_27"),
                           xd.caption, nextX, kRow7, w);
        em_3 = new pf::NumberMask(this);
        em_3->setObjectName(QStringLiteral("em_3"));
        em_3->setRange(0, xd.maximum);
        pf::place(em_3, nextX + w, kRow7, 220, kFieldH);
        st->setBuddy(em_3);
        pf::caption(em_3, xd.caption);
        nextX += w + 230;
        if (m_config.typeItems.isEmpty())
            label(this, QStringLiteral("st_26"), QStringLiteral("天"), nextX, kRow7, 70);
        nextX += 100;
    }
    label(this, QStringLiteral("st_23"), QStringLiteral("共"), nextX, kRow7, 80);
    sle_14 = displayField(this, QStringLiteral("sle_14"), nextX + 80, kRow7, 200);
    pf::caption(sle_14, QStringLiteral("共"));
    label(this, QStringLiteral("st_24"), QStringLiteral("天"), nextX + 290, kRow7, 70);
    cb_history = pf::button(this, m_config.historyButton, QStringLiteral("查年度休假情况"), 2900, kRow7, 600, 92);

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
    connect(cb_1, &QPushButton::clicked, this, &LeaveEntryWindow::save);
    connect(cb_2, &QPushButton::clicked, this, &LeaveEntryWindow::clear);
    connect(cb_history, &QPushButton::clicked, this, &LeaveEntryWindow::history);
    connect(cb_3, &QPushButton::clicked, this, [this] {
        if (m_config.windowName == QLatin1String("w_nxj")) {
            vadu::s_xlh.clear();
            vadu::s_gh.clear();
            vadu::s_name.clear();
        }
        closeWindow();
    });
}

void LeaveEntryWindow::onOpen()
{
    vadu::s_nd = yearNow();
    m_search->bindPickList();
    ddlb_1->setEditText(vadu::s_nd);
    if (ddlb_2) {
        ddlb_2->setCurrentIndex(ddlb_2->findText(m_config.typeAtOpen));
        sle_15->setText(m_config.reasonAtOpen);
    }
    const QString today = pf::dateText(pf::Clock::today());
    em_1->setText(today);
    em_2->setText(today);
    if (em_3)
        em_3->setText(QStringLiteral("0"));
    if (m_config.typeItems.isEmpty())
        sle_1->setFocus();
}

QString LeaveEntryWindow::yearText() const
{
    return pf::trim(ddlb_1->currentText());
}

void LeaveEntryWindow::setDatesEnabled(bool on)
{
    em_1->setEnabled(on);
    em_2->setEnabled(on);
    if (em_3)
        em_3->setEnabled(on);
}

// ---- the lookup ----

void LeaveEntryWindow::onEmployeeFound(const QString& column, const QString& text)
{
    // The search has settled on one employee by this column; read the row.
    const QString flag = m_config.eligibilityFlag.isEmpty() ? QStringLiteral("null") : m_config.eligibilityFlag;
    const auto row = staff::readEmployee(QStringLiteral("id, code, name, zw, bm, sex, hun, sfz, times, zt, ") + flag,
                                         column, text);
    if (!row)
        return;
    EmployeeRow e;
    const pf::Row& r = *row;
    e.id = r[0].toString();
    e.code = r[1].toString();
    e.name = r[2].toString();
    e.zw = r[3].toString();
    e.bm = r[4].toString();
    e.sex = r[5].toString();
    e.hun = r[6].toString();
    e.sfz = r[7].toString();
    e.times = r[8].toString();
    e.zt = r[9];
    e.flag = r[10];

    m_key = e.id;
    m_code = e.code;
    m_name = e.name;
    vadu::s_xlh = m_key;
    vadu::s_gh = m_code;
    vadu::s_name = m_name;

    sle_2->setText(e.name);
    sle_3->setText(e.bm);
    sle_7->setText(e.times);
    sle_8->setText(e.sex);
    sle_9->setText(e.hun);
    sle_11->setText(e.sfz);
    sle_12->setText(e.zw);

    LookupFigures f;
    const Age a = age(e.sfz);
    if (!a.lengthAccepted)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("身份证号码不符"));
    f.age = a.age;
    sle_10->setText(QString::number(a.age));
    f.serviceTenths = yearsOfService(e.times);
    sle_4->setText(f.serviceTenths ? tenthsText(*f.serviceTenths) : QString());
    f.year = yearText();
    f.sickTenths = daysTaken(m_key, QStringLiteral("病假"), f.year);
    f.personalTenths = daysTaken(m_key, QStringLiteral("事假"), f.year);
    f.annualTenths = daysTaken(m_key, QStringLiteral("年休假"), f.year);
    sle_5->setText(tenthsText(f.personalTenths));
    sle_6->setText(tenthsText(f.sickTenths));
    if (sle_13 && !m_config.typeItems.isEmpty())
        sle_13->setText(tenthsText(f.annualTenths));
    entitlementStep(e, f);
}

void LeaveEntryWindow::entitlementStep(const EmployeeRow& row, const LookupFigures&)
{
    // Windows without a rule of their own only note an employee not in service.
    if (!row.zt.isNull() && row.zt.toString() != QStringLiteral("在职"))
        st_20->setText(QStringLiteral("原因：不在职不享受。"));
}

// ---- dates and extra days ----

void LeaveEntryWindow::dateLeft(bool startField)
{
    const QString s1 = pf::trim(em_1->text());
    const QString s2 = pf::trim(em_2->text());
    const QDate d1 = pf::parseDateText(s1), d2 = pf::parseDateText(s2);
    if (d1.isValid() && d2.isValid() && d2 < d1)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("结束日期小于开始日期，请正确选择结束日期！"));
    const qint64 days = dayCount(s1, s2);
    const qint64 dayTenths = days * 10;
    bool warn = false;
    if (m_config.dateCheck == DateCheck::Pattern) {
        sle_14->setText(QString::number(days));
        warn = m_config.allowanceWarning && dayTenths > m_allowance;
    } else if (startField) {
        sle_14->setText(tenthsText(dayTenths + (em_3 ? textTenths(em_3->text()) : 0)));
        warn = dayTenths > m_allowance;
    } else {
        sle_14->setText(QString::number(days));
        warn = dayTenths > m_allowance && (!em_3 || textTenths(em_3->text()) == 0);
    }
    if (warn)
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假日大于可休日，请返回修改！"));
}

void LeaveEntryWindow::extraDaysChanged()
{
    const ExtraDaysConfig& xd = *m_config.extraDays;
    m_lc = textTenths(em_3->text());
    if (m_lc == 0)
        return;
    const int answer = pf::messageBox(QStringLiteral("确认"), xd.confirmWord + tenthsText(m_lc) + QStringLiteral("天么？"),
                                      pf::Icon::Question, pf::Buttons::YesNo, 2);
    if (answer != 1) {
        em_3->setText(xd.refusalText);
        return;
    }
    // The end date moves by the whole days; the day count rises by the exact value.
    const QDate end = QDate::fromString(em_2->text(), QStringLiteral("yyyy/MM/dd"));
    if (end.isValid())
        em_2->setText(pf::dateText(end.addDays(m_lc / 10)));
    sle_14->setText(tenthsText(textTenths(sle_14->text()) + m_lc));
    em_1->setEnabled(false);
    em_2->setEnabled(false);
    em_3->setEnabled(false);
}

qint64 LeaveEntryWindow::extraDaysTenths() const
{
    return em_3 ? textTenths(em_3->text()) : 0;
}

// ---- save, clear, history ----

LeaveEntryWindow::RecordValues LeaveEntryWindow::recordValues() const
{
    RecordValues v;
    v.type = ddlb_2 ? pf::trim(ddlb_2->currentText()) : QString();
    v.reason = sle_15 ? pf::trim(sle_15->text()) : QString();
    v.extraDays = em_3 ? QVariant(m_lc / 10.0) : QVariant();
    return v;
}

void LeaveEntryWindow::save()
{
    // No record without an employee: every leave window refuses alike.
    if (m_key.isEmpty()) {
        pf::messageBox(QStringLiteral("提示"), QStringLiteral("请先查找并选定员工！"));
        return;
    }
    qint64 charged = 0;
    if (m_config.saveCheck == SaveCheck::A) {
        m_lc = extraDaysTenths();
        charged = textTenths(sle_14->text()) - m_lc;
        if (charged > m_allowance) {
            pf::messageBox(QStringLiteral("提示"), QStringLiteral("休假天数大于可休天数!"));
            return;
        }
        if (!(charged > 0 && m_allowance > 0)) {
            pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
            return;
        }
    } else {
        charged = textTenths(sle_14->text());
        if (!(charged > 0)) {
            pf::messageBox(QStringLiteral("提示"), QStringLiteral("无此假可休!"));
            return;
        }
    }

    const RecordValues own = recordValues();
    const QString key = pf::recordKey(u'J');
    pf::Transaction& t = pf::sqlca();
    const bool ok = pf::unitOfWork([&] { return t.insertRow(QStringLiteral("xjxxb"), {
        {QStringLiteral("id"), key},
        {QStringLiteral("xlh"), m_key},
        {QStringLiteral("code"), m_code},
        {QStringLiteral("xm"), pf::trim(sle_2->text())},
        {QStringLiteral("year"), yearText()},
        {QStringLiteral("type"), own.type},
        {QStringLiteral("liy"), own.reason},
        {QStringLiteral("star"), pf::trim(em_1->text())},
        {QStringLiteral("endr"), pf::trim(em_2->text())},
        {QStringLiteral("day"), charged / 10.0},
        {QStringLiteral("xjfs"), own.mode},
        {QStringLiteral("bm"), pf::trim(sle_3->text())},
        {QStringLiteral("pzr1"), QString()},
        {QStringLiteral("pzr2"), QString()},
        {QStringLiteral("yj1"), QString()},
        {QStringLiteral("yj2"), QString()},
        {QStringLiteral("char1"), QStringLiteral("0")},
        {QStringLiteral("char2"), QString()},
        {QStringLiteral("char3"), QString()},
        {QStringLiteral("char4"), QString()},
        {QStringLiteral("int1"), own.extraDays},
        {QStringLiteral("int2"), own.miscarriage},
        {QStringLiteral("mun1"), 0.0},
    }); });
    if (!ok) {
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
    vadu::s_xjxlh = key;
    pf::WindowRegistry::open(QStringLiteral("w_xjd"), pf::OpenAs::Modal);
}

void LeaveEntryWindow::clear()
{
    ddlb_1->setEditText(yearNow());
    const QString today = pf::dateText(pf::Clock::today());
    em_1->setText(today);
    em_2->setText(today);
    if (em_3)
        em_3->setText(m_config.extraDays->clearText);
    rb_1->setChecked(true);
    for (pf::SingleLineEdit* e : {sle_1, sle_2, sle_3, sle_4, sle_5, sle_6, sle_7, sle_8, sle_9, sle_10, sle_11, sle_12,
                                  sle_13, sle_14})
        if (e)
            e->setText({});
    cb_1->setEnabled(true);
    cb_2->setEnabled(true);
    if (ddlb_2) {
        ddlb_2->setCurrentIndex(ddlb_2->findText(m_config.typeAtOpen));
        sle_15->setText(m_config.reasonAtOpen);
    }
    clearOwn();
    m_key.clear();
    m_code.clear();
    m_name.clear();
    vadu::s_xlh.clear();
    vadu::s_gh.clear();
    vadu::s_name.clear();
    setDatesEnabled(true);
    st_10->setText({});
    st_20->setText({});
    sle_1->setFocus();
}

void LeaveEntryWindow::history()
{
    vadu::s_nd = yearText();
    vadu::s_type = ddlb_2 ? pf::trim(ddlb_2->currentText()) : recordValues().type;
    vadu::s_xlh = m_key;
    pf::WindowRegistry::open(QStringLiteral("w_cha_xj"), pf::OpenAs::Modal);
}

} // namespace leave
