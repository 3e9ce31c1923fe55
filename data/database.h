#pragma once
// The database the program runs on: its schema, the rows it comes with, and
// the column widths every write is held to.
#include "platform/transaction.h"

#include <QString>
#include <QStringList>

namespace data {

// The operator code of the administrator.
inline const QString kAdminCode = QStringLiteral("8046");

QString schemaText();
QString referenceText();

// Statements of an SQL script, comments dropped.
QStringList splitStatements(const QString& script);

// Text column widths from the schema, for pf::Transaction::widths().
void loadColumnWidths(pf::ColumnWidths& widths);

// The tables of the schema in its order, each with its columns.
QList<std::pair<QString, QStringList>> schemaTables();

// True when the connected database holds every table of the system with its
// columns; otherwise false with a text for the operator that says what is
// wrong in `error`.
bool holdsSystemTables(pf::Transaction& t, QString* error);

// Creates every table and its rows on a connected, empty database and
// commits. The administrator's initial password is stored as a digest.
// Returns false with the database's text in `error`; nothing is then kept.
bool createDatabase(pf::Transaction& t, const QString& adminPassword, QString* error);

} // namespace data
