/*
 * Checks how the main frame gets its title, along with the byte transform, centring arithmetic,
 * About box and transform window that go with it. The plain tests call the app functions directly.
 * The fixture tests write dwmc.dat into the temporary program folder, which the fixture has made
 * the current one, and then open the frame. The file has to be in place first, because opening the
 * frame settles vadu::ls_dir, vadu::s_dwmc and the title.
 */
#include "app_fixture.h"
#include "app/centerwindow.h"
#include "app/dialogs.h"
#include "app/orgname.h"
#include "app/w_vadu_main.h"
#include "platform/controls.h"
#include "platform/text.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>

using namespace apptest;

namespace {

TEST(IniPass, PositionsAndZeroBytes)
{
    // Each output byte is its position, counted from 1, minus the input byte, modulo 256: 1 -
    // 0x61, 2 - 0x62 and 3 - 0x63 all give 0xA0. Subtracting twice restores the byte, so the same
    // function encodes and decodes.
    EXPECT_EQ(app::ini_pass(QByteArray("abc")), QByteArray("\xA0\xA0\xA0"));
    EXPECT_EQ(app::ini_pass(QByteArray("\xA0\xA0\xA0")), QByteArray("abc"));
    EXPECT_EQ(app::pass_ini(QByteArray("abc")), QByteArray("\xA0\xA0\xA0"));
    EXPECT_TRUE(app::ini_pass(QByteArray()).isEmpty());

    // A byte equal to its own position is left out, and the round trip breaks.
    const QByteArray first("\x01xy");
    EXPECT_EQ(app::ini_pass(first).size(), 2);
    // With the first byte gone the rest move down one position, so the second pass yields "wx":
    // 'x' becomes 2 - 120 = 138, which then decodes at position 1 as 1 - 138 = 119, 'w'.
    EXPECT_NE(app::ini_pass(app::ini_pass(first)), first);
    QByteArray at65(64, 'b');
    at65.append('A');
    // 'A' is 65 and stands at position 65, so it alone is dropped; 'b' is 98 and cannot match
    // positions 1 to 64.
    EXPECT_EQ(app::ini_pass(at65).size(), 64);

    // Positions above 255 wrap. The filler never equals its position.
    QByteArray filler;
    // The value is 7 except at positions 7 and 263, where 7 would match the wrapped position and 8
    // is used, so all 299 bytes survive.
    for (int i = 1; i < 300; ++i)
        filler.append(char(i % 256 == 7 ? 8 : 7));
    ASSERT_EQ(app::ini_pass(filler).size(), 299);
    QByteArray long44 = filler;
    long44.append(char(44));
    const QByteArray out44 = app::ini_pass(long44);
    // Position 300 wraps to 44, so a byte of 44 gives zero and is left out, while 45 below gives
    // -1, kept as 255.
    EXPECT_EQ(out44.size(), 299);
    QByteArray long45 = filler;
    long45.append(char(45));
    const QByteArray out45 = app::ini_pass(long45);
    ASSERT_EQ(out45.size(), 300);
    EXPECT_EQ(static_cast<unsigned char>(out45[299]), 255);
    EXPECT_EQ(app::pass_ini(long45), out45);

    const QByteArray name = pf::toGbk(QStringLiteral("示例市第一中学"));
    // GBK bytes of Chinese characters start at 0x40, far above the 14 positions this name fills,
    // so none is dropped and the round trip holds.
    EXPECT_EQ(app::ini_pass(app::ini_pass(name)), name);
    EXPECT_EQ(app::defaultOrganisationName().size(), 10);
}

TEST(CenterWindow, HalvesAreCutTowardZero)
{
    EXPECT_EQ(app::centredCorner(1000, 800, 500, 300), QPoint(250, 250));
    EXPECT_EQ(app::centredCorner(1001, 801, 500, 300), QPoint(250, 250));
    // -7 / 2 is -3 here, where rounding down would give -4; a window larger than its screen
    // therefore starts slightly off the edge.
    EXPECT_EQ(app::centredCorner(100, 100, 107, 100), QPoint(-3, 0));
    EXPECT_EQ(app::centredCorner(100, 100, 100, 109), QPoint(0, -4));

    QWidget w;
    w.resize(pf::ux(2171), pf::uy(876));
    app::uf_centerwindow(&w);
    const QSize screen = w.screen()->size();
    // The corner is halved in window units and only then turned into pixels; halving in pixels
    // could round differently.
    const QPoint corner = app::centredCorner(static_cast<int>(pf::pxToUnitsX(screen.width())),
                                             static_cast<int>(pf::pxToUnitsY(screen.height())), 2171, 876);
    EXPECT_EQ(w.pos(), QPoint(pf::ux(corner.x()), pf::uy(corner.y())));
}

// Built on AppTest and not FrameWithMenu, whose SetUp opens the frame before a test could write
// its name file.
class FrameTest : public AppTest {};

TEST_F(FrameTest, TitleFromAGbkNameFile)
{
    const QString name = QStringLiteral("示例市第一中学");
    writeFile(programFolder() + QStringLiteral("/dwmc.dat"), app::ini_pass(pf::toGbk(name)));
    QMainWindow* frame = openFrame();
    EXPECT_EQ(vadu::ls_dir, QDir::currentPath());
    EXPECT_EQ(vadu::s_dwmc, name);
    EXPECT_EQ(pf::toGbk(vadu::s_dwmc), pf::toGbk(name));
    EXPECT_EQ(frame->windowTitle(), name + QStringLiteral("员工Tessaly"));
    auto* area = frame->findChild<QMdiArea*>(QStringLiteral("mdi_1"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(pf::WindowRegistry::sheetArea(), area);
    EXPECT_EQ(frame->size(), QSize(pf::ux(3707), pf::uy(2592)));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(FrameTest, EmptyFileGivesTheBareTitle)
{
    // An empty file counts as a name that is empty; the built-in name is used only when the file
    // is absent.
    writeFile(programFolder() + QStringLiteral("/dwmc.dat"), QByteArray());
    QMainWindow* frame = openFrame();
    EXPECT_TRUE(vadu::s_dwmc.isEmpty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("员工Tessaly"));
}

TEST_F(FrameTest, NoFileGivesTheBuiltInName)
{
    QMainWindow* frame = openFrame();
    // The built-in name is held in encoded form too, so it takes the same decoding as the file's
    // bytes.
    const QString builtIn = pf::fromGbk(app::ini_pass(app::defaultOrganisationName()));
    EXPECT_FALSE(builtIn.isEmpty());
    EXPECT_EQ(vadu::s_dwmc, builtIn);
    EXPECT_EQ(frame->windowTitle(), builtIn + QStringLiteral("员工Tessaly"));
}

TEST_F(FrameTest, LongFolderIsKeptWhole)
{
    QString deep = programFolder();
    while (deep.size() < 180)
        deep += QStringLiteral("/folder_with_a_long_name");
    ASSERT_TRUE(QDir().mkpath(deep));
    // The frame takes its folder from the current directory, so this must come before openFrame();
    // TearDown restores the old one.
    ASSERT_TRUE(QDir::setCurrent(deep));
    writeFile(deep + QStringLiteral("/dwmc.dat"), app::ini_pass(pf::toGbk(QStringLiteral("长路径单位"))));
    QMainWindow* frame = openFrame();
    EXPECT_EQ(vadu::ls_dir, QDir::currentPath());
    EXPECT_GT(vadu::ls_dir.size(), 100);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("长路径单位员工Tessaly"));
}

TEST_F(FrameTest, FolderEndingInASeparatorStillFindsTheFile)
{
    writeFile(programFolder() + QStringLiteral("/dwmc.dat"), app::ini_pass(QByteArray("Unit")));
    EXPECT_EQ(app::organisationName(programFolder() + QStringLiteral("/")), QStringLiteral("Unit"));
}

TEST_F(FrameTest, AboutBoxSetsItsVersionWhenOpenedAndEnterCloses)
{
    {
        // Constructed directly, not through the registry, so its open event has not run and the
        // version label is still blank.
        app::w_vadu_about unopened;
        EXPECT_TRUE(unopened.findChild<QLabel*>(QStringLiteral("st_2"))->text().isEmpty());
    }
    QWidget* about = pf::WindowRegistry::open(QStringLiteral("w_vadu_about"), pf::OpenAs::Modal);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(ts::showActive(about));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于本软件"));
    EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("st_2"))->text(), QStringLiteral("版本号：V 1.0.0"));
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("st_1"))->text(), QStringLiteral("单位员工Tessaly"));
    auto* okButton = about->findChild<QPushButton*>(QStringLiteral("cb_ok"));
    ASSERT_NE(okButton, nullptr);
    EXPECT_TRUE(okButton->isDefault());
    // Enter goes to whichever control has the focus, or to the window if none has, and must reach
    // the default button either way.
    ts::pressEnter(QApplication::focusWidget() ? QApplication::focusWidget() : about);
    settle();
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_vadu_about")), nullptr);

    about = pf::WindowRegistry::open(QStringLiteral("w_vadu_about"), pf::OpenAs::Modal);
    ASSERT_TRUE(ts::showActive(about));
    ts::click(about->findChild<QPushButton*>(QStringLiteral("cb_ok")));
    settle();
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("w_vadu_about")), nullptr);
}

TEST_F(FrameTest, TestWindowTransformsBothWays)
{
    QWidget* w = pf::WindowRegistry::open(QStringLiteral("ww_test"), pf::OpenAs::TopLevel);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ts::showActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled"));
    auto box = [w](const char* name) { return w->findChild<pf::SingleLineEdit*>(QString::fromLatin1(name)); };
    ts::type(box("sle_1"), QStringLiteral("abc"));
    ts::click(w->findChild<QPushButton*>(QStringLiteral("cb_1")));
    // Latin-1 maps each character to one byte, which lets a text box carry the encoded bytes
    // unchanged.
    EXPECT_EQ(box("sle_2")->text().toLatin1(), QByteArray("\xA0\xA0\xA0"));

    box("sle_1")->setText(QString());
    ts::type(box("sle_1"), QStringLiteral("示例单位"));
    ts::click(w->findChild<QPushButton*>(QStringLiteral("cb_1")));
    const QString stored = box("sle_2")->text();
    EXPECT_EQ(stored.toLatin1(), app::ini_pass(pf::toGbk(QStringLiteral("示例单位"))));
    box("sle_3")->setText(stored);
    ts::click(w->findChild<QPushButton*>(QStringLiteral("cb_2")));
    EXPECT_EQ(box("sle_4")->text(), QStringLiteral("示例单位"));
}

} // namespace
