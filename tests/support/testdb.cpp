/*
 * Gives each test its own database by building a template with the schema once and copying it.
 * connectFresh picks the engine's template, copies it under a random name, connects and remembers
 * the connect string in g_last, which lastConnectString and connectAgain then use. SQLite
 * templates are cached on disk across processes, while a PostgreSQL template is made once per
 * process.
 */
#include "support/testdb.h"
#include "data/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace ts {

namespace {

QString g_last;

QString cacheDir()
{
    const QString d = QStringLiteral(VADU_TEST_CACHE);
    QDir().mkpath(d);
    return d;
}

// The template database is made once per schema and copied for each test.
QString sqliteTemplate()
{
    // The name follows the schema and reference text, so a change to either leads to a new
    // template instead of reusing a stale one.
    const QByteArray hash = QCryptographicHash::hash(
        (data::schemaText() + data::referenceText()).toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString path = cacheDir() + QStringLiteral("/template-") + QString::fromLatin1(hash) + QStringLiteral(".db");
    // Tests start side by side: one makes the template while the others
    // wait, so none copies a template still being put in place (a rename
    // may be a copy on some file systems).
    QLockFile making(path + QStringLiteral(".lock"));
    // With 0 a lock does not expire by age, so waiting tests cannot take it over while a slow
    // build is still running.
    making.setStaleLockTime(0);
    if (!making.lock()) {
        ADD_FAILURE() << "template database: the lock " << path.toStdString() << ".lock";
        return {};
    }
    // Checked only once the lock is held, so a test that waited finds the template its predecessor
    // made.
    if (QFile::exists(path))
        return path;
    // Built under a unique name and renamed when complete: a run that dies halfway leaves nothing
    // at the final path.
    const QString tmp = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
    {
        pf::Transaction t;
        if (!connectSqliteFile(t, tmp))
            return {};
        QString err;
        if (!data::createDatabase(t, kTestAdminPassword, &err)) {
            ADD_FAILURE() << "template database: " << err.toStdString();
            return {};
        }
        t.disconnect();
    }
    if (!QFile::rename(tmp, path)) // another test made it meanwhile
        QFile::remove(tmp);
    return path;
}

// Replaces the value of the Database key, whatever its case: "UID=u;database=a" with db "b" gives
// "UID=u;Database=b". A string without that key comes back unchanged.
QString withDatabase(QString conn, const QString& db)
{
    QStringList parts = conn.split(u';');
    for (QString& p : parts)
        if (p.startsWith(QLatin1String("Database="), Qt::CaseInsensitive))
            p = QStringLiteral("Database=") + db;
    return parts.join(u';');
}

// Stops at the first statement that fails; with AutoCommit the earlier ones stay in effect.
bool adminExec(const QString& conn, const QStringList& statements)
{
    pf::Transaction admin;
    admin.DBMS = QStringLiteral("ODBC");
    admin.DBParm = QStringLiteral("ConnectString='%1'").arg(conn);
    admin.AutoCommit = true; // CREATE DATABASE runs outside a transaction
    if (admin.connect() != 0) {
        ADD_FAILURE() << "PostgreSQL: " << admin.SQLErrText.toStdString();
        return false;
    }
    for (const QString& s : statements)
        if (!admin.execute(s)) {
            ADD_FAILURE() << "PostgreSQL: " << admin.SQLErrText.toStdString();
            return false;
        }
    admin.disconnect();
    return true;
}

QString pgTemplate(const QString& server)
{
    // Set only after complete success, so after a failure the next call tries again under a new
    // name.
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString tpl = QStringLiteral("vadu_tpl_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!adminExec(server, {QStringLiteral("create database %1 encoding 'UTF8'").arg(tpl)}))
        return {};
    pf::Transaction t;
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='%1'").arg(withDatabase(server, tpl));
    if (t.connect() != 0)
        return {};
    QString err;
    if (!data::createDatabase(t, kTestAdminPassword, &err)) {
        ADD_FAILURE() << "PostgreSQL template: " << err.toStdString();
        return {};
    }
    // PostgreSQL refuses to copy a template database while another session is connected to it.
    t.disconnect();
    name = tpl;
    return name;
}

} // namespace

std::vector<Engine> engines()
{
    return {Engine::SQLite, Engine::PostgreSQL};
}

bool available(Engine e)
{
    return e == Engine::SQLite || !qEnvironmentVariable("VADU_TEST_PG").isEmpty();
}

std::string engineName(Engine e)
{
    return e == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

bool connectSqliteFile(pf::Transaction& t, const QString& path)
{
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='DRIVER=SQLite3;Database=%1'").arg(path);
    return t.connect() == 0;
}

QString lastConnectString()
{
    return g_last;
}

void connectAgain(pf::Transaction& other, const QString& options)
{
    other.DBMS = QStringLiteral("ODBC");
    other.DBParm = QStringLiteral("ConnectString='%1%2'").arg(g_last, options);
    ASSERT_EQ(other.connect(), 0) << other.SQLErrText.toStdString();
}

// Each ASSERT returns at once on failure, so g_last then still names the previous database.
void connectFresh(pf::Transaction& t, Engine e)
{
    QString conn;
    if (e == Engine::SQLite) {
        const QString tpl = sqliteTemplate();
        ASSERT_FALSE(tpl.isEmpty()) << "no template database";
        // Static, so the database files last until the process exits and are then removed
        // together.
        static QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::Id128)
            + QStringLiteral(".db");
        ASSERT_TRUE(QFile::copy(tpl, path));
        // The copy takes over the template's permissions; the test must be able to write to it.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        conn = QStringLiteral("DRIVER=SQLite3;Database=%1;%2").arg(path, kSqliteOptions);
    } else {
        const QString server = qEnvironmentVariable("VADU_TEST_PG");
        const QString tpl = pgTemplate(server);
        ASSERT_FALSE(tpl.isEmpty()) << "no PostgreSQL template";
        const QString db = QStringLiteral("vadu_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        ASSERT_TRUE(adminExec(server, {QStringLiteral("create database %1 template %2").arg(db, tpl)}));
        conn = withDatabase(server, db);
    }
    t.DBMS = QStringLiteral("ODBC");
    t.DBParm = QStringLiteral("ConnectString='%1'").arg(conn);
    t.AutoCommit = false;
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    data::loadColumnWidths(t.widths());
    g_last = conn;
}

QMap<QString, QByteArray> databaseContents(pf::Transaction& t)
{
    QMap<QString, QByteArray> out;
    for (const auto& [table, columns] : data::schemaTables()) {
        // The query sets no row order, so the rows are sorted as text below before hashing.
        const QList<pf::Row> rows =
            t.selectAll(QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table));
        if (t.failed()) {
            out.insert(table, QByteArrayLiteral("?"));
            continue;
        }
        QStringList texts;
        for (const pf::Row& r : rows) {
            QStringList cells;
            // Null becomes U+0001 so that it differs from an empty string, and U+0002 keeps the
            // cells ("ab", "c") apart from ("a", "bc").
            for (const QVariant& v : r)
                cells << (v.isNull() ? QStringLiteral("\u0001") : v.toString());
            texts << cells.join(u'\u0002');
        }
        texts.sort();
        // The row count tells apart texts that join alike: no rows and one row with a single empty
        // cell both hash the empty text, but end in ":0" and ":1".
        out.insert(table, QCryptographicHash::hash(texts.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex()
                              + ':' + QByteArray::number(rows.size()));
    }
    return out;
}

void connectSqlca(Engine e)
{
    pf::Transaction& t = pf::sqlca();
    if (t.isConnected())
        t.disconnect();
    connectFresh(t, e);
}

} // namespace ts
