#pragma once
// The global transaction: one ODBC connection for the whole program, the
// result of every statement in SQLCode (0 success, 100 no row, -1 error) and
// SQLErrText. Statements bind every value; SQL text never carries input.
//
// Outside a unit of work (platform/unit_of_work.h) every statement ends its
// own transaction, so an idle program holds no lock. begin() opens one that
// COMMIT or ROLLBACK ends; with AutoCommit on, begin() opens nothing and each
// statement stands alone.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace pf {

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
    bool AutoCommit = false;

    // Result of the last statement.
    long SQLCode = 0;
    QString SQLErrText;
    long SQLNRows = 0;

    long connect();
    long disconnect();
    bool isConnected() const;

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

    // Opens a transaction for the statements up to the next COMMIT or
    // ROLLBACK. False when not connected or the engine refuses.
    bool begin();
    bool inTransaction() const { return m_open; }
    long commit();
    long rollback();

    // The last statement failed: an error, as against "no row" (SQLCode 100).
    bool failed() const { return SQLCode == -1; }

    ColumnWidths& widths() { return m_widths; }
    QSqlDatabase database() const;
    // The ODBC connect string the connection uses, without its password part.
    QString connectString() const;

private:
    bool checkWidths(const QString& table, const ColumnValues& values);
    long endTransaction(bool keep);
    void setError(const QString& text);
    void setOk(long code = 0);

    QString m_connName;
    ColumnWidths m_widths;
    bool m_connected = false;
    bool m_open = false;
};

// The program's one transaction.
Transaction& sqlca();

// "ConnectString='DSN=vac;UID=dba'" -> "DSN=vac;UID=dba"; other DBParm
// parameters are the interface's and ignored here.
QString connectStringFromDbParm(const QString& dbparm);

} // namespace pf
