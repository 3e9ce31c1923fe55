// The import and export windows over 100,000 employees and 1,000,000 leave
// records, on a temporary SQLite database reached through the program's ODBC
// path, each step in turns with its yardstick on the same file and schema
// (keys and indexes): the sqlite3 tool's .import and export of the same rows,
// or one read of every value with SQLite's own library.
//
// Each benchmark makes what it needs itself (rows, files) and checks that
// its work was done, so any of them runs alone with --benchmark_filter.
// BM_BridgeDeleteAndImport needs the accessibility bridge: run it on a real
// display with a session bus and the AT-SPI bus, as the operator tools'
// session.sh does, with QT_QPA_PLATFORM=xcb.
#include "bench/bench_db.h"
#include "data/employee_defs.h"
#include "data/file_defs.h"
#include "data/leave_records.h"
#include "platform/datastore_files.h"
#include "platform/filedialog.h"
#include "platform/transaction.h"
#include "platform/unit_of_work.h"
#include "platform/windows.h"
#include "records/register.h"
#include "records/transfer_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kEmployees = 100000;
constexpr int kLeaveRecords = 1000000;

QString g_database;
QString g_folder;

const QString kSurnames = QStringLiteral("张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗");
const QString kGiven = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平");
const QStringList kTypes{QStringLiteral("年休假"), QStringLiteral("病假"), QStringLiteral("事假"),
                         QStringLiteral("婚假"), QStringLiteral("丧假")};

QString employeeId(int i)
{
    return QStringLiteral("Y%1").arg(i, 12, 10, QChar(u'0'));
}

pf::Binds employee(int i)
{
    pf::Binds b;
    for (const QString& c : data::mainColumns()) {
        if (c == u"id")
            b << employeeId(i);
        else if (c == u"code")
            b << QStringLiteral("E%1").arg(i);
        else if (c == u"name")
            b << QString(kSurnames[i % 20]) + kGiven[(i / 20) % 20] + kGiven[(i / 400) % 20];
        else if (c == u"bm")
            b << QStringLiteral("第%1教研室").arg(i % 40);
        else if (c == u"zw")
            b << QStringLiteral("教师");
        else if (c == u"sex")
            b << (i % 2 ? QStringLiteral("女") : QStringLiteral("男"));
        else if (c == u"hun")
            b << QStringLiteral("已婚");
        else if (c == u"sfz")
            b << QStringLiteral("1101011980%1").arg(i, 8, 10, QChar(u'0'));
        else if (c == u"times")
            b << QStringLiteral("2001/09/01");
        else if (c == u"zt")
            b << QStringLiteral("在职");
        else if (c == u"nl")
            b << QVariant();
        else if (c == u"ygz")
            b << 3000.25 + i % 1000;
        else if (c == u"day" || c == u"mun1" || c == u"int1" || c == u"int2")
            b << 0;
        else if (c.startsWith(u"char") || c == u"py")
            b << QStringLiteral("");
        else
            b << QStringLiteral("1");
    }
    return b;
}

// Record k of employee i: what a leave window writes, the slip's opinions
// on every tenth.
pf::Binds leaveRecord(int n)
{
    const int i = n / 10, k = n % 10;
    pf::Binds b;
    for (const QString& c : data::xjxxbColumns()) {
        if (c == u"id")
            b << QStringLiteral("J%1_%2").arg(i).arg(k);
        else if (c == u"xlh")
            b << employeeId(i);
        else if (c == u"code")
            b << QStringLiteral("E%1").arg(i);
        else if (c == u"xm")
            b << QString(kSurnames[i % 20]) + kGiven[(i / 20) % 20];
        else if (c == u"year")
            b << QString::number(2016 + k);
        else if (c == u"type")
            b << kTypes[(i + k) % kTypes.size()];
        else if (c == u"liy")
            b << QStringLiteral("探亲");
        else if (c == u"star")
            b << QStringLiteral("2025/03/01");
        else if (c == u"endr")
            b << QStringLiteral("2025/03/03");
        else if (c == u"day")
            b << 0.5 + k % 3;
        else if (c == u"xjfs")
            b << QStringLiteral("一次休");
        else if (c == u"bm")
            b << QStringLiteral("第%1教研室").arg(i % 40);
        else if (c == u"pzr1" || c == u"yj1")
            b << (k == 0 ? QStringLiteral("校长") : QVariant());
        else if (c == u"char1")
            b << QString::number(k % 4);
        else
            b << QVariant();
    }
    return b;
}

// Fills a table through SQLite's own library, untimed: quicker than any
// statement a row through ODBC.
bool fill(const QString& table, const QStringList& columns, int rows, pf::Binds (*row)(int))
{
    sqlite3* db = nullptr;
    if (sqlite3_open(g_database.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, 5000);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), marks.join(u',')).toUtf8();
    sqlite3_stmt* st = nullptr;
    bool ok =
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, QStringLiteral("delete from %1").arg(table).toUtf8().constData(), nullptr, nullptr, nullptr)
               == SQLITE_OK
        && sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
    for (int n = 0; ok && n < rows; ++n) {
        const pf::Binds values = row(n);
        for (int c = 0; c < values.size(); ++c) {
            const QVariant& v = values[c];
            if (v.isNull())
                sqlite3_bind_null(st, c + 1);
            else if (v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, c + 1, v.toDouble());
            else
                sqlite3_bind_text(st, c + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_reset(st) == SQLITE_OK;
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

long rowsIn(const QString& table)
{
    const auto n = pf::sqlca().selectRow(QStringLiteral("select count(*) from %1").arg(table));
    return n ? n->first().toLongLong() : -1;
}

bool ensureEmployees()
{
    return rowsIn(QStringLiteral("main")) == kEmployees
           || fill(QStringLiteral("main"), data::mainColumns(), kEmployees, employee);
}

bool ensureLeaveRecords()
{
    return rowsIn(QStringLiteral("xjxxb")) == kLeaveRecords
           || fill(QStringLiteral("xjxxb"), data::xjxxbColumns(), kLeaveRecords, leaveRecord);
}

// The sqlite3 tool on a database file; its error output.
QString sqlite3Tool(const QString& database, const QStringList& commands)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), QStringList{database} + commands);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardError());
}

QString inFolder(const QString& name)
{
    return g_folder + u'/' + name;
}

// The employees as the sqlite3 tool writes them (tab-separated UTF-8 with a
// heading line), the yardstick's file.
QString toolText()
{
    const QString file = inFolder(QStringLiteral("sqlite3.txt"));
    if (!QFileInfo::exists(file))
        sqlite3Tool(g_database, {QStringLiteral(".mode tabs"), QStringLiteral(".headers on"),
                                 QStringLiteral(".once ") + file, QStringLiteral("select * from main")});
    return file;
}

// The employees as the export writes them; a text file without its heading
// line, as an operator imports it.
QString employeeFile(pf::SaveAsType type)
{
    const QString file =
        inFolder(type == pf::SaveAsType::DBase3 ? QStringLiteral("staff.dbf") : QStringLiteral("staff.txt"));
    if (QFileInfo::exists(file))
        return file;
    pf::DataStore s(data::dw_drdc_ry());
    s.setTransObject(&pf::sqlca());
    s.retrieve();
    pf::saveAs(s, file, type);
    if (type == pf::SaveAsType::Text) {
        QFile f(file);
        f.open(QIODevice::ReadWrite);
        f.readLine();
        const QByteArray rows = f.readAll();
        f.resize(0);
        f.write(rows);
    }
    return file;
}

records::TransferWindow* openWindow(const char* name)
{
    return qobject_cast<records::TransferWindow*>(
        pf::WindowRegistry::open(QString::fromLatin1(name), pf::OpenAs::TopLevel));
}

void closeWindows()
{
    pf::WindowRegistry::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void press(QWidget* w, const char* name)
{
    w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    QCoreApplication::processEvents();
}

QString lastBox()
{
    const QList<pf::BoxRecord> boxes = pf::MessageBoxScript::take();
    return boxes.isEmpty() ? QString() : boxes.last().text;
}

// ---- what tables and files hold, compared value by value ----

// Rows of values as texts, NULL as the empty text: a row one line, its values
// tab-separated (no value here holds a TAB), so a million rows are a million
// strings.
using Rows = QStringList;

// Two values of a column alike: texts as they are, numbers by value (an empty
// text and NULL alike, as a file and the tool's import hold no NULL).
bool sameValue(pf::ColType type, QStringView a, QStringView b)
{
    if (type == pf::ColType::Text)
        return a == b;
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed().isEmpty() && b.trimmed().isEmpty();
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    return okA && okB && x == y;
}

// Whether `rows` are `expected`, in any order, every value of the columns of
// `def` alike; the first difference is printed.
bool sameRows(Rows rows, Rows expected, const pf::DataDef& def = data::dw_drdc_ry())
{
    // A line begins with its key and a TAB, which sorts before any character
    // of a key: lines in order are rows in the order of their keys.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    if (rows.size() != expected.size()) {
        std::fprintf(stderr, "%lld rows, %lld expected\n", qlonglong(rows.size()), qlonglong(expected.size()));
        return false;
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<QStringView> got = QStringView(rows[r]).split(u'\t');
        const QList<QStringView> want = QStringView(expected[r]).split(u'\t');
        if (got.size() != def.columns.size() || want.size() != def.columns.size()) {
            std::fprintf(stderr, "row %lld: %lld values, %lld expected\n", qlonglong(r), qlonglong(got.size()),
                         qlonglong(want.size()));
            return false;
        }
        for (int c = 0; c < def.columns.size(); ++c)
            if (!sameValue(def.columns[c].type, got[c], want[c])) {
                std::fprintf(stderr, "row %s, %s: \"%s\", expected \"%s\"\n", qPrintable(want[0].toString()),
                             qPrintable(def.columns[c].name), qPrintable(got[c].toString()),
                             qPrintable(want[c].toString()));
                return false;
            }
    }
    return true;
}

// A table's rows as the database holds them, read with SQLite's own library.
Rows tableRows(const QString& table = QStringLiteral("main"), const QStringList& columns = data::mainColumns())
{
    Rows rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("select %1 from %2").arg(columns.join(u','), table).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c > 0)
                    row += u'\t';
                row += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                         sqlite3_column_bytes(st, c));
            }
            rows << row;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The lines of a tab-separated file (GBK, or the tool's UTF-8).
Rows textFileRows(const QString& file, bool gbk)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QStringDecoder decoder(gbk ? "GBK" : "UTF-8");
    const QString text = decoder.decode(f.readAll());
    Rows rows;
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        rows << line.toString();
    }
    return rows;
}

// The values of every line or record of a file, decoded, in memory: one
// text holding them all, and where each value lies in it.
struct SplitRows {
    QString text;
    std::vector<std::pair<quint32, quint32>> values; // start and end, row after row
    int columns = 0;

    int rows() const { return columns > 0 ? int(values.size() / size_t(columns)) : 0; }
    QString value(int row, int col) const
    {
        const auto [from, to] = values[size_t(row) * size_t(columns) + size_t(col)];
        return text.mid(from, to - from);
    }
};

// What an import does but for the grid: the file read, its GBK text decoded
// and split into rows in memory. A text file is decoded whole (no GBK
// character holds a TAB or a line end); a dBase file field by field, ASCII
// as it is, its blanks taken off as the format pads them.
SplitRows splitFile(const QString& file, bool dbf)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    QStringDecoder gbk("GBK");
    SplitRows out;
    if (!dbf) {
        out.text = gbk.decode(b);
        out.columns = int(data::mainColumns().size());
        const QChar* p = out.text.constData();
        quint32 from = 0;
        for (qsizetype i = 0; i < out.text.size(); ++i) {
            if (p[i] != u'\t' && p[i] != u'\n')
                continue;
            const quint32 to = quint32(p[i] == u'\n' && i > from && p[i - 1] == u'\r' ? i - 1 : i);
            out.values.emplace_back(from, to);
            from = quint32(i + 1);
        }
        return out;
    }
    const auto u = [&](int i) { return uint(uchar(b[i])); };
    const uint records = u(4) | u(5) << 8 | u(6) << 16 | u(7) << 24;
    const int header = int(u(8) | u(9) << 8), length = int(u(10) | u(11) << 8);
    QList<std::pair<char, int>> fields;
    for (int at = 32; at < header && b[at] != '\x0d'; at += 32)
        fields << std::pair{b[at + 11], int(u(at + 16))};
    out.columns = int(fields.size());
    out.text.resize(b.size());
    QChar* const start = out.text.data();
    QChar* to = start;
    for (uint r = 0; r < records; ++r) {
        const char* record = b.constData() + header + qsizetype(r) * length;
        if (record[0] == '*')
            continue;
        const char* at = record + 1;
        for (const auto& [type, width] : fields) {
            QByteArrayView v(at, width);
            while (v.endsWith(' '))
                v.chop(1);
            if (type != 'C')
                v = v.trimmed();
            const quint32 from = quint32(to - start);
            if (std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; }))
                for (char c : v)
                    *to++ = QLatin1Char(c);
            else {
                to = gbk.appendToBuffer(to, v);
                gbk.resetState();
            }
            out.values.emplace_back(from, quint32(to - start));
            at += width;
        }
    }
    out.text.truncate(to - start);
    return out;
}

// The records of a dBase III file, read by its header alone.
Rows dbfRows(const QString& file)
{
    const SplitRows split = splitFile(file, true);
    Rows rows;
    for (int r = 0; r < split.rows(); ++r) {
        QString row;
        for (int c = 0; c < split.columns; ++c) {
            if (c > 0)
                row += u'\t';
            row += split.value(r, c);
        }
        rows << row;
    }
    return rows;
}

// The rows of every sheet of a workbook, read by xlrd (no reader of ours),
// each sheet's heading row first, `columns` values a row (xlrd leaves out a
// column no cell of the sheet fills). One sheet is held at a time.
Rows xlsRows(const QString& file, int columns = int(data::mainColumns().size()))
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, xlrd\n"
                            "out = sys.stdout\n"
                            "n = int(sys.argv[2])\n"
                            "book = xlrd.open_workbook(sys.argv[1], on_demand=True)\n"
                            "for i in range(book.nsheets):\n"
                            "    s = book.sheet_by_index(i)\n"
                            "    for r in range(s.nrows):\n"
                            "        v = ['' if c.ctype == xlrd.XL_CELL_EMPTY "
                            "else repr(c.value) if c.ctype == xlrd.XL_CELL_NUMBER "
                            "else str(c.value) for c in s.row(r)]\n"
                            "        out.write('\\t'.join(v + [''] * (n - len(v))) + '\\n')\n"
                            "    book.unload_sheet(i)\n"),
             file, QString::number(columns)});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    Rows rows;
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        rows << line.toString();
    return rows;
}

QString headingLine(const pf::DataDef& def)
{
    QStringList out;
    for (const pf::Column& c : def.columns)
        out << c.heading;
    return out.join(u'\t');
}

// Rows without the heading lines a file begins with (one, or one a sheet).
Rows withoutHeadings(Rows rows, const pf::DataDef& def = data::dw_drdc_ry())
{
    const QString heading = headingLine(def);
    const qsizetype before = rows.size();
    rows.removeIf([&](const QString& line) { return line == heading; });
    return rows.size() < before ? rows : Rows();
}

bool prepare(const QString& file)
{
    if (!bench::openDatabase(file))
        return false;
    g_database = file;
    g_folder = QFileInfo(file).absolutePath();
    pf::FileDialogScript::enable();
    records::registerWindows();
    return true;
}

// The employee window opens: the table read once for both pages. The
// yardstick reads every value of the same rows with SQLite's library; the
// second one reads them through the same ODBC driver in blocks (odbc_ms).
void BM_Open(benchmark::State& state)
{
    if (!ensureEmployees())
        return state.SkipWithError("no employees");
    bench::Native sqlite;
    bench::Odbc odbc;
    const QString all = QStringLiteral("select %1 from main").arg(data::mainColumns().join(QStringLiteral(", ")));
    records::TransferWindow* w = nullptr;
    int read = 0, odbcRead = 0;
    bench::versus(state, {.ours = [&] { w = openWindow("w_yg_drdc"); },
                          .tearDown = closeWindows,
                          .yardstick = [&] { read = sqlite.run(all); },
                          .check =
                              [&] {
                                  return w && w->importGrid()->store().rowCount() == kEmployees
                                         && w->exportGrid()->store().rowCount() == kEmployees;
                              },
                          .yardCheck = [&] { return read == kEmployees; },
                          .odbc = [&] { odbcRead = odbc.run(all); },
                          .odbcCheck = [&] { return odbcRead == kEmployees; }});
    state.counters["rows"] = read;
}
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "导入" of the employee file into the emptied grid (0: dBase, 1: text);
// held_MB is what the imported rows keep. The yardstick does the same work
// but for the grid: it reads the same file, decodes its GBK text and splits
// it into rows in memory (splitFile).
void BM_Import(benchmark::State& state)
{
    if (!ensureEmployees())
        return state.SkipWithError("no employees");
    const bool dbf = state.range(0) == 0;
    const QString file = employeeFile(dbf ? pf::SaveAsType::DBase3 : pf::SaveAsType::Text);
    records::TransferWindow* w = openWindow("w_yg_drdc");
    SplitRows split;
    // Both sides hold the file's values: every 97th row compared.
    const auto sameAsOurs = [&] {
        const pf::DataStore& s = w->importGrid()->store();
        if (split.rows() != kEmployees || s.rowCount() != kEmployees || split.columns != s.def().columns.size())
            return false;
        for (int r = 0; r < kEmployees; r += 97)
            for (int c = 0; c < split.columns; ++c) {
                const pf::Column& col = s.def().columns[c];
                if (!sameValue(col.type, split.value(r, c), pf::DataStore::valueToText(col, s.item(r + 1, c))))
                    return false;
            }
        return true;
    };
    bench::versus(state, {.setUp =
                              [&] {
                                  press(w, "cb_2");
                                  w->importGrid()->store().reset();
                                  pf::MessageBoxScript::take();
                                  pf::FileDialogScript::choose(file);
                              },
                          .ours = [&] { press(w, "cb_3"); },
                          .yardstick =
                              [&] {
                                  split = SplitRows();
                                  split = splitFile(file, dbf);
                              },
                          .check =
                              [&] {
                                  return w->importGrid()->store().rowCount() == kEmployees
                                         && lastBox() == QStringLiteral("用户导入成功!共%1条数据。").arg(kEmployees);
                              },
                          .yardCheck = sameAsOurs,
                          .yardFailure = "the split rows and the grid's differ"});
    state.counters["KB_a_row"] = state.counters["held_MB"] * 1024.0 / kEmployees;
    state.SetLabel(dbf ? "dbf" : "txt");
    closeWindows();
}
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "删除旧记录", "导入" of the dBase file, "存盘": the table replaced, in one
// transaction. The yardstick: the sqlite3 tool replacing the rows of the
// same indexed table by the same rows in one transaction (its .import of the
// text it wrote of them). After each side the table holds the file's rows,
// every value, as the tool's text has them.
void BM_ReplaceTable(benchmark::State& state)
{
    if (!ensureEmployees())
        return state.SkipWithError("no employees");
    const QString file = employeeFile(pf::SaveAsType::DBase3);
    const QString text = toolText();
    const Rows expected = textFileRows(text, false).mid(1);
    records::TransferWindow* w = nullptr;
    double phases[3] = {};
    bench::versus(state,
                  {.setUp =
                       [&] {
                           w = openWindow("w_yg_drdc");
                           pf::MessageBoxScript::take();
                           pf::FileDialogScript::choose(file);
                       },
                   .ours =
                       [&] {
                           QElapsedTimer t;
                           t.start();
                           press(w, "cb_2");
                           phases[0] = t.restart() / 1e3;
                           press(w, "cb_3");
                           phases[1] = t.restart() / 1e3;
                           press(w, "cb_4");
                           phases[2] = t.restart() / 1e3;
                       },
                   .tearDown = closeWindows,
                   .yardstick =
                       [&] {
                           sqlite3Tool(g_database, {QStringLiteral("begin"), QStringLiteral("delete from main"),
                                                    QStringLiteral(".mode tabs"),
                                                    QStringLiteral(".import --skip 1 ") + text + QStringLiteral(" main"),
                                                    QStringLiteral("commit")});
                       },
                   .check =
                       [&] { return lastBox() == QStringLiteral("数据保存成功!") && sameRows(tableRows(), expected); },
                   .yardCheck = [&] { return sameRows(tableRows(), expected); }});
    state.counters["rows"] = double(rowsIn(QStringLiteral("main")));
    // The last round's steps, in seconds.
    state.counters["delete_s"] = phases[0];
    state.counters["import_s"] = phases[1];
    state.counters["save_s"] = phases[2];
    // The tool's import leaves texts where the table held NULL: the rows
    // as they were, for the benchmarks after this one.
    fill(QStringLiteral("main"), data::mainColumns(), kEmployees, employee);
}
BENCHMARK(BM_ReplaceTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "导出" of a window's table (0: dBase, 1: text, 2: Excel); the yardstick:
// the sqlite3 tool writing the same rows as text. Each file is read back
// (the dBase file by its header, the workbook by xlrd) and must hold every
// row of the table, value by value, under the headings.
void exportVersus(benchmark::State& state, const char* window, const pf::DataDef& def, const QString& name)
{
    const char* kinds[] = {"dbf", "txt", "xls"};
    const int kind = int(state.range(0));
    const QString file = inFolder(name + u'.' + QString::fromLatin1(kinds[kind]));
    const QString text = inFolder(name + QStringLiteral("-sqlite3.txt"));
    QStringList columns;
    for (const pf::Column& c : def.columns)
        columns << c.name;
    const Rows expected = tableRows(def.updateTable, columns);
    records::TransferWindow* w = openWindow(window);
    const auto written = [&] {
        switch (kind) {
        case 0:
            return sameRows(dbfRows(file), expected, def);
        case 1:
            return sameRows(withoutHeadings(textFileRows(file, true), def), expected, def);
        default:
            return sameRows(withoutHeadings(xlsRows(file, int(columns.size())), def), expected, def);
        }
    };
    bench::versus(state, {.setUp =
                              [&] {
                                  QFile::remove(file);
                                  QFile::remove(text);
                                  pf::MessageBoxScript::take();
                                  pf::FileDialogScript::choose(file);
                              },
                          .ours = [&] { press(w, "cb_5"); },
                          .yardstick =
                              [&] {
                                  sqlite3Tool(g_database, {QStringLiteral(".mode tabs"), QStringLiteral(".headers on"),
                                                           QStringLiteral(".once ") + text,
                                                           QStringLiteral("select * from ") + def.updateTable});
                              },
                          .check = [&] { return lastBox() == QStringLiteral("文件保存成功!") && written(); },
                          .yardCheck =
                              [&] {
                                  const Rows rows = textFileRows(text, false);
                                  return !rows.isEmpty() && rows.first() == columns.join(u'\t')
                                         && sameRows(rows.mid(1), expected, def);
                              }});
    state.SetLabel(kinds[kind]);
    state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
    closeWindows();
}

// "导出" of the 100,000 employees.
void BM_Export(benchmark::State& state)
{
    if (!ensureEmployees())
        return state.SkipWithError("no employees");
    exportVersus(state, "w_yg_drdc", data::dw_drdc_ry(), QStringLiteral("export"));
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// "导出" of the 1,000,000 leave records: peak_MB is what the export takes
// above the rows the window holds.
void BM_LeaveExport(benchmark::State& state)
{
    if (!ensureLeaveRecords())
        return state.SkipWithError("no leave records");
    exportVersus(state, "w_xj_drdc", data::dw_drdc_xj(), QStringLiteral("leave-export"));
}
BENCHMARK(BM_LeaveExport)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// "休假数据导入导出" opens over 1,000,000 leave records, then closes;
// held_MB is what is still held after the close. The yardstick reads every
// value of the same rows with SQLite's library; the second one reads them
// through the same ODBC driver in blocks (odbc_ms).
void BM_LeaveOpen(benchmark::State& state)
{
    if (!ensureLeaveRecords())
        return state.SkipWithError("no leave records");
    bench::Native sqlite;
    bench::Odbc odbc;
    const QString all = QStringLiteral("select %1 from xjxxb").arg(data::xjxxbColumns().join(QStringLiteral(", ")));
    records::TransferWindow* w = nullptr;
    int rows = 0, read = 0, odbcRead = 0;
    bench::StepMemory life; // from before the open to after the close
    double afterClose = 0;
    bench::versus(state, {.setUp = [&] { life.start(); },
                          .ours =
                              [&] {
                                  w = openWindow("w_xj_drdc");
                                  rows = w ? w->exportGrid()->store().rowCount() : 0;
                              },
                          .tearDown =
                              [&] {
                                  closeWindows();
                                  afterClose = std::max(afterClose, life.heldMB());
                              },
                          .yardstick = [&] { read = sqlite.run(all); },
                          .check = [&] { return rows == kLeaveRecords; },
                          .yardCheck = [&] { return read == kLeaveRecords; },
                          .odbc = [&] { odbcRead = odbc.run(all); },
                          .odbcCheck = [&] { return odbcRead == kLeaveRecords; }});
    state.counters["after_close_MB"] = afterClose;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LeaveOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// "删除旧记录" and "导入" of 100,000 employees in a shown window with the
// accessibility bridge active, as a screen-reader user has it.
void BM_BridgeDeleteAndImport(benchmark::State& state)
{
    if (!ensureEmployees())
        return state.SkipWithError("no employees");
    const QString file = employeeFile(pf::SaveAsType::DBase3);
    // The bridge comes up once the application has met the session's bus.
    openWindow("w_yg_drdc");
    for (int i = 0; i < 20 && !QAccessible::isActive(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    closeWindows();
    if (!QAccessible::isActive())
        return state.SkipWithError("the accessibility bridge is not active (see the file's comment)");
    records::TransferWindow* w = nullptr;
    bench::versus(state, {.setUp =
                              [&] {
                                  w = openWindow("w_yg_drdc");
                                  QCoreApplication::processEvents();
                                  pf::MessageBoxScript::take();
                                  pf::FileDialogScript::choose(file);
                              },
                          .ours =
                              [&] {
                                  press(w, "cb_2");
                                  press(w, "cb_3");
                              },
                          .tearDown = closeWindows,
                          .check = [&] { return w->importGrid()->store().rowCount() == kEmployees; }});
}
BENCHMARK(BM_BridgeDeleteAndImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, prepare);
}
