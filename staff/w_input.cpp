/*
 * Builds the form for a new employee and stores it as one row of `main`. onOpen() gets the pinyin
 * index, fills the lists from the database and sets the defaults; after that, handlers derive the
 * pinyin from the name, check the ID number and tie the eligibility boxes to status, sex and
 * marital state. save() takes one snapshot of the form, checks it and inserts it in a unit of
 * work. A successful save enables cb_1 and disables cb_2, and prepareNew() turns that round, so a
 * stored form cannot be saved twice.
 */
#include "staff/w_input.h"
#include "data/employee_defs.h"
#include "data/id_card.h"
#include "data/stored_text.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "staff/employee_fillers.h"
#include "staff/employee_search.h"

#include <QGroupBox>
#include <QLabel>
#include <optional>

namespace staff {

namespace {

constexpr int kRow1 = 160, kRow2 = 384, kRow3 = 640;
constexpr int kFieldH = 84;
constexpr int kButtonW = 457, kButtonH = 92, kButtonY = 1504;

// These texts are compared with what the lists show. The status list comes from the database, so
// this one has to equal an entry there exactly to be preselected.
const QString kInService = QStringLiteral("在职");
const QString kMarried = QStringLiteral("已婚");
const QString kFemale = QStringLiteral("女");

// Flag columns of the ten eligibility boxes, cbx_1 to cbx_10.
const char* const kFlagColumns[10] = {"hsj", "tqjfm", "tqjpo", "bj", "sj", "hunj", "cj", "sangj", "nxj", "bxj"};
// Runs parallel to kFlagColumns and to the Check enum: index 6 is the column "cj", the caption
// "产假", the value Cj and the box cbx_7. A change of order has to be made in all three.
const char* const kCheckCaptions[10] = {"寒暑假", "探亲假（父母）", "探亲假（配偶）", "病假", "事假",
                                        "婚假",   "产假",           "丧假",           "年休假", "补休假"};
// Indexes into the boxes.
enum Check { Hsj, Tqjfm, Tqjpo, Bj, Sj, Hunj, Cj, Sangj, Nxj, Bxj };
// Boxes only the handlers change.
const Check kDisabled[] = {Bj, Sj, Hunj, Sangj, Nxj};
// Boxes a pick of "在职" ticks.
const Check kInServiceTicks[] = {Tqjfm, Bj, Sj, Sangj, Nxj, Bxj};

// A caption to the left of its input; the input takes it as accessible name.
void captioned(QWidget* host, const char* labelName, const QString& caption, QWidget* input, int x, int y,
               int labelW, int fieldW)
{
    // 12 above, 60 high and 12 below add up to the field height of 84, so the caption stands
    // centred beside its input.
    QLabel* l = pf::staticText(host, QString::fromLatin1(labelName), caption, x, y + 12, labelW, 60);
    l->setBuddy(input);
    pf::place(input, x + labelW, y, fieldW, kFieldH);
    input->setFont(pf::songti());
    pf::caption(input, caption);
}

pf::SingleLineEdit* edit(QWidget* host, const char* name)
{
    auto* e = new pf::SingleLineEdit(host);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* list(QWidget* host, const char* name, const QStringList& items = {})
{
    auto* b = new QComboBox(host);
    b->setObjectName(QString::fromLatin1(name));
    // The text of a list that is not editable is one of its items, or empty when nothing is
    // selected; rowValues() relies on this.
    b->setEditable(false);
    b->addItems(items);
    return b;
}

void showText(QComboBox* list, const QString& text)
{
    // A text the list lacks gives index -1, which leaves the list blank instead of showing some
    // other item.
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

QString shown(const QComboBox* list)
{
    return pf::trim(list->currentText());
}

void notice(const QString& text, pf::Icon icon = pf::Icon::Information)
{
    pf::messageBox(QStringLiteral("提示"), text, icon);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A failed read has its own value, so that it is taken neither for a free key nor for a stored
// one.
enum class KeyRead { Free, Stored, Failed };

KeyRead keyStored(const QString& id)
{
    const auto count = pf::sqlca().selectRow(QStringLiteral("select count(*) from main where id = ?"), {id});
    if (pf::sqlca().failed())
        return KeyRead::Failed;
    // A count that is missing or null reads as 0, and so as Free.
    return count && !count->isEmpty() && count->first().toInt() > 0 ? KeyRead::Stored : KeyRead::Free;
}

// The key of now, or of the first second after it whose key no employee
// holds; none when a read failed.
std::optional<QString> unusedKey()
{
    // The clock is read once and the search steps on from there: if the keys of 10:00:00 and
    // 10:00:01 are stored, the key of 10:00:02 is returned.
    for (QDateTime at = pf::Clock::now();; at = at.addSecs(1)) {
        const QString key = pf::recordKey(u'Y', at);
        switch (keyStored(key)) {
        case KeyRead::Free:
            return key;
        case KeyRead::Failed:
            return std::nullopt;
        case KeyRead::Stored:
            break;
        }
    }
}

} // namespace

w_input::w_input(QWidget* parent)
    : pf::Window(QStringLiteral("w_input"), QStringLiteral("员工数据输入"), pf::WindowKind::Main, 3438, 2060, parent)
{
    setFont(pf::songti());
    buildForm();
    buildChecks();
    // Comes last, because it addresses by object name the controls the two builders have made. The
    // database is not read until onOpen().
    setTabs();
}

void w_input::buildForm()
{
    sle_1 = edit(this, "sle_1");
    // The key is set only by onOpen(), prepareNew() and save(); the operator can read it but not
    // type it.
    sle_1->setReadOnly(true);
    sle_2 = edit(this, "sle_2");
    sle_3 = edit(this, "sle_3");
    sle_4 = edit(this, "sle_4");
    for (const auto& [field, column] : {std::pair{sle_2, "code"}, std::pair{sle_3, "name"}, std::pair{sle_4, "py"}})
        pf::limitToColumn(field, QStringLiteral("main"), QString::fromLatin1(column));
    ddlb_1 = list(this, "ddlb_1");
    // The key takes 13 characters and a name 8 Chinese ones: the fields get
    // the width the two-character captions do not need.
    captioned(this, "st_1", QStringLiteral("系统ID"), sle_1, 96, kRow1, 190, 486);
    captioned(this, "st_2", QStringLiteral("工号"), sle_2, 786, kRow1, 140, 480);
    captioned(this, "st_3", QStringLiteral("姓名"), sle_3, 1426, kRow1, 140, 480);
    captioned(this, "st_4", QStringLiteral("拼音"), sle_4, 2066, kRow1, 140, 480);
    captioned(this, "st_5", QStringLiteral("职务"), ddlb_1, 2706, kRow1, 140, 580);

    ddlb_2 = list(this, "ddlb_2");
    ddlb_3 = list(this, "ddlb_3", {QStringLiteral("男"), QStringLiteral("女")});
    ddlb_4 = list(this, "ddlb_4", {QStringLiteral("未婚"), kMarried, QStringLiteral("离异"), QStringLiteral("丧偶")});
    sle_5 = edit(this, "sle_5");
    pf::limitToColumn(sle_5, QStringLiteral("main"), QStringLiteral("sfz"));
    captioned(this, "st_6", QStringLiteral("部门"), ddlb_2, 146, kRow2, 200, 620);
    captioned(this, "st_7", QStringLiteral("性别"), ddlb_3, 1046, kRow2, 200, 260);
    captioned(this, "st_8", QStringLiteral("婚姻状况"), ddlb_4, 1586, kRow2, 280, 320);
    captioned(this, "st_9", QStringLiteral("身份证号码"), sle_5, 2266, kRow2, 340, 740);

    em_2 = new pf::DateMask(this);
    em_2->setObjectName(QStringLiteral("em_2"));
    // "0000/00/00" stands for no joining date, written so.
    em_2->setNoDateAllowed(true);
    em_1 = new pf::DecimalMask(this);
    em_1->setObjectName(QStringLiteral("em_1"));
    em_1->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    em_1->setDecimals(2);
    em_1->setRange(0.0, 9999999.99);
    em_1->setGroupSeparatorShown(true);
    ddlb_5 = list(this, "ddlb_5");
    ddlb_6 = list(this, "ddlb_6", {QStringLiteral("有"), QStringLiteral("无")});
    captioned(this, "st_10", QStringLiteral("参加本单位工作时间"), em_2, 146, kRow3, 560, 420);
    captioned(this, "st_11", QStringLiteral("月工资"), em_1, 1206, kRow3, 220, 420);
    captioned(this, "st_12", QStringLiteral("在职状态"), ddlb_5, 1926, kRow3, 280, 400);
    captioned(this, "st_13", QStringLiteral("批假权"), ddlb_6, 2686, kRow3, 220, 260);

    cb_1 = pf::button(this, QStringLiteral("cb_1"), QStringLiteral("新增"), 1042, kButtonY, kButtonW, kButtonH);
    cb_2 = pf::button(this, QStringLiteral("cb_2"), QStringLiteral("保存"), 1499, kButtonY, kButtonW, kButtonH);
    cb_3 = pf::button(this, QStringLiteral("cb_3"), QStringLiteral("退出"), 1957, kButtonY, kButtonW, kButtonH);
    cb_1->setEnabled(false);

    dw_1 = new pf::GridView(this, QStringLiteral("dw_1"));
    dw_1->setDataObject(data::dwPyb());
    pf::place(dw_1, 146, 1440, 600, 60);
    // The grid is never shown; it serves only to retrieve the pinyin table in onOpen().
    dw_1->hide();

    connect(sle_3, &pf::SingleLineEdit::modified, this, &w_input::derivePinyin);
    connect(sle_5, &pf::SingleLineEdit::losefocus, this, &w_input::checkIdCard);
    // activated comes from the operator's picks and not from setCurrentIndex(), so setDefaults()
    // does not run these handlers. Code that sets the lists has to call maternityFromSex() itself.
    connect(ddlb_5, &QComboBox::activated, this, &w_input::statusPicked);
    connect(ddlb_3, &QComboBox::activated, this, &w_input::maternityFromSex);
    // A pick of the marital state also sets cbx_7 from the sex again, which drops a change made to
    // that box by hand.
    connect(ddlb_4, &QComboBox::activated, this, &w_input::maternityFromSex);
    connect(cb_1, &QPushButton::clicked, this, &w_input::prepareNew);
    connect(cb_2, &QPushButton::clicked, this, &w_input::save);
    connect(cb_3, &QPushButton::clicked, this, &w_input::closeWindow);
}

void w_input::buildChecks()
{
    auto* gb_1 = new QGroupBox(QStringLiteral("休假资格"), this);
    gb_1->setObjectName(QStringLiteral("gb_1"));
    gb_1->setFont(pf::songti());
    pf::place(gb_1, 146, 832, 3181 - 146, 1312 - 832);
    for (int i = 0; i < 10; ++i) {
        const QString caption = QString::fromUtf8(kCheckCaptions[i]);
        cbx[i] = new QCheckBox(caption, this);
        cbx[i]->setObjectName(QStringLiteral("cbx_%1").arg(i + 1));
        cbx[i]->setFont(pf::songti());
        cbx[i]->setAccessibleName(caption);
        // Five boxes to a row: i = 7 falls in column 2 of the second row, at x = 300 + 2 * 580 =
        // 1460 and y = 1120.
        pf::place(cbx[i], 300 + (i % 5) * 580, i < 5 ? 960 : 1120, 560, 76);
    }
    for (Check c : kDisabled)
        cbx[c]->setEnabled(false);
    // Keep this set equal to the one in setChecksForNew(), or the first form would start with
    // other ticks than the later ones. Cj is left to maternityFromSex().
    for (Check c : {Tqjfm, Bj, Sj, Hunj, Sangj, Nxj, Bxj})
        cbx[c]->setChecked(true);
    connect(cbx[Tqjpo], &QCheckBox::clicked, this, &w_input::spouseClicked); // cbx_3.clicked
}

void w_input::setTabs()
{
    // Fields sharing a value in the order they stand; the check boxes are
    // operated with the mouse, and Tab never stops on them.
    pf::setTabValues(this,
                     {
                         {"sle_1", 10},  {"sle_2", 20},  {"sle_3", 30}, {"sle_4", 40}, {"ddlb_1", 40}, {"ddlb_2", 40},
                         {"ddlb_4", 40}, {"ddlb_3", 50}, {"sle_5", 50}, {"em_2", 50},  {"em_1", 50},   {"ddlb_5", 60},
                         {"ddlb_6", 70}, {"cb_1", 80},   {"cb_2", 90},  {"cb_3", 100}, {"cbx_1", 0},   {"cbx_2", 0},
                         {"cbx_3", 0},   {"cbx_4", 0},   {"cbx_5", 0},  {"cbx_6", 0},  {"cbx_7", 0},   {"cbx_8", 0},
                         {"cbx_9", 0},   {"cbx_10", 0},
                     });
}

namespace {
// The pinyin table is reference data that comes with the database and no
// window writes: its index is built from the first open on a database and
// shared by every open after it, until another database is connected.
struct SharedPinyin {
    // The connection the index was read from, as connectedDatabase() writes it.
    QString database;
    // Null until a retrieval has succeeded. It is const because several windows may hold the same
    // index.
    std::shared_ptr<const PinyinIndex> index;
};

// When another database replaces the entry, a window still open on the old index keeps it alive
// through its own pointer.
SharedPinyin& sharedPinyin()
{
    static SharedPinyin shared;
    return shared;
}

QString connectedDatabase(const pf::Transaction& t)
{
    // The line breaks keep the parts apart: without them "ab" with "c" and "a" with "bc" would
    // give the same text.
    return t.DBMS + u'\n' + t.DBParm + u'\n' + t.Database + u'\n' + t.ServerName;
}
} // namespace

void w_input::onOpen()
{
    bool read = true;
    SharedPinyin& shared = sharedPinyin();
    const QString database = connectedDatabase(pf::sqlca());
    // On a hit `read` stays true, so the lists below are still filled.
    if (shared.index && shared.database == database) {
        m_pinyin = shared.index;
    } else {
        dw_1->setTransObject(&pf::sqlca());
        read = dw_1->retrieve() >= 0;
        auto index = std::make_shared<PinyinIndex>();
        index->build(dw_1->store());
        // Set even after a failed read, because derivePinyin() dereferences it without a test.
        // Only a successful read is shared, or an incomplete index would serve every later
        // opening.
        m_pinyin = index;
        if (read)
            shared = {database, m_pinyin};
        else
            pf::readErrorBox();
        dw_1->store().reset(); // the index holds what the lookup needs
    }
    sle_2->setFocus();
    sle_1->setText(pf::recordKey(u'Y'));
    // A database that fails one read is reported once: the reads after it
    // are not made, and their lists stay empty.
    const std::pair<int (*)(QComboBox*), QComboBox*> fills[] = {{uf_get_zw, ddlb_1}, {uf_get_bm, ddlb_2},
                                                                 {uf_get_zt, ddlb_5}};
    for (const auto& [fill, list] : fills) {
        if (!read)
            break;
        fill(list);
        // The filler shows its own error box and returns 1 even after a failure, so the outcome
        // has to be asked of the transaction.
        read = !pf::sqlca().failed();
    }
    // Has to follow the fills, since a filler leaves its last value selected. ddlb_5 is then put
    // on "在职", while ddlb_1 and ddlb_2 stay on the last value fetched.
    setDefaults();
    maternityFromSex();
    em_2->setNoDate();
    em_1->setValue(0.0);
    // Without its lists an employee would be saved with no status, and so
    // out of service for every leave window.
    cb_2->setEnabled(read);
}

void w_input::setDefaults()
{
    showText(ddlb_3, QStringLiteral("男"));
    showText(ddlb_4, QStringLiteral("未婚"));
    showText(ddlb_5, kInService);
    showText(ddlb_6, QStringLiteral("无"));
}

void w_input::setChecksForNew()
{
    // All ten are cleared first, so no tick of the previous employee carries over.
    for (int i = 0; i < 10; ++i)
        cbx[i]->setChecked(false);
    for (Check c : {Tqjfm, Bj, Sj, Hunj, Sangj, Nxj, Bxj})
        cbx[c]->setChecked(true);
    maternityFromSex();
}

void w_input::prepareNew()
{
    // Whether this key is already stored is not asked here; save() finds that out when the insert
    // fails.
    sle_1->setText(pf::recordKey(u'Y'));
    sle_2->setFocus();
    // Goes before setChecksForNew(), which reads the sex from ddlb_3: with the default "男" cbx_7
    // ends up cleared. ddlb_1 and ddlb_2 are not reset and keep their last pick.
    setDefaults();
    setChecksForNew();
    for (pf::SingleLineEdit* e : {sle_2, sle_3, sle_4, sle_5})
        e->setText(QString());
    em_2->setNoDate();
    em_1->setValue(0.0);
    cb_1->setEnabled(false);
    cb_2->setEnabled(true);
}

void w_input::derivePinyin()
{
    const QString name = pf::trim(sle_3->text());
    // An emptied name leaves the pinyin as it is. Any other name overwrites it, including letters
    // typed by hand.
    if (name.isEmpty())
        return;
    sle_4->setText(m_pinyin->initials(name));
}

void w_input::checkIdCard()
{
    // A box taking the focus while it shows is no new loss of focus.
    if (m_checkingIdCard)
        return;
    // The notice takes the focus from sle_5 and so may raise losefocus again; without this flag
    // the check would start a second time inside itself.
    m_checkingIdCard = true;
    const QString text = sle_5->text();
    bool wrong = true;
    // The length comes first, so the birth date is looked for only in a text of an accepted
    // length.
    if (!data::idCardLengthAccepted(text))
        notice(QStringLiteral("身份证号码不符！") + QString::number(pf::gbkLen(text)));
    else if (!data::idCardBirthDate(text).isValid())
        notice(QStringLiteral("身份证生日有误！"));
    else
        wrong = false;
    // The focus goes back while the flag is still set, so focus changes caused by this call do not
    // start another check.
    if (wrong)
        sle_5->setFocus();
    m_checkingIdCard = false;
}

void w_input::statusPicked()
{
    if (shown(ddlb_5) == kInService) {
        // Only adds ticks: boxes outside kInServiceTicks keep the state they have.
        for (Check c : kInServiceTicks)
            cbx[c]->setChecked(true);
        return;
    }
    // Any other status clears all ten, including those ticked by hand.
    for (QCheckBox* box : cbx)
        box->setChecked(false);
}

void w_input::maternityFromSex()
{
    // Works both ways: "女" ticks the box, and any other text, an empty one included, clears it.
    cbx[Cj]->setChecked(shown(ddlb_3) == kFemale);
}

void w_input::spouseClicked()
{
    if (shown(ddlb_4) == kMarried)
        return;
    // The box has already toggled when clicked arrives, so this takes the tick back. setChecked()
    // does not emit clicked, so the handler is not entered again.
    cbx[Tqjpo]->setChecked(false);
    notice(QStringLiteral("非已婚无探亲假（配偶）"));
}

pf::ColumnValues w_input::rowValues() const
{
    // Every text is stored as shown, an empty one (a list with no item) as "".
    const auto text = [](const QString& s) { return QVariant(data::storedText(pf::trim(s))); };
    // The columns in table order.
    pf::ColumnValues row = {
        {QStringLiteral("id"), text(sle_1->text())},
        {QStringLiteral("code"), text(sle_2->text())},
        {QStringLiteral("name"), text(sle_3->text())},
        {QStringLiteral("py"), text(sle_4->text())},
        {QStringLiteral("zw"), text(shown(ddlb_1))},
        {QStringLiteral("bm"), text(shown(ddlb_2))},
        {QStringLiteral("sex"), text(shown(ddlb_3))},
        {QStringLiteral("hun"), text(shown(ddlb_4))},
        {QStringLiteral("nl"), QVariant()}, // this window keeps no age; an empty text is no number
        {QStringLiteral("sfz"), text(sle_5->text())},
        {QStringLiteral("times"), text(em_2->text())},
        {QStringLiteral("ygz"), em_1->value()},
        {QStringLiteral("day"), 0.0},
        {QStringLiteral("zt"), text(shown(ddlb_5))},
    };
    // The flags are stored as the texts "1" and "0", in the order of kFlagColumns, which has to
    // fit the column order of the table.
    for (int i = 0; i < 10; ++i)
        row.append({QString::fromLatin1(kFlagColumns[i]), flag(cbx[i]->isChecked())});
    row.append({QStringLiteral("j1"), QStringLiteral("0")});
    row.append({QStringLiteral("j2"), QStringLiteral("0")});
    row.append({QStringLiteral("j3"), QStringLiteral("0")});
    // Anything other than "无" counts as "1", even a list with nothing selected.
    row.append({QStringLiteral("j4"), flag(shown(ddlb_6) != QStringLiteral("无"))});
    for (const char* reserved : {"char1", "char2", "char3", "char4"})
        row.append({QString::fromLatin1(reserved), text({})});
    row.append({QStringLiteral("int1"), 0});
    row.append({QStringLiteral("int2"), 0});
    row.append({QStringLiteral("mun1"), 0.0});
    // Compares only the number of columns, not their names or order, and does nothing in builds
    // without assertions.
    Q_ASSERT(row.size() == data::mainColumns().size());
    return row;
}

// Expects the trimmed texts of rowValues(). The first test that fails shows its notice and ends
// the checks, so the order decides what the operator is told when several things are wrong.
bool w_input::checksPass(const QString& code, const QString& name, const QString& sfz)
{
    const auto count = pf::sqlca().selectRow(kMainCodeCount, {code});
    // Without an answer the code cannot be called unique, so a failed read refuses the save.
    if (pf::sqlca().failed()) {
        pf::readErrorBox();
        return false;
    }
    if (count && !count->isEmpty() && count->first().toInt() >= 1) {
        notice(QStringLiteral("工号必须唯一，请修改工号后再操作！"));
        return false;
    }
    if (code.isEmpty()) {
        notice(QStringLiteral("工号不能为空！"), pf::Icon::StopSign);
        return false;
    }
    if (name.isEmpty()) {
        notice(QStringLiteral("姓名不能为空！"), pf::Icon::StopSign);
        return false;
    }
    if (sfz.isEmpty()) {
        notice(QStringLiteral("身份证号码不能为空！"), pf::Icon::StopSign);
        return false;
    }
    // The length is counted in GBK bytes, where a Chinese character takes two: five of them fill
    // the 10.
    if (pf::gbkLen(code) > 10) {
        notice(QStringLiteral("工号不能超过10个字符！"));
        return false;
    }
    // 8 Chinese characters of 2 bytes make 16; a name of 16 Latin letters passes as well.
    if (pf::gbkLen(name) > 16) {
        notice(QStringLiteral("姓名不能超过8个汉字！"));
        return false;
    }
    if (!data::idCardLengthAccepted(sfz)) {
        notice(QStringLiteral("身份证号码不符！") + QString::number(pf::gbkLen(sfz)));
        return false;
    }
    return true;
}

void w_input::save()
{
    // The checks and the insert use this one snapshot, so the values that were checked are the
    // ones stored.
    const pf::ColumnValues row = rowValues();
    const auto text = [&row](const char* column) {
        for (const auto& [name, value] : row)
            if (name == QLatin1String(column))
                return value.toString();
        // A misspelt column name would give an empty text here, which checksPass() would report as
        // a field left empty.
        return QString();
    };
    if (!checksPass(text("code"), text("name"), text("sfz")))
        return;
    // The buttons change only on success. After a failure cb_2 stays enabled and the fields keep
    // their entries, so the operator can save again.
    if (pf::unitOfWork([&] { return pf::sqlca().insertRow(QStringLiteral("main"), row); })) {
        notice(QStringLiteral("数据保存成功!"));
        cb_1->setEnabled(true);
        cb_2->setEnabled(false);
        return;
    }
    // A key found stored now is what failed the insert, on every engine:
    // another program's form, prepared in the same second, saved it first.
    // The form takes a key no employee holds, so saving again succeeds.
    bool readFailed = false;
    switch (keyStored(text("id"))) {
    case KeyRead::Stored:
        // Comes back empty only when a read failed; the form then keeps its old key.
        if (const std::optional<QString> fresh = unusedKey())
            sle_1->setText(*fresh);
        else
            readFailed = true;
        break;
    case KeyRead::Failed:
        readFailed = true;
        break;
    // The key is not the cause, so the form keeps it and only the notice follows.
    case KeyRead::Free:
        break;
    }
    // Shown after the key has been replaced, so the form is ready for another save once the notice
    // is closed. A failed read is reported second, as it concerns only the search for the cause.
    notice(QStringLiteral("数据保存出错!"), pf::Icon::StopSign);
    if (readFailed)
        pf::readErrorBox();
}

} // namespace staff
