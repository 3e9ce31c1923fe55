#include "platform/datastore_files.h"
#include "platform/datastore_fetch.h"
#include "platform/dbase.h"
#include "platform/gbkcodec.h"
#include "platform/heldfiles.h"
#include "platform/tabtext.h"
#include "platform/xls.h"

#include <QFileInfo>
#include <algorithm>

namespace pf {

namespace {

constexpr int kLongWidth = 11;    // -2147483648
constexpr int kDecimalWidth = 19; // the widest number dBase III holds
constexpr int kMaxTextWidth = 254;

// The column's width in GBK bytes where the database bounds it, else 0.
int textWidth(const DataStore& store, const Column& c)
{
    // The widths belong to the transaction, so a store without one gives 0, which the import takes
    // as no limit and the dBase save as a width to be measured.
    Transaction* t = store.transObject();
    return t ? t->widths().width(store.def().updateTable, c.name) : 0;
}

// Whether GBK bytes hold nothing but the blanks trim() takes away: spaces,
// tabs, line ends and the full-width space.
bool onlyBlanks(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == ' ' || b == '\t' || b == '\r' || b == '\n')
            continue;
        if (b == '\xA1' && i + 1 < bytes.size() && bytes[i + 1] == '\xA1') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// A new value for every field of a line, or false when one does not fit, a
// byte is no character, a number is not in the plain form or a key field is
// empty once its blanks are taken away. The fields' GBK bytes go straight
// into the store's compact rows (ASCII as it is, other text decoded into the
// decoder's own buffer): no string is made a value.
class RowReader {
public:
    explicit RowReader(const DataStore& store) : rows(int(store.def().columns.size())), m_def(store.def())
    {
        for (const Column& c : m_def.columns) {
            m_widths << (c.type == ColType::Text ? textWidth(store, c) : 0);
            m_keys << m_def.keys.contains(c.name, Qt::CaseInsensitive);
        }
    }

    bool take(const std::vector<QByteArrayView>& fields)
    {
        if (qsizetype(fields.size()) != m_def.columns.size())
            return false;
        for (int i = 0; i < m_def.columns.size(); ++i) {
            const Column& c = m_def.columns[i];
            const QByteArrayView bytes = fields[size_t(i)];
            // A row without its key could never be found again.
            if (m_keys[i] && onlyBlanks(bytes))
                return false;
            const bool ascii = isAscii(bytes);
            // Decoded, such a byte would be dropped or read as another
            // character.
            if (!ascii && !gbkWellFormed(bytes))
                return false;
            if (c.type == ColType::Text && ascii) {
                if (m_widths[i] > 0 && bytes.size() > m_widths[i])
                    return false;
                rows.addUtf8(bytes.data(), bytes.size());
                continue;
            }
            const QStringView text = ascii ? widened(bytes) : m_gbk.decodeView(bytes);
            if (c.type == ColType::Text) {
                bool encodable = true;
                if (m_widths[i] > 0 && (gbkByteCount(text, &encodable) > m_widths[i] || !encodable))
                    return false;
                rows.addUtf16(reinterpret_cast<const char*>(text.data()), text.size());
                continue;
            }
            QVariant v;
            if (!DataStore::plainNumberToValue(c, text, &v))
                return false;
            rows.addValue(v);
        }
        rows.endRow();
        return true;
    }

    FetchedRows rows;

private:
    QStringView widened(QByteArrayView bytes)
    {
        m_ascii.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), m_ascii.begin());
        return QStringView(m_ascii.data(), m_ascii.size());
    }

    const DataDef& m_def;
    QList<int> m_widths;
    QList<bool> m_keys;
    GbkDecoder m_gbk;
    QList<QChar> m_ascii;
};

QList<dbase::Field> dbaseFields(const DataStore& store)
{
    QList<dbase::Field> fields;
    const QList<Column>& columns = store.def().columns;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        dbase::Field f;
        f.name = c.name;
        if (c.type == ColType::Long) {
            f.type = 'N';
            f.width = kLongWidth;
        } else if (c.type == ColType::Decimal) {
            f.type = 'N';
            f.width = kDecimalWidth;
            f.decimals = c.decimals;
        } else {
            f.width = textWidth(store, c);
            if (f.width <= 0) { // unbounded: as wide as its longest value
                f.width = 1;
                QVariantList keep;
                for (int r = 1; r <= store.rowCount(); ++r) {
                    f.width = qMax(f.width, gbkBytes(store.heldItem(r, i, &keep)));
                    keep.clear();
                }
            }
            f.width = qMin(f.width, kMaxTextWidth);
        }
        fields << f;
    }
    return fields;
}

QStringList headings(const DataDef& def)
{
    QStringList out;
    for (const Column& c : def.columns)
        out << c.heading;
    return out;
}

} // namespace

int importFile(DataStore& store, const QString& path, int maxRows)
{
    if (path.isEmpty() || store.def().columns.isEmpty() || maxRows < 1)
        return ImportBadArgument;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"dbf" && suffix != u"txt")
        return ImportNotText;
    if (heldOpen(path)) // the database itself, by a link or a name of its own
        return ImportCannotOpen;

    RowReader reader(store);
    bool tooMany = false, bad = false;
    auto take = [&](const std::vector<QByteArrayView>& values) {
        if (reader.rows.rowCount() >= maxRows) {
            tooMany = true;
            return false;
        }
        bad = !reader.take(values);
        return !bad;
    };
    if (suffix == u"dbf") {
        switch (dbase::read(path, take)) {
        case dbase::ReadResult::CannotOpen:
            return ImportCannotOpen;
        case dbase::ReadResult::Empty:
            return ImportEmptyFile;
        case dbase::ReadResult::NotDbase3:
            return ImportNotDbase3;
        case dbase::ReadResult::NulByte:
            return ImportBadValue;
        case dbase::ReadResult::Stopped:
        case dbase::ReadResult::Ok:
            break;
        }
    } else {
        switch (tabtext::read(path, take)) {
        case tabtext::ReadResult::CannotOpen:
            return ImportCannotOpen;
        case tabtext::ReadResult::Empty:
            return ImportEmptyFile;
        case tabtext::ReadResult::NulByte:
            return ImportBadValue;
        case tabtext::ReadResult::Stopped:
        case tabtext::ReadResult::Ok:
            break;
        }
    }
    if (tooMany)
        return ImportTooManyRows;
    if (bad)
        return ImportBadValue;
    const int n = reader.rows.rowCount();
    if (n == 0)
        return ImportNoRows;
    store.appendRows(std::move(reader.rows));
    return n;
}

int saveAs(const DataStore& store, const QString& path, SaveAsType type, QString* error)
{
    if (heldOpen(path)) {
        if (error)
            *error = QStringLiteral("%1 is in use by this program.").arg(path);
        return -1;
    }
    const DataDef& def = store.def();
    const int rows = store.rowCount();
    const int columns = int(def.columns.size());
    // Each value is read where the rows hold it; one that had to be
    // converted lives in `keep` until the writer asks for the next.
    QVariantList keep;
    const auto held = [&](int r, int c) {
        keep.clear();
        return store.heldItem(r + 1, c, &keep);
    };
    bool ok = false;
    switch (type) {
    case SaveAsType::DBase3:
        ok = dbase::write(path, dbaseFields(store), rows, held, error);
        break;
    case SaveAsType::Text:
        ok = tabtext::write(path, headings(def), rows, columns, held, error);
        break;
    case SaveAsType::Excel:
        ok = xls::write(path, headings(def), rows, columns, held, error);
        break;
    }
    return ok ? 1 : -1;
}

} // namespace pf
