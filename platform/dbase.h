#pragma once
// dBase III tables (.dbf) through shapelib: version byte 0x03, the GBK code
// page mark, C fields space-padded, N fields right-aligned with NULL as
// blanks. Values are taken and handed over field by position.
#include "platform/datastore_fetch.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pf::dbase {

struct Field {
    QString name;    // at most 10 characters
    char type = 'C'; // 'C' or 'N'
    int width = 1;   // bytes: GBK bytes for C, characters for N
    int decimals = 0;
};

// The value of a row's field (both counted from 0) as it is held: a text for
// a C field, a number or NULL for an N field. A text it points to stays
// valid until the next call.
using Cell = std::function<BoundValue(int row, int field)>;

// Writes `rows` records, each to the file as it is made. Fails, leaving
// whatever file was at `path` as it was and no other, when the file cannot
// be written, a text has no GBK form or is wider than its field, or a number
// does not fit its field.
bool write(const QString& path, const QList<Field>& fields, int rows, const Cell& cell, QString* error);

enum class ReadResult { Ok, CannotOpen, Empty, NotDbase3, Stopped, NulByte };

// Hands each record that is not marked deleted to `record` as the GBK bytes
// of its fields, valid during the call; `record` returns false to stop. A C
// value loses its trailing blanks, any other value its blanks on both sides;
// a character cut in two at the field's end is handed over as it stands. A
// record holding a NUL byte in any field stops the read there (NulByte):
// fields are padded with blanks, and no text of ours holds one.
ReadResult read(const QString& path, const std::function<bool(const std::vector<QByteArrayView>& fields)>& record,
                int* fieldCount = nullptr);

} // namespace pf::dbase
