#pragma once

#include "itemjournal.h"
#include "reading.h"

struct sqlite3_stmt;

// What a journal row must be to come back as a reading or an item. A journal
// is written by this program only, but a disk, another program or a hand
// with an SQLite shell can leave anything in it; what cannot be a reading or
// an item is left out and counted, never shown as if it were one.
namespace JournalChecks {

// The code nearly every value carries (the plug-ins' plain reading): kept as
// NULL, which takes no byte in a row, where any other code takes one to four.
constexpr qint32 implicitCode = 3;

// Times a four-digit year can show, or none (Reading::NoTime); values not a
// number (none measured) or between absolute zero and 10000, far beyond any
// instrument and small enough that sums of millions stay exact to a tenth.
bool isPlausible(const Reading &reading);

// The reading of a readings row whose item column is column `first`, or
// false when the row cannot be a reading: a column of the wrong type (text
// where a number belongs), a code out of range, or an implausible reading.
// A code stored as NULL is implicitCode.
bool readingFromRow(sqlite3_stmt *row, int first, qint64 *item, Reading *reading);

// The items of one journal, row by row in id order: an item needs a name and
// a type that an item can have, and there is one "Store Data".
class ItemRows
{
public:
    // The item of an items row whose id column is column `first`, or false.
    bool take(sqlite3_stmt *row, int first, ItemJournal::Item *item);

private:
    bool m_storeSeen = false;
};

} // namespace JournalChecks
