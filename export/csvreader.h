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
    // Reading was cancelled by the sink.
    bool cancelled = false;
    QVector<QVector<QVariant>> rows;
};

namespace CsvReader {

// Takes the rows in chunks of a few thousand, each led by the header row (as
// parseImportedRows reads them), with the bytes read so far and the total;
// returning false stops the reading (cancelled).
using ChunkSink = std::function<bool(const QVector<QVector<QVariant>> &chunk, qint64 done, qint64 total)>;

// The table's rows go to `sink`; the result's `rows` stay empty.
CsvTable readInChunks(const QString &path, const ChunkSink &sink);
CsvTable parseInChunks(const QByteArray &bytes, const ChunkSink &sink);
// All rows at once, for small files.
CsvTable parse(const QByteArray &bytes);

// The unit a header title names in its last brackets, written as the .xls
// cells write it ("°F" and "F" give "℉"); `fallback` when it names none.
QString unitOfTitle(const QString &title, const QString &fallback);

}
