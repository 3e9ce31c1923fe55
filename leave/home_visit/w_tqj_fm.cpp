#include "leave/home_visit/w_tqj_fm.h"
#include "leave/common/arithmetic.h"
#include "leave/common/form_parts.h"
#include "platform/unit_of_work.h"

namespace leave {

namespace {

using rules::Frequency;

struct FrequencyRadio {
    Frequency frequency;
    const char* name;
    const char* caption;
};

// Left to right; the reason a click writes is the type, "+ " and the caption:
// "探亲假（父母）+ 每年一次", "探亲假（父母）+ 每两年一次", "探亲假（父母）+ 每四年一次".
constexpr FrequencyRadio kFrequencies[] = {
    {Frequency::OnceAYear, "rb_4", "每年一次"},
    {Frequency::EveryTwoYears, "rb_5", "每两年一次"},
    {Frequency::EveryFourYears, "rb_6", "每四年一次"},
};

QString reasonOf(const FrequencyRadio& r)
{
    return kParentsVisit + QStringLiteral("+ ") + QString::fromUtf8(r.caption);
}

const FrequencyRadio& frequencyRadio(Frequency f)
{
    for (const FrequencyRadio& r : kFrequencies)
        if (r.frequency == f)
            return r;
    return kFrequencies[0];
}

} // namespace

EntryConfig w_tqj_fm::config()
{
    // The visit frequencies take a row above the entitlement line.
    EntryConfig c = homeVisitConfig(QStringLiteral("w_tqj_fm"), QStringLiteral("请探亲假（父母）"), kParentsVisit,
                                    QStringLiteral("tqjfm"), 160);
    c.places.insert(places({
        {"dw_1", 1248, 256, 1111, 540},
        {"gb_2", 128, 950, 3273, 200},
        {"rb_4", 560, 1020, 500, 64},
        {"rb_5", 1500, 1020, 550, 64},
        {"rb_6", 2500, 1020, 550, 64},
    }));
    c.tabs += {{"rb_4", 0}, {"rb_5", 0}, {"rb_6", 0}};
    return c;
}

w_tqj_fm::w_tqj_fm() : HomeVisitEntryWindow(config())
{
    buildFrequencies();
}

void w_tqj_fm::buildFrequencies()
{
    gb_2 = formGroup(this, QStringLiteral("gb_2"), {}, placeOf(QStringLiteral("gb_2")));
    for (const FrequencyRadio& r : kFrequencies) {
        const QString name = QString::fromLatin1(r.name);
        formRadio(gb_2, name, QString::fromUtf8(r.caption), placeOf(name));
    }
    rb_4 = radio(Frequency::OnceAYear);
    rb_5 = radio(Frequency::EveryTwoYears);
    rb_6 = radio(Frequency::EveryFourYears);
    // 每四年一次 has no handler: checking it by hand changes nothing else.
    connect(rb_4, &QRadioButton::clicked, this, [this] { frequencyClicked(Frequency::OnceAYear); });
    connect(rb_5, &QRadioButton::clicked, this, [this] { frequencyClicked(Frequency::EveryTwoYears); });
}

QRadioButton* w_tqj_fm::radio(Frequency f) const
{
    return gb_2->findChild<QRadioButton*>(QString::fromLatin1(frequencyRadio(f).name));
}

bool w_tqj_fm::afterAge(const data::EmployeeRow& row, int)
{
    // Every state is set, so no earlier employee's preset is left in the way.
    const Frequency preset = rules::presetFrequency(row.value(QStringLiteral("hun")));
    const bool unmarried = preset == Frequency::OnceAYear;
    rb_4->setEnabled(unmarried);
    rb_5->setEnabled(unmarried);
    rb_6->setEnabled(!unmarried);
    radio(preset)->setChecked(true);
    if (unmarried)
        sle_15->setText(reasonOf(frequencyRadio(preset)));
    return true;
}

QString w_tqj_fm::ruleRowCode(const data::EmployeeRow& row) const
{
    // The frequency checked: the preset once the lookup has set it, or the
    // operator's choice since, which the allowance was worked out for.
    for (const FrequencyRadio& r : kFrequencies)
        if (radio(r.frequency)->isChecked())
            return rules::rowCode(r.frequency);
    return rules::rowCode(rules::presetFrequency(row.value(QStringLiteral("hun"))));
}

void w_tqj_fm::frequencyClicked(Frequency f)
{
    const std::optional<rules::RuleTable> tqjb = rulesForClick(QStringLiteral("tqjb"));
    if (!tqjb)
        return;
    // Only an employee the lookup took and did not refuse gets days.
    const bool grants = !currentKey().isEmpty() && !refused();
    const qint64 days = grants ? rules::homeVisitDays(*tqjb, rules::rowCode(f), shownAge().value_or(0)) : 0;
    setAllowance(days);

    // From the dates; the half day of confirmed travel days the end date
    // could not carry stays in.
    const qint64 calendar = qint64(dayCount(em_1->text(), em_2->text())) * 10;
    setDayCount(calendar + (extraDaysConfirmed() ? extraDaysTenths() % 10 : 0));
    if (calendar <= 0)
        endBeforeStartNotice();
    sle_15->setText(reasonOf(frequencyRadio(f)));
    showEntitlement(days);
}

void w_tqj_fm::clearOwn()
{
    HomeVisitEntryWindow::clearOwn();
    resetRadios({rb_4, rb_5, rb_6}); // no frequency chosen
}

} // namespace leave
