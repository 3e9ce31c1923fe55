#pragma once
// The employee search: the search box sle_1, the mode buttons rb_1 "工号",
// rb_2 "姓名", rb_3 "拼音" in the frame gb_1, and the pick list over dddw_xm.
// Every window that deals with one employee hosts one (the ten leave windows
// through LeaveEntryWindow, w_change, w_xjd_pz, w_cha_all); what differs
// between hosts is the SearchConfig.
#include "platform/controls.h"
#include "platform/dataviews.h"
#include "platform/transaction.h"
#include "platform/windows.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include <QGroupBox>
#include <QRadioButton>

namespace staff {

// The columns an exact match is found by; the only texts ever handed to a
// load as `column`.
inline const QString kByCode = QStringLiteral("code");
inline const QString kByName = QStringLiteral("name");
inline const QString kByPy = QStringLiteral("py");

// The code count of the employee table; the default code check.
inline const QString kMainCodeCount = QStringLiteral("select count ( *) from main where code = ?");

struct SearchConfig {
    // Code check: the count the mode "工号" runs, one "?" for the search
    // text; a count below 1 is a miss. A constant of the host, never input.
    QString codeCheck = kMainCodeCount;

    // When set, the mode "工号" runs this in place of the code check and the
    // load: it loads what the code finds and says whether any row has the
    // code (false: a miss), or nothing when a read failed and was reported.
    std::function<std::optional<bool>(const QString& code)> codeSearch;

    // Load: what an exact match does. `column` is kByCode, kByName or kByPy,
    // `text` the trimmed search text.
    std::function<void(const QString& column, const QString& text)> load;

    // Unique name or pinyin match (an exact count of 1 in "姓名"/"拼音").
    enum class UniqueMatch {
        Load,         // run the load by that column
        SearchByCode, // read the code, check "工号", put it in the box, search again
    };
    UniqueMatch uniqueMatch = UniqueMatch::Load;

    // Code miss: after the notice, empty the search box or keep it; then run
    // codeMissClears (the host's own fields, e.g. its name field) when set.
    bool codeMissEmptiesBox = false;
    std::function<void()> codeMissClears;
    // A code several employees share: the notice alone (the box kept, nothing
    // loaded), or off: the load runs and takes the first by key.
    bool sharedCodeIsNotFound = false;

    // Empty pick list: after the notice the box is always emptied; then
    // emptyListClears runs when set; then the list is hidden.
    std::function<void()> emptyListClears;

    // Pick: a double-click on the pick list.
    enum class Pick {
        SearchByCode,  // the row's code into s_sss, "工号", search again, hide
        TakeIdAndName, // hand the row's id and name to `picked`, hide; no search
    };
    Pick pick = Pick::SearchByCode;
    // SearchByCode hands the code over through s_sss; a host that writes no
    // global keeps it to itself.
    bool pickWritesSss = true;
    std::function<void(const QString& id, const QString& name)> picked;

    // Background click: a press on the host's own background hides a shown
    // pick list.
    bool backgroundClickHides = true;

    // Binding: once, when the host opens (the host calls bindPickList() in
    // its open event), or before every retrieval.
    enum class Binding { AtOpen, BeforeEveryRetrieval };
    Binding binding = Binding::AtOpen;
};

// Where the controls the search makes itself go, in layout units. The
// defaults are the edit window's places.
struct SearchLayout {
    QRect group{219, 44, 1522, 256};
    QRect rb1{293, 140, 256, 64};
    QRect rb2{581, 140, 256, 64};
    QRect rb3{873, 140, 256, 64};
    QRect box{1170, 124, 439, 96};
    QRect pickList{1166, 252, 1134, 544};
    QString pickListName = QStringLiteral("dw_2");
};

// The mode radios in a host's tab values: no tab stops, the operator clicks
// them.
pf::TabValues searchModeTabs();

// Controls a host made itself; every one left null is made by the search
// in the host at its SearchLayout place.
struct SearchControls {
    QGroupBox* gb_1 = nullptr;
    QRadioButton* rb_1 = nullptr;
    QRadioButton* rb_2 = nullptr;
    QRadioButton* rb_3 = nullptr;
    pf::SingleLineEdit* sle_1 = nullptr;
    pf::GridView* pickList = nullptr;
};

class EmployeeSearch : public QObject {
    Q_OBJECT
public:
    EmployeeSearch(QWidget* host, SearchConfig config, const SearchControls& adopt = {},
                   const SearchLayout& layout = {});

    // The host's open event, for Binding::AtOpen.
    void bindPickList();

    // The search box's modified event; runs the search in the checked mode.
    void search();
    // The employee pick: the pick list's double-click.
    void pick();
    // A click on the host's background (done by the search itself when
    // backgroundClickHides is set).
    void backgroundClick();

    void hidePickList();
    bool pickListShown() const;
    // sss: the search box's text without leading and trailing blanks.
    QString searchText() const;

    QGroupBox* gb_1() const { return m_gb; }
    QRadioButton* rb_1() const { return m_rb1; }
    QRadioButton* rb_2() const { return m_rb2; }
    QRadioButton* rb_3() const { return m_rb3; }
    pf::SingleLineEdit* sle_1() const { return m_box; }
    pf::GridView* pickList() const { return m_list; }
    const SearchConfig& config() const { return m_config; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeControls(const SearchControls& adopt, const SearchLayout& layout);
    void preparePickList();
    void searchByCode(const QString& text);
    void codeMissed();
    void searchByColumn(const QString& column, const QString& text);
    void uniqueMatch(const QString& column, const QString& text);
    void listStep(const QString& ss1, const QString& ss2);
    void searchAgainByCode(const QString& code);
    void notFound();

    QWidget* m_host;
    SearchConfig m_config;
    QPointer<QGroupBox> m_gb;
    QPointer<QRadioButton> m_rb1, m_rb2, m_rb3;
    QPointer<pf::SingleLineEdit> m_box;
    QPointer<pf::GridView> m_list;
};

// The first employee (by id) whose `column` (kByCode, kByName or kByPy)
// equals `text`: the host's constant select list `columns` of `main`.
// Nothing for an unknown column, no row, or a failed read: the caller tells
// the last from "no row" by pf::sqlca().failed().
std::optional<pf::Row> readEmployee(const QString& columns, const QString& column, const QString& text);

} // namespace staff
