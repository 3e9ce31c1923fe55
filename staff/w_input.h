/*
 * Declares a form window that holds its controls as plain pointers and its pinyin index as a
 * shared, read-only object, which it also lends out by reference.
 */
#pragma once
// w_input "员工数据输入": enters one new employee at a time into `main`.
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/windows.h"
#include "staff/employee_pinyin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <memory>

namespace staff {

class w_input : public pf::Window {
    Q_OBJECT
public:
    explicit w_input(QWidget* parent = nullptr);
    void onOpen() override;

    // The reference stays valid only while something still owns the index, so a caller must not
    // keep it beyond the window's life.
    const PinyinIndex& pinyinIndex() const { return *m_pinyin; }

private:
    void buildForm();
    void buildChecks();
    void setTabs();
    void prepareNew();
    void setDefaults();
    void setChecksForNew();
    void derivePinyin();
    void checkIdCard();
    void statusPicked();
    void maternityFromSex();
    void spouseClicked();
    void save();
    // The save's checks in their order; false when one refused.
    bool checksPass(const QString& code, const QString& name, const QString& sfz);
    pf::ColumnValues rowValues() const;

    // None of these control pointers has an initial value, so each must be assigned before its
    // first read.
    pf::SingleLineEdit *sle_1, *sle_2, *sle_3, *sle_4, *sle_5;
    QComboBox *ddlb_1, *ddlb_2, *ddlb_3, *ddlb_4, *ddlb_5, *ddlb_6;
    pf::DateMask* em_2;
    pf::DecimalMask* em_1;
    // Indexes run from 0 to 9, unlike the control names above, which count from 1.
    QCheckBox* cbx[10];
    QPushButton *cb_1, *cb_2, *cb_3;
    pf::GridView* dw_1;
    // Filled before the constructor body runs, so the accessor has an object to dereference from
    // the start.
    std::shared_ptr<const PinyinIndex> m_pinyin = std::make_shared<PinyinIndex>();
    bool m_checkingIdCard = false;
};

} // namespace staff
