#pragma once

#include <QDateTime>
#include <QVariant>
#include <QVector>

// One data row of an imported sheet, temperatures in degrees Celsius.
struct ImportedReading
{
    int storeNo = 0;
    QDateTime time;
    double temperature = 0;
    double humidity = 0;
    double dewPoint = 0;
    double wetBulb = 0;
};

Q_DECLARE_TYPEINFO(ImportedReading, Q_MOVABLE_TYPE);

struct ImportedRows
{
    QVector<ImportedReading> readings;
    // Reading stopped at a row with fewer than six cells.
    bool shortRow = false;
};

// Turns the rows of a sheet in the export layout into readings. The first row
// is the header and skipped. Every row has as many cells as the sheet's used
// range has columns, so a sheet narrower than six columns ends the import at
// its first data row; an empty cell inside the range reads as 0. The time
// cell is a date-time cell or a "yyyy-MM-dd hh:mm:ss" text; anything else
// gives an invalid time. A value cell is a number cell, taken as it is, or a
// text: a number and its unit ("℃", "℉", "°C", "°F" or "%RH", with or
// without a space), which is left out; a text ending in anything else is
// read whole, so it is no number and gives 0. Temperatures are Fahrenheit
// when the temperature text ends with "℉" or "°F".
ImportedRows parseImportedRows(const QVector<QVector<QVariant>> &rows);

// The units an imported table names, in its value texts or its header.
enum class ImportUnit { None, Celsius, Fahrenheit, RelativeHumidity };

// A value text's number and the unit it ends with, which is not part of it.
// A temperature text may end with "℃", "℉", "°C" or "°F", a humidity text
// with "%RH", with or without a space; a text ending in anything else is
// read whole, so it is no number and gives 0.
struct ValueText
{
    double number = 0;
    ImportUnit unit = ImportUnit::None;
};
ValueText readValueText(const QString &text, bool temperature);

// The number of a row's first cell: an integer or a rounded number cell, or
// a text read as an integer (0 when it is none).
int storeNumberOf(const QVariant &cell);
// A date-time cell, or a "yyyy-MM-dd hh:mm:ss" text; invalid otherwise.
QDateTime timeOfCell(const QVariant &cell);

// The temperature, dew point and wet bulb of a row read in ℉, in ℃.
void temperaturesFromFahrenheit(ImportedReading *reading);

// Whether values of a temperature (or humidity) column may carry `unit`:
// a plain number under a header naming another unit reads as a text
// "<number> <unit>" would, as 0.
bool unitFitsColumn(ImportUnit unit, bool temperature);

// The unit a header title names in its last brackets ("Temperature (°F)"),
// in any case; "F", "C" and "%" name units there too. None when it names none.
ImportUnit unitOfTitle(const QString &title);
