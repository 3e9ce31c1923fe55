// An editable drop-down whose text is a column's value stops taking input at
// the column's width in GBK bytes, typed or pasted, cut at a whole character,
// and refuses a character GBK has no form for, as every other field bound to
// a text column does.
#include "every_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Windows whose editable list ddlb_1 is the leave year, xjxxb.year (10 bytes):
// the ten leave windows save it, the history and the query look records up by it.
const QStringList kYearLists = {"w_nxj", "w_bsj",   "w_hj",     "w_sangj",  "w_cj",     "w_cj_2t",
                                "w_lcj", "w_cj_qt", "w_tqj_po", "w_tqj_fm", "w_cha_xj", "w_cha_all"};
// Editable lists no column takes: the extra babies of the maternity windows
// are a count for the calculation.
const QStringList kUnbound = {"w_cj.ddlb_3", "w_cj_2t.ddlb_3"};
// The annual window's year stays disabled: it takes no input.
const QStringList kDisabled = {"w_nxj.ddlb_1"};

struct Input {
    const char* typed;
    const char* kept;
};
const Input kInputs[] = {
    {"2024", "2024"},
    {"2024年度第一季度", "2024年度第"}, // 10 bytes
    {"20245年度第一", "20245年度"},     // 9: the next character would take 11
    {"2024😀", "2024"},
    {"20䶮24年度😀第一季", "2024年度第"},
};

TEST(EditableDropDowns, EveryOneBoundToAColumnStopsAtItsWidthAndRefusesWhatGbkLacks)
{
    ts::startWindows();
    ts::registerEveryWindow();
    QStringList met;
    for (const QString& name : pf::WindowRegistry::names()) {
        QWidget* w = ts::openShown<QWidget>(name.toLatin1().constData());
        ASSERT_TRUE(w);
        for (QComboBox* list : w->findChildren<QComboBox*>()) {
            if (!list->isEditable())
                continue;
            const QString id = name + u'.' + list->objectName();
            SCOPED_TRACE(id.toStdString());
            met << id;
            if (kUnbound.contains(id))
                continue;
            EXPECT_TRUE(kYearLists.contains(name) && list->objectName() == QStringLiteral("ddlb_1"))
                << "an editable list not known to be bound or unbound";
            if (kDisabled.contains(id)) {
                EXPECT_FALSE(list->isEnabled());
                continue;
            }
            for (const Input& i : kInputs)
                EXPECT_TRUE(
                    ts::keepsTypedAndPasted(list->lineEdit(), QString::fromUtf8(i.typed), QString::fromUtf8(i.kept)));
        }
        w->close();
        ts::settle();
    }
    for (const QString& name : kYearLists)
        EXPECT_TRUE(met.contains(name + QStringLiteral(".ddlb_1"))) << name.toStdString();
    ts::finishWindows();
}

} // namespace
