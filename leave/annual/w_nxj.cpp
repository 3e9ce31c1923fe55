#include "leave/annual/w_nxj.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "leave/records/reads.h"
#include "platform/text.h"

namespace leave {

namespace {

constexpr int kModeRow = 580, kSplitRow = 800;
// A group's title takes about 100 units above its fields.
constexpr int kGroupTop = 104, kGroupHeight = 210;

const QString kAnnual = QStringLiteral("年休假");

// A figure of the leave-mode group: caption, field, unit word.
pf::SingleLineEdit* figure(QWidget* host, const QString& labelName, const QString& caption, const QString& name,
                           const QString& unitName, const QString& unit, int x, int y, bool editable)
{
    const int lw = pf::gbkLen(caption) * 30 + 10;
    pf::SingleLineEdit* e = captionedField(host, labelName, caption, name, x, y, lw, 160, editable);
    formLabel(host, unitName, unit, x + lw + 170, y, 90);
    return e;
}

QGroupBox* group(QWidget* host, const QString& name, const QString& title, int x, int y, int w)
{
    return formGroup(host, name, title, x, y - kGroupTop, w, kGroupHeight);
}

} // namespace

EntryConfig w_nxj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_nxj");
    c.title = QStringLiteral("安排带薪年休假");
    c.fixedType = kAnnual;
    c.historyButton = QStringLiteral("cb_4");
    c.backgroundClickHidesPickList = true;
    c.codeMissEmptiesSearch = true;
    c.clearChecksCodeMode = true;
    c.yearListEnabled = false;
    c.exitEmptiesHandOver = true;
    c.extraDays = ExtraDaysConfig{QStringLiteral("特殊情况加假"), 3, QStringLiteral("确认增加特殊假"), QStringLiteral("0."),
                                  QStringLiteral("0")};
    c.saveCheck = SaveCheck::A;
    c.dateCheck = DateCheck::Annual;
    c.redEntitlementLine = false;
    c.slipCaption = QStringLiteral("另增特殊假");
    c.eligibilityFlag = QStringLiteral("nxj");
    return c;
}

w_nxj::w_nxj() : LeaveEntryWindow(config())
{
    gb_2 = group(this, QStringLiteral("gb_2"), QStringLiteral("本年度首次"), 1000, kModeRow, 2560);
    sle_16 = figure(this, QStringLiteral("st_29"), QStringLiteral("本年度应休"), QStringLiteral("sle_16"), QStringLiteral("st_30"),
                    QStringLiteral("日，"), 1060, kModeRow, true);
    sle_18 = figure(this, QStringLiteral("st_34"), QStringLiteral("可一次性休假"), QStringLiteral("sle_18"), QStringLiteral("st_35"),
                    QStringLiteral("日"), 1900, kModeRow, true);

    gb_4 = group(this, QStringLiteral("gb_4"), QStringLiteral("休假方式"), 40, kSplitRow, 900);
    rb_4 = formRadio(gb_4, QStringLiteral("rb_4"), QStringLiteral("一次"), 100, kGroupTop + 10, 256, 64);
    rb_5 = formRadio(gb_4, QStringLiteral("rb_5"), QStringLiteral("多次"), 450, kGroupTop + 10, 256, 64);
    rb_4->setChecked(true);

    gb_3 = group(this, QStringLiteral("gb_3"), QStringLiteral("年度内分段多次"), 1000, kSplitRow, 2560);
    sle_19 = figure(this, QStringLiteral("st_28"), QStringLiteral("本年度应休"), QStringLiteral("sle_19"), QStringLiteral("st_36"),
                    QStringLiteral("日，"), 1060, kSplitRow, true);
    sle_13 = figure(this, QStringLiteral("st_18"), QStringLiteral("已休年休假"), QStringLiteral("sle_13"), QStringLiteral("st_19"),
                    QStringLiteral("日，"), 1850, kSplitRow, false);
    sle_15_avail = figure(this, QStringLiteral("st_27"), QStringLiteral("可再次休假"), QStringLiteral("sle_15"),
                          QStringLiteral("st_33"), QStringLiteral("日"), 2650, kSplitRow, false);

    QFont bold = sle_1->font();
    bold.setBold(true);
    sle_1->setFont(bold);

    connect(rb_5, &QRadioButton::clicked, this, &w_nxj::splitClicked);
    connect(rb_4, &QRadioButton::clicked, this, &w_nxj::onePieceClicked);
}

void w_nxj::entitlementStep(const data::EmployeeRow& row, const LookupFigures& f)
{
    const Read<rules::AnnualRules> rows = readAnnualRules();
    if (rows.failed())
        return failRead();
    const rules::AnnualFacts facts{row.value(QStringLiteral("nxj")), row.value(QStringLiteral("zt")), f.serviceTenths};
    const rules::AnnualTaken taken{f.personalTenths, f.sickTenths, f.annualTenths, f.annualCount};
    m_annual = rules::annualEntitlement(facts, *rows, taken);

    if (m_annual->refusal) {
        // The leave-mode group, the entitlement line and the dates stay as they were.
        st_20->setText(rules::refusalText(*m_annual->refusal));
        setAllowance(0);
        return;
    }
    if (m_annual->mode == rules::AnnualMode::OnePiece)
        showOnePiece();
    else
        showSplit();
    setDatesEnabled(m_annual->available != 0);
    writeEntitlementLine();
}

void w_nxj::showOnePiece()
{
    rb_4->setChecked(true);
    showOnePieceFigures();
}

void w_nxj::showSplit()
{
    rb_5->setChecked(true);
    rb_4->setEnabled(false);
    sle_16->setEnabled(false);
    sle_18->setEnabled(false);
    showSplitFigures();
}

void w_nxj::showOnePieceFigures()
{
    sle_16->setText(tenthsText(m_annual->daysDue));
    sle_18->setText(tenthsText(m_annual->daysDue));
    setAllowance(m_annual->available);
}

void w_nxj::showSplitFigures()
{
    sle_19->setText(tenthsText(m_annual->daysDue - m_annual->deduction));
    sle_13->setText(tenthsText(m_annual->annualTaken));
    sle_15_avail->setText(tenthsText(m_annual->available));
    setAllowance(m_annual->available);
}

void w_nxj::writeEntitlementLine()
{
    st_10->setText(currentName() + yearText() + QStringLiteral("年度可休年假") + tenthsText(allowanceTenths())
                   + QStringLiteral("天。"));
}

void w_nxj::enableModeFields(bool split)
{
    sle_16->setEnabled(!split);
    sle_18->setEnabled(!split);
    for (pf::SingleLineEdit* e : {sle_19, sle_13, sle_15_avail})
        e->setEnabled(split);
}

void w_nxj::splitClicked()
{
    rb_4->setEnabled(false);
    enableModeFields(true);
    if (!radiosGive())
        return;
    m_annual = rules::inMode(*m_annual, rules::AnnualMode::Split);
    showSplitFigures();
    writeEntitlementLine();
}

void w_nxj::onePieceClicked()
{
    enableModeFields(false);
    if (!radiosGive())
        return;
    m_annual = rules::inMode(*m_annual, rules::AnnualMode::OnePiece);
    showOnePieceFigures();
}

void w_nxj::fillRecord(data::LeaveRecord& r) const
{
    r.xjfs = rb_4->isChecked() ? QStringLiteral("一次") : QStringLiteral("多次");
}

void w_nxj::clearOwn()
{
    for (pf::SingleLineEdit* e : {sle_15_avail, sle_16, sle_18, sle_19}) {
        e->setText({});
        e->setEnabled(true);
    }
    sle_13->setEnabled(true);
    rb_4->setEnabled(true);
    rb_5->setEnabled(true);
    rb_4->setChecked(true);
    m_annual.reset();
}

void w_nxj::readFailed()
{
    m_annual.reset();
}

} // namespace leave
