/*
 * Builds the option controls of the maternity windows from a table and turns their state into an
 * allowance and a reason. The constructor creates a control for each table entry and stores it by
 * name in a hash that the later steps look controls up in. Clicks and list picks only enforce the
 * age limit and the exclusions between options; they grant no days. Days are granted when the
 * calculate button is pressed: the controls are read afresh in table order, the rules are applied
 * to the cjb rows, and the reason, allowance and entitlement line are written.
 */
#include "leave/maternity/maternity_options.h"
#include "leave/common/form_parts.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QLineEdit>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace leave {

namespace {

// The "0" entry must stay in this list: the list starts on it, and unchoose() searches for that
// text to put the list back to no extra babies.
const QStringList kBabyItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("0")};

QComboBox* dropDown(QWidget* host, const QString& name, bool typing)
{
    auto* list = new QComboBox(host);
    list->setObjectName(name);
    list->setFont(pf::songti());
    list->setEditable(typing);
    // A typed text stays a text; it never becomes an item of the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

// Runs `picked` when an item of `list` is chosen from it (from the open list
// or by the arrow keys), never when a text typed over it is committed with
// Enter or by leaving the field, although the list then takes that text up
// as its item as well. The list gets a line edit whose commits are told
// apart: the list reacts to a commit between the two marks set here.
void onItemPicked(QComboBox* list, QObject* context, std::function<void(int)> picked)
{
    auto* edit = new QLineEdit(list);
    pf::showFromStart(edit);
    // The flag is shared by the connected lambdas, which outlive this call, so it cannot be a
    // local variable.
    auto committing = std::make_shared<bool>(false);
    const auto mark = [committing](bool on) { return [committing, on] { *committing = on; }; };
    QObject::connect(edit, &QLineEdit::returnPressed, context, mark(true));
    QObject::connect(edit, &QLineEdit::editingFinished, context, mark(true));
    // Qt runs slots in the order they were connected, and setLineEdit() connects the list's own
    // handlers for a commit. They therefore run after the marks that set the flag and before those
    // that clear it. Moving this call above the first pair or below the second would let a typed
    // commit pass for a pick.
    list->setLineEdit(edit);
    QObject::connect(edit, &QLineEdit::returnPressed, context, mark(false));
    QObject::connect(edit, &QLineEdit::editingFinished, context, mark(false));
    QObject::connect(list, &QComboBox::activated, context, [committing, picked = std::move(picked)](int index) {
        if (!*committing)
            picked(index);
    });
}

} // namespace

FormPlaces calculatedRows()
{
    // The buttons share one row, 457 wide and 462 apart: the first ends at 935 + 457 = 1392 and
    // the next starts at 1397.
    return places({
        {"gb_2", 219, 864, 3145, 256},
        {"cb_2", 935, 1812, 457, 92},
        {"cb_4", 1397, 1812, 457, 92},
        {"cb_1", 1859, 1812, 457, 92},
        {"cb_3", 2321, 1812, 457, 92},
    });
}

pf::TabValues calculatedButtonTabs()
{
    return {{"cb_2", 100}, {"cb_4", 90}, {"cb_1", 90}, {"cb_3", 100}};
}

MaternityLookup calculatedLookup()
{
    // The other members keep their defaults, so a refusal ends the lookup before this prompt and
    // sets the allowance to 0. Pressing the calculate button can still grant days afterwards,
    // because calculate() tests only lookupFailed().
    MaternityLookup l;
    l.prompt = QStringLiteral("请按『计算』按钮进行计算");
    return l;
}

MaternityOption normalBirth()
{
    return {.kind = MaternityOption::Kind::Always,
            .control = QStringLiteral("cbx_1"),
            .caption = QStringLiteral("正常生产"),
            .rowCode = QStringLiteral("1")};
}

MaternityOption difficultLabour()
{
    return {.kind = MaternityOption::Kind::Check,
            .control = QStringLiteral("cbx_3"),
            .caption = QStringLiteral("难产增加"),
            .rowCode = QStringLiteral("3"),
            .suffix = QStringLiteral("+难产")};
}

MaternityOption extraBabies()
{
    // The reason's part is put together in chosen() as suffix, number and unit, so 2 extra babies
    // read "+增加2胎".
    return {.kind = MaternityOption::Kind::Babies,
            .control = QStringLiteral("ddlb_3"),
            .caption = QStringLiteral("多胞胎增加"),
            .rowCode = QStringLiteral("4"),
            .suffix = QStringLiteral("+增加"),
            .unit = QStringLiteral("胎")};
}

MaternityOption otherIncrease()
{
    return {.kind = MaternityOption::Kind::Check,
            .control = QStringLiteral("cbx_4"),
            .caption = QStringLiteral("其他增加"),
            .rowCode = QStringLiteral("13"),
            .suffix = QStringLiteral("+其他")};
}

// Whole numbers are read directly; other text is tried as a decimal and cut towards zero, so "2.7"
// gives 2, "abc" gives 0 and "-1" gives 0. The range test comes before the cast because converting
// a double that does not fit an int is undefined: "3000000000" gives 0, as do "inf" and "nan".
int babiesOf(const QString& text)
{
    const QString t = pf::trim(text);
    bool ok = false;
    int n = t.toInt(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        ok = ok && std::isfinite(d) && std::fabs(d) < double(std::numeric_limits<int>::max());
        n = ok ? static_cast<int>(d) : 0;
    }
    return n < 0 ? 0 : n;
}

MaternityOptionsWindow::MaternityOptionsWindow(EntryConfig config, MaternityLookup lookup, QList<MaternityOption> options)
    : MaternityEntryWindow(std::move(config), std::move(lookup)), m_options(std::move(options))
{
    // Needs m_options, which is initialised after the base class, and the places the base took
    // over with the config.
    buildOptions();
    cb_4 = placedButton(QStringLiteral("cb_4"), QStringLiteral("计算"));
    connect(cb_4, &QPushButton::clicked, this, &MaternityOptionsWindow::calculate);
}

void MaternityOptionsWindow::buildOptions()
{
    gb_2 = formGroup(this, QStringLiteral("gb_2"), QStringLiteral("产假选项"), placeOf(QStringLiteral("gb_2")));
    for (const MaternityOption& o : m_options) {
        switch (o.kind) {
        case MaternityOption::Kind::Always:
        case MaternityOption::Kind::Check: {
            auto* box = new QCheckBox(o.caption, gb_2);
            box->setObjectName(o.control);
            box->setFont(pf::songti());
            pf::placeInWindow(box, placeOf(o.control));
            if (o.kind == MaternityOption::Kind::Always) {
                box->setChecked(true);
                box->setEnabled(false);
            } else {
                connect(box, &QCheckBox::clicked, this, [this, o, box] { checkClicked(o, box); });
            }
            m_controls.insert(o.control, box);
            break;
        }
        case MaternityOption::Kind::Babies: {
            QLabel* st_28 = formLabel(gb_2, QStringLiteral("st_28"), o.caption, placeOf(QStringLiteral("st_28")));
            QComboBox* list = dropDown(gb_2, o.control, true);
            list->addItems(kBabyItems);
            list->setCurrentIndex(kBabyItems.indexOf(QStringLiteral("0")));
            pf::placeDropDown(list, placeOf(o.control));
            nameBy(st_28, list);
            formLabel(gb_2, QStringLiteral("st_29"), o.unit, placeOf(QStringLiteral("st_29")));
            onItemPicked(list, this, [this, o, list](int index) { babiesSelected(o, list->itemText(index)); });
            m_controls.insert(o.control, list);
            break;
        }
        case MaternityOption::Kind::Choice: {
            QComboBox* list = dropDown(gb_2, o.control, false);
            for (const OptionChoice& c : o.choices)
                list->addItem(c.item);
            // Nothing is selected until onOpen() picks the first item.
            list->setCurrentIndex(-1);
            list->setAccessibleName(o.caption);
            pf::placeDropDown(list, placeOf(o.control));
            m_controls.insert(o.control, list);
            break;
        }
        }
    }
}

void MaternityOptionsWindow::onOpen()
{
    MaternityEntryWindow::onOpen();
    for (const MaternityOption& o : m_options)
        if (o.kind == MaternityOption::Kind::Choice && !o.choices.isEmpty())
            static_cast<QComboBox*>(m_controls.value(o.control))->setCurrentIndex(0);
}

void MaternityOptionsWindow::checkClicked(const MaternityOption& o, QCheckBox* box)
{
    // Every click is checked, the one that unticks too.
    if (o.minimumAge && shownAge().value_or(0) < *o.minimumAge) {
        // setChecked() does not emit clicked, so undoing the tick does not run this handler again.
        // With no age shown the age counts as 0, so any positive limit refuses the tick; with a
        // limit of 24, 23 is refused and 24 accepted.
        box->setChecked(false);
        pf::messageBox(QStringLiteral("提示"), o.belowAgeText);
        return;
    }
    if (box->isChecked() && !o.excludes.isEmpty())
        unchoose(o.excludes);
}

void MaternityOptionsWindow::babiesSelected(const MaternityOption& o, const QString& text)
{
    if (babiesOf(text) > 0 && !o.excludes.isEmpty())
        unchoose(o.excludes);
}

// Changing a control from code emits neither clicked nor activated, so two options may exclude
// each other without a loop. A name that has no control yields a null pointer, both casts fail and
// nothing happens.
void MaternityOptionsWindow::unchoose(const QString& control)
{
    QWidget* w = m_controls.value(control);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(false);
    else if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentIndex(list->findText(QStringLiteral("0")));
}

// The casts rely on buildOptions() having made the kind of control that each option's kind calls
// for.
QList<rules::ChosenOption> MaternityOptionsWindow::chosen() const
{
    QList<rules::ChosenOption> out;
    for (const MaternityOption& o : m_options) {
        QWidget* w = m_controls.value(o.control);
        switch (o.kind) {
        case MaternityOption::Kind::Always:
        case MaternityOption::Kind::Check:
            if (static_cast<QCheckBox*>(w)->isChecked())
                out << rules::ChosenOption{o.rowCode, 1, o.suffix};
            break;
        case MaternityOption::Kind::Babies:
            // Reads the current text, not the index, so a typed number counts although it ran no
            // pick handler.
            if (const int n = babiesOf(static_cast<QComboBox*>(w)->currentText()); n != 0)
                out << rules::ChosenOption{o.rowCode, n, o.suffix + QString::number(n) + o.unit};
            break;
        case MaternityOption::Kind::Choice: {
            // The item's exact text, untrimmed, selects it.
            const int i = static_cast<QComboBox*>(w)->findText(static_cast<QComboBox*>(w)->currentText());
            // Items were added in the order of the choices, so the index found in the list also
            // serves for the table.
            const OptionChoice& c = i >= 0 ? o.choices.at(i) : o.choices.last();
            out << rules::ChosenOption{c.rowCode, 1, c.suffix};
            break;
        }
        }
    }
    return out;
}

void MaternityOptionsWindow::calculate()
{
    const std::optional<rules::RuleTable> cjb = rulesForClick(QStringLiteral("cjb"));
    // Without the rules the reason, allowance and entitlement line all stay as they were.
    if (!cjb)
        return;
    // The reason starts again from the opening text each time, so repeated presses do not pile up
    // suffixes.
    const rules::MaternityAllowance a = rules::maternityAllowance(config().reasonAtOpen, chosen(), *cjb);
    sle_15->setText(a.reason);
    // Must come before showAllowance(), which puts the current allowance on the entitlement line.
    // After a failed lookup the reason is still rebuilt, but the days are 0.
    setAllowance(lookupFailed() ? 0 : a.tenths);
    showAllowance(kMaternityWord);
}

} // namespace leave
