#pragma once
// The records windows as the menu opens them: sheets of a frame area over
// the real database (both engines), a program folder of the test's own, the
// file dialogs and message boxes answered by script.
#include "app/shell.h"
#include "data/globals.h"
#include "platform/clock.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/transaction.h"
#include "platform/windows.h"
#include "records/register.h"
#include "support/gui.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace ft {

using ts::Engine;

inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Title/text of every box shown since the last look, with its icon.
struct Box {
    QString title, text;
    pf::Icon icon;
    bool operator==(const Box& o) const { return title == o.title && text == o.text && icon == o.icon; }
};

inline QList<Box> boxes()
{
    QList<Box> out;
    for (const pf::BoxRecord& b : pf::MessageBoxScript::take()) {
        EXPECT_EQ(b.buttons, pf::Buttons::OK) << b.text.toStdString();
        out.append({b.title, b.text, b.icon});
    }
    return out;
}

inline void PrintTo(const Box& b, std::ostream* os)
{
    *os << '{' << b.title.toStdString() << " / " << b.text.toStdString() << " / " << int(b.icon) << '}';
}

inline void exec(const QString& sql, const pf::Binds& binds = {})
{
    ASSERT_TRUE(pf::sqlca().execute(sql, binds)) << pf::sqlca().SQLErrText.toStdString();
    ASSERT_EQ(pf::sqlca().commit(), 0);
}

inline int count(const QString& table)
{
    const auto row = pf::sqlca().selectRow(QStringLiteral("select count(*) from ") + table);
    return row ? row->first().toInt() : -1;
}

class RecordsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        static const bool once = [] {
            records::registerWindows();
            QApplication::setQuitOnLastWindowClosed(false);
            return true;
        }();
        (void)once;
        ts::connectFresh(pf::sqlca(), GetParam());
        ASSERT_TRUE(m_folder.isValid());
        vadu::resetGlobals();
        vadu::ls_dir = m_folder.path();
        pf::MessageBoxScript::clear();
        pf::FileDialogScript::enable();
        pf::FileDialogScript::clear();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1400, 900);
        pf::WindowRegistry::setSheetArea(m_area.get());
        ASSERT_TRUE(ts::showActive(m_area.get()));
    }

    void TearDown() override
    {
        pf::WindowRegistry::closeAll();
        settle();
        pf::WindowRegistry::setSheetArea(nullptr);
        m_area.reset();
        settle();
        pf::FileDialogScript::clear();
        pf::MessageBoxScript::clear();
        pf::Clock::reset();
        if (!m_current.isEmpty())
            QDir::setCurrent(m_current);
    }

    // The frame with its menu and toolbar, over this test's program folder.
    QMainWindow* openFrame()
    {
        static const bool once = [] {
            app::registerWindows();
            return true;
        }();
        (void)once;
        m_current = QDir::currentPath();
        QDir::setCurrent(folder()); // where the frame takes the program folder from
        auto* frame =
            qobject_cast<QMainWindow*>(pf::WindowRegistry::open(QStringLiteral("w_vadu_main"), pf::OpenAs::TopLevel));
        EXPECT_TRUE(frame);
        return frame;
    }

    QString folder() const { return m_folder.path(); }
    QString inFolder(const QString& name) const { return m_folder.filePath(name); }

    template <typename C>
    static C* child(QWidget* w, const char* name)
    {
        C* c = w->findChild<C*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static void press(QWidget* w, const char* button)
    {
        if (auto* b = child<QAbstractButton>(w, button)) {
            ts::click(b);
            settle();
        }
    }

private:
    QTemporaryDir m_folder;
    QString m_current;
    std::unique_ptr<QMdiArea> m_area;
};

} // namespace ft
