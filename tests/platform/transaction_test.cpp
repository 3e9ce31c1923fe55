#include "platform/transaction.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pf;
using ts::Engine;

class TransactionTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!ts::available(GetParam()))
            GTEST_SKIP() << "no PostgreSQL server (VADU_TEST_PG)";
        ts::connectFresh(t, GetParam());
    }
    long count(const QString& where = {})
    {
        auto r = t.selectRow(QStringLiteral("select count(*) from bmb") + where);
        return r ? r->at(0).toLongLong() : -99;
    }
    Transaction t;
};

TEST_P(TransactionTest, CommitKeepsAndRollbackLeavesNothingWritten)
{
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("01")},
                                                    {QStringLiteral("bm"), QStringLiteral("财务科")}}));
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_EQ(t.SQLNRows, 1);
    EXPECT_EQ(t.commit(), 0);

    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("02")},
                                                    {QStringLiteral("bm"), QStringLiteral("人事科")}}));
    ASSERT_TRUE(t.updateRows(QStringLiteral("bmb"), {{QStringLiteral("bm"), QStringLiteral("改")}},
                             {{QStringLiteral("id"), QStringLiteral("01")}}));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(t.rollback(), 0);
    EXPECT_EQ(count(), 1);
    auto r = t.selectRow(QStringLiteral("select bm from bmb where id = ?"), {QStringLiteral("01")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toString(), QStringLiteral("财务科"));

    // a second connection sees only what was committed
    Transaction other;
    other.DBMS = QStringLiteral("ODBC");
    other.DBParm = QStringLiteral("ConnectString='%1'").arg(ts::lastConnectString());
    ASSERT_EQ(other.connect(), 0) << other.SQLErrText.toStdString();
    auto o = other.selectRow(QStringLiteral("select count(*) from bmb"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->at(0).toInt(), 1);
}

TEST_P(TransactionTest, DuplicateKeyIsReportedThroughSqlCode)
{
    const ColumnValues row{{QStringLiteral("id"), QStringLiteral("J080315143005")},
                           {QStringLiteral("xm"), QStringLiteral("张三")}};
    ASSERT_TRUE(t.begin());
    ASSERT_TRUE(t.insertRow(QStringLiteral("xjxxb"), row));
    EXPECT_FALSE(t.insertRow(QStringLiteral("xjxxb"), row));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    t.rollback();
    auto r = t.selectRow(QStringLiteral("select count(*) from xjxxb"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toInt(), 0);
}

TEST_P(TransactionTest, SelectsReportNoRowWith100)
{
    auto r = t.selectRow(QStringLiteral("select name from ryb where code = ?"), {QStringLiteral("nobody")});
    EXPECT_FALSE(r);
    EXPECT_EQ(t.SQLCode, 100);
    auto all = t.selectAll(QStringLiteral("select code from ryb where code = ?"), {QStringLiteral("8046")});
    EXPECT_EQ(t.SQLCode, 0);
    EXPECT_EQ(all.size(), 1);
    EXPECT_FALSE(t.execute(QStringLiteral("select * from no_such_table")));
    EXPECT_EQ(t.SQLCode, -1);
    t.rollback();
}

TEST_P(TransactionTest, BoundValuesAreNeverSql)
{
    const QString evil = QStringLiteral("x'); delete from ryb; --");
    ASSERT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("9")},
                                                    {QStringLiteral("bm"), evil}}));
    t.commit();
    auto r = t.selectRow(QStringLiteral("select bm from bmb where bm = ?"), {evil});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toString(), evil);
    EXPECT_EQ(t.selectAll(QStringLiteral("select * from ryb")).size(), 1);
}

TEST_P(TransactionTest, TextsLongerThanTheirColumnInGbkBytesAreRefused)
{
    // bmb.bm is 30 bytes: 15 Chinese characters fit, 16 do not
    const QString fits(15, QChar(0x5F20));
    const QString tooLong(16, QChar(0x5F20));
    EXPECT_TRUE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("1")},
                                                    {QStringLiteral("bm"), fits}}));
    EXPECT_FALSE(t.insertRow(QStringLiteral("bmb"), {{QStringLiteral("id"), QStringLiteral("2")},
                                                     {QStringLiteral("bm"), tooLong}}));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("bmb.bm")));
    EXPECT_FALSE(t.updateRows(QStringLiteral("bmb"), {{QStringLiteral("bm"), tooLong}},
                              {{QStringLiteral("id"), QStringLiteral("1")}}));
    t.rollback();
}

TEST_P(TransactionTest, AutoCommitWritesAtOnce)
{
    t.disconnect();
    t.AutoCommit = true;
    ASSERT_EQ(t.connect(), 0);
    ASSERT_TRUE(t.insertRow(QStringLiteral("zwb"), {{QStringLiteral("id"), QStringLiteral("1")},
                                                    {QStringLiteral("zw"), QStringLiteral("科长")}}));
    EXPECT_EQ(t.rollback(), 0); // nothing to roll back
    auto r = t.selectRow(QStringLiteral("select count(*) from zwb"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->at(0).toInt(), 1);
}

TEST_P(TransactionTest, BatchStopsAtTheFirstFailure)
{
    QList<Binds> rows{{QStringLiteral("1"), QStringLiteral("a")},
                      {QStringLiteral("2"), QStringLiteral("b")},
                      {QStringLiteral("1"), QStringLiteral("c")}};
    ASSERT_TRUE(t.begin());
    EXPECT_FALSE(t.executeBatch(QStringLiteral("insert into bmb (id, bm) values (?, ?)"), rows));
    EXPECT_EQ(t.SQLCode, -1);
    t.rollback();
    EXPECT_EQ(count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionTest, ::testing::ValuesIn(ts::engines()),
                         [](const auto& info) { return ts::engineName(info.param); });

TEST(Transaction, ConnectionFailuresCarryTheDatabaseText)
{
    Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=no_such_source_here;UID=dba'");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_FALSE(t.SQLErrText.isEmpty());
    EXPECT_FALSE(t.isConnected());

    t.DBMS = QStringLiteral("O73");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_TRUE(t.SQLErrText.contains(QStringLiteral("O73")));

    EXPECT_FALSE(t.execute(QStringLiteral("select 1")));
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_EQ(t.disconnect(), -1);
}

TEST(Transaction, ThePasswordNeverShowsInTheConnectionError)
{
    Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DSN=no_such_source_here'");
    t.DBPass = QStringLiteral("s3cr3t-pw");
    EXPECT_EQ(t.connect(), -1);
    EXPECT_FALSE(t.SQLErrText.contains(QStringLiteral("s3cr3t-pw")));
    EXPECT_FALSE(t.connectString().contains(QStringLiteral("s3cr3t-pw")));
}

TEST(Transaction, ADataSourceNamedByTheConnectString)
{
    // The default settings name a data source: "DSN=vac;UID=dba".
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dsn.db"));
    {
        Transaction make;
        make.DBMS = QStringLiteral("ODBC");
        make.DBParm = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1'").arg(db);
        ASSERT_EQ(make.connect(), 0);
        ASSERT_TRUE(make.execute(QStringLiteral("create table t (a integer)")));
        make.commit();
    }
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[vac_test]\nDriver=SQLite3\nDatabase=%1\n").arg(db).toUtf8());
    ini.close();
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());

    for (const char* parm : {"ConnectString='DSN=vac_test;UID=dba'", "ConnectString='dsn=vac_test'"}) {
        Transaction t;
        t.DBMS = QStringLiteral("ODBC");
        t.DBParm = QString::fromLatin1(parm);
        EXPECT_EQ(t.connect(), 0) << parm << " " << t.SQLErrText.toStdString();
        EXPECT_EQ(t.selectAll(QStringLiteral("select a from t")).size(), 0);
        EXPECT_EQ(t.SQLCode, 100);
    }
    qunsetenv("ODBCINI");
}

TEST(Transaction, ConnectStringFromDbParm)
{
    EXPECT_EQ(connectStringFromDbParm(QStringLiteral("ConnectString='DSN=vac;UID=dba'")), QStringLiteral("DSN=vac;UID=dba"));
    EXPECT_EQ(connectStringFromDbParm(QStringLiteral("DisableBind=1,connectstring = 'DSN=x'")), QStringLiteral("DSN=x"));
    EXPECT_EQ(connectStringFromDbParm(QString()), QString());
}
