#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// A CSV file as rows of cells in the layout the .xls import reads: the header
// row as texts, then per data row the number, the time as a QDateTime when it
// reads as "yyyy-MM-dd hh:mm:ss" (its text otherwise), and the four values as
// "<number> <unit>" texts with the unit the header names for the column
// ("Temperature (℉)"), ℃ or %RH when it names none.
//
// Read alike: this program's CSV (",", "." decimal point) and the common
// variants: ";" as separator with "," as decimal comma, a UTF-8 byte-order
// mark, quoted fields (RFC 4180), CRLF, LF or CR line ends. Empty lines are
// skipped.
struct CsvTable
{
    // False for anything that is not a table: an unreadable or empty file,
    // bytes that are not UTF-8 text, a first row without a separator.
    bool ok = false;
    // Reading stopped at a row with broken quoting; `rows` holds those before it.
    bool malformed = false;
    // Reading was cancelled through the progress callback.
    bool cancelled = false;
    QVector<QVector<QVariant>> rows;
};

namespace CsvReader {

// Told the bytes read so far and the total every few thousand rows;
// returning false stops the reading.
using Progress = std::function<bool(qint64 done, qint64 total)>;

CsvTable read(const QString &path, const Progress &progress = {});
CsvTable parse(const QByteArray &bytes, const Progress &progress = {});

// The unit a header title names in its last brackets, written as the .xls
// cells write it ("°F" and "F" give "℉"); `fallback` when it names none.
QString unitOfTitle(const QString &title, const QString &fallback);

}
