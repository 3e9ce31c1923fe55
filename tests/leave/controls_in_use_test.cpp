// The annual-leave window's dates, special days and the slip's buttons as an
// operator uses them: clicks from field to field, typed digits, boxes that
// take the focus while they are shown.
#include "data/globals.h"
#include "leave/register.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using pf::MessageBoxScript;

namespace {

const QString kTooMany = QStringLiteral("提示|休假日大于可休日，请返回修改！");

class ControlsInUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool once = [] {
            leave::registerWindows();
            QApplication::setQuitOnLastWindowClosed(false);
            return true;
        }();
        (void)once;
        ts::connectSqlca();
        vadu::resetGlobals();
        MessageBoxScript::clear();
        pf::Clock::set(QDateTime(QDate(2025, 6, 16), QTime(10, 0, 0)));
    }
    void TearDown() override
    {
        pf::WindowRegistry::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pf::Clock::reset();
        MessageBoxScript::clear();
    }
    QWidget* open(const char* name, pf::OpenAs how = pf::OpenAs::TopLevel)
    {
        QWidget* w = pf::WindowRegistry::open(QString::fromLatin1(name), how);
        EXPECT_TRUE(w && ts::showActive(w)) << name;
        return w;
    }
    template <class T> T* get(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // A click into a field, where its text begins.
    static void clickInto(QWidget* field)
    {
        QWidget* target = field->findChild<QLineEdit*>() ? field->findChild<QLineEdit*>() : field;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
    }
    static QStringList boxTexts()
    {
        QStringList out;
        for (const auto& b : MessageBoxScript::take())
            out << b.title + u'|' + b.text;
        return out;
    }
};

TEST_F(ControlsInUse, TheDateWarningShowsOnceMovingFromStartToEndAndBack)
{
    QWidget* w = open("w_nxj");
    auto* em1 = get<pf::DateMask>(w, "em_1");
    auto* em2 = get<pf::DateMask>(w, "em_2");
    // Before any lookup the allowance is 0: every day count is too many.
    clickInto(em1);
    MessageBoxScript::clear();
    clickInto(em2);
    EXPECT_EQ(boxTexts(), QStringList{kTooMany});
    EXPECT_TRUE(em2->hasFocus());
    clickInto(em1);
    EXPECT_EQ(boxTexts(), QStringList{kTooMany});
    EXPECT_TRUE(em1->hasFocus());
    clickInto(em2);
    EXPECT_EQ(boxTexts(), QStringList{kTooMany});
    EXPECT_EQ(get<QLineEdit>(w, "sle_14")->text(), QStringLiteral("1"));

    // A date typed over the one shown, then back to the start date.
    QTest::keyClick(em2, Qt::Key_Home);
    QTest::keyClicks(em2, QStringLiteral("20250620"));
    EXPECT_EQ(em2->text(), QStringLiteral("2025/06/20"));
    clickInto(em1);
    EXPECT_EQ(boxTexts(), QStringList{kTooMany});
    EXPECT_EQ(get<QLineEdit>(w, "sle_14")->text(), QStringLiteral("5"));
    EXPECT_TRUE(em1->hasFocus());
}

TEST_F(ControlsInUse, TheSpecialDaysShowTheTextsTheyAreGivenAndReadAsTheNumber)
{
    QWidget* w = open("w_nxj");
    auto* em3 = get<pf::NumberMask>(w, "em_3");
    EXPECT_EQ(em3->text(), QStringLiteral("0"));
    EXPECT_EQ(em3->value(), 0.0);

    MessageBoxScript::answer(2);
    ts::retype(em3, QStringLiteral("2"));
    ts::pressEnter(em3);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("确认|确认增加特殊假2天么？")});
    EXPECT_EQ(em3->text(), QStringLiteral("0."));
    EXPECT_EQ(em3->value(), 0.0);
    EXPECT_TRUE(em3->isEnabled());
    EXPECT_EQ(get<pf::DateMask>(w, "em_2")->text(), QStringLiteral("2025/06/16"));
    // Refused: Enter again asks nothing, the text is no change of the operator's.
    ts::pressEnter(em3);
    EXPECT_TRUE(boxTexts().isEmpty());

    ts::click(get<QPushButton>(w, "cb_2"));
    EXPECT_EQ(em3->text(), QStringLiteral("0"));
}

TEST_F(ControlsInUse, TheSlipsPreviewButtonIsReadAsItsCaption)
{
    QWidget* w = open("w_xjd", pf::OpenAs::Modal);
    auto* cb3 = get<QPushButton>(w, "cb_3");
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("预览"));
    ts::click(cb3);
    EXPECT_EQ(cb3->text(), QStringLiteral("关闭"));
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("关闭"));
    ts::click(cb3);
    EXPECT_EQ(ts::accessibleName(cb3), QStringLiteral("预览"));
}

} // namespace
