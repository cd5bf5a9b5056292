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
