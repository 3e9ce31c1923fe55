#pragma once
// The windows of the staff register opened as the menu opens them, with
// the employees and leave records of support/builders.h.
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "staff/employee_windows.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace et {

// A pick as the operator makes it: the keyboard moves through the list to
// the item, each step a selection of its own, as the list reports it.
inline void choose(QComboBox* list, const QString& text)
{
    const int target = list->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    list->setFocus();
    while (list->currentIndex() < target)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > target)
        QTest::keyClick(list, Qt::Key_Up);
}

// A search as the operator makes it: the mode clicked, the box's text
// changed and committed with Enter; an empty text is typed and rubbed out,
// so the box counts as changed.
inline void enter(QRadioButton* mode, QLineEdit* box, const QString& text)
{
    ts::click(mode);
    ts::retype(box, text.isEmpty() ? QStringLiteral("x") : text);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    ts::pressEnter(box);
}

inline void doubleClickRow(QAbstractItemView* grid, int row)
{
    const QRect r = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// What 月工资 takes, in the entry window and in the edit form alike: typed
// keys that make no number are refused one by one, such a paste is refused
// whole; a sign is no part of a number the field takes.
struct SalaryCase {
    const char* typed;
    const char* shown;
    const char* pasted;
};
inline const SalaryCase kSalaryCases[] = {
    {"2500.5ZZ", "2500.5", ""}, {"12a34", "1234", ""}, {"1.234", "1.23", ""}, {"1.2.3", "1.23", ""},
    {"-80", "80", ""},          {"+5", "5", ""},       {"-0", "0", ""},       {"5-", "5", ""},
};
// Each case typed over the field's text, then pasted into the emptied field.
template <class Field>
void expectSalaryCases(Field* salary)
{
    for (const SalaryCase& c : kSalaryCases) {
        ts::retype(salary, QString::fromLatin1(c.typed));
        EXPECT_EQ(salary->text(), QString::fromLatin1(c.shown)) << c.typed;
        ts::retype(salary, QString());
        ts::paste(salary, QString::fromLatin1(c.typed));
        EXPECT_EQ(salary->text(), QString::fromLatin1(c.pasted)) << c.typed;
    }
}

// The windows on a fresh database behind sqlca, SQLite unless a test asks
// for another engine.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(ts::Engine engine = ts::Engine::SQLite) : m_engine(engine) {}
    void SetUp() override
    {
        if (!ts::available(m_engine))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ts::startWindows(m_engine);
        ts::registerOnce<staff::registerEmployeeWindows>();
    }
    void TearDown() override { ts::finishWindows(); }

    template <typename W>
    W* open(const char* name)
    {
        return ts::openShown<W>(name);
    }
    template <typename C>
    static C* child(QWidget* w, const char* name)
    {
        return ts::child<C>(w, name);
    }

    ts::Engine m_engine;
};

} // namespace et
