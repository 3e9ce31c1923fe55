#pragma once
// The leave-entry window: one form for all ten leave windows, w_nxj, w_bsj,
// w_hj, w_sangj (directly), w_cj, w_cj_2t, w_lcj, w_cj_qt (through
// MaternityEntryWindow) and w_tqj_po, w_tqj_fm (through HomeVisitEntryWindow).
// A window is a configuration (EntryConfig) plus, where its rules need it, a
// subclass that supplies the entitlement step, its own record values and its
// own controls.
// The window holds its figures (allowance, day count, extra days) in
// members and only renders them; it reads the database through
// leave/records/reads.h alone.
#include "data/leave_records.h"
#include "data/named_row.h"
#include "leave/common/form_places.h"
#include "data/read.h"
#include "leave/rules/refusal.h"
#include "leave/rules/rule_table.h"
#include "platform/controls.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace staff {
class EmployeeSearch;
}

namespace leave {

// check A: the days charged (d_xjts) against the allowance; check B: more than 0.
enum class SaveCheck { A, B };
// What leaving em_1 or em_2 does after the day count (i_day) is shown. Warn:
// "休假日大于可休日，请返回修改！" when it is above the allowance, the nine
// pattern windows; Count: no warning, w_bsj; Annual: w_nxj's check, its day
// count d_day with the confirmed special days counted in at the start date.
enum class DateCheck { Warn, Count, Annual };
// What the clear puts into the reason field.
enum class ReasonAtClear { AsAtOpen, TypeText, Kept };
// When the lookup makes the found employee the current one: as soon as the
// row is admitted, or after the entitlement step (also when a read failed,
// so the panel and the current employee always agree). NameFirst: the name
// as soon as the row is read, before admit() (a refusal keeps it), the key,
// the code and the row after the entitlement step.
enum class TakeOver { OnFind, Last, NameFirst };

struct ExtraDaysConfig {
    QString caption;     // "特殊情况加假" or "路程"
    int maximum = 0;     // spin range 0 to this
    QString confirmWord; // "确认增加特殊假" / "确认增加路程假"
    QString refusalText; // what a refused confirmation leaves: "0." or ".0"
    QString clearText;   // what the clear writes: "0" or ".0"
};

// The travel days "路程" (0 to 10) of the marriage, funeral and home-visit
// windows; the windows differ only in what a refusal and the clear leave.
inline ExtraDaysConfig travelDays(const QString& refusalText, const QString& clearText)
{
    return {QStringLiteral("路程"), 10, QStringLiteral("确认增加路程假"), refusalText, clearText};
}

// A figure of the window's own (sle_16: marriage leave taken before,
// funeral leave records), display only and filled by the window's
// entitlement step; placed by the window's table.
struct SummaryFieldConfig {
    QString caption;                             // "本单位曾休婚假"
    QString unit;                                // "日" or "次"
    QString labelName = QStringLiteral("st_28");
    QString unitName = QStringLiteral("st_29");
    bool redCaption = false;
    bool emptiedByClear = false;
    QString fieldName = QStringLiteral("sle_16");
    bool endsAtField = false; // a long caption set right, so that it ends at its field
};

struct EntryConfig {
    QString windowName;
    QString title;
    // Where the window's controls stand beneath and beside the rows all ten
    // share (sharedRows()); a control in both stands where this puts it.
    FormPlaces places;
    // The tab values of the window's controls beneath the shared rows
    // (sharedTabs()), in the order they stand on the form.
    pf::TabValues tabs;
    QStringList typeItems;   // ddlb_2 (the leave type name); empty: no type list and no reason field
    QString typeAtOpen;
    QString reasonAtOpen;
    ReasonAtClear reasonAtClear = ReasonAtClear::AsAtOpen;
    QString fixedType;       // type (and reason) of a window without a type list
    QString historyButton;   // the history button: "cb_4" or "cb_5"
    bool backgroundClickHidesPickList = false;
    bool codeMissEmptiesSearch = false;
    bool yearListEnabled = true;
    bool exitEmptiesHandOver = false; // 退出 empties s_xlh, s_gh and s_name
    std::optional<ExtraDaysConfig> extraDays;
    SaveCheck saveCheck = SaveCheck::B;
    DateCheck dateCheck = DateCheck::Warn;
    bool redEntitlementLine = true;
    bool redReasonLine = true;
    QString slipCaption;     // the extra-days caption, handed to the slip in s_tsmc
    QString eligibilityFlag; // main column read with the employee, e.g. "nxj"
    bool typeChangeSetsReason = false; // a new choice in the type list overwrites the reason with it
    QList<SummaryFieldConfig> summaryFields;
    bool clearChecksCodeMode = false;  // the clear puts the search mode back to 工号
    TakeOver takeOver = TakeOver::OnFind;
    // A code several employees share loads nobody: the not-found notice, the
    // window as it was. Off: the first by key is loaded.
    bool sharedCodeLoadsNobody = false;
};

// What the lookup computed for the entitlement step.
struct LookupFigures {
    std::optional<int> serviceTenths; // d_nx: years of service, none without a joining date
    int age = 0;                      // i_nl: 0 unless it can be worked out
    // The used-days summary: d_y_bj, d_y_sj, d_y_nj, the year's, refused records left out.
    qint64 sickTenths = 0, personalTenths = 0, annualTenths = 0;
    int annualCount = 0; // the year's annual-leave records, whatever their status
    QString year;        // snd: the trimmed text of ddlb_1
};

// The days an entitlement read grants; a failed read stays failed.
template <class Entitlement>
data::Read<qint64> daysOf(const data::Read<Entitlement>& e)
{
    if (e.failed())
        return data::Read<qint64>::failure();
    return e->days;
}

class LeaveEntryWindow : public pf::Window {
    Q_OBJECT
public:
    explicit LeaveEntryWindow(EntryConfig config, QWidget* parent = nullptr);
    ~LeaveEntryWindow() override;
    void onOpen() override;

    const EntryConfig& config() const { return m_config; }
    qint64 allowanceTenths() const { return m_allowance; } // d_instance_nxj
    qint64 extraDaysTenths() const { return m_lc; }        // d_lc
    // Extra days were confirmed since opening or the clear: the dates are locked.
    bool extraDaysConfirmed() const { return m_extraConfirmed; }
    QString currentKey() const { return m_key; }
    QString currentCode() const { return m_code; }
    QString currentName() const { return m_name; }
    // The age the panel shows; none after opening and after the clear.
    std::optional<int> shownAge() const { return m_age; }

protected:
    // The hooks, in the order they run.
    //
    // The lookup (onEmployeeFound, once the employee search has settled on one
    // employee; sle_1.modified or the pick list's doubleclicked):
    //   1. the employee row read (a failed read: the error box, nothing changes)
    //   2. admit(row): refusals before the window changes (the maternity stops)
    //   3. every line this lookup has not written yet emptied, the employee
    //      panel filled (sle_2, sle_3, sle_7, sle_8, sle_9, sle_11, sle_12)
    //   4. the age from sfz (i_sfz, i_nl), then afterAge(row, age)
    //   5. sle_10, the years of service d_nx in sle_4, then afterService(row, d_nx)
    //   6. the used-days summary of the year (snd: d_y_sj, d_y_bj, d_y_nj in
    //      sle_5, sle_6, sle_13); a failed read: failRead(), readFailed()
    //   7. entitlementStep(row, figures): rule rows, refusals, the allowance
    //      (d_instance_nxj) and the entitlement line, ended by grant()
    // afterAge or afterService false ends the lookup there. The current
    // employee is taken over as config().takeOver says: OnFind after 2; Last
    // after 7 or where the lookup ended; NameFirst the name before 2, the rest
    // after 7.
    // The spouse window w_tqj_po, for one, refuses in this order: afterAge
    // (w_tqj_po: no spouse), afterService (HomeVisitEntryWindow: under one year
    // of service), entitlementStep (HomeVisitEntryWindow, by
    // rules::homeVisitEntitlement: not in service, not entitled).
    //
    // The save (save(), cb_1.clicked):
    //   1. nobody loaded, an employee without a key, code or name, or
    //      holdsOneEmployee() false: "无此假可休!"
    //   2. check B, or check A of d_xjts (the day count less d_lc) against the allowance
    //   3. the record from the form, then fillRecord(r)
    //   4. one unit of work: the employee's row locked; check A again against
    //      allowanceAtSave(row, figures) on the employee and figures read
    //      again; the record inserted; writeWithRecord(t); COMMIT
    //   5. the box: "休假天数大于可休天数!", "数据保存出错!" or "数据保存成功!"
    //   6. disableSaveAfterCommit()
    //   7. the print prompt "是否打印请假条？" (i_dy): s_tsmc, s_xjxlh, w_xjd
    // The clear (cb_2.clicked) ends with clearOwn().

    // Tests of the found row before the window changes; false turns the
    // employee away and leaves everything as it was.
    virtual bool admit(const data::EmployeeRow& row) { (void)row; return true; }
    // Hooks of the windows that have rules of their own. The default step
    // only notes an employee not in service. `row` is the employee being
    // loaded; with TakeOver::Last the current employee is still the previous.
    virtual void entitlementStep(const data::EmployeeRow& row, const LookupFigures& figures);
    // The record's values that differ between windows; the form's values are
    // already in `r`.
    virtual void fillRecord(data::LeaveRecord& r) const { (void)r; }
    virtual void clearOwn() {}
    // The window's own writes that the record brings, in the record's unit of
    // work: both are committed or neither, and another program's save that
    // waits for this one's lock sees them together. False rolls both back.
    virtual bool writeWithRecord(pf::Transaction& t)
    {
        (void)t;
        return true;
    }
    // Disables 确定 after a save; the marriage window keeps it.
    virtual bool disableSaveAfterCommit() const { return true; }
    // After a failed read granted nothing: the window drops its own figures.
    virtual void readFailed() {}
    // Steps of a window's own inside the lookup: after the age is worked out
    // (before it is shown), and after the years of service are shown (before
    // the year's sums). False ends the lookup there; the window has told the
    // operator and set its allowance, and the figures not reached are emptied.
    virtual bool afterAge(const data::EmployeeRow& row, int age) { (void)row; (void)age; return true; }
    virtual bool afterService(const data::EmployeeRow& row, const std::optional<int>& serviceTenths)
    {
        (void)row;
        (void)serviceTenths;
        return true;
    }
    // False while the form shows values of two employees (a refusal after
    // the window changed): the save is refused as with nobody loaded.
    virtual bool holdsOneEmployee() const { return true; }
    // Check A at the save, inside its transaction once it holds the
    // employee's lock: the allowance worked out again by the window's own
    // rule from `row` and `figures`, the employee and the lookup's figures
    // just read again, with the choices the form shows (a mode, a
    // frequency), so that what another program has saved since the lookup
    // counts. By default the allowance the lookup left.
    virtual data::Read<qint64> allowanceAtSave(const data::EmployeeRow& row, const LookupFigures& figures)
    {
        (void)row;
        (void)figures;
        return m_allowance;
    }

    // A read failed: the database's error box, the allowance 0, readFailed().
    void failRead();
    // The end of an entitlement step: the allowance set, a refusal written
    // on the reason line; true when the employee is granted the days.
    bool grant(qint64 tenths, const std::optional<rules::Refusal>& refusal);
    // The rule table a click grants days from; none after a failed read,
    // which has shown the database's box, set the allowance to 0 and emptied
    // the entitlement line, so the click grants nothing.
    std::optional<rules::RuleTable> rulesForClick(const QString& table);
    // "提示" / "结束日期小于开始日期，请正确选择结束日期！"
    static void endBeforeStartNotice();
    void setAllowance(qint64 tenths) { m_allowance = tenths; }
    void setDayCount(std::optional<qint64> tenths);
    QString yearText() const;
    void setDatesEnabled(bool on);
    // The leave type the record and the history take: the type list's text,
    // or the window's fixed type.
    QString leaveType() const;

    // A control's place in the window: the window's table over the shared rows.
    QRect placeOf(const QString& name) const;
    // Controls made in the window at their places.
    QLabel* placedLabel(const QString& name, const QString& text, const QColor& colour = Qt::black, int points = 10);
    pf::SingleLineEdit* placedField(const QString& labelName, const QString& caption, const QString& fieldName,
                                    bool editable = false);
    QPushButton* placedButton(const QString& name, const QString& caption);
    // A line the window writes, 12 points.
    pf::LineText* placedLine(const QString& name, bool red);

    // Form controls, named as the windows name them: sle_1 the search box,
    // rb_1 … rb_3 in gb_1 the search mode; sle_2, sle_3, sle_7, sle_8, sle_9,
    // sle_11, sle_12 the employee panel; sle_10 the age; sle_4 the years of
    // service; sle_5, sle_6, sle_13 the used-days summary; sle_14 the day
    // count; sle_15 the reason field; em_3 the extra days.
    pf::SingleLineEdit *sle_1, *sle_2, *sle_3, *sle_4, *sle_5, *sle_6, *sle_7, *sle_8, *sle_9, *sle_10, *sle_11,
        *sle_12, *sle_13 = nullptr, *sle_14, *sle_15 = nullptr;
    QGroupBox* gb_1;
    QRadioButton *rb_1, *rb_2, *rb_3;
    QComboBox* ddlb_1;           // the year list
    QComboBox* ddlb_2 = nullptr; // the type list
    pf::DateMask *em_1, *em_2;
    pf::NumberMask* em_3 = nullptr;
    pf::LineText *st_10, *st_20;                  // the entitlement line, the reason line
    QPushButton *cb_1, *cb_2, *cb_3, *cb_history; // cb_history: the history button, cb_4 or cb_5
    QList<pf::SingleLineEdit*> m_summaries; // the summary fields, in the order configured
    staff::EmployeeSearch* m_search = nullptr;

private:
    void buildForm();
    void buildDateRow();
    void buildSummaryFields();
    pf::DateMask* placedDate(const QString& labelName, const QString& caption, const QString& name);
    void onEmployeeFound(const QString& column, const QString& text);
    void endedEarly(const data::EmployeeRow& e, bool beforeAge);
    void emptyTakenFigures();
    // The window's lines, each with the number of texts it has been given.
    QHash<pf::LineText*, quint64> lineWrites() const;
    // Every line not written since `before` emptied.
    void emptyLinesUnwrittenSince(const QHash<pf::LineText*, quint64>& before);
    void takeOver(const data::EmployeeRow& e);
    QStringList employeeColumns() const;
    bool readTaken(const QString& key, LookupFigures& f);
    void dateLeft(bool startField);
    void extraDaysChanged();
    void setExtraDaysText(const QString& text);
    // A current employee whose key, code and name all hold text: what a
    // record must name.
    bool namesOneEmployee() const;
    std::optional<qint64> chargedDays();
    data::Read<qint64> allowanceNow();
    void save();
    void clear();
    void history();
    void exit();

    EntryConfig m_config;
    data::EmployeeRow m_employee;
    QString m_key, m_code, m_name; // the current employee: main.id, main.code, main.name
    qint64 m_allowance = 0;        // d_instance_nxj, the allowance, tenths of a day
    std::optional<qint64> m_day;   // the day count in sle_14 (i_day; d_day in w_nxj), tenths
    qint64 m_lc = 0;               // d_lc, the extra days as em_3 holds them (i_lc: 0), tenths
    std::optional<int> m_age;      // i_nl as sle_10 shows it
    bool m_extraConfirmed = false;
};

} // namespace leave
