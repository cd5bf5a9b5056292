#pragma once

#include "export/plainnumber.h"

#include <QString>

// The unit a value cell names after its number.
enum class ImportUnit { None, Celsius, Fahrenheit, RelativeHumidity };

// What a column of an imported table holds, found from its title.
enum class TableRole { None, Number, Time, Temperature, Humidity, DewPoint, WetBulb };

// How a plain number in the time column reads: by its size (10 digits
// epoch seconds, 13 digits epoch milliseconds, otherwise a spreadsheet
// serial), or as the title says.
enum class TimeNumbers { BySize, EpochSeconds, EpochMillis };

struct ColumnTitle
{
    TableRole role = TableRole::None;
    // The unit in the title's brackets or after its name; Unknown when it
    // names something that is no unit this program reads.
    enum Unit { NoUnit, Celsius, Fahrenheit, RelativeHumidity, Unknown } unit = NoUnit;
    QString unitText;
    TimeNumbers timeNumbers = TimeNumbers::BySize;
};

// A title read case- and space-insensitively, in English or Chinese, with
// its unit in round, square or full-width brackets ("Temperature (℉)",
// "Temp [°C]", "温度（℃）") or after the name ("RH %", "temp_c").
ColumnTitle readColumnTitle(const QString &title);

// A value cell's text: "no value" words, a number with an optional unit,
// or something else.
struct CellNumber
{
    enum Kind { NoValue, Value, NotANumber } kind = NotANumber;
    double number = 0;
    ImportUnit unit = ImportUnit::None;
};

// Reads `size` bytes of UTF-8: empty, "NaN", "-", "--", "n/a" and "null" give
// no value; a decimal number ("." or a single "," as its decimal separator,
// an exponent allowed) with an optional unit ("℃", "°C", "C", "℉", "°F",
// "F", "%RH", "%") gives its value; anything else (hexadecimal, "inf",
// thousands separators, another unit) is no number. Plain numbers, nearly
// every cell of a large table, are read inline; the rest by
// readOtherCellNumber().
CellNumber readOtherCellNumber(const char *text, int size);
inline CellNumber readCellNumber(const char *text, int size)
{
    CellNumber result;
    if (size < 64 && quickPlainNumber(text, size, &result.number)) {
        result.kind = CellNumber::Value;
        return result;
    }
    return readOtherCellNumber(text, size);
}
