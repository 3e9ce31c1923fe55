#pragma once
// Tab-separated text files: GBK, one row a line ending in CR LF, one TAB
// between values.
#include "platform/datastore_fetch.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pf::tabtext {

// A row's value (both counted from 0) as it is held: a text, a number (a
// whole one in digits, any other in up to 15 significant digits) or NULL
// (nothing). A text it points to stays valid until the next call.
using Cell = std::function<BoundValue(int row, int column)>;

// Writes the heading line when `heading` is not empty, then `rows` lines of
// `columns` values, each line to the file as it is made. A TAB, CR or LF
// inside a value becomes a blank, so every line reads back as the row it
// was. Fails, leaving whatever file was at `path` as it was and no other,
// when the file cannot be written or a character has no GBK form.
bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error);

enum class ReadResult { Ok, CannotOpen, Empty, Stopped, NulByte };

// Hands every line to `line` as the GBK bytes of its values, valid during
// the call, the first line included; a line may end in CR LF or LF, and an
// empty line is no row. `line` returns false to stop. A line holding a NUL
// byte stops the read at that line (NulByte): no text of ours holds one.
ReadResult read(const QString& path, const std::function<bool(const std::vector<QByteArrayView>& values)>& line);

} // namespace pf::tabtext
