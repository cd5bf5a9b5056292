#pragma once

#include "export/tablecolumns.h"

#include <QtGlobal>

#include <limits>

// The times of imported rows, read without QDateTime: a million of them
// cost integer arithmetic. Local times stay wall-clock times here; which
// instant each names is decided once the whole table is read (the order of
// the rows settles a repeated hour).
namespace TableTime {

struct Value
{
    enum Kind : quint8 {
        Unreadable,  // no time in a form this program reads
        Impossible,  // a time in such a form that does not exist (2023-02-29, 24:00:00)
        Instant,     // `msecs` since the epoch: the time gave its offset, or was epoch time
        Wall,        // `msecs`: the local wall clock written as if it were UTC
        // "01/02/2025": day and month in an order only the whole file decides;
        // `msecs` packs the year, both numbers and the time of day (unpack()).
        DayMonth,
    };
    Kind kind = Unreadable;
    qint64 msecs = 0;
};

// The day of the last time read in this program's form, kept by a reader
// of a column of times: the rows of a day share it.
struct DayMemo
{
    static constexpr qint64 none = std::numeric_limits<qint64>::min();
    char text[10];
    qint64 day = none;
};

// A time text: this program's "yyyy-MM-dd hh:mm:ss"; ISO 8601 with "T" or
// a space, fractional seconds, "Z" or an offset; "yyyy/MM/dd"; "dd.MM.yyyy";
// "dd/MM/yyyy" or "MM/dd/yyyy"; the time of day optional; a plain number
// as ofNumber() reads it.
Value ofText(const char *text, int size, TimeNumbers numbers, DayMemo *days = nullptr);
// A number: epoch seconds or milliseconds by its size or the column's name,
// a spreadsheet serial otherwise.
Value ofNumber(double number, TimeNumbers numbers);
// A spreadsheet date-time serial (days since 1899-12-30), wall clock.
Value ofSerial(double serial);

// Whether a DayMonth time's first number can only be a day (above 12), or
// its second only one.
bool dayFirstOnly(qint64 packed);
bool dayFirstImpossible(qint64 packed);
// A DayMonth time read in the order the file decided: Wall or Impossible.
Value resolveDayMonth(qint64 packed, bool dayFirst);

}
