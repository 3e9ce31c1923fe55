#pragma once
// Excel 97 workbooks (.xls): BIFF8 records of our own in an OLE2 compound
// file written with libgsf. A sheet holds 65,536 rows, so the rows go on
// as many sheets as they need, each beginning with the heading row.
//
// The workbook goes to disk as its rows are made. A text cell holds its
// text itself (LABEL, which the readers take in BIFF8 as in BIFF5), so no
// table of the workbook's texts is built first; only a text longer than a
// LABEL holds (255 characters) goes into the shared strings.
#include "platform/datastore_fetch.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pf::xls {

// A row's value (both counted from 0) as it is held: a text, a number, or
// NULL (or an empty text) for a blank cell. A text it points to stays valid
// until the next call.
using Cell = std::function<BoundValue(int row, int column)>;

// Fails, leaving whatever file was at `path` as it was and no other, when
// the file cannot be written.
bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell, QString* error);

// Rows of one sheet, the heading row included.
inline constexpr int kSheetRows = 65536;

} // namespace pf::xls
