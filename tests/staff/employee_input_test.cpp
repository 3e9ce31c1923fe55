/*
 * Drives the entry window w_input with typed keys, clicks and list picks, and checks what the form
 * shows, which message boxes come up and which row reaches the table main. The fixture prepares
 * two departments, one position and a clock that stands still; a test that changes these lists or
 * the pinyin table does so before openInput(), because the form has read them once it is open.
 * Message boxes pile up in pf::MessageBoxScript until they are taken. fill() empties that record
 * at its end, so the checks after it see just the boxes raised from then on. The parameterized
 * fixtures run one sequence over tables of names, ID-card numbers, refusals and database engines.
 */
#include "employee_fixture.h"
#include "data/employee_defs.h"
#include "platform/controls.h"
#include "platform/faults.h"
#include "platform/text.h"
#include "staff/w_input.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The form's key is this moment written as Y and yyMMddhhmmss, here Y080315143005. Tests that
// expect another key count on from it, so a change here changes those literals too.
const QDateTime kPrepared(QDate(2008, 3, 15), QTime(14, 30, 5));

// Holds the open window and reaches its controls by object name. The engine is passed through to
// the base class so that KeyClash can run the same form on other engines.
class InputTest : public et::WindowTest {
protected:
    explicit InputTest(ts::Engine engine = ts::Engine::SQLite) : et::WindowTest(engine) {}
    void SetUp() override
    {
        et::WindowTest::SetUp();
        // GTEST_SKIP in the base class returns from the base SetUp alone. Without this check the
        // statements below would run although no database was started.
        if (IsSkipped())
            return;
        // Set before the window opens, since the form takes its key from the clock while it is
        // being prepared.
        pf::Clock::set(kPrepared);
        // Whatever a fresh database holds in these two tables is replaced, so that tests can rely
        // on exact counts and on names they can pick.
        ts::exec("delete from bmb");
        ts::exec("delete from zwb");
        ts::exec("insert into bmb (id, bm) values ('1', '办公室')");
        ts::exec("insert into bmb (id, bm) values ('2', '财务科')");
        ts::exec("insert into zwb (id, zw) values ('1', '科员')");
    }

    // Call this after the database and the clock are as the test wants them; w is null until then,
    // and the helpers below look inside w.
    void openInput()
    {
        w = open<staff::w_input>("w_input");
        ASSERT_TRUE(w);
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(w, name); }
    QComboBox* list(const char* name) { return child<QComboBox>(w, name); }
    // The byte array made by toLatin1() lives until the end of the whole expression, so the
    // pointer is good during the call to child(). It must not be kept in a variable of its own.
    QCheckBox* box(int n) { return child<QCheckBox>(w, QStringLiteral("cbx_%1").arg(n).toLatin1().constData()); }
    QPushButton* button(const char* name) { return child<QPushButton>(w, name); }
    // The ten boxes as one string, cbx_1 first: "0101110111" means that boxes 1, 3 and 7 are
    // unticked.
    QString ticks()
    {
        QString out;
        for (int i = 1; i <= 10; ++i)
            out += box(i)->isChecked() ? u'1' : u'0';
        return out;
    }

    // Enter commits the name, and it is the commit that makes the form work out the pinyin in
    // sle_4.
    void typeName(const QString& name)
    {
        ts::retype(edit("sle_3"), name);
        ts::pressEnter(edit("sle_3"));
    }
    // Fills every field a save needs, then leaves the ID-card field.
    void fill(const QString& code, const QString& name, const QString& sfz)
    {
        ts::retype(edit("sle_2"), code);
        ts::retype(edit("sle_3"), name);
        ts::pressEnter(edit("sle_3"));
        ts::retype(edit("sle_5"), sfz);
        // Leaving the field runs the ID-card check. A wrong number raises a box and pulls the
        // focus back into sle_5, where it still is when the next click comes.
        ts::pressTab(edit("sle_5"));
        // Boxes raised while filling are dropped, so that a test sees those of its own next step.
        // A test that wants the box of the check itself has to type the number without this
        // helper.
        pf::MessageBoxScript::take();
    }
    // A click on the box's indicator, as the operator aims at it.
    void tick(int n)
    {
        QCheckBox* b = box(n);
        // Six pixels in and halfway down hits the indicator. The middle of a box wider than its
        // label may lie where a click does not count.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void save()
    {
        ts::click(button("cb_2"));
    }

    staff::w_input* w = nullptr;
};

// The state a new entry starts from. NewEntryClearsTheFormButKeepsPositionAndDepartment expects
// much of it again after cb_1, so a changed default usually touches both tests.
TEST_F(InputTest, OpenPreparesTheForm)
{
    openInput();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("员工数据输入"));
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143005"));
    EXPECT_TRUE(edit("sle_1")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), edit("sle_2"));
    EXPECT_EQ(list("ddlb_1")->currentText(), QStringLiteral("科员"));
    // The department starts at the last item. It is compared by position, so the test does not
    // depend on the order in which the list is filled.
    EXPECT_EQ(list("ddlb_2")->currentText(), list("ddlb_2")->itemText(list("ddlb_2")->count() - 1));
    EXPECT_EQ(list("ddlb_2")->count(), 2);
    EXPECT_EQ(list("ddlb_3")->currentText(), QStringLiteral("男"));
    EXPECT_EQ(list("ddlb_4")->currentText(), QStringLiteral("未婚"));
    EXPECT_EQ(list("ddlb_5")->currentText(), QStringLiteral("在职"));
    EXPECT_EQ(list("ddlb_6")->currentText(), QStringLiteral("无"));
    EXPECT_EQ(ticks(), QStringLiteral("0101110111"));
    // These five are ticked in the string above, yet the operator cannot change them.
    for (int disabled : {4, 5, 6, 8, 9})
        EXPECT_FALSE(box(disabled)->isEnabled()) << disabled;
    EXPECT_FALSE(button("cb_1")->isEnabled());
    EXPECT_TRUE(button("cb_2")->isEnabled());
    EXPECT_EQ(child<QWidget>(w, "dw_1")->isVisible(), false);
    // One index entry for each row of pyb, so a character with several readings counts several
    // times.
    EXPECT_EQ(w->pinyinIndex().size(), ts::count("select count(*) from pyb"));
    EXPECT_EQ(edit("sle_5")->accessibleName(), QStringLiteral("身份证号码"));
    EXPECT_EQ(list("ddlb_6")->accessibleName(), QStringLiteral("批假权"));
}

// The first letter of the character's reading with the lowest xh, or an empty string if pyb has no
// row for it.
QString initialOf(const QString& character)
{
    const auto row = pf::sqlca().selectRow("select py from pyb where hn = ? order by xh", {character});
    return row ? row->first().toString().left(1) : QString();
}

TEST_F(InputTest, PinyinOfChineseNamesOneLetterPerCharacter)
{
    openInput();
    typeName(QStringLiteral("张三丰"));
    // First compared with what the table says, then with a fixed text, so that a wrong table
    // cannot make both sides wrong in the same way.
    EXPECT_EQ(edit("sle_4")->text(), initialOf("张") + initialOf("三") + initialOf("丰"));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("zsf"));
    // Blanks around the name add no letter and do not disturb the pairs: two characters still give
    // two letters.
    typeName(QStringLiteral("  李四  "));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("ls"));
}

TEST_F(InputTest, PinyinSkipsACharacterThePinyinTableLacks)
{
    // Deleted before the form opens, because the index is already filled by then. The character
    // still takes up its two bytes, so the walk stays in step and 丰 gives its f after the z.
    ts::exec("delete from pyb where hn = ?", {QStringLiteral("三")});
    openInput();
    typeName(QStringLiteral("张三丰"));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("zf"));
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// The other two are UTF-8 and are converted with fromUtf8.
struct WalkCase {
    const char* label;
    const char* name;
    const char* expected;
};

class PinyinWalk : public InputTest, public ::testing::WithParamInterface<WalkCase> {};

// A single-byte character shifts the two-byte walk: "A张三" is 41 D5|C5 C8|FD,
// and C5C8 is 湃 (pai); the Chinese characters themselves add nothing.
TEST_P(PinyinWalk, WalksTheGbkBytesTwoAtATime)
{
    openInput();
    typeName(QString::fromUtf8(GetParam().name));
    EXPECT_EQ(edit("sle_4")->text(), QString::fromUtf8(GetParam().expected));
}

// In "张A三" the bytes pair up as D5 C5|41 C8|FD: the first pair is 张 and gives z, the second is no
// character in the table, and the last byte has no partner. A blank shifts the walk in the same
// way, so "王 五" stops at w. Four Chinese characters are eight bytes in step and give all four
// letters.
INSTANTIATE_TEST_SUITE_P(Cases, PinyinWalk,
                         ::testing::Values(WalkCase{"LeadingLatinLetter", "A张三", "p"},
                                           WalkCase{"LatinAfterTheFirstCharacter", "张A三", "z"},
                                           WalkCase{"OnlyLatin", "Tom", ""},
                                           WalkCase{"BlankInside", "王 五", "w"},
                                           WalkCase{"FourCharacters", "欧阳修远", "oyxy"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A name of nothing but blanks leaves sle_4 alone, while a real name writes over whatever was
// typed there: abc outlasts the first and becomes ls with the second.
TEST_F(InputTest, BlankNameKeepsThePinyinAndTypedPinyinStaysUntilTheNameChanges)
{
    openInput();
    typeName(QStringLiteral("张三"));
    ts::retype(edit("sle_4"), "abc");
    ts::pressTab(edit("sle_4"));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("abc"));
    typeName(QStringLiteral("   "));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("abc"));
    typeName(QStringLiteral("李四"));
    EXPECT_EQ(edit("sle_4")->text(), QStringLiteral("ls"));
}

// The form opens and takes a name even with no index to look in; every pair of bytes then adds
// nothing.
TEST_F(InputTest, EmptyPinyinTableGivesEmptyPinyin)
{
    ts::exec("delete from pyb");
    openInput();
    typeName(QStringLiteral("张三"));
    EXPECT_EQ(edit("sle_4")->text(), QString());
}

// One number as typed into sle_5, blanks included, and the message that leaving the field should
// raise.
struct IdCase {
    const char* label;
    const char* number;
    const char* box; // "" when the number passes
};

class IdCard : public InputTest, public ::testing::WithParamInterface<IdCase> {};

// A number that passes lets the focus go on to the next field. One that fails raises a single box,
// and the focus returns to the field with the text untouched, so the operator can correct it.
TEST_P(IdCard, IsCheckedWheneverTheFieldIsLeft)
{
    openInput();
    QLineEdit* sfz = edit("sle_5");
    ts::retype(sfz, QString::fromUtf8(GetParam().number));
    ts::pressTab(sfz);
    const QString expected = QString::fromUtf8(GetParam().box);
    const auto boxes = pf::MessageBoxScript::take();
    if (expected.isEmpty()) {
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_NE(QApplication::focusWidget(), sfz);
        return;
    }
    // An assertion rather than an expectation, since the lines below index into the list.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(boxes[0].icon, pf::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), sfz);
    EXPECT_EQ(sfz->text(), QString::fromUtf8(GetParam().number)); // never changed by the check
}

// The birthday is read from digits 7 to 12 as yyMMdd in a number of 15, and from digits 7 to 14 as
// yyyyMMdd in one of 18. Two-digit years belong to 1900: 000229 is 29 February 1900, no leap year,
// and is refused, whereas 800229 passes. Lengths are counted in GBK bytes, so two Chinese
// characters and twelve digits make 16. The closing check character is not worked out, so a test
// number may end in any digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdCard,
    ::testing::Values(IdCase{"Fifteen", "110101800101123", ""},
                      IdCase{"Eighteen", "110101198002291234", ""},
                      IdCase{"EighteenWithX", "11010119800101123X", ""},
                      IdCase{"FifteenLeapDay", "110101800229123", ""},
                      IdCase{"FifteenThirtiethOfFebruary", "110101800230123", "身份证生日有误！"},
                      IdCase{"FifteenIsNineteenHundred", "110101000229123", "身份证生日有误！"},
                      IdCase{"EighteenNoLeapYear", "110101190002291234", "身份证生日有误！"},
                      IdCase{"EighteenMonthThirteen", "110101198013011234", "身份证生日有误！"},
                      IdCase{"LettersInTheDate", "1101011980A1011234", "身份证生日有误！"},
                      IdCase{"Sixteen", "1101011980010112", "身份证号码不符！16"},
                      IdCase{"LeadingBlankIsCounted", " 110101800101123", "身份证号码不符！16"},
                      IdCase{"ChineseCountsTwo", "号码110101800101", "身份证号码不符！16"}),
    [](const auto& info) { return std::string(info.param.label); });

// The check does not wait for an edit: entering the empty field and leaving it is enough, and the
// length shown is 0.
TEST_F(InputTest, EmptyIdCardFieldLeftShowsLengthZero)
{
    openInput();
    edit("sle_5")->setFocus();
    ts::pressTab(edit("sle_5"));
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|身份证号码不符！0"});
    EXPECT_EQ(QApplication::focusWidget(), edit("sle_5"));
}

// What is typed into the three fields, and the one box the save should answer with.
struct SaveCase {
    const char* label;
    const char* code;
    const char* name;
    const char* sfz;
    const char* text;
    pf::Icon icon;
};

class SaveChecks : public InputTest, public ::testing::WithParamInterface<SaveCase> {};

// A refused save writes nothing and leaves the buttons as they were, so the operator can correct
// the field and press cb_2 again. The employee stored first supplies the code that is already in
// use and is the one row still there at the end.
TEST_P(SaveChecks, RefuseInTheirOrder)
{
    ts::addEmployee({{"id", "Y1"}, {"code", "used"}, {"name", "别人"}});
    openInput();
    const SaveCase& c = GetParam();
    fill(QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.sfz));
    save();
    // Leaving a wrong ID-card number for the button checks it once more.
    auto boxes = pf::MessageBoxScript::take();
    // With "  12345  " the click on the button first raises the field's own box, which counts 9,
    // and then the save's, which counts 5 after trimming. Just the first is removed, so the save's
    // message is the one compared. A number that passes raises no box on leaving, and then there
    // is nothing to remove.
    if (boxes.size() == 2 && boxes[0].text.startsWith(QStringLiteral("身份证号码不符！")))
        boxes.removeFirst();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提示"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(boxes[0].icon, c.icon);
    EXPECT_EQ(boxes[0].buttons, pf::Buttons::OK);
    EXPECT_EQ(ts::count("select count(*) from main"), 1);
    EXPECT_TRUE(button("cb_2")->isEnabled());
    EXPECT_FALSE(button("cb_1")->isEnabled());
}

constexpr auto kStop = pf::Icon::StopSign;
constexpr auto kInfo = pf::Icon::Information;

// Several rows break more than one rule, which pins the order. The row with a code of eleven bytes
// also has a name of ten characters and an ID card of one digit, yet the code alone is reported;
// the next row mends the code, and the name is reported. Empty fields bring the stop sign, the
// other refusals the information sign. When a check is added or moved, these pairs show whether
// the order still holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveChecks,
    ::testing::Values(
        SaveCase{"UsedCodeBeforeEmptyName", "used", "", "", "工号必须唯一，请修改工号后再操作！", kInfo},
        SaveCase{"UsedCodeTrimmed", " used ", "王五", "110101800101123", "工号必须唯一，请修改工号后再操作！", kInfo},
        SaveCase{"EmptyCode", "", "", "", "工号不能为空！", kStop},
        SaveCase{"EmptyName", "A1", "", "", "姓名不能为空！", kStop},
        SaveCase{"EmptyIdCard", "A1", "王五", "", "身份证号码不能为空！", kStop},
        SaveCase{"CodeOfElevenBytes", "12345678901", "王五王五王五王五王五", "1", "工号不能超过10个字符！", kInfo},
        SaveCase{"NameOfNineCharacters", "1234567890", "王五王五王五王五王", "1", "姓名不能超过8个汉字！", kInfo},
        SaveCase{"IdCardOfSixteen", "1234567890", "王五王五王五王五", "1101011980010112", "身份证号码不符！16", kInfo},
        SaveCase{"IdCardBlankTrimmedThenShort", "A1", "王五", "  12345  ", "身份证号码不符！5", kInfo}),
    [](const auto& info) { return std::string(info.param.label); });

// The greatest lengths that pass, one step below the refused rows above: ten bytes of code, and
// eight Chinese characters, which are sixteen bytes.
TEST_F(InputTest, CodeOfTenBytesAndNameOfSixteenAreAccepted)
{
    openInput();
    fill("1234567890", QStringLiteral("王五王五王五王五"), " 110101800101123 ");
    save();
    // Leaving the field counts the blanks; the save trims them.
    EXPECT_EQ(ts::boxTexts(), (QStringList{"提示|身份证号码不符！17", "提示|数据保存成功!"}));
    EXPECT_EQ(ts::count("select count(*) from main where code = '1234567890' and sfz = '110101800101123'"), 1);
}

TEST_F(InputTest, SaveWritesEveryColumn)
{
    openInput();
    fill("  A100 ", QStringLiteral("欧阳修远"), "110101198002291234");
    // The marital status has to be 已婚 before box 3 is clicked, or the tick would be refused.
    // Picking 女 ticks box 7. With the clicks on 3 and 1 the opening "0101110111" becomes ten
    // ticks, which is why ten values "1" are expected below.
    et::choose(list("ddlb_2"), QStringLiteral("办公室"));
    et::choose(list("ddlb_3"), QStringLiteral("女"));
    et::choose(list("ddlb_4"), QStringLiteral("已婚"));
    et::choose(list("ddlb_6"), QStringLiteral("有"));
    tick(3); // 探亲假（配偶）, married now
    tick(1);
    auto* date = child<pf::DateMask>(w, "em_2");
    date->setFocus();
    date->setDate(QDate(2001, 9, 1));
    auto* salary = child<QDoubleSpinBox>(w, "em_1");
    ts::retype(salary, "12345.6");
    // Tab takes the focus away, so the typed amount is committed before the save reads it.
    ts::pressTab(salary);
    EXPECT_TRUE(ts::boxTexts().isEmpty());
    save();
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("数据保存成功!"));
    EXPECT_EQ(boxes[0].icon, pf::Icon::Information);

    // The values are compared by position with the names from data::mainColumns(). A column added
    // there needs its value at the same place in the expected list, and both counts of 35 raised.
    const QStringList& columns = data::mainColumns();
    const auto row = pf::sqlca().selectRow("select " + columns.join(", ") + " from main");
    ASSERT_TRUE(row);
    const QVariantList expected = {
        "Y080315143005", "A100", "欧阳修远", "oyxy", "科员", "办公室", "女", "已婚", QVariant(),
        "110101198002291234", "2001/09/01", 12345.6, 0.0, "在职",
        "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", // hsj .. bxj
        "0", "0", "0", "1", "", "", "", "", 0, 0, 0.0,
    };
    ASSERT_EQ(row->size(), 35);
    for (int i = 0; i < 35; ++i) {
        const QVariant& got = row->at(i);
        const QVariant& want = expected[i];
        // Numbers are compared as doubles because a driver may hand back another numeric type than
        // the one written here; the rest is compared as text.
        if (want.isNull())
            EXPECT_TRUE(got.isNull()) << columns[i].toStdString();
        else if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::Int)
            EXPECT_DOUBLE_EQ(got.toDouble(), want.toDouble()) << columns[i].toStdString();
        else
            EXPECT_EQ(got.toString(), want.toString()) << columns[i].toStdString();
        // Comparing texts cannot tell null from "", since a null value also reads as an empty
        // string. This line does.
        EXPECT_EQ(got.isNull(), want.isNull()) << columns[i].toStdString(); // "" is stored as ""
    }
    EXPECT_TRUE(button("cb_1")->isEnabled());
    EXPECT_FALSE(button("cb_2")->isEnabled());
}

// 月工资 takes what the edit form's 月工资 takes: no sign, so "-" and then
// "0" no longer make a "-0" saved as 0.00.
TEST_F(InputTest, TheSalaryTakesWhatTheEditFormTakes)
{
    openInput();
    auto* salary = child<QDoubleSpinBox>(w, "em_1");
    et::expectSalaryCases(salary);
    // fill() does not touch the salary, so it may run between the table of cases and the amount
    // that is to be saved.
    fill("A1", QStringLiteral("王五"), "110101800101123");
    ts::retype(salary, QStringLiteral("-1234.5"));
    ts::pressTab(salary);
    // The minus is refused at the key. Leaving the field then adds the group comma and the second
    // decimal, while the stored number remains 1234.5.
    EXPECT_EQ(salary->text(), QStringLiteral("1,234.50"));
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    EXPECT_EQ(ts::count("select count(*) from main where code = 'A1' and ygz = 1234.5"), 1);
}

TEST_F(InputTest, AnEmptyListStoresAnEmptyText)
{
    ts::exec("delete from bmb");
    openInput();
    ASSERT_EQ(list("ddlb_2")->count(), 0);
    fill("A1", QStringLiteral("王五"), "110101800101123");
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    // In SQL a null is not equal to '', so this count of 1 also proves that the three columns are
    // not null.
    EXPECT_EQ(ts::count("select count(*) from main where code = 'A1' and bm = '' and char1 = '' and char4 = ''"), 1);
}

// The clock is moved on by a minute between the two entries, so the new key ends in 143105 and
// cannot be the old one left standing.
TEST_F(InputTest, NewEntryClearsTheFormButKeepsPositionAndDepartment)
{
    openInput();
    fill("A1", QStringLiteral("王五"), "110101800101123");
    et::choose(list("ddlb_2"), QStringLiteral("财务科"));
    et::choose(list("ddlb_3"), QStringLiteral("女"));
    save();
    // The first save's box is taken away here, so that the list of boxes at the end holds the
    // second save's alone.
    pf::MessageBoxScript::take();
    pf::Clock::set(kPrepared.addSecs(60));
    ts::click(button("cb_1"));
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143105"));
    for (const char* f : {"sle_2", "sle_3", "sle_4", "sle_5"})
        EXPECT_EQ(edit(f)->text(), QString()) << f;
    EXPECT_EQ(child<QAbstractSpinBox>(w, "em_2")->text(), QStringLiteral("0000/00/00"));
    EXPECT_EQ(child<QAbstractSpinBox>(w, "em_1")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(list("ddlb_2")->currentText(), QStringLiteral("财务科"));
    EXPECT_EQ(list("ddlb_1")->currentText(), QStringLiteral("科员"));
    EXPECT_EQ(list("ddlb_3")->currentText(), QStringLiteral("男"));
    EXPECT_EQ(ticks(), QStringLiteral("0101110111"));
    EXPECT_FALSE(button("cb_1")->isEnabled());
    EXPECT_TRUE(button("cb_2")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit("sle_2"));

    // The date shown as no date is written as shown.
    fill("A2", QStringLiteral("赵六"), "110101800101123");
    // This employee has the same ID-card number as the one before. The save takes it, for it is
    // the code that must be unique.
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    EXPECT_EQ(ts::count("select count(*) from main where code = 'A2' and times = '0000/00/00' and ygz = 0"), 1);
}

// Two programs whose entry forms were prepared in the same second hold one
// key. The save that comes second fails on it as any failed save does; the
// form then takes a key no employee holds and keeps what was typed, so the
// same save made again succeeds. Any other failure leaves the key as it is.
class KeyClash : public InputTest, public ::testing::WithParamInterface<ts::Engine> {
protected:
    // GetParam() may be used this early because the test framework sets the parameter before it
    // constructs the fixture.
    KeyClash() : InputTest(GetParam()) {}
    void SetUp() override
    {
        InputTest::SetUp();
        if (IsSkipped())
            return;
        openInput();
        // A second connection to the same database plays the other program. It opens after the
        // form, which by now has its key for this second.
        ts::connectAgain(other);
    }
    void TearDown() override
    {
        // The second connection and any fault still waiting go before the base class ends the
        // windows, so neither reaches the next test. TearDown also runs after a skipped SetUp,
        // when the connection was not opened.
        other.disconnect();
        pf::FaultScript::clear();
        InputTest::TearDown();
    }
    // The employee this form enters.
    void fillZhao()
    {
        fill("A2", QStringLiteral("赵六"), "110101800101123");
        et::choose(list("ddlb_2"), QStringLiteral("财务科"));
        ts::retype(child<QDoubleSpinBox>(w, "em_1"), QStringLiteral("3000"));
        ts::pressTab(child<QDoubleSpinBox>(w, "em_1"));
    }
    // The other program's save of one of its employees.
    void otherSaved(const char* id, const char* code)
    {
        ts::addEmployee({{"id", QString::fromLatin1(id)}, {"code", QString::fromLatin1(code)}}, other);
    }
    // The form still shows what was typed, ready to be saved again.
    void expectTypedKept()
    {
        EXPECT_EQ(edit("sle_2")->text(), QStringLiteral("A2"));
        EXPECT_EQ(edit("sle_3")->text(), QStringLiteral("赵六"));
        EXPECT_EQ(edit("sle_5")->text(), QStringLiteral("110101800101123"));
        EXPECT_EQ(list("ddlb_2")->currentText(), QStringLiteral("财务科"));
        EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(w, "em_1")->value(), 3000.0);
        EXPECT_TRUE(button("cb_2")->isEnabled());
        EXPECT_FALSE(button("cb_1")->isEnabled());
        EXPECT_EQ(ts::count("select count(*) from main where code = 'A2'"), 0);
        // The failed save must not leave its transaction open; the next save would otherwise start
        // inside it.
        EXPECT_FALSE(pf::sqlca().inTransaction());
    }
    // The repeat stores the form's employee under `id`.
    void expectSavedAgainAs(const char* id)
    {
        save();
        EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
        EXPECT_EQ(ts::count("select count(*) from main where id = ? and code = 'A2' and name = ? and bm = ? and "
                            "ygz = 3000",
                            {QString::fromLatin1(id), QStringLiteral("赵六"), QStringLiteral("财务科")}),
                  1);
    }
    void expectSaveFailedBox()
    {
        const auto boxes = pf::MessageBoxScript::take();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(ts::boxText(boxes[0]), QStringLiteral("提示|数据保存出错!"));
        EXPECT_EQ(boxes[0].icon, pf::Icon::StopSign);
    }

    pf::Transaction other;
};

// The insert fails on key 05. The form finds 05 and 06 taken and settles on 07, counting on from
// its key since the clock has not moved. The new key is shown at once, but the employee is stored
// only when the operator saves again.
TEST_P(KeyClash, AKeyAnotherProgramSavedFirstGivesWayToAFreshOne)
{
    fillZhao();
    // The other program, its form of the same second, saved first; another of
    // its employees has the next second's key.
    otherSaved("Y080315143005", "B1");
    otherSaved("Y080315143006", "B2");
    save();
    expectSaveFailedBox();
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143007"));
    expectTypedKept();
    expectSavedAgainAs("Y080315143007");
    // Both rows of the other program are still there: the repeat wrote beside them, not over them.
    EXPECT_EQ(ts::count("select count(*) from main where id in ('Y080315143005', 'Y080315143006') and code like 'B_'"),
              2);
}

// The clash may also come from this form's own last entry. cb_1 shows the used key without
// complaint, and it is the failed save that moves it on to 06.
TEST_P(KeyClash, ThePreviousEmployeeOfTheSameSecondGivesWayToo)
{
    fill("A1", QStringLiteral("王五"), "110101800101123");
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    ts::click(button("cb_1")); // the clock stands still: the same key again
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143005"));
    fillZhao();
    save();
    expectSaveFailedBox();
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143006"));
    expectTypedKept();
    expectSavedAgainAs("Y080315143006");
}

// Key 05 is free in the table when the insert fails, so the form has no reason to change it, and
// the repeat stores the employee under it.
TEST_P(KeyClash, AFailureThatIsNoClashKeepsTheKey)
{
    fillZhao();
    pf::FaultScript::failStatement(1); // the insert
    save();
    expectSaveFailedBox();
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143005"));
    expectTypedKept();
    expectSavedAgainAs("Y080315143005");
}

// The save reads once for the code and, after the failed insert, once for the key. When that
// second read fails the form cannot tell whether the key is taken, so it keeps it and shows the
// read error after the box for the save. The next save fails on the same clash, reads without
// trouble and moves on to 06.
TEST_P(KeyClash, AKeyThatCannotBeLookedUpIsKeptAndTheReadErrorShown)
{
    fillZhao();
    otherSaved("Y080315143005", "B1");
    pf::FaultScript::failRead(2); // after the code's count, the key's
    save();
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(ts::boxText(boxes[0]), QStringLiteral("提示|数据保存出错!"));
    EXPECT_EQ(ts::boxText(boxes[1]), QStringLiteral("错误|") + pf::FaultScript::text());
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143005"));
    expectTypedKept();
    // Saved again, the clash is found this time.
    save();
    expectSaveFailedBox();
    EXPECT_EQ(edit("sle_1")->text(), QStringLiteral("Y080315143006"));
    expectSavedAgainAs("Y080315143006");
}

// The engines differ where it matters here: after a failed statement PostgreSQL refuses further
// ones in the same transaction until a rollback, so the search for a free key depends on one
// having been made.
INSTANTIATE_TEST_SUITE_P(Engines, KeyClash, ::testing::ValuesIn(ts::engines()), ts::engineParam);

// Each text field takes no more than its column holds, typed or pasted, so
// the save stores what the field shows.
TEST_F(InputTest, TextFieldsStopAtTheirColumnsWidth)
{
    openInput();
    // The name holds 20 bytes. Eleven Chinese characters are cut to ten; with a leading A, nine
    // more make 19 bytes and the tenth would need bytes 20 and 21, so it is left out whole. The
    // code field takes 16 although a save accepts 10, which is how the refusal for a long code can
    // be reached.
    struct Case { const char* field; QString input; QString kept; } cases[] = {
        {"sle_2", QStringLiteral("12345678901234567"), QStringLiteral("1234567890123456")},
        {"sle_3", QStringLiteral("王五王五王五王五王五王"), QStringLiteral("王五王五王五王五王五")},
        {"sle_3", QStringLiteral("A王五王五王五王五王五"), QStringLiteral("A王五王五王五王五王")},
        {"sle_4", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij")},
        {"sle_5", QStringLiteral("110101198002291234567"), QStringLiteral("11010119800229123456")},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ts::keepsTypedAndPasted(edit(c.field), c.input, c.kept));
    fill("A1", QStringLiteral("王五"), "110101800101123");
    // This comes after fill(), whose Enter on the name writes the pinyin of 王五 into the same
    // field.
    ts::retype(edit("sle_4"), "abcdefghijk");
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    EXPECT_EQ(ts::count("select count(*) from main where py = 'abcdefghij'"), 1);
}

// A field refuses a character that GBK has no form for, typed or pasted, and
// keeps the rest, so the register holds only what a GBK file can.
TEST_F(InputTest, AFieldRefusesACharacterGbkHasNoFormFor)
{
    openInput();
    EXPECT_TRUE(ts::keepsTypedAndPasted(edit("sle_3"), QStringLiteral("欧阳😀修䶮远"), QStringLiteral("欧阳修远")));
    ts::pressEnter(edit("sle_3"));
    // The fields are typed one by one here, because fill() would replace the name under test.
    ts::retype(edit("sle_2"), QStringLiteral("A1"));
    ts::retype(edit("sle_5"), QStringLiteral("110101800101123"));
    save();
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|数据保存成功!"});
    EXPECT_EQ(ts::count("select count(*) from main where code = 'A1' and name = ? and py = 'oyxy'",
                        {QStringLiteral("欧阳修远")}),
              1);
}

// Going back to 在职 does not restore what was there before: it ticks 2, 4, 5, 8, 9 and 10. The
// hand-made ticks on 1 and 3 are gone, and 7 stays unticked for a man.
TEST_F(InputTest, StatusOtherThanInServiceUnticksAllAndInServiceTicksSix)
{
    openInput();
    et::choose(list("ddlb_4"), QStringLiteral("已婚"));
    tick(3);
    tick(1);
    EXPECT_EQ(ticks(), QStringLiteral("1111110111"));
    et::choose(list("ddlb_5"), QStringLiteral("离职"));
    EXPECT_EQ(ticks(), QStringLiteral("0000000000"));
    et::choose(list("ddlb_5"), QStringLiteral("在职"));
    EXPECT_EQ(ticks(), QStringLiteral("0101100111")); // 婚假 stays unticked until 新增
}

// 退休 unticks all the boxes first, so the tick on 7 can only come from the pick of 女.
TEST_F(InputTest, SexTicksMaternityWhateverTheStatus)
{
    openInput();
    et::choose(list("ddlb_5"), QStringLiteral("退休"));
    et::choose(list("ddlb_3"), QStringLiteral("女"));
    EXPECT_TRUE(box(7)->isChecked());
    et::choose(list("ddlb_3"), QStringLiteral("男"));
    EXPECT_FALSE(box(7)->isChecked());
}

// A tick taken off box 7 by hand does not last: the next marital pick sets it again from the sex,
// whatever status is picked.
TEST_F(InputTest, MaritalPickTicksMaternityAgainForAWoman)
{
    openInput();
    et::choose(list("ddlb_3"), QStringLiteral("女"));
    tick(7);
    EXPECT_FALSE(box(7)->isChecked());
    et::choose(list("ddlb_4"), QStringLiteral("离异"));
    EXPECT_TRUE(box(7)->isChecked());
}

// While the employee is not married, a click on box 3 can only end with the box unticked, and it
// brings the message each time. While married it toggles silently.
TEST_F(InputTest, SpouseBoxOnlyWhileMarried)
{
    openInput();
    tick(3);
    EXPECT_FALSE(box(3)->isChecked());
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|非已婚无探亲假（配偶）"});

    et::choose(list("ddlb_4"), QStringLiteral("已婚"));
    tick(3);
    EXPECT_TRUE(box(3)->isChecked());
    tick(3);
    EXPECT_FALSE(box(3)->isChecked());
    tick(3);
    EXPECT_TRUE(ts::boxTexts().isEmpty());
    et::choose(list("ddlb_4"), QStringLiteral("丧偶"));
    EXPECT_TRUE(box(3)->isChecked()); // a tick made while married stays

    tick(3); // unticking while not married says so too
    EXPECT_FALSE(box(3)->isChecked());
    EXPECT_EQ(ts::boxTexts(), QStringList{"提示|非已婚无探亲假（配偶）"});
}

// Box 4 is ticked and disabled from the start, so a click that got through would show as a missing
// tick.
TEST_F(InputTest, DisabledBoxesCannotBeClicked)
{
    openInput();
    tick(4);
    EXPECT_TRUE(box(4)->isChecked());
}

// Walks the focus chain by hand instead of pressing Tab, because leaving sle_5 empty would raise
// the ID-card box and pull the focus back.
TEST_F(InputTest, TabOrderFollowsTheForm)
{
    openInput();
    QStringList visited;
    QWidget* f = edit("sle_1");
    for (int i = 0; i < 15; ++i) {
        f = f->nextInFocusChain();
        // Passes over what Tab passes over, and over inner parts such as a spin box's own line
        // edit, whose parent is not the window.
        while (!(f->focusPolicy() & Qt::TabFocus) || !f->isEnabled() || f->parentWidget() != w)
            f = f->nextInFocusChain();
        visited << f->objectName();
    }
    EXPECT_EQ(visited.mid(0, 12), (QStringList{"sle_2", "sle_3", "sle_4", "ddlb_1", "ddlb_2", "ddlb_4", "ddlb_3",
                                               "sle_5", "em_2", "em_1", "ddlb_5", "ddlb_6"}));
}

TEST_F(InputTest, ExitClosesWithoutAQuestion)
{
    openInput();
    ts::type(edit("sle_2"), "A1");
    ts::click(button("cb_3"));
    // Deferred deletion needs a turn of the event loop, which a test does not have. Delivering the
    // pending events here lets the closed window really go before the registry is asked, and w
    // must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pf::WindowRegistry::find("w_input"));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

} // namespace
