#include "leave/annual/w_nxj.h"
#include "leave/common/arithmetic.h"
#include "platform/text.h"
#include "platform/transaction.h"

namespace leave {

namespace {

constexpr int kModeRow = 580, kSplitRow = 800;
// A group's title takes about 100 units above its fields.
constexpr int kGroupTop = 104, kGroupHeight = 210;

pf::SingleLineEdit* figure(QWidget* host, const QString& labelName, const QString& caption, const QString& name,
                           const QString& unitName, const QString& unit, int x, int y, bool editable)
{
    const int lw = pf::gbkLen(caption) * 30 + 10;
    QLabel* l = pf::staticText(host, labelName, caption, x, y + 12, lw, 60);
    pf::SingleLineEdit* e = pf::singleLineEdit(host, name, x + lw, y, 160, 84);
    e->setReadOnly(!editable);
    if (!editable)
        e->setFocusPolicy(Qt::NoFocus);
    l->setBuddy(e);
    pf::caption(e, caption);
    pf::staticText(host, unitName, unit, x + lw + 170, y + 12, 90, 60);
    return e;
}

// Rule values in tenths of the first row (by id) whose range holds the years
// of service: 0 when no row holds them, absent where the row has no value.
QList<std::optional<qint64>> ruleByService(const QString& table, const QString& columns,
                                           const std::optional<int>& service)
{
    const int n = columns.count(u',') + 1;
    QList<std::optional<qint64>> out(n, qint64(0));
    if (!service)
        return out;
    const double years = *service / 10.0;
    const auto row = pf::sqlca().selectRow(
        QStringLiteral("select %1 from %2 where gl1 <= ? and gl2 >= ? order by id").arg(columns, table), {years, years});
    if (row)
        for (int i = 0; i < n; ++i)
            out[i] = row->at(i).isNull() ? std::nullopt : std::optional<qint64>(row->at(i).toLongLong() * 10);
    return out;
}

} // namespace

EntryConfig w_nxj::config()
{
    EntryConfig c;
    c.windowName = QStringLiteral("w_nxj");
    c.title = QStringLiteral("安排带薪年休假");
    c.historyButton = QStringLiteral("cb_4");
    c.backgroundClickHidesPickList = true;
    c.codeMissEmptiesSearch = true;
    c.yearListEnabled = false;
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
    gb_2 = new QGroupBox(QStringLiteral("本年度首次"), this);
    gb_2->setObjectName(QStringLiteral("gb_2"));
    pf::place(gb_2, 1000, kModeRow - kGroupTop, 2560, kGroupHeight);
    sle_16 = figure(this, QStringLiteral("st_29"), QStringLiteral("本年度应休"), QStringLiteral("sle_16"), QStringLiteral("st_30"),
                    QStringLiteral("日，"), 1060, kModeRow, true);
    sle_18 = figure(this, QStringLiteral("st_34"), QStringLiteral("可一次性休假"), QStringLiteral("sle_18"), QStringLiteral("st_35"),
                    QStringLiteral("日"), 1900, kModeRow, true);

    gb_4 = new QGroupBox(QStringLiteral("休假方式"), this);
    gb_4->setObjectName(QStringLiteral("gb_4"));
    pf::place(gb_4, 40, kSplitRow - kGroupTop, 900, kGroupHeight);
    rb_4 = new QRadioButton(QStringLiteral("一次"), gb_4);
    rb_4->setObjectName(QStringLiteral("rb_4"));
    rb_5 = new QRadioButton(QStringLiteral("多次"), gb_4);
    rb_5->setObjectName(QStringLiteral("rb_5"));
    pf::place(rb_4, 100, kGroupTop + 10, 256, 64);
    pf::place(rb_5, 450, kGroupTop + 10, 256, 64);
    rb_4->setChecked(true);

    gb_3 = new QGroupBox(QStringLiteral("年度内分段多次"), this);
    gb_3->setObjectName(QStringLiteral("gb_3"));
    pf::place(gb_3, 1000, kSplitRow - kGroupTop, 2560, kGroupHeight);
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

void w_nxj::refuse(const QString& reason)
{
    d_nxj = 0;
    st_20->setText(reason);
    setAllowance(0);
    m_entitled = false;
}

void w_nxj::entitlementStep(const EmployeeRow& row, const LookupFigures& f)
{
    // A rule row without days due counts as none: the employee is refused below.
    const auto rule = ruleByService(QStringLiteral("gxjb"), QStringLiteral("y_day, k_day"), f.serviceTenths);
    d_yxj = rule[0].value_or(0);
    d_k = rule[1].value_or(0);

    // Only "1" entitles and only "在职" is in service; a missing value neither.
    if (row.flag.isNull() || row.flag.toString() != QLatin1String("1"))
        return refuse(QStringLiteral("原因：不享受。"));
    if (row.zt.isNull() || row.zt.toString() != QStringLiteral("在职"))
        return refuse(QStringLiteral("原因：不在职不享受。"));
    if (d_yxj == 0)
        return refuse(QStringLiteral("原因：年限不够规定。"));
    // A missing limit row is a limit of 0; a limit without a value refuses nobody.
    const auto personal = pf::sqlca().selectRow(QStringLiteral("select y_day from sjb order by id"));
    const std::optional<qint64> personalLimit = !personal ? std::optional<qint64>(0)
        : personal->at(0).isNull()                       ? std::nullopt
                                                         : std::optional<qint64>(personal->at(0).toLongLong() * 10);
    if (personalLimit && f.personalTenths >= *personalLimit)
        return refuse(QStringLiteral("原因：事假超过规定。"));
    const auto sickLimit = ruleByService(QStringLiteral("bjb"), QStringLiteral("y_day"), f.serviceTenths)[0];
    if (sickLimit && f.sickTenths >= *sickLimit)
        return refuse(QStringLiteral("原因：病假超过规定。"));

    m_entitled = true;
    const int count = leaveCount(currentKey(), QStringLiteral("年休假"), CountScope::yearAnyStatus(f.year));
    if (count == 0)
        onePiece();
    else
        split(f.annualTenths);
    setDatesEnabled(d_nxj != 0);
    writeEntitlementLine();
}

void w_nxj::onePiece()
{
    rb_4->setChecked(true);
    sle_16->setText(tenthsText(d_yxj));
    sle_18->setText(tenthsText(d_yxj));
    d_nxj = d_yxj;
    d_yix = 0;
    setAllowance(d_nxj);
}

void w_nxj::split(qint64 annualTaken)
{
    rb_5->setChecked(true);
    rb_4->setEnabled(false);
    sle_16->setEnabled(false);
    sle_18->setEnabled(false);
    sle_19->setText(tenthsText(d_yxj - d_k));
    sle_13->setText(tenthsText(annualTaken));
    d_yix = annualTaken;
    d_nxj = (d_yxj - d_k) - d_yix;
    sle_15_avail->setText(tenthsText(d_nxj));
    setAllowance(d_nxj);
}

void w_nxj::writeEntitlementLine()
{
    st_10->setText(currentName() + yearText() + QStringLiteral("年度可休年假") + tenthsText(allowanceTenths())
                   + QStringLiteral("天。"));
}

void w_nxj::splitClicked()
{
    rb_4->setEnabled(false);
    sle_16->setEnabled(false);
    sle_18->setEnabled(false);
    sle_19->setEnabled(true);
    sle_13->setEnabled(true);
    sle_15_avail->setEnabled(true);
    if (!m_entitled)
        return; // nothing to give to a refused or missing employee
    sle_19->setText(tenthsText(d_yxj - d_k));
    sle_13->setText(tenthsText(d_yix));
    d_nxj = (d_yxj - d_k) - d_yix;
    sle_15_avail->setText(tenthsText(d_nxj));
    setAllowance(d_nxj);
    writeEntitlementLine();
}

void w_nxj::onePieceClicked()
{
    sle_19->setEnabled(false);
    sle_13->setEnabled(false);
    sle_15_avail->setEnabled(false);
    sle_16->setEnabled(true);
    sle_18->setEnabled(true);
    if (!m_entitled)
        return;
    sle_16->setText(tenthsText(d_yxj));
    sle_18->setText(tenthsText(d_yxj));
    d_nxj = d_yxj;
    d_yix = 0;
    setAllowance(d_nxj);
}

LeaveEntryWindow::RecordValues w_nxj::recordValues() const
{
    RecordValues v = LeaveEntryWindow::recordValues();
    v.type = QStringLiteral("年休假");
    v.reason = QStringLiteral("年休假");
    v.mode = rb_4->isChecked() ? QStringLiteral("一次") : QStringLiteral("多次");
    return v;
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
    m_entitled = false;
}

} // namespace leave
