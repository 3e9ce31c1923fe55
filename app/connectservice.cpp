/*
 * Loads the database settings into the shared sqlca and opens or closes the connection through it.
 * Constructing a service fills the fields of sqlca, so an object has to be made before
 * of_connectdb can use them. Failures travel in SQLCode and SQLErrText: the message box shows the
 * text and the caller gets the code, 0 for success.
 */
#include "app/connectservice.h"
#include "data/database.h"
#include "platform/messagebox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/transaction.h"

#include <QFileInfo>

namespace app {

namespace {

const QString kSection = QStringLiteral("Database");

QString setting(const QString& key, const QString& defaultValue)
{
    return pf::profileString(connectionSettingsPath(), kSection, key, defaultValue);
}

// The SQLite file the settings name when it is not there: opening it would
// make an empty database in its place.
QString missingDatabaseFile(const pf::Transaction& t)
{
    // The connect string wins; Database is looked at only when that string is empty.
    const QString conn = !t.connectString().isEmpty() ? t.connectString() : t.Database;
    const QString file = pf::sqliteDatabaseFile(conn);
    // An empty name means there is no SQLite file to look for. An in-memory database and a file:
    // URI are not plain paths, so the existence test below would wrongly report them as missing.
    if (file.isEmpty() || file == u":memory:" || file.startsWith(QLatin1String("file:")))
        return {};
    return QFileInfo::exists(file) ? QString() : file;
}

// Puts the transaction into a failed state for checks made here, so that of_connectdb reports them
// just as it reports a failed connect.
void refuse(pf::Transaction& t, const QString& text)
{
    t.SQLCode = -1;
    t.SQLErrText = text;
}

} // namespace

QString connectionSettingsPath()
{
    return pf::localPath(QStringLiteral("F:\\vacation\\vadu.ini"));
}

bool autoCommitFromText(const QString& text)
{
    const QString t = text.toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("on")
        || t == QLatin1String("yes");
}

// Gathers the settings in locals and copies them to sqlca only when the result is 1. Each new
// service object rewrites these shared fields, even the one shutDown makes just to disconnect;
// nothing here opens or closes the connection.
n_vadu_connectservice::n_vadu_connectservice()
{
    QString ls_dbms, ls_database, ls_userid, ls_dbpass, ls_logid, ls_logpass, ls_server, ls_dbparm, ls_lock,
        ls_autocommit;
    if (of_getconnectioninfo(ls_dbms, ls_database, ls_userid, ls_dbpass, ls_logid, ls_logpass, ls_server, ls_dbparm,
                             ls_lock, ls_autocommit)
        != 1)
        return;
    pf::Transaction& sqlca = pf::sqlca();
    sqlca.DBMS = ls_dbms;
    sqlca.Database = ls_database;
    sqlca.UserID = ls_userid;
    sqlca.DBPass = ls_dbpass;
    sqlca.LogID = ls_logid;
    sqlca.LogPass = ls_logpass;
    sqlca.ServerName = ls_server;
    sqlca.DBParm = ls_dbparm;
    sqlca.Lock = ls_lock;
    sqlca.AutoCommit = autoCommitFromText(ls_autocommit);
}

// Each setting is read with its own fallback, such as "ODBC" for DBMS and "false" for AutoCommit.
// The result is 1 in every case, so absent entries do not stop the constructor.
int n_vadu_connectservice::of_getconnectioninfo(QString& as_dbms, QString& as_database, QString& as_userid,
                                                QString& as_dbpass, QString& as_logid, QString& as_logpass,
                                                QString& as_server, QString& as_dbparm, QString& as_lock,
                                                QString& as_autocommit) const
{
    as_dbms = setting(QStringLiteral("DBMS"), QStringLiteral("ODBC"));
    as_database = setting(QStringLiteral("Database"), QString());
    as_userid = setting(QStringLiteral("UserID"), QString());
    as_dbpass = setting(QStringLiteral("DBPass"), QString());
    as_logid = setting(QStringLiteral("LogID"), QString());
    as_logpass = setting(QStringLiteral("LogPassword"), QString());
    as_server = setting(QStringLiteral("Servername"), QString());
    // No password in the built-in default: one comes from the file or not at all.
    as_dbparm = setting(QStringLiteral("DBParm"), QStringLiteral("ConnectString='DSN=vac;UID=dba'"));
    as_lock = setting(QStringLiteral("Lock"), QString());
    as_autocommit = setting(QStringLiteral("AutoCommit"), QStringLiteral("false"));
    return 1;
}

long n_vadu_connectservice::of_connectdb()
{
    pf::Transaction& t = pf::sqlca();
    const QString missing = missingDatabaseFile(t);
    if (!missing.isEmpty()) {
        refuse(t, QStringLiteral("The database file %1 does not exist.").arg(missing));
    } else if (t.connect() == 0) {
        QString wrong;
        if (!data::holdsSystemTables(t, &wrong)) {
            // The refusal comes after the disconnect, so that its code and text are the last ones
            // written and the ones reported.
            t.disconnect();
            refuse(t, wrong);
        } else {
            t.useWriteAheadLog(); // a database in the old journal mode still works
            t.SQLCode = 0; // the checks' reads found no rows, as they should
            t.SQLErrText.clear();
        }
    }
    // One report serves the missing file, the refused database and a failed connect that left its
    // code in SQLCode.
    if (t.SQLCode != 0)
        pf::messageBox(QStringLiteral("Cannot Connect to Database"), t.SQLErrText);
    return t.SQLCode;
}

long n_vadu_connectservice::of_disconnectdb()
{
    pf::Transaction& t = pf::sqlca();
    t.disconnect();
    if (t.SQLCode != 0)
        pf::messageBox(QStringLiteral("Cannot Disconnect to Database"), t.SQLErrText);
    return t.SQLCode;
}

} // namespace app
