#pragma once
// The global transaction: one ODBC connection for the whole program, the
// result of every statement in SQLCode (0 success, 100 no row, -1 error) and
// SQLErrText. Statements bind every value; SQL text never carries input.
//
// Outside a unit of work (platform/unit_of_work.h) every statement ends its
// own transaction, so an idle program holds no lock. begin() opens one that
// COMMIT or ROLLBACK ends, whatever AutoCommit says, so that the writes of
// one event are kept or dropped together.
//
// A statement that fails because the connection is gone marks it lost; the
// next statement outside a transaction connects again with the settings of
// the last connect(). An SQLite database is switched to WAL journal mode at
// connect, so readers and one writer never wait for each other.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pf {

class Transaction;
class KeptSelects;
bool unitOfWork(Transaction& t, const std::function<bool()>& body);

using Row = QVariantList;
using Binds = QVariantList;
using ColumnValues = QList<std::pair<QString, QVariant>>;

// Widths of text columns in GBK bytes, by table and column (lower case).
// Writes made through insertRow/updateRows refuse longer texts, so every
// engine behaves alike.
class ColumnWidths {
public:
    void set(const QString& table, const QString& column, int bytes);
    // 0 when the column is not a bounded text column.
    int width(const QString& table, const QString& column) const;
    bool isEmpty() const { return m_widths.isEmpty(); }

private:
    QHash<QString, int> m_widths;
};

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Connection fields.
    QString DBMS, Database, UserID, DBPass, LogID, LogPass, ServerName, DBParm, Lock;
    // Kept as the settings give it. Either way a statement outside a unit of
    // work stands alone and a unit of work is one transaction.
    bool AutoCommit = false;

    // Result of the last statement.
    long SQLCode = 0;
    QString SQLErrText;
    long SQLNRows = 0;

    long connect();
    long disconnect();
    bool isConnected() const;
    // The connection broke; the next statement outside a transaction
    // connects again first.
    bool connectionLost() const { return m_lost; }
    // The engine's own name as its driver gives it ("SQLite", "PostgreSQL").
    QString dbmsName() const { return m_dbms; }

    // Any statement with positional "?" values. For DML, SQLNRows holds the
    // rows changed.
    bool execute(const QString& sql, const Binds& binds = {});
    // One statement prepared once and run for each set of values; stops at
    // the first failure. SQLNRows holds the rows changed in all.
    bool executeBatch(const QString& sql, const QList<Binds>& rows);
    // SELECT ... INTO: the first row, SQLCode 100 when there is none.
    std::optional<Row> selectRow(const QString& sql, const Binds& binds = {});
    // Every row of a select; SQLCode 100 when there is none.
    QList<Row> selectAll(const QString& sql, const Binds& binds = {});

    // Writes built from table and column names of the program's own.
    bool insertRow(const QString& table, const ColumnValues& values);
    bool updateRows(const QString& table, const ColumnValues& set, const ColumnValues& where);
    bool deleteRows(const QString& table, const ColumnValues& where);
    // A write that must meet exactly one row: any other count fails it
    // (SQLCode -1), as a row changed or removed meanwhile.
    bool updateOneRow(const QString& table, const ColumnValues& set, const ColumnValues& where);
    bool deleteOneRow(const QString& table, const ColumnValues& where);
    // After a write that must meet `rows` rows: any other count fails it, as
    // a row changed or removed meanwhile.
    bool changedRows(long rows);
    // A text longer than `width` GBK bytes for table.column fails as the
    // statement writing it would (SQLCode -1).
    bool fitsWidth(const QString& table, const QString& column, const QVariant& v, int width);
    // The same for a text of `bytes` GBK bytes.
    bool fitsWidth(const QString& table, const QString& column, int bytes, int width);
    // Inside a transaction, before it reads what its writes depend on: makes
    // it the one writer of the row `where` meets until it ends, so that no
    // other program's write to that row (or, on SQLite, to the database)
    // comes between the reads and the writes. SQLite has one writer per
    // database and takes its write lock; a server locks the row (select …
    // for update). A lock held elsewhere is waited for as long as any
    // statement waits. Any count of rows but one fails it (SQLCode -1).
    bool lockOneRow(const QString& table, const ColumnValues& where);

    // Opens a transaction for the statements up to the next COMMIT or
    // ROLLBACK. False when not connected or the engine refuses.
    bool begin();
    bool inTransaction() const { return m_open; }
    // A COMMIT that fails rolls back: no transaction outlives its end. Inside
    // a unit of work both are refused; the unit ends its transaction itself.
    long commit();
    long rollback();

    // The last statement failed: an error, as against "no row" (SQLCode 100).
    bool failed() const { return SQLCode == -1; }

    ColumnWidths& widths() { return m_widths; }
    QSqlDatabase database() const;
    // The ODBC connection handle (an SQLHDBC) under Qt's driver; null when
    // not connected through ODBC.
    void* odbcConnection() const;
    // The ODBC connect string the connection uses, without its password part.
    QString connectString() const;

    // Puts an SQLite database in WAL journal mode (it stays so), where readers
    // and one writer never wait for each other; other engines need nothing.
    // Only for a database known to be the system's: the switch writes the
    // file. False when the switch failed.
    bool useWriteAheadLog();

    // For statements run on the connection's own ODBC handle: before one,
    // the reconnect and the test seam every statement goes through (false:
    // the statement must not run, SQLCode and SQLErrText say why); after one
    // that failed, its error, and a connection found gone is noted.
    bool startStatement();
    void statementFailed(const QString& text);

    // The selects the fetch path keeps prepared on this connection; they go
    // before the connection closes.
    std::shared_ptr<KeptSelects>& keptSelects() { return m_kept; }

    // Runs `undo` when the open transaction ends without a COMMIT that
    // succeeded, so what a caller marked as written is pending again.
    // Outside a transaction a statement stood alone and nothing is kept.
    void onRollback(std::function<void()> undo);

private:
    friend bool unitOfWork(Transaction& t, const std::function<bool()>& body);

    bool checkWidths(const QString& table, const ColumnValues& values);
    long endTransaction(bool keep);
    long finishTransaction(bool keep);
    bool endFailedTransaction();
    bool isSqlite() const;
    void setError(const QString& text);
    void setOk(long code = 0);
    bool open();
    void setUp();
    bool ready();
    void fail(const QSqlError& e);
    bool connectionDead() const;
    void dropConnection();

    QString m_connName;
    ColumnWidths m_widths;
    bool m_connected = false;
    bool m_open = false;
    std::vector<std::function<void()>> m_undo;
    bool m_lost = false;
    // What the last connect() used, for connecting again after a loss.
    QString m_odbcName, m_user, m_pass;
    QString m_dbms;
    // Units of work running on this transaction, and whether a nested one failed.
    int m_units = 0;
    bool m_unitFailed = false;
    std::shared_ptr<KeptSelects> m_kept;
};

// The program's one transaction.
Transaction& sqlca();

// "ConnectString='DSN=vac;UID=dba'" -> "DSN=vac;UID=dba"; other DBParm
// parameters are the interface's and ignored here.
QString connectStringFromDbParm(const QString& dbparm);

// The database file an ODBC connect string (or a bare data source name)
// opens through an SQLite driver; empty for every other engine. A data
// source is looked up in the ODBC settings.
QString sqliteDatabaseFile(const QString& connectString);

} // namespace pf
