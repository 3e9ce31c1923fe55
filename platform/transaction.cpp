#include "platform/transaction.h"
#include "platform/datastore_fetch.h"
#include "platform/faults.h"
#include "platform/text.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

namespace pf {

void ColumnWidths::set(const QString& table, const QString& column, int bytes)
{
    m_widths.insert(table.toLower() + u'.' + column.toLower(), bytes);
}

int ColumnWidths::width(const QString& table, const QString& column) const
{
    return m_widths.value(table.toLower() + u'.' + column.toLower(), 0);
}

QString connectStringFromDbParm(const QString& dbparm)
{
    static const QRegularExpression re(QStringLiteral("ConnectString\\s*=\\s*'([^']*)'"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(dbparm);
    return m.hasMatch() ? m.captured(1) : QString();
}

Transaction::Transaction()
{
    // Qt's list of connections must outlive the program's transaction,
    // which is a function-local static: touch it first.
    QSqlDatabase::contains(QString());
    static QAtomicInt seq;
    m_connName = QStringLiteral("sqlca-%1").arg(seq.fetchAndAddRelaxed(1));
}

Transaction::~Transaction()
{
    if (QSqlDatabase::contains(m_connName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connName, false);
            m_kept.reset();
            if (db.isOpen()) {
                if (m_open)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connName);
    }
}

QSqlDatabase Transaction::database() const
{
    return QSqlDatabase::database(m_connName, false);
}

bool Transaction::isConnected() const
{
    return m_connected;
}

bool Transaction::isSqlite() const
{
    return m_dbms.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

void Transaction::setError(const QString& text)
{
    SQLCode = -1;
    SQLErrText = text;
}

void Transaction::setOk(long code)
{
    SQLCode = code;
    SQLErrText.clear();
}

static QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

// Qt's ODBC driver puts "DSN=" before any name that names no driver or
// server, so a connect string that starts with "DSN=" loses that part here.
static QString qtOdbcName(const QString& conn)
{
    const QString t = conn.trimmed();
    if (t.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || t.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
        || t.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return t;
    if (t.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        return t.mid(4);
    return t;
}

QString Transaction::connectString() const
{
    return connectStringFromDbParm(DBParm);
}

namespace {

bool changesSchema(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(create|drop|alter)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

const QString kLost = QStringLiteral("The connection to the database was lost.");

// "k1=v1;k2=v2" by key in lower case; a value in braces keeps its ";".
QHash<QString, QString> connectAttributes(const QString& conn)
{
    QHash<QString, QString> out;
    static const QRegularExpression part(QStringLiteral("\\s*([^=;]+?)\\s*=\\s*(\\{[^}]*\\}|[^;]*)"));
    for (auto it = part.globalMatch(conn); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2).trimmed();
        if (v.startsWith(u'{') && v.endsWith(u'}'))
            v = v.mid(1, v.size() - 2);
        out.insert(m.captured(1).toLower(), v);
    }
    return out;
}

QString dataSourceSetting(const QString& dsn, const char* key)
{
    char buffer[1024] = {};
    const int n = SQLGetPrivateProfileString(dsn.toLocal8Bit().constData(), key, "", buffer, sizeof buffer, "odbc.ini");
    return n > 0 ? QString::fromLocal8Bit(buffer, n).trimmed() : QString();
}

SQLHANDLE connectionHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QODBC") || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (h.metaType() != QMetaType::fromType<SQLHANDLE>() && qstrcmp(h.typeName(), "SQLHANDLE") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE*>(h.constData());
}

} // namespace

void* Transaction::odbcConnection() const
{
    return isConnected() ? connectionHandle(database()) : nullptr;
}

namespace {

// How long a statement waits for a lock held by another program before it
// fails, so that no window freezes behind another operator's transaction.
constexpr int kLockWaitMs = 2000;

// What a connect string says, with the data source it names.
struct DataSource {
    QHash<QString, QString> attributes; // the connect string's, by key in lower case
    QString dsn;                        // empty: none named
    QString driver;                     // the connect string's, else the data source's

    // A setting of the connect string, else of the data source; empty when neither gives it.
    QString setting(const char* key) const
    {
        const QString v = attributes.value(QString::fromLatin1(key).toLower());
        return v.isEmpty() && !dsn.isEmpty() ? dataSourceSetting(dsn, key) : v;
    }
    bool driverIs(const char* name) const { return driver.contains(QLatin1String(name), Qt::CaseInsensitive); }
};

DataSource dataSource(const QString& connectString)
{
    DataSource d;
    const QString conn = connectString.trimmed();
    if (conn.isEmpty())
        return d;
    d.attributes = connectAttributes(conn);
    d.driver = d.attributes.value(QStringLiteral("driver"));
    d.dsn = conn.contains(u'=') ? d.attributes.value(QStringLiteral("dsn")) : conn;
    if (d.driver.isEmpty() && !d.dsn.isEmpty())
        d.driver = dataSourceSetting(d.dsn, "Driver");
    return d;
}

// `conn` with `options` ("k=v;...") after it.
QString withOptions(const QString& conn, const QString& options)
{
    QString out = conn.trimmed();
    if (!out.contains(u'='))
        out = QStringLiteral("DSN=") + out; // a bare data source name
    if (!out.endsWith(u';'))
        out += u';';
    return out + options;
}

// The SQLite driver waits for a lock held elsewhere as long as its Timeout
// says, 100 s unless a data source says otherwise: a window would freeze that
// long. Without a setting of the operator's, a lock fails the statement within
// a few seconds (the driver waits about twice this).
QString withShortBusyWait(const QString& conn)
{
    const DataSource d = dataSource(conn);
    if (!d.driverIs("sqlite") || !d.setting("Timeout").isEmpty())
        return conn;
    return withOptions(conn, QStringLiteral("Timeout=%1").arg(kLockWaitMs));
}

// Without them a server that stops answering (a network gone) leaves a
// statement waiting for as long as TCP retries, many minutes, and the window
// frozen. The PostgreSQL driver hands its pqopt to the client library: probes
// on an idle connection, an end to data left unacknowledged, a bound on
// connecting. Each takes effect only where the connect string and the data
// source give no value of their own.
QString withDeadPeerDetection(const QString& conn)
{
    const DataSource d = dataSource(conn);
    if (!d.driverIs("postgres") && !d.driverIs("psqlodbc"))
        return conn;
    QString pqopt = d.setting("pqopt").trimmed();
    if (pqopt.startsWith(u'{') && pqopt.endsWith(u'}'))
        pqopt = pqopt.mid(1, pqopt.size() - 2).trimmed();
    // The driver's own names for two of them; given both ways, it refuses to connect.
    const QHash<QString, const char*> ownName = {{QStringLiteral("keepalives_idle"), "KeepaliveTime"},
                                                 {QStringLiteral("keepalives_interval"), "KeepaliveInterval"}};
    const QList<std::pair<QString, int>> wanted = {
        {QStringLiteral("keepalives"), 1},           {QStringLiteral("keepalives_idle"), 5},
        {QStringLiteral("keepalives_interval"), 2},  {QStringLiteral("keepalives_count"), 3},
        {QStringLiteral("tcp_user_timeout"), 10000}, {QStringLiteral("connect_timeout"), 10},
    };
    QStringList added;
    for (const auto& [key, value] : wanted) {
        const QRegularExpression given(QStringLiteral("(^|\\s)%1\\s*=").arg(key));
        if (given.match(pqopt).hasMatch() || (ownName.contains(key) && !d.setting(ownName.value(key)).isEmpty()))
            continue;
        added << QStringLiteral("%1=%2").arg(key).arg(value);
    }
    if (added.isEmpty())
        return conn;
    const QString merged = QStringLiteral("pqopt={%1}").arg((QStringList{pqopt} + added).join(u' ').trimmed());
    static const QRegularExpression own(QStringLiteral("(^|;)\\s*pqopt\\s*=\\s*(\\{[^}]*\\}|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = conn;
    const auto m = own.match(out);
    if (m.hasMatch())
        return out.replace(m.capturedStart(0), m.capturedLength(0), m.captured(1) + merged);
    return withOptions(conn, merged);
}

void limitServerWaits(const QSqlDatabase& db)
{
    // A server waits for a lock without end unless told: a lock held
    // elsewhere fails the statement after the same short wait as on SQLite,
    // and a statement that runs far too long is ended. A wait the server or
    // the connect string already sets is kept. Neither failing makes the
    // connection unusable, so their results are not looked at.
    QSqlQuery lock(db);
    lock.exec(
        QStringLiteral("select set_config('lock_timeout', '%1', false) where current_setting('lock_timeout') = '0'")
            .arg(kLockWaitMs));
    QSqlQuery statement(db);
    statement.exec(QStringLiteral("select set_config('statement_timeout', '60s', false) "
                                  "where current_setting('statement_timeout') = '0'"));
}

} // namespace

QString sqliteDatabaseFile(const QString& connectString)
{
    const DataSource d = dataSource(connectString);
    return d.driverIs("sqlite") ? d.setting("Database") : QString();
}

long Transaction::connect()
{
    SQLNRows = 0;
    if (DBMS.compare(QStringLiteral("ODBC"), Qt::CaseInsensitive) != 0) {
        setError(QStringLiteral("Database interface \"%1\" is not supported; use ODBC.").arg(DBMS));
        return SQLCode;
    }
    QString conn = connectString();
    if (conn.isEmpty())
        conn = Database; // a bare data source name
    if (conn.isEmpty()) {
        setError(QStringLiteral("No ODBC data source given (DBParm ConnectString)."));
        return SQLCode;
    }
    if (m_connected)
        disconnect();
    QSqlDatabase db = QSqlDatabase::contains(m_connName)
                          ? QSqlDatabase::database(m_connName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connName);
    if (!db.isValid()) {
        setError(QStringLiteral("The ODBC database interface is not installed."));
        return SQLCode;
    }
    m_odbcName = qtOdbcName(withDeadPeerDetection(withShortBusyWait(conn)));
    m_user = !UserID.isEmpty() ? UserID : LogID;
    m_pass = !DBPass.isEmpty() ? DBPass : LogPass;
    if (!open())
        return SQLCode;
    m_connected = true;
    m_open = false;
    m_lost = false;
    setOk();
    return SQLCode;
}

bool Transaction::open()
{
    QSqlDatabase db = database();
    db.setDatabaseName(m_odbcName);
    if (!db.open(m_user, m_pass)) {
        setError(errorText(db.lastError()));
        return false;
    }
    setUp();
    return true;
}

void Transaction::setUp()
{
    QSqlDatabase db = database();
    m_dbms.clear();
    if (SQLHANDLE hdbc = connectionHandle(db)) {
        char name[128] = {};
        SQLSMALLINT len = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &len)))
            m_dbms = QString::fromLatin1(name).trimmed();
    }
    if (m_dbms.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        limitServerWaits(db);
}

bool Transaction::useWriteAheadLog()
{
    if (!m_connected || m_open)
        return false;
    if (!isSqlite())
        return true;
    QSqlDatabase db = database();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return false;
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return true;
    q.finish();
    QSqlQuery wal(db);
    return wal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && wal.next()
           && wal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

long Transaction::disconnect()
{
    if (!m_connected) {
        setError(QStringLiteral("Not connected."));
        return SQLCode;
    }
    QSqlDatabase db = database();
    if (m_open && !m_lost)
        db.rollback(); // an open transaction ends with nothing written
    m_open = false;
    m_lost = false;
    m_kept.reset();
    db.close();
    m_connected = false;
    setOk();
    return SQLCode;
}

bool Transaction::connectionDead() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen())
        return true;
    SQLHANDLE hdbc = connectionHandle(db);
    if (!hdbc)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

void Transaction::fail(const QSqlError& e)
{
    statementFailed(errorText(e));
}

void Transaction::statementFailed(const QString& text)
{
    setError(text);
    SQLNRows = 0;
    if (connectionDead())
        m_lost = true;
}

void Transaction::dropConnection()
{
    // Closing ends whatever the engine still holds for this connection.
    m_kept.reset();
    database().close();
    m_lost = true;
}

bool Transaction::ready()
{
    if (!m_connected) {
        setError(QStringLiteral("Not connected to the database."));
        return false;
    }
    if (!m_lost)
        return true;
    if (m_open) { // what the transaction wrote went with the connection
        setError(kLost);
        return false;
    }
    database().close();
    if (!open())
        return false; // still lost: the next event tries again
    m_lost = false;
    return true;
}

bool Transaction::startStatement()
{
    if (!ready())
        return false;
    if (FaultScript::takeStatement(m_open)) {
        setError(FaultScript::text());
        return false;
    }
    return true;
}

bool Transaction::begin()
{
    SQLNRows = 0;
    if (!ready())
        return false;
    if (m_open) {
        setOk();
        return true;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        fail(db.lastError());
        return false;
    }
    m_open = true;
    setOk();
    return true;
}

bool Transaction::execute(const QString& sql, const Binds& binds)
{
    SQLNRows = 0;
    // A select kept prepared describes its columns as they were.
    if (changesSchema(sql))
        m_kept.reset();
    if (!startStatement())
        return false;
    QSqlQuery q(database());
    if (!q.prepare(sql)) {
        fail(q.lastError());
        return false;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        fail(q.lastError());
        return false;
    }
    SQLNRows = q.isSelect() ? 0 : q.numRowsAffected();
    setOk();
    return true;
}

bool Transaction::executeBatch(const QString& sql, const QList<Binds>& rows)
{
    SQLNRows = 0;
    if (!startStatement())
        return false;
    QSqlQuery q(database());
    if (!q.prepare(sql)) {
        fail(q.lastError());
        return false;
    }
    long changed = 0;
    for (const Binds& binds : rows) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec()) {
            fail(q.lastError());
            SQLNRows = changed;
            return false;
        }
        changed += q.numRowsAffected();
    }
    SQLNRows = changed;
    setOk();
    return true;
}

QList<Row> Transaction::selectAll(const QString& sql, const Binds& binds)
{
    QList<Row> rows;
    SQLNRows = 0;
    FetchedRows fetched;
    switch (fetchInBlocks(*this, sql, binds, &fetched)) {
    case BlockFetch::Failed:
        return rows;
    case BlockFetch::Done:
        rows.reserve(fetched.rowCount());
        for (int r = 0; r < fetched.rowCount(); ++r) {
            Row row;
            row.reserve(fetched.columnCount());
            for (int c = 0; c < fetched.columnCount(); ++c)
                row << fetched.value(r, c);
            rows << std::move(row);
        }
        return rows;
    case BlockFetch::NotOffered:
        break;
    }
    if (!startStatement())
        return rows;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        fail(q.lastError());
        return rows;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        fail(q.lastError());
        return rows;
    }
    const int n = q.record().count(); // asked once: the driver describes every column anew
    while (q.next()) {
        Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        rows << std::move(r);
    }
    if (q.lastError().isValid()) {
        fail(q.lastError());
        rows.clear(); // part of an answer is no answer
        return rows;
    }
    SQLNRows = rows.size();
    setOk(rows.isEmpty() ? 100 : 0);
    return rows;
}

std::optional<Row> Transaction::selectRow(const QString& sql, const Binds& binds)
{
    QList<Row> rows = selectAll(sql, binds);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

bool Transaction::fitsWidth(const QString& table, const QString& column, const QVariant& v, int width)
{
    if (width <= 0 || v.isNull() || v.typeId() != QMetaType::QString)
        return true;
    return fitsWidth(table, column, gbkLen(v.toString()), width);
}

bool Transaction::fitsWidth(const QString& table, const QString& column, int bytes, int width)
{
    if (width <= 0 || bytes <= width)
        return true;
    setError(
        QStringLiteral("Value too long for column %1.%2: %3 bytes, at most %4.").arg(table, column).arg(bytes).arg(width));
    SQLNRows = 0;
    return false;
}

bool Transaction::checkWidths(const QString& table, const ColumnValues& values)
{
    for (const auto& [col, v] : values)
        if (!fitsWidth(table, col, v, m_widths.width(table, col)))
            return false;
    return true;
}

static QString whereClause(const ColumnValues& where, Binds& binds)
{
    QStringList parts;
    for (const auto& [col, v] : where) {
        if (v.isNull()) {
            parts << col + QStringLiteral(" is null");
        } else {
            parts << col + QStringLiteral(" = ?");
            binds << v;
        }
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

bool Transaction::insertRow(const QString& table, const ColumnValues& values)
{
    if (!checkWidths(table, values))
        return false;
    QStringList cols, marks;
    Binds binds;
    for (const auto& [col, v] : values) {
        cols << col;
        marks << QStringLiteral("?");
        binds << v;
    }
    return execute(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   binds);
}

bool Transaction::updateRows(const QString& table, const ColumnValues& set, const ColumnValues& where)
{
    if (!checkWidths(table, set))
        return false;
    QStringList parts;
    Binds binds;
    for (const auto& [col, v] : set) {
        parts << col + QStringLiteral(" = ?");
        binds << v;
    }
    const QString w = whereClause(where, binds);
    return execute(QStringLiteral("update %1 set %2%3").arg(table, parts.join(QStringLiteral(", ")), w), binds);
}

bool Transaction::deleteRows(const QString& table, const ColumnValues& where)
{
    Binds binds;
    const QString w = whereClause(where, binds);
    return execute(QStringLiteral("delete from %1%2").arg(table, w), binds);
}

bool Transaction::changedRows(long rows)
{
    if (SQLNRows == rows)
        return true;
    setError(QStringLiteral("Row changed or removed since it was retrieved."));
    return false;
}

bool Transaction::updateOneRow(const QString& table, const ColumnValues& set, const ColumnValues& where)
{
    return updateRows(table, set, where) && changedRows(1);
}

bool Transaction::deleteOneRow(const QString& table, const ColumnValues& where)
{
    return deleteRows(table, where) && changedRows(1);
}

bool Transaction::lockOneRow(const QString& table, const ColumnValues& where)
{
    SQLNRows = 0;
    if (!m_open || where.isEmpty()) {
        setError(QStringLiteral("A row is locked inside a transaction, by its key."));
        return false;
    }
    Binds binds;
    const QString w = whereClause(where, binds);
    if (isSqlite()) {
        // No row locks, and no BEGIN IMMEDIATE through the driver: a write
        // that meets no row, as the transaction's first statement, takes the
        // database's write lock before any read has fixed a snapshot. It
        // changes nothing and fires no trigger.
        const QString column = where.first().first;
        if (!execute(QStringLiteral("update %1 set %2 = %2 where 1 = 0").arg(table, column)))
            return false;
    }
    const QList<Row> rows = selectAll(QStringLiteral("select 1 from %1%2%3")
                                          .arg(table, w, isSqlite() ? QString() : QStringLiteral(" for update")),
                                      binds);
    if (failed())
        return false;
    SQLNRows = rows.size();
    return changedRows(1);
}

long Transaction::endTransaction(bool keep)
{
    SQLNRows = 0;
    if (!m_connected) {
        setError(QStringLiteral("Not connected to the database."));
        return SQLCode;
    }
    if (m_units > 0) {
        setError(QStringLiteral("COMMIT and ROLLBACK are the unit of work's own."));
        return SQLCode;
    }
    if (!m_open) { // every statement already stood alone
        setOk();
        return SQLCode;
    }
    m_open = false;
    const long code = finishTransaction(keep);
    // What callers marked as written is pending again unless it was kept.
    auto undo = std::move(m_undo);
    m_undo.clear();
    if (!(keep && code == 0))
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            (*it)();
    return code;
}

void Transaction::onRollback(std::function<void()> undo)
{
    if (m_open)
        m_undo.push_back(std::move(undo));
}

long Transaction::finishTransaction(bool keep)
{
    if (m_lost) { // the engine dropped the transaction with the connection
        dropConnection();
        if (keep)
            setError(kLost);
        else
            setOk();
        return SQLCode;
    }
    QSqlDatabase db = database();
    if (keep && FaultScript::takeCommit()) {
        if (!db.rollback())
            dropConnection();
        setError(FaultScript::text());
        return SQLCode;
    }
    if (keep && FaultScript::takeEndedCommit()) {
        // The engine ends the transaction without the driver's knowing. The
        // driver's COMMIT then keeps nothing, whatever it answers: the commit
        // is reported as failed either way.
        QSqlQuery(db).exec(QStringLiteral("rollback"));
        static_cast<void>(db.commit());
        setError(FaultScript::text());
    } else if (keep ? db.commit() : db.rollback()) {
        setOk();
        return SQLCode;
    } else {
        fail(db.lastError());
    }
    if (!m_lost && !endFailedTransaction())
        dropConnection();
    return SQLCode;
}

bool Transaction::endFailedTransaction()
{
    // The driver keeps a transaction whose end failed open, locks and all:
    // roll it back. The SQLite driver also still counts one that the engine
    // has ended itself (a COMMIT or a write that met a full disk); it then
    // refuses this ROLLBACK and the disconnect too, and its handle and the
    // database file would stay open for good. A transaction begun for that
    // ROLLBACK to end puts the two in step again.
    QSqlDatabase db = database();
    if (db.rollback())
        return true;
    if (!isSqlite())
        return false;
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("begin")))
        return false;
    begin.finish();
    return db.rollback();
}

long Transaction::commit()
{
    return endTransaction(true);
}

long Transaction::rollback()
{
    return endTransaction(false);
}

Transaction& sqlca()
{
    static Transaction t;
    return t;
}

} // namespace pf
