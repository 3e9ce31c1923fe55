#include "platform/datastore_fetch.h"
#include "platform/gbkcodec.h"

#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <vector>

namespace pf {

namespace {

// A longer text is read through Qt's driver, which has no such limit.
constexpr SQLULEN kMostTextChars = 4000;
// About this much buffer per block; a block holds at most kMostRows rows.
constexpr size_t kBlockBytes = size_t(1) << 20;
constexpr size_t kMostRows = 1024;
// Rows of the first block.
constexpr SQLULEN kFirstRows = 32;

enum class Kind { Text, Utf8Text, Integer, Real };

struct Buffer {
    Kind kind = Kind::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN width = 0;       // bytes of one cell
    char* cells = nullptr;  // in the block room, 8-byte aligned for the numeric kinds
    SQLLEN* indicators = nullptr;

    char* cell(size_t row) { return cells + row * size_t(width); }
};

// The room the columns of a block are bound to, kept from one read to the
// next: a read neither makes nor clears its block afresh, and the driver
// writes only the cells of the rows it gives. It grows to the largest block
// read (about kBlockBytes) and stays so. One a thread: a connection read
// on another thread at the same time has a room of its own.
class BlockRoom {
public:
    // Room for `block` rows of `buffers`, each column's cells and lengths
    // placed in it.
    void place(std::vector<Buffer>& buffers, size_t block)
    {
        static_assert(sizeof(SQLLEN) <= sizeof(quint64) && alignof(SQLLEN) <= alignof(quint64));
        size_t words = 0;
        for (const Buffer& b : buffers)
            words += (size_t(b.width) * block + 7) / 8 + block;
        if (words > m_words) {
            m_room = std::make_unique_for_overwrite<quint64[]>(words);
            m_words = words;
        }
        quint64* at = m_room.get();
        for (Buffer& b : buffers) {
            b.cells = reinterpret_cast<char*>(at);
            at += (size_t(b.width) * block + 7) / 8;
            b.indicators = reinterpret_cast<SQLLEN*>(at);
            at += block;
        }
    }

private:
    std::unique_ptr<quint64[]> m_room;
    size_t m_words = 0;
};

BlockRoom& blockRoom()
{
    thread_local BlockRoom room;
    return room;
}

// Where the driver reads a bound number and a bound value's length from at
// execution; texts live in the run's TextRoom.
struct Param {
    qint64 integer = 0;
    SQLINTEGER integer32 = 0;
    double real = 0;
    unsigned char bit = 0;
    SQLLEN indicator = 0;
};

// The texts of one run, written into room made for all of them at once, so
// that no text moves once it is bound: UTF-8 ending in a NUL where the driver
// keeps its texts so, else UTF-16.
class TextRoom {
public:
    explicit TextRoom(bool utf8) : m_utf8(utf8) {}
    bool utf8() const { return m_utf8; }

    void make(const BoundValues& values)
    {
        size_t room = 2;
        for (const BoundValue& v : values) {
            if (v.kind == BoundValue::Utf8)
                room += m_utf8 ? size_t(v.length) + 1 : (size_t(v.length) + 1) * sizeof(char16_t);
            else if (v.kind == BoundValue::Utf16)
                room += m_utf8 ? size_t(v.length) * 3 + 1 : (size_t(v.length) + 1) * sizeof(char16_t);
        }
        m_bytes.resize(room);
        m_next = m_bytes.data();
    }

    // The text as UTF-8 and its length in bytes, a NUL after it.
    const char* utf8Text(const BoundValue& v, qsizetype* bytes)
    {
        char* text = m_next;
        if (v.kind == BoundValue::Utf8) {
            copyBytes(text, v.text, size_t(v.length));
            m_next += v.length;
        } else {
            m_next = m_encoder.appendToBuffer(m_next, units(v));
        }
        *bytes = m_next - text;
        *m_next++ = '\0';
        return text;
    }

    // The text as UTF-16 and its length in units, a NUL after it.
    const char16_t* utf16Text(const BoundValue& v, qsizetype* count)
    {
        auto* text = reinterpret_cast<char16_t*>(m_next);
        char16_t* end = text;
        if (v.kind == BoundValue::Utf16) {
            copyBytes(text, v.text, size_t(v.length) * sizeof(char16_t));
            end += v.length;
        } else {
            const auto* bytes = reinterpret_cast<const unsigned char*>(v.text);
            const bool ascii = std::all_of(bytes, bytes + v.length, [](unsigned char b) { return b < 0x80; });
            if (ascii) {
                end = std::copy(bytes, bytes + v.length, end);
            } else {
                const QString s = QString::fromUtf8(v.text, v.length);
                copyBytes(text, s.utf16(), size_t(s.size()) * sizeof(char16_t));
                end += s.size();
            }
        }
        *count = end - text;
        *end++ = 0;
        m_next = reinterpret_cast<char*>(end);
        return text;
    }

private:
    // An empty text may have no address at all, which memcpy must not be given.
    static void copyBytes(void* to, const void* from, size_t n)
    {
        if (n > 0)
            std::memcpy(to, from, n);
    }

    // UTF-16 of the compact rows may sit at any address: read from a copy.
    QStringView units(const BoundValue& v)
    {
        if (m_units.size() < v.length)
            m_units.resize(v.length);
        copyBytes(m_units.data(), v.text, size_t(v.length) * sizeof(QChar));
        return QStringView(m_units.data(), v.length);
    }

    bool m_utf8;
    std::vector<char> m_bytes;
    char* m_next = nullptr;
    QList<QChar> m_units;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

class Statement {
public:
    explicit Statement(SQLHANDLE connection)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
            m_handle = SQL_NULL_HSTMT;
    }
    ~Statement()
    {
        if (m_handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT handle() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, i, state, &native, message, 1024, &length)))
            break;
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qBound<int>(0, length, 1023));
    }
    return texts.join(u' ');
}

// NULL as Qt's driver binds it: a null text or date is no value either.
bool boundAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

bool bindParams(SQLHSTMT st, const BoundValues& values, std::vector<Param>& params, TextRoom& texts)
{
    params.assign(values.size(), Param{});
    texts.make(values);
    static char16_t noText[1] = {0};
    for (size_t i = 0; i < values.size(); ++i) {
        const BoundValue& v = values[i];
        Param& p = params[i];
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLRETURN r = SQL_ERROR;
        switch (v.kind) {
        // A NULL of a number type is bound as a number, for a server that
        // types its parameters.
        case BoundValue::NullText:
            p.indicator = SQL_NULL_DATA;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, noText, 0, &p.indicator);
            break;
        case BoundValue::NullInteger:
            p.indicator = SQL_NULL_DATA;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0,
                                 &p.indicator);
            break;
        case BoundValue::NullReal:
            p.indicator = SQL_NULL_DATA;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0, &p.indicator);
            break;
        case BoundValue::Integer32:
            p.integer32 = SQLINTEGER(v.integer);
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &p.integer32, 0, nullptr);
            break;
        case BoundValue::Integer:
            p.integer = v.integer;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, nullptr);
            break;
        case BoundValue::Real:
            p.real = v.real;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0, nullptr);
            break;
        case BoundValue::Bit:
            p.bit = v.integer ? 1 : 0;
            r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 0, 0, &p.bit, 0, nullptr);
            break;
        case BoundValue::Utf8:
        case BoundValue::Utf16:
            if (texts.utf8()) {
                qsizetype bytes = 0;
                const char* text = texts.utf8Text(v, &bytes);
                // Told that the text ends in its NUL, the driver reads it
                // where it is; told its length, it copies it first.
                p.indicator = std::memchr(text, 0, size_t(bytes)) ? SQLLEN(bytes) : SQL_NTS;
                r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     SQLULEN(qMax<qsizetype>(1, bytes)), 0, const_cast<char*>(text), SQLLEN(bytes),
                                     &p.indicator);
            } else {
                qsizetype count = 0;
                const char16_t* text = texts.utf16Text(v, &count);
                p.indicator = SQLLEN(count) * SQLLEN(sizeof(SQLWCHAR));
                r = SQLBindParameter(st, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                     SQLULEN(qMax<qsizetype>(1, count)), 0, const_cast<char16_t*>(text), p.indicator,
                                     &p.indicator);
            }
            break;
        }
        if (!SQL_SUCCEEDED(r))
            return false;
    }
    return true;
}

// A text as the compact rows or a binding hold it: UTF-8 bytes, or UTF-16
// units at any address. An empty text stays a text: a null QString would be
// bound as NULL.
QString heldText(bool utf8, const char* text, qsizetype length)
{
    if (length == 0)
        return QString(QLatin1StringView(""));
    if (utf8)
        return QString::fromUtf8(text, length);
    QString s(length, Qt::Uninitialized);
    std::memcpy(s.data(), text, size_t(length) * sizeof(QChar));
    return s;
}

// A bound value as Qt's driver takes it.
QVariant variantOf(const BoundValue& v)
{
    switch (v.kind) {
    case BoundValue::NullText:
        return QVariant(QMetaType::fromType<QString>());
    case BoundValue::NullInteger:
        return QVariant(QMetaType::fromType<qlonglong>());
    case BoundValue::NullReal:
        return QVariant(QMetaType::fromType<double>());
    case BoundValue::Integer32:
        return int(v.integer);
    case BoundValue::Integer:
        return qlonglong(v.integer);
    case BoundValue::Real:
        return v.real;
    case BoundValue::Bit:
        return v.integer != 0;
    case BoundValue::Utf8:
    case BoundValue::Utf16:
        break;
    }
    return heldText(v.kind == BoundValue::Utf8, v.text, v.length);
}

BoundValues boundValues(const Binds& binds, QVariantList* keep)
{
    BoundValues out;
    out.reserve(size_t(binds.size()));
    for (const QVariant& v : binds)
        out.push_back(boundValue(v, keep));
    return out;
}

// SQLite keeps its texts in UTF-8, and its driver makes a wide copy of every
// value asked for as wide text: take them as they are kept.
bool textIsUtf8(SQLHANDLE connection)
{
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DRIVER_NAME, name, sizeof name, &length)))
        return false;
    return QByteArray(reinterpret_cast<const char*>(name)).contains("sqlite3odbc");
}

// The buffer of a result column, as Qt's driver would type its value; false
// for a type this path does not read.
bool describe(SQLHSTMT st, SQLUSMALLINT column, bool utf8, Buffer* b)
{
    SQLWCHAR name[256];
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeColW(st, column, name, 256, &nameLength, &type, &size, &digits, &nullable)))
        return false;
    const auto fixed = [b](Kind kind, SQLSMALLINT cType, SQLLEN width) {
        b->kind = kind;
        b->cType = cType;
        b->width = width;
        return true;
    };
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: {
        const SQLULEN chars = size == 0 || size > kMostTextChars ? kMostTextChars : size;
        // Twice the declared width and a terminator: SQLite keeps a text
        // longer than its column's declared width.
        if (utf8)
            return fixed(Kind::Utf8Text, SQL_C_CHAR, SQLLEN(chars * 2 * 3 + 1));
        return fixed(Kind::Text, SQL_C_WCHAR, SQLLEN((chars * 2 + 1) * sizeof(SQLWCHAR)));
    }
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIT:
    case SQL_BIGINT:
        return fixed(Kind::Integer, SQL_C_SBIGINT, sizeof(qint64));
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return fixed(Kind::Real, SQL_C_DOUBLE, sizeof(double));
    default:
        return false;
    }
}

} // namespace

namespace {
// Rows are copied into chunks growing to about this size; a longer row gets
// its own.
constexpr size_t kFirstChunkBytes = 4096;
constexpr size_t kChunkBytes = size_t(1) << 20;

quint64 readVarint(const char*& p)
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = quint8(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}

// Past one value.
const char* skipCell(const char* p)
{
    const quint8 tag = quint8(*p++);
    switch (tag) {
    case 1: // Integer
        readVarint(p);
        return p;
    case 2: // Real
        return p + sizeof(double);
    case 3: { // Utf8
        const quint64 bytes = readVarint(p);
        return p + bytes;
    }
    case 4: { // Utf16
        const quint64 units = readVarint(p);
        return p + units * sizeof(QChar);
    }
    default:
        return p;
    }
}
} // namespace

const char* FetchedRows::cellAt(int row, int col) const
{
    const char* p = m_rowStart[size_t(row)];
    int c = 0;
    if (row == m_lastRow && col >= m_lastCol) {
        p = m_lastEnd;
        c = m_lastCol;
    }
    for (; c < col; ++c)
        p = skipCell(p);
    return p;
}

FetchedRows::Cell FetchedRows::cell(int row, int col) const
{
    Cell c;
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_columns)
        return c;
    const char* p = cellAt(row, col);
    m_lastRow = row;
    m_lastCol = col + 1;
    m_lastEnd = skipCell(p);
    c.tag = Tag(quint8(*p++));
    switch (c.tag) {
    case Integer: {
        const quint64 z = readVarint(p);
        c.integer = qint64(z >> 1) ^ -qint64(z & 1);
        break;
    }
    case Real:
        std::memcpy(&c.real, p, sizeof c.real);
        break;
    case Utf8:
    case Utf16:
        c.length = qsizetype(readVarint(p));
        c.text = p;
        break;
    default:
        c.tag = Null;
    }
    return c;
}

QVariant FetchedRows::value(int row, int col) const
{
    const Cell c = cell(row, col);
    switch (c.tag) {
    case Integer:
        return qlonglong(c.integer);
    case Real:
        return c.real;
    case Utf8:
    case Utf16:
        break;
    default:
        return {};
    }
    return heldText(c.tag == Utf8, c.text, c.length);
}

bool FetchedRows::isNull(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_columns)
        return true;
    return quint8(*cellAt(row, col)) == Null;
}

// A new chunk for the row being filled, which moves on to it: rows are
// written straight into the chunk they stay in.
char* FetchedRows::moreRoom(size_t n)
{
    const size_t need = m_rowLength + n;
    // Small at first, for the many short lists a program reads.
    m_chunkSize = qMax(qBound(kFirstChunkBytes, m_chunkSize * 2, kChunkBytes), need);
    auto chunk = std::make_unique_for_overwrite<char[]>(m_chunkSize);
    if (m_rowLength > 0)
        std::memcpy(chunk.get(), m_chunks.back().get() + m_chunkUsed, m_rowLength);
    m_chunks.push_back(std::move(chunk));
    m_chunkUsed = 0;
    m_rowLength = need;
    return m_chunks.back().get() + need - n;
}

namespace {

int varintLength(quint64 v)
{
    int n = 1;
    for (; v >= 0x80; v >>= 7)
        ++n;
    return n;
}

// A tag and the varint after it, written at `out`.
void writeTagged(char* out, FetchedRows::Tag tag, quint64 v)
{
    *out++ = char(tag);
    for (; v >= 0x80; v >>= 7)
        *out++ = char(quint8(v) | 0x80);
    *out = char(v);
}

} // namespace

void FetchedRows::addNull()
{
    *room(1) = char(Null);
}

void FetchedRows::addInteger(qint64 v)
{
    const quint64 zigzag = (quint64(v) << 1) ^ quint64(v >> 63); // small magnitudes, few bytes
    writeTagged(room(size_t(1 + varintLength(zigzag))), Integer, zigzag);
}

void FetchedRows::addReal(double v)
{
    char* at = room(1 + sizeof v);
    *at = char(Real);
    std::memcpy(at + 1, &v, sizeof v);
}

void FetchedRows::addText(Tag tag, const char* text, size_t bytes, quint64 length)
{
    const size_t head = size_t(1 + varintLength(length));
    char* at = room(head + bytes);
    writeTagged(at, tag, length);
    if (bytes > 0)
        std::memcpy(at + head, text, bytes);
}

void FetchedRows::addUtf8(const char* text, qsizetype bytes)
{
    addText(Utf8, text, size_t(bytes), quint64(bytes));
}

void FetchedRows::addUtf16(const char* text, qsizetype units)
{
    addText(Utf16, text, size_t(units) * sizeof(QChar), quint64(units));
}

void FetchedRows::endRow()
{
    room(0); // a row of no columns has its place too
    m_rowStart.push_back(m_chunks.back().get() + m_chunkUsed);
    m_chunkUsed += m_rowLength;
    m_rowLength = 0;
}

void FetchedRows::addValue(const QVariant& v)
{
    if (v.isNull())
        return addNull();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return addInteger(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return addReal(v.toDouble());
    default: {
        const QString text = v.toString();
        addUtf16(reinterpret_cast<const char*>(text.constData()), text.size());
    }
    }
}

void FetchedRows::clear()
{
    m_rowLength = 0;
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = 0;
    m_rowStart.clear();
    m_rowStart.shrink_to_fit();
    m_lastRow = -1;
}

struct PreparedStatement::Handle {
    SQLHANDLE connection = nullptr;
    std::unique_ptr<Statement> statement;
    // On the SQLite driver: texts go as UTF-8, and the write is one the
    // driver keeps compiled, whose rows changed are the rows it returns.
    bool sqlite = false;
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status;
};

namespace {

// The SQLite driver compiles a write anew at every run, which for a batch of
// many rows costs as much as the write itself; a select it compiles once and
// keeps. A write that starts with a WITH clause it takes for a select, so
// the statement is compiled once; RETURNING gives a row for every row the
// write changed, as the count of rows changed that a select does not give.
QString keptWrite(const QString& sql)
{
    return QStringLiteral("with kept as (select 1) ") + sql + QStringLiteral(" returning 1");
}

bool isWrite(const QString& sql)
{
    const QString head = sql.trimmed().left(6);
    return head.compare(QLatin1String("insert"), Qt::CaseInsensitive) == 0
           || head.compare(QLatin1String("update"), Qt::CaseInsensitive) == 0
           || head.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
}

// The rows a kept write returned, read in blocks; -1 on a failure.
SQLLEN returnedRows(SQLHSTMT st, SQLULEN& fetched, const std::vector<SQLUSMALLINT>& status)
{
    SQLLEN rows = 0;
    for (;;) {
        fetched = 0;
        const SQLRETURN r = SQLFetchScroll(st, SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            return rows;
        if (!SQL_SUCCEEDED(r))
            return -1;
        for (SQLULEN i = 0; i < fetched && i < status.size(); ++i)
            if (status[i] == SQL_ROW_SUCCESS || status[i] == SQL_ROW_SUCCESS_WITH_INFO)
                ++rows;
    }
}

} // namespace

PreparedStatement::PreparedStatement(Transaction& t, QString sql)
    : m_t(t), m_sql(std::move(sql)), m_handle(std::make_unique<Handle>())
{
}

PreparedStatement::~PreparedStatement() = default;

bool PreparedStatement::execute(const Binds& binds)
{
    QVariantList keep;
    return execute(boundValues(binds, &keep));
}

bool PreparedStatement::execute(const BoundValues& values)
{
    m_t.SQLNRows = 0;
    if (!m_t.odbcConnection()) {
        Binds binds;
        for (const BoundValue& v : values)
            binds << variantOf(v);
        return m_t.execute(m_sql, binds);
    }
    if (!m_t.startStatement())
        return false;
    const SQLHANDLE connection = m_t.odbcConnection();
    if (!connection) {
        m_t.statementFailed(QStringLiteral("The connection to the database was lost."));
        return false;
    }
    // Compiled once, on the connection it runs on (a new one after a reconnect).
    Handle& h = *m_handle;
    if (h.connection != connection || !h.statement) {
        h.statement = std::make_unique<Statement>(connection);
        h.connection = connection;
        const SQLHSTMT st = h.statement->handle();
        if (st == SQL_NULL_HSTMT) {
            h.statement.reset();
            m_t.statementFailed(diagnostics(SQL_HANDLE_DBC, connection));
            return false;
        }
        h.sqlite = textIsUtf8(connection) && isWrite(m_sql);
        const QString text = h.sqlite ? keptWrite(m_sql) : m_sql;
        const SQLRETURN r =
            SQLPrepareW(st, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())), SQL_NTS);
        if (!SQL_SUCCEEDED(r)) {
            m_t.statementFailed(diagnostics(SQL_HANDLE_STMT, st));
            h.statement.reset();
            return false;
        }
        if (h.sqlite) {
            const SQLULEN block = 1024;
            h.status.assign(block, SQL_ROW_NOROW);
            SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &h.fetched, 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, h.status.data(), 0);
        }
    }
    const SQLHSTMT st = h.statement->handle();
    SQLFreeStmt(st, SQL_RESET_PARAMS);
    std::vector<Param> params;
    TextRoom texts(h.sqlite);
    SQLRETURN r = SQL_ERROR;
    if (bindParams(st, values, params, texts))
        r = SQLExecute(st);
    // A statement that changes no row answers SQL_NO_DATA.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
        m_t.statementFailed(diagnostics(SQL_HANDLE_STMT, st));
        SQLFreeStmt(st, SQL_CLOSE);
        return false;
    }
    SQLLEN changed = 0;
    if (h.sqlite) {
        changed = returnedRows(st, h.fetched, h.status);
        if (changed < 0) {
            m_t.statementFailed(diagnostics(SQL_HANDLE_STMT, st));
            SQLFreeStmt(st, SQL_CLOSE);
            return false;
        }
    } else if (r != SQL_NO_DATA && !SQL_SUCCEEDED(SQLRowCount(st, &changed))) {
        changed = 0;
    }
    SQLFreeStmt(st, SQL_CLOSE);
    m_t.SQLCode = 0;
    m_t.SQLErrText.clear();
    m_t.SQLNRows = long(qMax<SQLLEN>(changed, 0));
    return true;
}

bool executeOnConnection(Transaction& t, const QString& sql, const Binds& binds)
{
    return PreparedStatement(t, sql).execute(binds);
}

bool executeOnConnection(Transaction& t, const QString& sql, const BoundValues& values)
{
    return PreparedStatement(t, sql).execute(values);
}

BoundValue BoundValue::ofText(const FetchedRows::Cell& c)
{
    BoundValue v;
    v.kind = c.tag == FetchedRows::Utf8 ? Utf8 : Utf16;
    v.text = c.text;
    v.length = c.length;
    return v;
}

BoundValue boundValue(const QVariant& v, QVariantList* keep)
{
    BoundValue b;
    if (boundAsNull(v)) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            b.kind = BoundValue::NullInteger;
            break;
        case QMetaType::Double:
            b.kind = BoundValue::NullReal;
            break;
        default:
            b.kind = BoundValue::NullText;
        }
        return b;
    }
    const QVariant* text = &v;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        b.kind = BoundValue::Integer32;
        b.integer = v.toInt();
        return b;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        b.kind = BoundValue::Integer;
        b.integer = v.toLongLong();
        return b;
    case QMetaType::Double:
    case QMetaType::Float:
        b.kind = BoundValue::Real;
        b.real = v.toDouble();
        return b;
    case QMetaType::Bool:
        b.kind = BoundValue::Bit;
        b.integer = v.toBool() ? 1 : 0;
        return b;
    case QMetaType::QString:
        break;
    default:
        keep->append(v.toString());
        text = &keep->constLast();
    }
    // The characters stay where the string keeps them, whatever moves the
    // variant that holds it.
    const auto* s = static_cast<const QString*>(text->constData());
    b.kind = BoundValue::Utf16;
    b.text = reinterpret_cast<const char*>(s->constData());
    b.length = s->size();
    return b;
}

int gbkBytes(const BoundValue& v)
{
    if (v.kind == BoundValue::Utf8)
        return gbkByteCountUtf8(v.text, v.length);
    if (v.kind != BoundValue::Utf16 || v.length == 0)
        return 0;
    QVarLengthArray<QChar, 256> units(v.length);
    std::memcpy(units.data(), v.text, size_t(v.length) * sizeof(QChar));
    return gbkByteCount(QStringView(units.data(), v.length));
}

FetchedRows compact(const QList<Row>& rows, int columns)
{
    FetchedRows out(columns);
    for (const Row& r : rows) {
        for (int c = 0; c < columns; ++c)
            out.addValue(r.value(c));
        out.endRow();
    }
    return out;
}

// The SQLite driver compiles a statement when it is prepared and keeps it
// for every run, so a select prepared once costs only its runs after. Each
// run's cursor is closed before the fetch returns: no read stays open, and
// every run reads what was last committed.
class KeptSelects {
public:
    explicit KeptSelects(SQLHANDLE connection) : m_connection(connection) {}
    ~KeptSelects()
    {
        for (const SQLHSTMT st : std::as_const(m_kept))
            SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
    KeptSelects(const KeptSelects&) = delete;
    KeptSelects& operator=(const KeptSelects&) = delete;

    SQLHANDLE connection() const { return m_connection; }

    // The select prepared for `sql`, prepared now if need be; null for any
    // other statement and when it cannot be prepared (it is then run as
    // ever, to fail with the driver's own words).
    SQLHSTMT find(const QString& sql)
    {
        if (const SQLHSTMT st = m_kept.value(sql))
            return st;
        if (!isSelect(sql))
            return SQL_NULL_HSTMT;
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &st)))
            return SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(
                SQLPrepareW(st, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())), SQL_NTS))) {
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            return SQL_NULL_HSTMT;
        }
        // The program's selects are few; texts built from what an operator
        // typed are not, so the store never grows past a bound.
        if (m_kept.size() >= kMostKept) {
            for (const SQLHSTMT old : std::as_const(m_kept))
                SQLFreeHandle(SQL_HANDLE_STMT, old);
            m_kept.clear();
        }
        m_kept.insert(sql, st);
        return st;
    }

    void forget(const QString& sql)
    {
        if (const SQLHSTMT st = m_kept.take(sql))
            SQLFreeHandle(SQL_HANDLE_STMT, st);
    }

private:
    static constexpr qsizetype kMostKept = 64;

    static bool isSelect(const QString& sql)
    {
        const QString head = sql.trimmed().left(6);
        return head.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
    }

    SQLHANDLE m_connection;
    QHash<QString, SQLHSTMT> m_kept;
};

namespace {

// The connection's kept selects, made afresh for a connection other than the
// one they were prepared on.
KeptSelects* keptSelects(Transaction& t, SQLHANDLE connection)
{
    std::shared_ptr<KeptSelects>& kept = t.keptSelects();
    if (!kept || kept->connection() != connection)
        kept = std::make_shared<KeptSelects>(connection);
    return kept.get();
}

} // namespace

BlockFetch fetchInBlocks(Transaction& t, const QString& sql, const Binds& binds, FetchedRows* rows)
{
    *rows = FetchedRows();
    if (!t.startStatement())
        return BlockFetch::Failed;
    const SQLHANDLE connection = t.odbcConnection();
    if (!connection)
        return BlockFetch::NotOffered;
    const bool utf8 = textIsUtf8(connection);
    KeptSelects* kept = utf8 ? keptSelects(t, connection) : nullptr;
    const SQLHSTMT keptStatement = kept ? kept->find(sql) : SQL_NULL_HSTMT;
    std::optional<Statement> own;
    if (keptStatement == SQL_NULL_HSTMT)
        own.emplace(connection);
    const SQLHSTMT st = own ? own->handle() : keptStatement;
    if (st == SQL_NULL_HSTMT)
        return BlockFetch::NotOffered;
    // A kept statement leaves every run closed, its columns and values let
    // go; one that failed is prepared afresh next time.
    bool forget = false;
    const auto release = qScopeGuard([&] {
        if (own)
            return;
        if (forget) {
            kept->forget(sql);
            return;
        }
        SQLFreeStmt(st, SQL_CLOSE);
        SQLFreeStmt(st, SQL_UNBIND);
        SQLFreeStmt(st, SQL_RESET_PARAMS);
    });

    const auto fail = [&]() {
        *rows = FetchedRows();
        t.statementFailed(diagnostics(SQL_HANDLE_STMT, st));
        forget = true;
        return BlockFetch::Failed;
    };

    std::vector<Param> params;
    TextRoom texts(utf8);
    QVariantList keep;
    if (!bindParams(st, boundValues(binds, &keep), params, texts))
        return fail();
    SQLRETURN r = own ? SQLExecDirectW(st, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())), SQL_NTS)
                      : SQLExecute(st);
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        return fail();

    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st, &columns)))
        return fail();
    *rows = FetchedRows(qMax<SQLSMALLINT>(columns, 0));
    std::vector<Buffer> buffers(size_t(qMax<SQLSMALLINT>(columns, 0)));
    size_t rowBytes = sizeof(SQLUSMALLINT);
    for (SQLSMALLINT c = 0; c < columns; ++c) {
        if (!describe(st, SQLUSMALLINT(c + 1), utf8, &buffers[c]))
            return BlockFetch::NotOffered;
        rowBytes += size_t(buffers[c].width) + sizeof(SQLLEN);
    }
    if (columns > 0) {
        // Most reads are of a few rows: the first block is small, and only a
        // read that fills it goes on in blocks of the full size.
        const SQLULEN full = SQLULEN(qBound<size_t>(1, kBlockBytes / rowBytes, kMostRows));
        SQLULEN block = 0;
        SQLULEN fetched = 0;
        std::vector<SQLUSMALLINT> status;
        const auto bindBlock = [&](SQLULEN wanted) {
            SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(wanted), 0);
            // A driver may offer fewer rows a block than asked.
            SQLULEN granted = 0;
            block = SQL_SUCCEEDED(SQLGetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)) && granted >= 1
                        ? qMin(wanted, granted)
                        : 1;
            status.assign(block, SQL_ROW_NOROW);
            SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
            blockRoom().place(buffers, block);
            for (SQLSMALLINT c = 0; c < columns; ++c) {
                Buffer& b = buffers[c];
                if (!SQL_SUCCEEDED(SQLBindCol(st, SQLUSMALLINT(c + 1), b.cType, b.cells, b.width, b.indicators)))
                    return false;
            }
            return true;
        };
        if (!bindBlock(qMin(full, kFirstRows)))
            return fail();
        for (;;) {
            fetched = 0;
            r = SQLFetchScroll(st, SQL_FETCH_NEXT, 0);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                return fail();
            for (SQLULEN i = 0; i < fetched && i < block; ++i) {
                if (status[i] == SQL_ROW_NOROW)
                    continue;
                if (status[i] == SQL_ROW_ERROR)
                    return fail();
                for (Buffer& b : buffers) {
                    const SQLLEN n = b.indicators[i];
                    if (n == SQL_NULL_DATA) {
                        rows->addNull();
                        continue;
                    }
                    const char* cell = b.cell(i);
                    switch (b.kind) {
                    case Kind::Text:
                        if (n == SQL_NO_TOTAL || n < 0 || n > b.width - SQLLEN(sizeof(SQLWCHAR))) {
                            *rows = FetchedRows();
                            return BlockFetch::NotOffered;
                        }
                        rows->addUtf16(cell, n / 2);
                        break;
                    case Kind::Utf8Text:
                        if (n == SQL_NO_TOTAL || n < 0 || n > b.width - 1) {
                            *rows = FetchedRows();
                            return BlockFetch::NotOffered;
                        }
                        rows->addUtf8(cell, n);
                        break;
                    case Kind::Integer: {
                        qint64 v;
                        std::memcpy(&v, cell, sizeof v);
                        rows->addInteger(v);
                        break;
                    }
                    case Kind::Real: {
                        double v;
                        std::memcpy(&v, cell, sizeof v);
                        rows->addReal(v);
                        break;
                    }
                    }
                }
                rows->endRow();
            }
            if (fetched >= block && block < full && !bindBlock(full))
                return fail();
        }
    }
    t.SQLCode = rows->rowCount() == 0 ? 100 : 0;
    t.SQLErrText.clear();
    t.SQLNRows = rows->rowCount();
    return BlockFetch::Done;
}

} // namespace pf
