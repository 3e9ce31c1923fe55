#pragma once
// Text as the rest of the system sees it: lengths and positions in GBK bytes,
// blanks trimmed, dates as "yyyy/mm/dd", record keys from the clock.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace pf {

QByteArray toGbk(const QString& s);
QString fromGbk(const QByteArray& bytes);

// Length in GBK bytes: a Chinese character counts 2, ASCII 1.
int gbkLen(const QString& s);

// Bytes [start, start+count) of the GBK form, 1-based like the runtime's Mid.
// A cut through a double-byte character keeps the raw byte; decoding may then
// give a replacement character, which callers walking bytes expect.
QByteArray gbkMidBytes(const QString& s, int start, int count);

// What an input bound to a text column takes of `s`: the characters that
// have a GBK form, in order, up to `bytes` GBK bytes (less than 0: no
// limit), cut at a whole character. A character without a form is left out
// and the rest kept.
QString gbkTaken(const QString& s, int bytes);

// Leading and trailing blanks removed (spaces, tabs, line ends, full-width space).
QString trim(const QString& s);

// "yyyy/mm/dd"
QString dateText(const QDate& d);
// Parses "yyyy/mm/dd" strictly; invalid QDate otherwise.
QDate parseDateText(const QString& s);

// Record key: prefix + yymmddhhmmss of the platform clock (or of `at`), 13 characters.
QString recordKey(QChar prefix);
QString recordKey(QChar prefix, const QDateTime& at);

// Plain conversion of a number to text as the runtime does: 7, 4.5, -1.
QString numberText(double v);

} // namespace pf
