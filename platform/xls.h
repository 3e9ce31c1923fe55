#pragma once
// Excel 97 workbooks (.xls): BIFF8 records of our own in an OLE2 compound
// file written with libgsf. A sheet holds 65,536 rows, so the rows go on
// as many sheets as they need, each beginning with the heading row.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace pf::xls {

// A row's value (both counted from 0): a text, a number, or NULL for a
// blank cell.
using Cell = std::function<QVariant(int row, int column)>;

// Fails, leaving whatever file was at `path` as it was, when the file cannot
// be written.
bool write(const QString& path, const QStringList& heading, int rows, int columns, const Cell& cell,
           QString* error);

// Rows of one sheet, the heading row included.
inline constexpr int kSheetRows = 65536;

} // namespace pf::xls
