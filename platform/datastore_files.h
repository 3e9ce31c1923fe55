#pragma once
// A data store's rows to and from files: the import of dBase III and text
// files, and save as dBase III, text or Excel with the columns' headings.
// Files hold every column of the definition, in its order, by position.
#include "platform/datastore.h"

namespace pf {

enum class SaveAsType { DBase3, Text, Excel };

// What an import returns when it appends nothing.
enum ImportResult {
    ImportTooManyRows = 0,
    ImportNoRows = -1,
    ImportEmptyFile = -2,
    ImportBadArgument = -3,
    ImportBadValue = -4,
    ImportCannotOpen = -5,
    ImportNotText = -8,
    ImportNotDbase3 = -10,
};

// The most rows one import takes.
inline constexpr int kImportRowLimit = 500000;

// Reads the file (.dbf dBase III or .txt tab-separated text, by its suffix
// in any case) and appends its rows as new rows, each value converted to its
// column's type; a text longer than its column in GBK bytes (the update
// table's widths on the store's transaction) does not fit, and a value
// holding a NUL byte or a byte that is no GBK character, a number in any but
// the plain form, or a line or record whose key field holds nothing but
// blanks, is invalid input (ImportBadValue). A file that fails
// anywhere appends nothing; a file the program holds open (the database) is
// not opened. Returns the rows appended, or an ImportResult.
int importFile(DataStore& store, const QString& path, int maxRows = kImportRowLimit);

// Writes every row; 1, or -1 when the file could not be written or is one
// the program holds open (`error` then says why).
int saveAs(const DataStore& store, const QString& path, SaveAsType type, QString* error = nullptr);

} // namespace pf
