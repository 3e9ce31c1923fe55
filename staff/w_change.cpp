/*
 * Builds the window that finds one employee, shows the record in a form and saves or deletes it.
 * EmployeeSearch finds the match and calls load(), which looks up the id by the matched column and
 * retrieves dw_1 with it. Save and delete both work on the row in dw_1's store and write it inside
 * pf::unitOfWork. onOpen() binds the form and the pick list to sqlca, which has to come before the
 * first retrieval. The form's layout comes from formRows() and kRowY, which buildForm() walks
 * together.
 */
#include "staff/w_change.h"
#include "data/employee_defs.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_search.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace staff {

namespace {

constexpr int kButtonW = 430, kButtonH = 92;
// One y for each row of formRows(), used with the same index, so a row added there needs a value
// here. The step of 210 leaves 126 units between fields 84 high, which is where the ruled lines
// go.
constexpr int kRowY[6] = {200, 410, 620, 830, 1040, 1250};
constexpr int kFieldH = 84;

// addPair() decodes column as Latin-1 and caption as UTF-8, so Chinese text belongs in caption
// only.
struct Pair {
    const char* column;
    const char* caption;
};

// The six rows of caption and field pairs, left to right.
const QList<QList<Pair>>& formRows()
{
    static const QList<QList<Pair>> rows = {
        {{"code", "工号"}, {"name", "姓名"}, {"py", "拼音"}},
        {{"bm", "部门"}, {"zw", "职务"}, {"sex", "性别"}},
        {{"hun", "婚姻"}, {"sfz", "身份证"}, {"ygz", "月工资"}},
        {{"j4", "批假权"}, {"times", "工作时间"}, {"zt", "在职状态"}},
        {{"hsj", "寒暑假"}, {"tqjfm", "探亲假（父母）"}, {"cj", "产假"}, {"bj", "病假"}, {"sj", "事假"}},
        {{"hunj", "婚假"}, {"tqjpo", "探亲假（配偶）"}, {"sangj", "丧假"}, {"nxj", "年休假"}, {"bxj", "补休假"}},
    };
    return rows;
}

// The form's tab values; the fields without one are display only.
const pf::TabValues kFormTabs = {
    {"name", 10}, {"py", 20},  {"bm", 30},   {"zw", 40},     {"sex", 50},    {"hun", 60},   {"sfz", 70}, {"times", 80},
    {"ygz", 90},  {"zt", 100}, {"hsj", 110}, {"tqjfm", 120}, {"tqjpo", 130}, {"hunj", 140}, {"cj", 150}, {"bxj", 160},
    {"j4", 170},  {"code", 0}, {"bj", 0},    {"sj", 0},      {"nxj", 0},     {"sangj", 0},
};

void rule(QWidget* form, int y)
{
    auto* line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    pf::place(line, 60, y, 3100, 4);
}

void addPair(pf::FormView* form, const Pair& pair, int x, int y, int captionW, int fieldW)
{
    const QString column = QString::fromLatin1(pair.column);
    form->addField(column, x + captionW, y, fieldW, kFieldH);
    // The caption is 60 high, and starting it 12 lower centres it on the field: (84 - 60) / 2 =
    // 12.
    form->addCaption(QString::fromUtf8(pair.caption), x, y + 12, captionW, 60, column);
}

void notice(const QString& title, const QString& text, pf::Icon icon = pf::Icon::Information)
{
    pf::messageBox(title, text, icon);
}

} // namespace

w_change::w_change(QWidget* parent)
    : pf::Window(QStringLiteral("w_change"), QStringLiteral("员工数据修改"), pf::WindowKind::Main, 3662, 2200, parent)
{
    setFont(pf::songti());
    SearchConfig config;
    // This runs only once a search has found a match, by which time dw_1, made further down,
    // exists.
    config.load = [this](const QString& column, const QString& text) { load(column, text); };
    // The other settings keep their defaults: a single name or pinyin match loads by that column,
    // a shared code loads the first employee by id, and the binding is left to onOpen().
    m_search = new EmployeeSearch(this, config);

    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("删除"), 2112, 144, kButtonW, kButtonH);
    cb_3 = pf::button(this, QStringLiteral("cb_3"), QStringLiteral("存盘"), 2542, 144, kButtonW, kButtonH);
    cb_4 = pf::button(this, QStringLiteral("cb_4"), QStringLiteral("退出"), 2971, 144, kButtonW, kButtonH);
    connect(cb_1, &QPushButton::clicked, this, &w_change::deleteEmployee);
    connect(cb_3, &QPushButton::clicked, this, &w_change::save);
    connect(cb_4, &QPushButton::clicked, this, &w_change::closeWindow);

    dw_1 = new pf::FormView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(data::dwChange());
    pf::place(dw_1, 219, 368, 3218, 1536);
    buildForm();
    // Drawn over the form while it is shown.
    m_search->pickList()->raise();
}

void w_change::buildForm()
{
    auto* title = new QLabel(QStringLiteral("员工信息修改"), dw_1);
    title->setObjectName(QStringLiteral("t_title"));
    title->setFont(pf::songti(14, true));
    title->setAlignment(Qt::AlignCenter);
    pf::place(title, 60, 40, 3100, 110);

    for (int r = 0; r < formRows().size(); ++r) {
        const QList<Pair>& pairs = formRows()[r];
        rule(dw_1, kRowY[r] - 40);
        if (pairs.size() == 3) {
            // The three pairs start at 80, 1110 and 2140. The last ends at 2140 + 300 + 680 =
            // 3120, short of the ruled line's end at 3160.
            for (int i = 0; i < pairs.size(); ++i)
                addPair(dw_1, pairs[i], 80 + i * 1030, kRowY[r], 300, 680);
            continue;
        }
        // The flag rows, in columns: each caption column as wide as its
        // longest caption in the font in use, the room left spread between
        // the columns, all inside the ruled lines.
        constexpr int kLeft = 80, kRight = 3140, kGap = 30, kFlagW = 200;
        const QFontMetrics fm(dw_1->font());
        // Widths are taken over all rows with the same number of pairs, so the columns of the two
        // flag rows line up.
        QList<int> captionW(pairs.size(), 0);
        for (const QList<Pair>& row : formRows())
            if (row.size() == pairs.size())
                for (int i = 0; i < row.size(); ++i)
                    captionW[i] = qMax(captionW[i], int(pf::pxToUnitsX(fm.horizontalAdvance(
                                                        QString::fromUtf8(row[i].caption)))) + kGap);
        int used = 0;
        for (int w : captionW)
            used += w + kFlagW;
        // If each caption column were 300 wide, used would be 2500 and spare (3060 - 2500) / 4 =
        // 140, putting the columns at 80, 720, 1360, 2000 and 2640, with the last ending at 3140.
        // Captions that are too wide give 0 instead of a negative gap, which would make columns
        // overlap. The divisor requires at least two pairs in a row laid out here.
        const int spare = qMax(0, (kRight - kLeft - used) / int(pairs.size() - 1));
        int x = kLeft;
        for (int i = 0; i < pairs.size(); ++i) {
            addPair(dw_1, pairs[i], x, kRowY[r], captionW[i], kFlagW);
            x += captionW[i] + kFlagW + spare;
        }
    }
    rule(dw_1, kRowY[5] + kFieldH + 40);

    pf::setTabValues(dw_1, kFormTabs);
    // The search box, its pick list, the form's fields, then the buttons.
    pf::setTabValues(this, searchModeTabs()
                               + pf::TabValues{
                                   {"sle_1", 10},
                                   {"dw_2", 20},
                                   {"dw_1", 30},
                                   {"cb_1", 40},
                                   {"cb_3", 50},
                                   {"cb_4", 60},
                               });
}

void w_change::onOpen()
{
    if (dw_1->setTransObject(&pf::sqlca()) != 1)
        pf::readErrorBox();
    // The search was configured with Binding::AtOpen, so it relies on this call and does not bind
    // the list itself.
    m_search->bindPickList();
    m_search->sle_1()->setFocus();
}

// Going through the id means that a name or code shared by several employees shows just one of
// them, the first by id.
void w_change::load(const QString& column, const QString& text)
{
    const auto row = readEmployee(QStringLiteral("id"), column, text);
    // Asked before row is used, because a failed read and no match both come back as nothing.
    if (pf::sqlca().failed()) {
        // No employee is shown, so no save can write over one not looked up.
        pf::readErrorBox();
        dw_1->store().reset();
        return;
    }
    const QString s_id = row ? row->first().toString() : QString();
    if (dw_1->retrieve({s_id}) < 0)
        pf::readErrorBox();
}

// The notice follows the answer of the whole unit, not that of update() alone; any result of
// update() other than 1 makes the unit's body return false.
void w_change::save()
{
    if (pf::unitOfWork([this] { return dw_1->store().update() == 1; }))
        notice(QStringLiteral("提示"), QStringLiteral("数据保存成功！"));
    else
        notice(QStringLiteral("错误"), QStringLiteral("数据保存失败！"));
}


// Removes the shown employee together with the xjxxb rows whose xlh equals the employee's id, as
// one unit. It does nothing when the form is empty or the question is not confirmed.
void w_change::deleteEmployee()
{
    pf::DataStore& store = dw_1->store();
    // Takes in what is still being typed, so the question shows the current name and the snapshot
    // holds that edit.
    dw_1->acceptText();
    const int d_row = store.rowCount() > 0 ? 1 : 0;
    if (d_row < 1)
        return;
    // Read now, because the row has left the store by the time the unit needs the id.
    const QString id = store.itemString(d_row, QStringLiteral("id"));
    const QVariant nameValue = store.item(d_row, QStringLiteral("name"));
    const QString name = nameValue.isNull() ? QStringLiteral("空") : nameValue.toString();
    const int answer = pf::messageBox(QStringLiteral("删除！"), QStringLiteral("确实删除*") + name + QStringLiteral("*的所有数据吗?"),
                                      pf::Icon::Exclamation, pf::Buttons::OKCancel, 2);
    if (answer != 1)
        return;
    // A deletion that fails leaves the form as the operator left it, edits
    // and all, with no removal pending for a later save.
    const pf::DataStore::Snapshot before = store.snapshot();
    // This removes the row from the store only; the database follows when update() runs inside the
    // unit.
    store.deleteRow(d_row);
    // Kept outside the unit to tell afterwards which step failed: false points to the xjxxb rows,
    // while true without a commit points to what came after them.
    bool recordsDeleted = false;
    const bool committed = pf::unitOfWork([&] {
        // No leave records is no failure; only the database's error is.
        recordsDeleted = pf::sqlca().deleteRows(QStringLiteral("xjxxb"), {{QStringLiteral("xlh"), id}});
        // When the first deletion failed, update() is not run at all, so the employee's row is not
        // touched.
        return recordsDeleted && store.update() == 1;
    });
    if (!recordsDeleted) {
        store.restore(before);
        notice(QStringLiteral("提示"), QStringLiteral("数据保存出错!"), pf::Icon::StopSign);
        return;
    }
    if (committed) {
        notice(QStringLiteral("提示"), QStringLiteral("数据保存成功！"));
        // With the form empty, a second press of the delete button finds no row and returns early.
        store.reset();
        return;
    }
    store.restore(before);
    notice(QStringLiteral("错误"), QStringLiteral("数据保存失败！"));
}

} // namespace staff
