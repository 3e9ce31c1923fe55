#pragma once
// The records windows as the menu opens them: sheets of a frame area over
// the real database (both engines), a program folder of the test's own, the
// file dialogs and message boxes answered by script.
#include "app/app_fixture.h"
#include "platform/filedialog.h"
#include "records_fixture.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>

namespace ft {

using ts::Engine;
using ts::exec;
using ts::settle;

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

class RecordsTest : public rt::WindowTest {
protected:
    void SetUp() override
    {
        rt::WindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        vadu::ls_dir = m_folder.path();
        pf::FileDialogScript::enable();
        pf::FileDialogScript::clear();
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1400, 900);
        pf::WindowRegistry::setSheetArea(m_area.get());
        ASSERT_TRUE(ts::showActive(m_area.get()));
    }

    void TearDown() override
    {
        ts::closeWindows();
        pf::WindowRegistry::setSheetArea(nullptr);
        m_area.reset();
        pf::FileDialogScript::clear();
        rt::WindowTest::TearDown();
        if (!m_current.isEmpty())
            QDir::setCurrent(m_current);
    }

    // The frame with its menu and toolbar, over this test's program folder.
    QMainWindow* openFrame()
    {
        ts::registerOnce<app::registerWindows>();
        m_current = QDir::currentPath();
        QDir::setCurrent(folder()); // where the frame takes the program folder from
        return apptest::openFrame();
    }

    QString folder() const { return m_folder.path(); }
    QString inFolder(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_current;
    std::unique_ptr<QMdiArea> m_area;
};

} // namespace ft
