/*
 * Checks how the application starts, connects, stops and sets up its shared state. The connection
 * tests write a settings file and then construct an n_vadu_connectservice, whose construction
 * copies the settings into pf::sqlca(), the transaction they all share; the file must therefore be
 * written first. startUp and shutDown are tested over the same path, with the message boxes taken
 * from a script that records them. The plain tests at the end use no fixture and cover the button
 * texts, the global strings and the password rules.
 */
#include "app_fixture.h"
#include "app/connectservice.h"
#include "app/passwordcheck.h"
#include "platform/password.h"

#include <QDialogButtonBox>
#include <QPushButton>

using namespace apptest;

namespace {

// Starts each test with the transaction disconnected, so that a test decides itself what the
// settings file says and when to connect.
class ConnectionTest : public AppTest {
protected:
    void writeSettings(const QByteArray& body)
    {
        // The section header is added here, so a body holds only key=value lines, each ended by CR
        // LF.
        writeFile(connectionSettingsFile(), QByteArrayLiteral("[Database]\r\n") + body);
    }
    // Settings that reach the test's own database.
    void writeGoodSettings(const QByteArray& extra = {})
    {
        // The connect string stands in single quotes inside DBParm, the form from which
        // connectString() takes it out again. Further settings follow as whole lines.
        writeSettings("DBMS=ODBC\r\nDBParm=ConnectString='" + m_conn.toUtf8() + "'\r\n" + extra);
    }
    void SetUp() override
    {
        // The order matters: the base class sets up the test database, its connect string is kept
        // for writeGoodSettings, and only then is the connection dropped.
        AppTest::SetUp();
        m_conn = ts::lastConnectString();
        pf::sqlca().disconnect();
    }
    QString m_conn;
};

TEST_F(ConnectionTest, MissingFileGivesTheDefaults)
{
    // Constructed only for its effect on pf::sqlca(). With no file to read, DBMS and DBParm get
    // default values and the other texts stay empty.
    app::n_vadu_connectservice service;
    const pf::Transaction& t = pf::sqlca();
    EXPECT_EQ(t.DBMS, QStringLiteral("ODBC"));
    EXPECT_EQ(t.DBParm, QStringLiteral("ConnectString='DSN=vac;UID=dba'"));
    EXPECT_EQ(t.connectString(), QStringLiteral("DSN=vac;UID=dba"));
    // The default names a user but carries no password.
    EXPECT_FALSE(t.connectString().contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    for (const QString& v : {t.Database, t.UserID, t.DBPass, t.LogID, t.LogPass, t.ServerName, t.Lock})
        EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(t.AutoCommit);
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ConnectionTest, TenSettingsInTheirOrder)
{
    // DBParm is left out on purpose, so its default has to turn up in the eighth place between the
    // values that come from the file.
    writeSettings("dbms=ODBC\r\nDatabase=vacdb\r\nUserID=u1\r\nDBPass=p1\r\nLogID=l1\r\nLogPassword=lp\r\n"
                  "Servername=srv\r\nLock=RC\r\nAutoCommit=yes\r\n");
    QString v[10];
    app::n_vadu_connectservice service;
    // The ten results come back by position: DBMS, Database, UserID, DBPass, LogID, LogPassword,
    // Servername, DBParm, Lock, AutoCommit. Swapping two arguments would still compile, since they
    // are all QString, so each value in the file is distinct.
    EXPECT_EQ(service.of_getconnectioninfo(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]), 1);
    const QStringList expected{"ODBC", "vacdb", "u1", "p1", "l1", "lp", "srv", "ConnectString='DSN=vac;UID=dba'",
                               "RC", "yes"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
    // The transaction holds the same settings, except that AutoCommit is the raw text "yes" above
    // and a bool here.
    const pf::Transaction& t = pf::sqlca();
    EXPECT_EQ(t.Database, QStringLiteral("vacdb"));
    EXPECT_EQ(t.UserID, QStringLiteral("u1"));
    EXPECT_EQ(t.DBPass, QStringLiteral("p1"));
    EXPECT_EQ(t.LogID, QStringLiteral("l1"));
    EXPECT_EQ(t.LogPass, QStringLiteral("lp"));
    EXPECT_EQ(t.ServerName, QStringLiteral("srv"));
    EXPECT_EQ(t.Lock, QStringLiteral("RC"));
    EXPECT_TRUE(t.AutoCommit);
}

TEST_F(ConnectionTest, AutoCommitRule)
{
    // Only the whole words true, yes, on and 1 switch it on, in any letter case. Shortened forms
    // such as "y" and longer texts such as "yes please" don't count. The quotes in the file keep
    // the leading blank of " true", which then fails to match.
    const QList<std::pair<QByteArray, bool>> cases{
        {"TRUE", true},   {"Yes", true},     {"ON", true},   {"1", true},    {"true", true},
        {"\" true\"", false}, {"y", false}, {"t", false},  {"0", false},   {"false", false},
        {"off", false},   {"no", false},     {"", false},    {"yes please", false},
    };
    for (const auto& [text, expected] : cases) {
        // A new service is needed in every round, because the settings are read when it is
        // constructed.
        writeSettings("AutoCommit=" + text + "\r\n");
        app::n_vadu_connectservice service;
        EXPECT_EQ(pf::sqlca().AutoCommit, expected) << text.constData();
    }
    // The same rule without the file: the blank isn't trimmed by the conversion itself.
    EXPECT_FALSE(app::autoCommitFromText(QStringLiteral(" true")));
    EXPECT_TRUE(app::autoCommitFromText(QStringLiteral("oN")));
}

TEST_F(ConnectionTest, RefusedConnectionShowsTheDatabaseTextAndOpensNothing)
{
    // DBMS is missing and falls back to ODBC, so the attempt gets as far as the driver manager,
    // which knows no such data source.
    writeSettings("DBParm=ConnectString='DSN=no_such_source_vadu'\r\n");
    EXPECT_FALSE(app::startUp());
    const auto boxes = pf::MessageBoxScript::take();
    // An ASSERT, since the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Connect to Database"));
    EXPECT_FALSE(boxes[0].text.isEmpty());
    // The operator sees the database's own text, the one left in the transaction, and not a
    // wording of the application.
    EXPECT_EQ(boxes[0].text, pf::sqlca().SQLErrText);
    EXPECT_EQ(boxes[0].icon, pf::Icon::Information);
    EXPECT_EQ(boxes[0].buttons, pf::Buttons::OK);
    EXPECT_NE(pf::sqlca().SQLCode, 0);
    // A refused connection stops the start-up before the login window is opened, so nothing is
    // left on the screen.
    EXPECT_EQ(pf::WindowRegistry::find(QStringLiteral("ww_login")), nullptr);
    EXPECT_TRUE(visibleWindows().isEmpty());
    // Nothing to disconnect: shut-down stays silent.
    app::shutDown();
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ConnectionTest, UnsupportedInterfaceIsRefusedToo)
{
    writeSettings("DBMS=O90\r\n");
    app::n_vadu_connectservice service;
    // Called directly, without startUp: of_connectdb shows the box itself and reports the failure
    // by a result other than 0.
    EXPECT_NE(service.of_connectdb(), 0);
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Connect to Database"));
}

TEST_F(ConnectionTest, StartUpConnectsAndOpensTheLoginShutDownDisconnects)
{
    writeGoodSettings();
    ASSERT_TRUE(app::startUp()) << pf::sqlca().SQLErrText.toStdString();
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
    ASSERT_TRUE(pf::sqlca().isConnected());
    EXPECT_FALSE(pf::sqlca().AutoCommit);
    // The width lookup gives 0 for a column it has no width for, so a positive width shows that
    // start-up loaded the column widths as well.
    EXPECT_GT(pf::sqlca().widths().width(QStringLiteral("ryb"), QStringLiteral("code")), 0);
    QWidget* login = pf::WindowRegistry::find(QStringLiteral("ww_login"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->windowTitle(), QStringLiteral("用户登陆"));

    // Cancelling the login still disconnects; the file is read again first.
    writeGoodSettings("Lock=RU\r\nServername=later\r\n");
    // cb_2 cancels the login; settle() lets the closing finish before the visible windows are
    // counted.
    ts::click(login->findChild<QPushButton*>(QStringLiteral("cb_2")));
    settle();
    EXPECT_TRUE(visibleWindows().isEmpty());
    app::shutDown();
    EXPECT_FALSE(pf::sqlca().isConnected());
    // Lock and Servername weren't in the file at start-up. Finding them here shows that the
    // settings were read a second time, and the check above that this didn't keep the connection
    // from being closed.
    EXPECT_EQ(pf::sqlca().Lock, QStringLiteral("RU"));
    EXPECT_EQ(pf::sqlca().ServerName, QStringLiteral("later"));
    EXPECT_TRUE(pf::MessageBoxScript::take().isEmpty());
}

TEST_F(ConnectionTest, FailedDisconnectionIsShown)
{
    app::n_vadu_connectservice service;
    // The service reports a disconnection that fails, whereas shutDown stays silent when there is
    // no connection. The caller therefore has to decide whether to ask for one.
    EXPECT_NE(service.of_disconnectdb(), 0); // not connected
    const auto boxes = pf::MessageBoxScript::take();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Disconnect to Database"));
    EXPECT_EQ(boxes[0].text, pf::sqlca().SQLErrText);
}

TEST(StockTexts, TheButtonsOfBoxesAndDialogsReadChinese)
{
    // The texts must be installed before the box below creates its buttons.
    ASSERT_TRUE(app::useChineseStockTexts());
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok
                         | QDialogButtonBox::Cancel);
    // Looks for the word within the text, because a button may also carry a shortcut letter beside
    // it.
    EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().contains(QStringLiteral("是")))
        << box.button(QDialogButtonBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QDialogButtonBox::No)->text().contains(QStringLiteral("否")));
    EXPECT_TRUE(box.button(QDialogButtonBox::Ok)->text().contains(QStringLiteral("确定")));
    EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
}

TEST(Globals, StartEmptyAndKeepTheLastValue)
{
    // The globals live as long as the process, so values left by an earlier test are removed
    // first, and those set here are removed at the end.
    vadu::resetGlobals();
    for (const QString* g : {&vadu::bh_str, &vadu::g_operater, &vadu::g_password, &vadu::ls_dir, &vadu::s_dwmc,
                             &vadu::s_sss, &vadu::s_xlh, &vadu::s_gh, &vadu::s_name, &vadu::s_nd, &vadu::s_type,
                             &vadu::s_xjxlh, &vadu::s_tsmc})
        EXPECT_TRUE(g->isEmpty());
    vadu::s_nd = QStringLiteral("2023");
    vadu::s_nd = QStringLiteral("2024");
    EXPECT_EQ(vadu::s_nd, QStringLiteral("2024"));
    vadu::resetGlobals();
}

TEST(PasswordCheck, StoredForms)
{
    // A stored password is either plain text or a digest; the cases below cover both forms.
    const QString digest = pf::passwordDigest(QStringLiteral("s3cret"));
    struct Case {
        QString typed;
        QVariant stored;
        bool passes;
    };
    // Only the typed text is trimmed: "  abc\t" passes against "abc", while "abc" fails against a
    // stored " abc". Plain texts compare with regard to case, digests by verification. An absent
    // or empty stored value lets nobody in, not even with an empty entry or one that trims to
    // nothing.
    const QList<Case> cases{
        {QStringLiteral("abc"), QStringLiteral("abc"), true},
        {QStringLiteral("  abc\t"), QStringLiteral("abc"), true},
        {QStringLiteral("abc"), QStringLiteral(" abc"), false}, // the stored value is used unchanged
        {QStringLiteral("ABC"), QStringLiteral("abc"), false},
        {QStringLiteral("s3cret"), digest, true},
        {QStringLiteral(" s3cret "), digest, true},
        {QStringLiteral("s3cre"), digest, false},
        {digest, digest, false}, // the digest itself is no password
        {QStringLiteral("abc"), QVariant(), false},
        {QStringLiteral(""), QStringLiteral(""), false},
        {QStringLiteral("   "), QStringLiteral(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::passwordPasses(c.typed, c.stored), c.passes) << c.typed.toStdString();
    // The outer blanks go and the inner one stays: "  new pw " is stored as the digest of "new
    // pw". This agrees with the trimming at the check, so the password can be typed either way
    // later.
    const QString stored = app::storedPasswordForm(QStringLiteral("  new pw "));
    EXPECT_TRUE(pf::isPasswordDigest(stored));
    EXPECT_TRUE(pf::verifyPasswordDigest(stored, QStringLiteral("new pw")));
}

} // namespace
