// The ten leave windows stand as their forms are drawn: the places given in
// layout units where the form gives them, converted by the platform's one
// conversion; the rows in the form's order where it gives rows only; the
// rows every window shares at the same places in all ten; the form filling
// the window, every control inside it and none over another (the hidden pick
// list aside). That no caption is cut is the caption check of every window;
// that no line a window writes is cut, with the longest text it can hold,
// is checked here.
#include "every_window.h"
#include "platform/controls.h"
#include "platform/dataviews.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct Unit {
    const char* name;
    int x, y, w, h;
};

// The rows all ten windows share.
const QList<Unit> kSharedRows = {
    {"gb_1", 128, 80, 1719, 220},   {"rb_1", 215, 168, 293, 64},    {"rb_2", 517, 172, 293, 64},
    {"rb_3", 859, 168, 315, 72},    {"sle_1", 1248, 156, 457, 92},  {"st_1", 1966, 164, 197, 72},
    {"sle_2", 2171, 156, 457, 92},  {"st_2", 2706, 168, 178, 72},   {"sle_3", 2894, 156, 457, 92},
    {"st_12", 160, 372, 174, 64},   {"sle_8", 338, 356, 142, 92},   {"st_13", 517, 368, 146, 68},
    {"sle_9", 677, 348, 247, 92},   {"st_14", 978, 360, 169, 64},   {"sle_10", 1152, 340, 178, 92},
    {"st_15", 1358, 356, 101, 64},  {"st_16", 1481, 356, 329, 68},  {"sle_11", 1824, 336, 786, 92},
    {"st_17", 2720, 348, 142, 64},  {"sle_12", 2912, 332, 457, 92}, {"st_7", 151, 556, 169, 60},
    {"ddlb_1", 343, 544, 411, 1268}, {"st_3", 823, 556, 297, 68},   {"sle_4", 1138, 540, 256, 92},
    {"st_6", 1422, 556, 101, 68},   {"st_4", 1595, 552, 430, 68},   {"sle_5", 2039, 536, 265, 92},
    {"st_8", 2322, 552, 96, 80},    {"st_5", 2482, 556, 430, 64},   {"sle_6", 2921, 540, 366, 92},
    {"st_9", 3337, 556, 105, 72},   {"st_11", 169, 732, 549, 64},   {"sle_7", 818, 712, 457, 92},
};

// The miscarriage and the other maternity window, given to the unit: their
// common places.
const QList<Unit> kMaternityUnits = {
    {"st_21", 146, 1460, 73, 64},   {"em_1", 256, 1444, 475, 96},   {"st_22", 768, 1464, 110, 64},
    {"em_2", 878, 1444, 475, 96},   {"st_23", 1486, 1464, 110, 64}, {"sle_14", 1595, 1444, 183, 96},
    {"st_24", 1815, 1464, 110, 64}, {"st_25", 2025, 1464, 142, 64}, {"sle_15", 2194, 1444, 1207, 96},
    // "清除" 14 units left of its drawn place (1175), where it would run
    // under "确定".
    {"cb_2", 1161, 1812, 457, 92},  {"cb_1", 1618, 1812, 457, 92},  {"cb_3", 2080, 1812, 457, 92},
    {"st_26", 1371, 724, 265, 72},  {"st_18", 2414, 724, 512, 64},  {"sle_13", 2926, 692, 366, 96},
    {"st_19", 3328, 704, 73, 64},
};

const QList<Unit> kMiscarriage = {
    {"dw_1", 1248, 276, 1125, 588}, {"ddlb_2", 1755, 704, 549, 324}, {"gb_2", 219, 864, 3145, 256},
    {"rb_4", 329, 960, 663, 64},    {"rb_5", 1097, 960, 695, 64},    {"rb_6", 1938, 960, 603, 64},
    {"rb_7", 2706, 960, 439, 64},   {"st_10", 197, 1216, 1760, 96},  {"st_27", 2048, 1220, 489, 72},
    {"sle_16", 2551, 1196, 210, 92}, {"st_30", 2793, 1204, 91, 64},  {"cb_5", 2907, 1188, 489, 92},
    {"st_20", 2656, 1580, 731, 120},
};

const QList<Unit> kOtherMaternity = {
    {"dw_1", 1253, 276, 1120, 576}, {"ddlb_2", 1719, 704, 549, 324}, {"gb_2", 219, 864, 1609, 256},
    // 5 units narrower than drawn, where it would run under "护理假".
    {"rb_4", 366, 960, 658, 96},    {"rb_6", 1024, 960, 585, 96},    {"st_27", 1888, 936, 489, 72},
    {"sle_16", 2382, 924, 407, 92}, {"st_30", 2821, 936, 91, 64},   {"cb_5", 2939, 916, 480, 92},
    {"st_20", 2523, 1152, 731, 120}, {"st_10", 197, 1216, 1938, 96},
};

// The spouse window's form gives its fields' places; each caption stands
// right before its field (rows below).
const QList<Unit> kSpouse = {
    {"dw_1", 1253, 272, 1088, 576}, {"ddlb_2", 1755, 704, 549, 324}, {"sle_13", 2926, 672, 366, 96},
    {"sle_17", 1573, 832, 457, 92}, {"sle_16", 2926, 832, 366, 96},  {"st_10", 146, 1056, 2450, 96},
    {"st_20", 2670, 1056, 731, 96}, {"em_1", 256, 1248, 475, 96},    {"em_2", 878, 1248, 475, 96},
    {"em_3", 1536, 1248, 256, 96},  {"sle_14", 2011, 1248, 183, 96}, {"cb_5", 2853, 1232, 544, 92},
    {"sle_15", 334, 1424, 1957, 96}, {"cb_2", 1248, 1664, 457, 92},  {"cb_1", 1710, 1664, 457, 92},
    {"cb_3", 2171, 1664, 457, 92},
};

// The annual window's pick list: 10 units left of the search box, 8 below it.
const QList<Unit> kAnnual = {
    {"dw_1", 1238, 256, 1125, 552},
};

using Rows = QList<QStringList>;

// Captions before their fields, fields before their units.
const QStringList kRow2 = {"st_12", "sle_8", "st_13", "sle_9", "st_14", "sle_10", "st_15", "st_16", "sle_11", "st_17", "sle_12"};
const QStringList kRow3 = {"st_7", "ddlb_1", "st_3", "sle_4", "st_6", "st_4", "sle_5", "st_8", "st_5", "sle_6", "st_9"};
const QStringList kRow1 = {"gb_1", "st_1", "sle_2", "st_2", "sle_3"};
const QStringList kTypeRow = {"st_11", "sle_7", "st_26", "ddlb_2", "st_18", "sle_13", "st_19"};
const QStringList kThreeButtons = {"cb_2", "cb_1", "cb_3"};
const QStringList kTravelDates = {"st_21", "em_1", "st_22", "em_2", "st_27", "em_3", "st_23", "sle_14", "st_24"};
const QStringList kDatesAndReason = {"st_21", "em_1", "st_22", "em_2", "st_23", "sle_14", "st_24", "st_25", "sle_15"};

struct LeaveForm {
    const char* window;
    QList<Unit> places; // beside the shared rows
    Rows rows;          // top to bottom, each left to right
};

QList<LeaveForm> forms()
{
    return {
        {"w_nxj",
         kAnnual,
         {kRow1, kRow2, kRow3,
          {"st_11", "sle_7", "gb_2"},
          {"gb_4", "gb_3"},
          {"st_10"},
          {"st_21", "em_1", "st_22", "em_2", "st_25", "em_3", "st_26", "st_23", "sle_14", "st_24", "cb_4"},
          {"st_20"},
          kThreeButtons}},
        {"w_bsj", {}, {kRow1, kRow2, kRow3, kTypeRow, kDatesAndReason, kThreeButtons}},
        {"w_hj",
         {},
         {kRow1, kRow2, kRow3, kTypeRow,
          {"st_10", "st_28", "sle_16", "st_29"},
          kTravelDates + QStringList{"cb_4"},
          {"st_20", "st_25", "sle_15"},
          kThreeButtons}},
        {"w_sangj",
         {},
         {kRow1, kRow2, kRow3, kTypeRow,
          {"st_10", "st_28", "sle_16", "st_29"},
          kTravelDates + QStringList{"cb_4"},
          {"st_25", "sle_15", "st_20"},
          kThreeButtons}},
        {"w_cj",
         {},
         {kRow1, kRow2, kRow3, kTypeRow,
          {"cbx_1", "cbx_2", "cbx_3", "st_28", "ddlb_3", "st_29", "cbx_4", "cbx_5"},
          {"st_10", "st_27", "sle_16", "st_30", "cb_5"},
          kDatesAndReason,
          {"st_20"},
          {"cb_2", "cb_4", "cb_1", "cb_3"}}},
        {"w_cj_2t",
         {},
         {kRow1, kRow2, kRow3, kTypeRow,
          {"cbx_1", "ddlb_4", "cbx_3", "st_28", "ddlb_3", "st_29", "cbx_4"},
          {"st_10", "st_27", "sle_16", "st_30", "cb_5"},
          kDatesAndReason,
          {"st_20"},
          {"cb_2", "cb_4", "cb_1", "cb_3"}}},
        {"w_lcj", kMaternityUnits + kMiscarriage, {}},
        {"w_cj_qt", kMaternityUnits + kOtherMaternity, {}},
        {"w_tqj_po",
         kSpouse,
         {kRow1, kRow2, kRow3, kTypeRow,
          {"st_30", "sle_17", "st_31", "st_28", "sle_16", "st_29"},
          {"st_10", "st_20"},
          kTravelDates + QStringList{"cb_5"},
          {"st_25", "sle_15"},
          kThreeButtons}},
        {"w_tqj_fm",
         {},
         {kRow1, kRow2, kRow3, kTypeRow,
          {"st_30", "sle_17", "st_31", "st_28", "sle_16", "st_29"},
          {"gb_2"},
          {"st_10", "st_20"},
          kTravelDates + QStringList{"cb_5"},
          {"st_25", "sle_15"},
          kThreeButtons}},
    };
}

// Where a control stands in its window, in pixels.
QRect inWindow(QWidget* window, const QWidget* c)
{
    return QRect(c->mapTo(window, QPoint(0, 0)), c->size());
}

QWidget* control(QWidget* window, const QString& name)
{
    return window->findChild<QWidget*>(name);
}

// A control whose caption the platform fits to its text when the window
// opens: it may have grown, from its aligned edge and about its centre line.
bool fittedCaption(const QWidget* c)
{
    if (const auto* l = qobject_cast<const QLabel*>(c))
        return !l->text().isEmpty();
    const auto* b = qobject_cast<const QAbstractButton*>(c);
    return b && !b->text().isEmpty();
}

QStringList misplaced(QWidget* window, const QList<Unit>& table)
{
    QStringList out;
    for (const Unit& u : table) {
        const QString name = QString::fromLatin1(u.name);
        QWidget* c = control(window, name);
        if (!c) {
            out << name + QStringLiteral(" missing");
            continue;
        }
        // A drop-down list's height counts its open list.
        const int h = qobject_cast<QComboBox*>(c) ? std::min(u.h, pf::kDropDownBoxHeight) : u.h;
        const QRect want = pf::unitRect(QRect(u.x, u.y, u.w, h));
        const QRect got = inWindow(window, c);
        // A list drawn over the form may widen to the right to show its values whole.
        if (qobject_cast<const pf::GridView*>(c)) {
            if (got.topLeft() != want.topLeft() || got.height() != want.height() || got.width() < want.width())
                out << name;
            continue;
        }
        if (!fittedCaption(c)) {
            if (got != want)
                out << name;
            continue;
        }
        const auto* l = qobject_cast<const QLabel*>(c);
        const bool rightAligned = l && (l->alignment() & Qt::AlignRight);
        const bool edge = rightAligned ? got.right() == want.right() : got.left() == want.left();
        if (!edge || std::abs(got.center().y() - want.center().y()) > 1 || got.width() < want.width()
            || got.height() < want.height())
            out << name;
    }
    return out;
}

QStringList outOfOrder(QWidget* window, const Rows& rows)
{
    QStringList out;
    int previousBottomCentre = -1;
    for (const QStringList& row : rows) {
        int lowest = INT_MAX, highest = -1;
        QRect left;
        for (const QString& name : row) {
            QWidget* c = control(window, name);
            if (!c) {
                out << name + QStringLiteral(" missing");
                continue;
            }
            const QRect r = inWindow(window, c);
            lowest = std::min(lowest, r.center().y());
            highest = std::max(highest, r.center().y());
            // left to right, on one line
            if (left.isValid() && (r.left() < left.right() || r.bottom() < left.top() || r.top() > left.bottom()))
                out << name + QStringLiteral(" not after its left neighbour");
            left = r;
        }
        if (lowest <= previousBottomCentre)
            out << row.first() + QStringLiteral("'s row not below the row before");
        previousBottomCentre = highest;
    }
    return out;
}

// The controls the operator sees, frames aside.
QList<QWidget*> shownControls(QWidget* window)
{
    static const QRegularExpression named(QStringLiteral("^(st|sle|em|ddlb|cb|cbx|rb|dw)_\\d+$"));
    QList<QWidget*> out;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (named.match(c->objectName()).hasMatch() && c->isVisibleTo(window))
            out << c;
    return out;
}

QStringList crowded(QWidget* window)
{
    QStringList out;
    const QRect sheet(QPoint(0, 0), pf::unitRect(QRect(0, 0, 3625, 2292)).size());
    const QList<QWidget*> shown = shownControls(window);
    for (int i = 0; i < shown.size(); ++i) {
        const QRect a = inWindow(window, shown[i]);
        if (!sheet.contains(a))
            out << shown[i]->objectName() + QStringLiteral(" outside");
        for (int j = i + 1; j < shown.size(); ++j)
            if (a.intersects(inWindow(window, shown[j])))
                out << shown[i]->objectName() + QStringLiteral(" over ") + shown[j]->objectName();
    }
    return out;
}

class LeaveLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::connectSqlca();
        ts::registerEveryWindow();
    }
    void TearDown() override { pf::WindowRegistry::closeAll(); }

    // Each leave window opened in turn, given to `check`.
    void ofEveryForm(const std::function<void(QWidget*, const LeaveForm&)>& check)
    {
        for (const LeaveForm& f : forms()) {
            SCOPED_TRACE(f.window);
            QWidget* w = pf::WindowRegistry::open(QString::fromLatin1(f.window), pf::OpenAs::TopLevel);
            ASSERT_TRUE(w);
            check(w, f);
            w->close();
        }
    }
};

TEST_F(LeaveLayout, TheSharedRowsAndEveryPlaceGivenInUnitsStandWhereTheFormPutsThem)
{
    ofEveryForm([](QWidget* w, const LeaveForm& f) {
        EXPECT_EQ(misplaced(w, kSharedRows), QStringList());
        EXPECT_EQ(misplaced(w, f.places), QStringList());
    });
}

TEST_F(LeaveLayout, RowsStandInTheFormsOrderTopToBottomAndLeftToRight)
{
    ofEveryForm([](QWidget* w, const LeaveForm& f) { EXPECT_EQ(outOfOrder(w, f.rows), QStringList()); });
}

TEST_F(LeaveLayout, EveryControlIsInsideTheWindowAndNoneOverAnother)
{
    ofEveryForm([](QWidget* w, const LeaveForm&) {
        EXPECT_FALSE(control(w, QStringLiteral("dw_1"))->isVisibleTo(w));
        EXPECT_EQ(crowded(w), QStringList());
    });
}

// ---- the lines a window writes ----

// The longest name main.name holds (20 bytes) and the widest figure of a
// 32-bit day count.
const QString kLongestName = QStringLiteral("欧阳上官司马诸葛东方");
const QString kWidestFigure = QStringLiteral("-2147483648");
const QString kNotInService = QStringLiteral("原因：不在职不享受。");
const QString kNotEntitled = QStringLiteral("原因：不享受。");

// The entitlement line of a window: the name, its word and the days.
QString entitlement(const char* word, bool blanks = false)
{
    const QString gap = blanks ? QStringLiteral(" ") : QString();
    return kLongestName + gap + QString::fromUtf8(word) + gap + kWidestFigure + gap + QStringLiteral("天。");
}

struct LineTexts {
    const char* window;
    QStringList st_10; // what the entitlement line can show
    QStringList st_20; // what the reason line can show
};

QList<LineTexts> lineTexts()
{
    const QString prompt = QStringLiteral("请按『计算』按钮进行计算");
    const QString maternity = entitlement("可休产假", true);
    return {
        {"w_nxj",
         {kLongestName + QStringLiteral("2025年度可休年假") + kWidestFigure + QStringLiteral("天。")},
         {kNotEntitled, kNotInService, QStringLiteral("原因：年限不够规定。"), QStringLiteral("原因：事假超过规定。"),
          QStringLiteral("原因：病假超过规定。")}},
        {"w_bsj", {}, {kNotInService}},
        {"w_hj", {entitlement("可休婚假", true)}, {kNotInService, kNotEntitled, QStringLiteral("原因：已婚不享受。")}},
        {"w_sangj", {entitlement("可休丧假")}, {kNotInService}},
        {"w_cj", {prompt, maternity}, {kNotInService, QStringLiteral("原因：非一胎，请按其他类型。")}},
        {"w_cj_2t", {prompt, maternity}, {kNotInService}},
        {"w_lcj", {maternity}, {kNotInService}},
        {"w_cj_qt", {entitlement("可休护理假", true), entitlement("可休哺乳假", true)}, {kNotInService}},
        {"w_tqj_po", {entitlement("可休探亲假（配偶）")}, {kNotInService, kNotEntitled}},
        {"w_tqj_fm", {entitlement("可休探亲假（父母）")}, {kNotInService, kNotEntitled}},
    };
}

// A line draws all of its text inside itself: on one line, or wrapped
// within its height.
bool shownWhole(const QLabel* l)
{
    const QRect room = l->contentsRect();
    const QFontMetrics fm(l->font());
    if (!l->wordWrap()) {
        const QSize need = fm.size(0, l->text());
        return need.width() <= room.width() && need.height() <= room.height();
    }
    const QRect need = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, l->text());
    return need.width() <= room.width() && need.height() <= room.height();
}

TEST_F(LeaveLayout, EveryLineShowsTheLongestTextItCanHoldWhole)
{
    const QList<LineTexts> all = lineTexts();
    ofEveryForm([&all](QWidget* w, const LeaveForm& f) {
        const auto it =
            std::find_if(all.begin(), all.end(), [&f](const LineTexts& t) { return qstrcmp(t.window, f.window) == 0; });
        ASSERT_NE(it, all.end());
        const std::pair<const char*, QStringList> lines[] = {{"st_10", it->st_10}, {"st_20", it->st_20}};
        for (const auto& [name, texts] : lines) {
            auto* line = w->findChild<pf::LineText*>(QString::fromLatin1(name));
            ASSERT_TRUE(line) << name;
            for (const QString& text : texts) {
                line->setText(text);
                EXPECT_TRUE(shownWhole(line)) << name << " " << text.toStdString();
                EXPECT_EQ(crowded(w), QStringList()) << text.toStdString();
            }
        }
        // Emptied, each line stands where its form puts it again.
        for (const auto& [name, texts] : lines)
            w->findChild<pf::LineText*>(QString::fromLatin1(name))->setText({});
        EXPECT_EQ(misplaced(w, kSharedRows + f.places), QStringList());
    });
}

TEST_F(LeaveLayout, TheFormFillsTheWindowDownToTheButtonsInItsLowerThird)
{
    ofEveryForm([](QWidget* w, const LeaveForm&) {
        const int height = pf::unitRect(QRect(0, 0, 3625, 2292)).height();
        for (const char* name : {"cb_1", "cb_2", "cb_3"})
            EXPECT_GT(inWindow(w, control(w, QString::fromLatin1(name))).bottom(), height * 2 / 3) << name;
    });
}

} // namespace
