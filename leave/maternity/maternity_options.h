#pragma once
// The maternity windows whose days the operator assembles (w_cj, w_cj_2t): the
// maternity options in the group gb_2 "产假选项", each selecting a row of cjb,
// and the calculate button cb_4 "计算" (cb_4.clicked: calculate()) that sums
// them into the allowance and rebuilds the reason. A window is its option
// table; the calculation and the option rules are written once here.
#include "leave/maternity/maternity_entry.h"

#include <QCheckBox>
#include <QHash>

namespace leave {

// An item of a choice list and what it selects.
struct OptionChoice {
    QString item;
    QString rowCode;
    QString suffix;
};

struct MaternityOption {
    enum class Kind {
        Always, // a ticked, disabled check box: always counted
        Check,  // a check box
        Babies, // extra babies: a number, the row counted that many times (ddlb_3)
        Choice, // a list without typing: its item selects the row
    };
    Kind kind = Kind::Check;
    QString control{};
    QString caption{};               // the check box's text, or the caption before the list
    QString rowCode{};               // Always, Check, Babies
    QString suffix{};                // Check: the reason's suffix; Babies: the word before the number
    QString unit{};                  // Babies: the word after the number ("胎")
    QList<OptionChoice> choices{};   // Choice: set to the first at open; a text no item has takes the last
    std::optional<int> minimumAge{}; // Check: a tick below this age (shown in the panel) is undone
    QString belowAgeText{};
    QString excludes{}; // the option that choosing this one unchooses
};

class MaternityOptionsWindow : public MaternityEntryWindow {
    Q_OBJECT
public:
    MaternityOptionsWindow(EntryConfig config, MaternityLookup lookup, QList<MaternityOption> options);
    void onOpen() override;

private:
    void buildOptions();
    void calculate();
    void checkClicked(const MaternityOption& o, QCheckBox* box);
    void babiesSelected(const MaternityOption& o, const QString& text);
    void unchoose(const QString& control);
    // The chosen options in table order, as the calculation counts them.
    QList<rules::ChosenOption> chosen() const;

    QList<MaternityOption> m_options;
    QHash<QString, QWidget*> m_controls; // by control name
    QGroupBox* gb_2;
    QPushButton* cb_4; // the calculate button
};

// The options' group and the buttons "清除", "计算", "确定", "退出" of these
// windows; each window places its options in the group.
FormPlaces calculatedRows();
// Their tab values: "计算" right before "确定".
pf::TabValues calculatedButtonTabs();

// The lookup of these windows: men and unmarried employees turned away, then
// the prompt to press "计算".
MaternityLookup calculatedLookup();

// Options both tables have, in their place.
MaternityOption normalBirth();     // cbx_1 "正常生产", row "1"
MaternityOption difficultLabour(); // cbx_3 "难产增加", row "3"
MaternityOption extraBabies();     // ddlb_3, row "4" per extra baby
MaternityOption otherIncrease();   // cbx_4 "其他增加", row "13"

// Extra babies typed or chosen: the whole number the text reads as; no
// number, or one below 0, counts 0.
int babiesOf(const QString& text);

} // namespace leave
