// The sick and personal leave window driven as an operator: the type list
// and its reason, the not-in-service note, the save that only wants days,
// the clear, the history and the slip.
#include "leave_window_driver.h"

#include <QPointer>

using namespace leavetest;

namespace {

// Opens w_bsj afresh for each test. This window has no allowance, so its tests turn on the
// employee, the day count and the reason, which follows the type list.
class SickLeave : public LeaveWindowTest {
protected:
    void SetUp() override { openWindow("w_bsj"); }
    QComboBox* types() { return get<QComboBox>("ddlb_2"); }
    // The operator picks a type with the arrow keys.
    void choose(const QString& type)
    {
        // The list takes the focus first so that the keys reach it. Each key moves one entry
        // towards the type, from 事假 at 1 to 病假 at 0 with a single Up. Keys are used because
        // QComboBox emits activated for them but not for setCurrentIndex. The type must be in the
        // list, or the loop does not end.
        types()->setFocus();
        while (types()->currentText() != type)
            QTest::keyClick(types(), types()->currentIndex() < types()->findText(type) ? Qt::Key_Down : Qt::Key_Up);
    }
};

} // namespace

TEST_P(SickLeave, Opening)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("请病事假"));
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2025"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_TRUE(get<QComboBox>("ddlb_1")->isEnabled());
    ASSERT_EQ(types()->count(), 2);
    EXPECT_EQ(types()->itemText(0), QStringLiteral("病假"));
    EXPECT_EQ(types()->itemText(1), QStringLiteral("事假"));
    EXPECT_FALSE(types()->isEditable());
    // The second entry is preselected, not the first, and the reason starts out equal to it.
    EXPECT_EQ(types()->currentText(), QStringLiteral("事假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("事假"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_EQ(em("em_2")->text(), QStringLiteral("2025/06/16"));
    // Both dates are filled in on opening, but the days are counted only once a date field is
    // left.
    EXPECT_EQ(text("sle_14"), QString());
    EXPECT_EQ(w->findChild<pf::NumberMask*>(QStringLiteral("em_3")), nullptr); // no extra days
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("sle_16")), nullptr);
    EXPECT_FALSE(red("st_10"));
    EXPECT_TRUE(red("st_20"));
    EXPECT_TRUE(get<QPushButton>("cb_4")->isEnabled());
    // no employee yet: the shared notice, nothing written
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    // From 16 to 18 June counts both ends, 3 days. The save still asks for an employee, with or
    // without days, so that check comes before the one on the days.
    dates(QStringLiteral("2025/06/16"), QStringLiteral("2025/06/18"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("3"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_TRUE(records().isEmpty());
}

TEST_P(SickLeave, TheTypeListRewritesTheReasonAndTheSaveWritesEveryColumn)
{
    find(QStringLiteral("001"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(line("st_10"), QString());
    EXPECT_EQ(line("st_20"), QString());
    choose(QStringLiteral("病假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("病假"));
    // Typed only to be lost: every change of type writes its own name over the reason, so a reason
    // has to be typed after the type is chosen.
    ts::retype(get("sle_15"), QStringLiteral("发烧"));
    choose(QStringLiteral("事假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("事假")); // the typed reason is lost
    choose(QStringLiteral("病假"));
    // The spaces around the text are there to be trimmed; the record below holds 住院检查 without
    // them.
    ts::retype(get("sle_15"), QStringLiteral("  住院检查 "));
    // The dates lie in 2024 while the year list still shows 2025, and the window accepts them
    // without a warning.
    dates(QStringLiteral("2024/05/06"), QStringLiteral("2024/05/08"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("3"));
    EXPECT_TRUE(boxes().isEmpty()); // no allowance, no warning

    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_FALSE(get<QPushButton>("cb_1")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("cb_2")->isEnabled());
    EXPECT_TRUE(vadu::s_xjxlh.isEmpty()); // no slip asked for
    const auto rs = records();
    ASSERT_EQ(rs.size(), 1);
    expectRecord(rs[0], recordOf({{"type", QStringLiteral("病假")}, {"liy", QStringLiteral("住院检查")},
                                  {"star", QStringLiteral("2024/05/06")}, {"endr", QStringLiteral("2024/05/08")},
                                  {"day", 3.0}, {"int1", QVariant()}}));
}

TEST_P(SickLeave, AnEmployeeNotInServiceIsOnlyNoted)
{
    // Any status other than 在职 draws the note, the empty one included, but a null status does not.
    const struct Case {
        const char* what;
        QVariant zt;
        bool noted;
    } cases[] = {
        {"retired", QStringLiteral("退休"), true},
        {"an empty status", QStringLiteral(""), true},
        {"no status", QVariant(), false},
        {"in service", QStringLiteral("在职"), false},
    };
    // Counts the cases into codes 101 to 104 and keys Y101 to Y104, clear of Y1, who has code 001.
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("10%1").arg(++n);
        ts::addEmployee({{"id", QStringLiteral("Y10%1").arg(n)}, {"code", code}, {"name", QStringLiteral("李四")},
                         {"zt", c.zt}});
        // A save leaves its button disabled, so each round after the first needs the clear before
        // it can save again.
        press("cb_2");
        find(code);
        EXPECT_EQ(line("st_20"), c.noted ? QStringLiteral("原因：不在职不享受。") : QString()) << c.what;
        dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
        // Moves the clock on so that each of the four saves gets an id of its own.
        later(1);
        EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion})) << c.what;
    }
    EXPECT_EQ(records().size(), 4);

    // a lookup of someone in service leaves no note of the one before; the clear empties it too
    press("cb_2");
    // 101 is the retired employee of the first case, so the note is showing before 001 is looked
    // up and has to be removed by that lookup.
    find(QStringLiteral("101"));
    find(QStringLiteral("001"));
    EXPECT_EQ(text("sle_2"), QStringLiteral("张三"));
    EXPECT_EQ(line("st_20"), QString());
    find(QStringLiteral("101"));
    EXPECT_EQ(line("st_20"), QStringLiteral("原因：不在职不享受。"));
    press("cb_2");
    EXPECT_EQ(line("st_20"), QString());
}

TEST_P(SickLeave, NoDaysNoSave)
{
    find(QStringLiteral("001"));
    EXPECT_EQ(save(), QStringList{kNoDays}); // the day count is empty until a date is left
    // The count is end minus start plus one: an end one day before the start gives 0, and 1 July
    // against 5 July gives -3. The save refuses both, just as it refuses the empty count.
    dates(QStringLiteral("2025/07/02"), QStringLiteral("2025/07/01"));
    // Asks only whether the box is among those shown, since the new start is already later than
    // the old end, 2025/06/16, when its field is left.
    EXPECT_TRUE(boxes().contains(kEndBeforeStart));
    EXPECT_EQ(text("sle_14"), QStringLiteral("0"));
    EXPECT_EQ(save(), QStringList{kNoDays});
    dates(QStringLiteral("2025/07/05"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(text("sle_14"), QStringLiteral("-3"));
    EXPECT_EQ(save(), QStringList{kNoDays});
    EXPECT_TRUE(records().isEmpty());
    // a long leave: no limit
    dates(QStringLiteral("2025/01/01"), QStringLiteral("2025/12/31"));
    // All of 2025 is 365 days, and neither the dates nor the save object.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    // value(0) gives an empty record when nothing was saved, so a refused save fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(records().value(0).value(QStringLiteral("day")).toDouble(), 365.0);
}

TEST_P(SickLeave, TheClearKeepsTheTypeAndGivesTheReasonIt)
{
    // Searching by name checks rb_2, which the clear is expected to leave alone.
    find(QStringLiteral("张三"), "rb_2");
    ASSERT_EQ(text("sle_2"), QStringLiteral("张三"));
    choose(QStringLiteral("病假"));
    ts::retype(get("sle_15"), QStringLiteral("复查"));
    // Another year is set so that the return to 2025 after the clear can be seen.
    get<QComboBox>("ddlb_1")->setEditText(QStringLiteral("2024"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    later(60);
    press("cb_2");
    EXPECT_TRUE(get<QPushButton>("cb_1")->isEnabled());
    // sle_15 is not in the list: the clear fills it with the type that stays chosen, 病假, in place
    // of the typed 复查.
    for (const char* f : {"sle_1", "sle_2", "sle_3", "sle_4", "sle_5", "sle_6", "sle_7", "sle_8", "sle_9", "sle_10",
                          "sle_11", "sle_12", "sle_13", "sle_14"})
        EXPECT_EQ(text(f), QString()) << f;
    EXPECT_EQ(types()->currentText(), QStringLiteral("病假"));
    EXPECT_EQ(text("sle_15"), QStringLiteral("病假"));
    EXPECT_EQ(get<QComboBox>("ddlb_1")->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(em("em_1")->text(), QStringLiteral("2025/06/16"));
    EXPECT_TRUE(get<QRadioButton>("rb_2")->isChecked()); // the search mode stays
    // The clear empties the key handed to other windows, whereas closing the window keeps it.
    EXPECT_TRUE(vadu::s_xlh.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), get("sle_1"));
    // no employee after the clear: dates alone save nothing
    dates(QStringLiteral("2025/07/03"), QStringLiteral("2025/07/04"));
    EXPECT_EQ(save(), QStringList{kNoEmployee});
    EXPECT_EQ(records().size(), 1);
}

// The reason takes no more than its column's 100 bytes, typed or pasted, and
// the record holds what the field shows.
TEST_P(SickLeave, TheReasonStopsAtItsColumnsWidth)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/01"));
    // The width is counted at two bytes for a Chinese character: 49 of them make 98, and "ab"
    // fills the 100. The extra "c" typed below must be dropped.
    const QString fits = QString(49, QChar(0x75C5)) + QStringLiteral("ab"); // 100 bytes
    ts::retype(get("sle_15"), fits + QStringLiteral("c"));
    EXPECT_EQ(text("sle_15"), fits);
    // One letter and 49 characters take 99 bytes. A fiftieth character would need 101, so it is
    // left out whole and the last byte stays unused.
    const QString pasted = QStringLiteral("a") + QString(49, QChar(0x75C5));
    EXPECT_TRUE(ts::keepsTypedAndPasted(get<QLineEdit>("sle_15"), QStringLiteral("a") + QString(50, QChar(0x75C5)),
                                        pasted));
    EXPECT_EQ(save(), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(records().value(0).text(QStringLiteral("liy")), pasted);
}

TEST_P(SickLeave, TheHistoryGetsTheTypeYearAndEmployee)
{
    // Only J1 fits both filters: J2 has the right type in the wrong year, J3 the right year with
    // the wrong type.
    addLeave(QStringLiteral("J1"), QStringLiteral("病假"), 2, QStringLiteral("0"), QStringLiteral("2024"));
    addLeave(QStringLiteral("J2"), QStringLiteral("病假"), 1, QStringLiteral("1"), QStringLiteral("2025"));
    addLeave(QStringLiteral("J3"), QStringLiteral("事假"), 1, QStringLiteral("1"), QStringLiteral("2024"));
    find(QStringLiteral("001"));
    choose(QStringLiteral("病假"));
    // The year is typed with spaces around it, and the hand-over below must carry it trimmed.
    ts::retype(get<QComboBox>("ddlb_1")->lineEdit(), QStringLiteral(" 2024 "));
    press("cb_4");
    EXPECT_EQ(handedOver(), QStringLiteral("Y1|2024|病假"));
    ASSERT_TRUE(history());
    EXPECT_EQ(history()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(historyIds(), QStringList{"J1"});
}

TEST_P(SickLeave, YesToThePrintQuestionOpensTheSlip)
{
    find(QStringLiteral("001"));
    dates(QStringLiteral("2025/07/01"), QStringLiteral("2025/07/02"));
    // Answering yes sets the record's id and the slip's kind for the window that opens; after a no
    // the id stays empty.
    EXPECT_EQ(save(true), (QStringList{kSaved, kPrintQuestion}));
    EXPECT_EQ(vadu::s_xjxlh, QStringLiteral("J250616100000"));
    EXPECT_EQ(vadu::s_tsmc, QStringLiteral("另增特殊假"));
    QWidget* slip = pf::WindowRegistry::find(QStringLiteral("w_xjd"));
    ASSERT_TRUE(slip);
    EXPECT_TRUE(slip->isVisible());
}

TEST_P(SickLeave, ACodeMissKeepsTheTextAndTheBackgroundHidesThePickList)
{
    find(QStringLiteral("999"));
    EXPECT_EQ(boxes(), QStringList{kNotFound});
    EXPECT_EQ(text("sle_1"), QStringLiteral("999"));
    // A second name beginning with 张 makes the search find two employees, so the list opens
    // instead of loading one.
    ts::addEmployee({{"id", QStringLiteral("Y2")}, {"code", QStringLiteral("002")}, {"name", QStringLiteral("张三丰")}});
    find(QStringLiteral("张"), "rb_2");
    auto* list = get<pf::GridView>("dw_1");
    ASSERT_TRUE(list->isVisible());
    // Clicks the window itself near its lower left corner, away from the list, which must then
    // hide with nothing picked.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() - 5));
    EXPECT_FALSE(list->isVisible());
}

TEST_P(SickLeave, ExitOnlyCloses)
{
    find(QStringLiteral("001"));
    // The window may be deleted when it closes, and a QPointer turns null then, where w would be
    // left dangling.
    QPointer<QWidget> window = w;
    press("cb_3");
    // Deletions put off with deleteLater wait for the event loop, which does not run here, so they
    // are carried out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: the window deleted, or still there but hidden.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_bsj")), nullptr);
    EXPECT_EQ(vadu::s_xlh, QStringLiteral("Y1")); // the hand-over stays
    EXPECT_EQ(vadu::s_gh, QStringLiteral("001"));
    EXPECT_EQ(vadu::s_name, QStringLiteral("张三"));
}

// Runs every test above once for each engine that ts::engines() lists.
INSTANTIATE_TEST_SUITE_P(Engines, SickLeave, ::testing::ValuesIn(ts::engines()), engineParam);
