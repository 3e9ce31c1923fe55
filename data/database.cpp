#include "data/database.h"
#include "platform/password.h"

#include <QFile>
#include <QRegularExpression>

static void initResources()
{
    Q_INIT_RESOURCE(data);
}

namespace data {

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
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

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

static bool fail(pf::Transaction& t, QString* error)
{
    if (error)
        *error = t.SQLErrText;
    t.rollback();
    return false;
}

bool createDatabase(pf::Transaction& t, const QString& adminPassword, QString* error)
{
    if (!t.begin())
        return fail(t, error);
    for (const QString& s : splitStatements(schemaText()) + splitStatements(referenceText()))
        if (!t.execute(s))
            return fail(t, error);

    QList<pf::Binds> pinyin;
    const QString tsv = resourceText(QStringLiteral("pyb.tsv"));
    for (const QString& line : tsv.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 3)
            pinyin << pf::Binds{f[0], f[1], f[2]};
    }
    if (!t.executeBatch(QStringLiteral("insert into pyb (xh, hn, py) values (?, ?, ?)"), pinyin))
        return fail(t, error);

    const QString digest = pf::passwordDigest(adminPassword.trimmed());
    if (digest.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password digest could not be made.");
        t.rollback();
        return false;
    }
    if (!t.insertRow(QStringLiteral("ryb"), {{QStringLiteral("code"), kAdminCode},
                                             {QStringLiteral("name"), QStringLiteral("管理员")},
                                             {QStringLiteral("password"), digest}}))
        return fail(t, error);
    if (t.commit() != 0)
        return fail(t, error);
    return true;
}

} // namespace data
