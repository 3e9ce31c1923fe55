#pragma once
// Real databases for tests: a fresh SQLite file per test, and, when
// VADU_TEST_PG holds a connect string, a fresh PostgreSQL database per test.
#include "platform/transaction.h"

#include <QMap>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

namespace ts {

enum class Engine { SQLite, PostgreSQL };

// Both engines; PostgreSQL tests skip unless the run started a server
// (scripts/test always does).
std::vector<Engine> engines();
bool available(Engine e);
std::string engineName(Engine e);

// Connects `t` to a new database of the engine that holds the schema and the
// rows it comes with (administrator password "admin"). Fails the test when
// that cannot be done.
void connectFresh(pf::Transaction& t, Engine e = Engine::SQLite);
// `t` connected to the SQLite file at `path` as the program connects, the
// file made when missing; true when it is connected.
bool connectSqliteFile(pf::Transaction& t, const QString& path);

// Connect string of the database the last connectFresh made.
QString lastConnectString();
// `other` connected to that database as well, as another program connects
// to it, with the driver's `options` ("StepAPI=1;") after the connect string.
void connectAgain(pf::Transaction& other, const QString& options = {});

// The global transaction on a fresh database of `e`, as the program has it;
// an earlier connection is dropped.
void connectSqlca(Engine e = Engine::SQLite);

// Every table of the system, each as a digest of all its rows in a fixed
// order, and "?" for a table that cannot be read: two equal results mean
// two databases with the same contents.
QMap<QString, QByteArray> databaseContents(pf::Transaction& t);

inline const QString kTestAdminPassword = QStringLiteral("admin");

// The options of the data source scripts/prepare registers: a missing file is
// not made, a lock held elsewhere fails a statement after a short wait, rows
// are handed over as the driver reads them.
inline const QString kSqliteOptions = QStringLiteral("NoCreat=1;Timeout=2000;StepAPI=1");

} // namespace ts

// Readable test messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
