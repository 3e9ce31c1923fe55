/*
 * Reads the SQL scripts and the pinyin list from the Qt resources and derives from the schema text
 * the column widths, the table list and the statements that build a new database. Script text
 * passes through splitStatements before a pattern is matched against it, so the layout of
 * schema.sql matters: one column to a line, and each closing semicolon at the end of a line.
 * holdsSystemTables tests a connected database against that table list, while createDatabase fills
 * an empty one in a single unit of work. The texts are not cached; each call reads and parses them
 * again.
 */
#include "data/database.h"
#include "platform/password.h"
#include "platform/unit_of_work.h"

#include <QFile>
#include <QRegularExpression>

// Q_INIT_RESOURCE must be expanded outside any namespace, hence the place of this function. It
// keeps the resource registered even when the code is linked as a static library; calling it
// repeatedly does no harm.
static void initResources()
{
    Q_INIT_RESOURCE(data);
}

namespace data {

// A resource that cannot be opened gives a null string, which splitStatements turns into an empty
// list.
static QString resourceText(const QString& name)
{
    initResources();
    QFile f(QStringLiteral(":/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString schemaText() { return resourceText(QStringLiteral("schema.sql")); }
QString referenceText() { return resourceText(QStringLiteral("reference.sql")); }

// Gathers lines until one ends in a semicolon, then stores the statement without it. Line breaks
// inside the statement are kept, because the column patterns below are matched line by line. A
// semicolon in the middle of a line does not split, and a comment that follows code on its line
// stays in the statement.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    for (const QString& line : script.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--")))
            continue;
        current += line + u'\n';
        if (t.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            out << current;
            current.clear();
        }
    }
    // A last statement without a semicolon is still returned.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// A schema line such as "  name varchar(20)," records width 20 for that table and column. Columns
// of other types get no width, and both patterns expect lower-case keywords.
void loadColumnWidths(pf::ColumnWidths& widths)
{
    static const QRegularExpression table(QStringLiteral("^create table (\\w+)"));
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+) varchar\\((\\d+)\\)"));
    for (const QString& stmt : splitStatements(schemaText())) {
        const auto tm = table.match(stmt);
        if (!tm.hasMatch())
            continue;
        for (const QString& line : stmt.split(u'\n')) {
            const auto cm = column.match(line);
            if (cm.hasMatch())
                widths.set(tm.captured(1), cm.captured(1), cm.captured(2).toInt());
        }
    }
}

// A line counts as a column only if its second word is one of the three types, which leaves out
// the opening line and key clauses.
QList<std::pair<QString, QStringList>> schemaTables()
{
    static const QRegularExpression table(QStringLiteral("^create table (\\w+)"));
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+) (varchar|integer|numeric)\\b"));
    QList<std::pair<QString, QStringList>> out;
    for (const QString& stmt : splitStatements(schemaText())) {
        const auto tm = table.match(stmt);
        if (!tm.hasMatch())
            continue;
        QStringList columns;
        for (const QString& line : stmt.split(u'\n')) {
            const auto cm = column.match(line);
            if (cm.hasMatch())
                columns << cm.captured(1);
        }
        out.append({tm.captured(1), columns});
    }
    return out;
}

// Lets the database answer: a table or column it lacks makes the probing select fail. Such
// failures are collected over the whole loop so that one message can name them all.
bool holdsSystemTables(pf::Transaction& t, QString* error)
{
    const auto tables = schemaTables();
    QStringList missing;
    QString firstError;
    for (const auto& [table, columns] : tables) {
        // Names only the schema gives; no row is read.
        t.selectAll(QStringLiteral("select %1 from %2 where 1 = 0").arg(columns.join(QStringLiteral(", ")), table));
        if (!t.failed())
            continue;
        // An error that does not name the table is the database's own (a
        // file that is no database, a folder it cannot write its log in):
        // saying its tables are missing would send the operator after the
        // wrong fault.
        if (!t.SQLErrText.contains(table, Qt::CaseInsensitive)) {
            if (error)
                *error = QStringLiteral("The database cannot be read: %1").arg(t.SQLErrText);
            return false;
        }
        missing << table;
        if (firstError.isEmpty())
            firstError = t.SQLErrText;
    }
    if (missing.isEmpty())
        return true;
    if (error)
        *error = missing.size() == tables.size()
            ? QStringLiteral("This is not a database of this system: it holds none of its tables. (%1)").arg(firstError)
            : QStringLiteral("The database lacks tables or columns of this system: %1. (%2)")
                  .arg(missing.join(QStringLiteral(", ")), firstError);
    return false;
}

// The digest and the pinyin rows are prepared before the unit of work starts, so a failed digest
// leaves the database untouched.
bool createDatabase(pf::Transaction& t, const QString& adminPassword, QString* error)
{
    const QString digest = pf::passwordDigest(adminPassword.trimmed());
    if (digest.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password digest could not be made.");
        return false;
    }
    QList<pf::Binds> pinyin;
    const QString tsv = resourceText(QStringLiteral("pyb.tsv"));
    for (const QString& line : tsv.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        // Only lines with exactly three tab-separated fields become rows.
        if (f.size() == 3)
            pinyin << pf::Binds{f[0], f[1], f[2]};
    }
    // Any false result ends the unit of work as failed. The inserts into pyb and ryb come after
    // the scripts because their tables have to exist by then.
    const bool made = pf::unitOfWork(t, [&] {
        for (const QString& s : splitStatements(schemaText()) + splitStatements(referenceText()))
            if (!t.execute(s))
                return false;
        return t.executeBatch(QStringLiteral("insert into pyb (xh, hn, py) values (?, ?, ?)"), pinyin)
            && t.insertRow(QStringLiteral("ryb"), {{QStringLiteral("code"), kAdminCode},
                                                   {QStringLiteral("name"), QStringLiteral("管理员")},
                                                   {QStringLiteral("password"), digest}});
    });
    if (!made && error)
        *error = t.SQLErrText;
    // SQLite cannot switch to write-ahead logging inside a transaction, so this waits until the
    // unit of work has ended.
    if (made)
        t.useWriteAheadLog(); // set once, kept by the file
    return made;
}

} // namespace data
