#include "journalchecks.h"

#include "itemdata.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace JournalChecks {

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z.
constexpr qint64 firstTime = -62135596800000LL;
constexpr qint64 lastTime = 253402300799999LL;
constexpr double absoluteZero = -273.15;
constexpr double highestValue = 10000.0;

bool isInteger(sqlite3_stmt *row, int column)
{
    return sqlite3_column_type(row, column) == SQLITE_INTEGER;
}

// The type first: reading a value may convert it, and its type is then lost.
bool readInt32(sqlite3_stmt *row, int column, qint32 *value)
{
    if (!isInteger(row, column))
        return false;
    const qint64 wide = sqlite3_column_int64(row, column);
    *value = qint32(wide);
    return wide == *value;
}

} // namespace

bool isPlausible(const Reading &reading)
{
    if (reading.msecs != Reading::NoTime && (reading.msecs < firstTime || reading.msecs > lastTime))
        return false;
    for (const double value : reading.values) {
        if (!std::isnan(value) && !(value >= absoluteZero && value <= highestValue))
            return false;
    }
    return true;
}

bool readingFromRow(sqlite3_stmt *row, int first, qint64 *item, Reading *reading)
{
    if (!isInteger(row, first) || !isInteger(row, first + 1))
        return false;
    *item = sqlite3_column_int64(row, first);
    reading->msecs = sqlite3_column_int64(row, first + 1);
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const int value = first + 2 + quantity;
        const int code = first + 6 + quantity;
        switch (sqlite3_column_type(row, value)) {
        case SQLITE_NULL: // how SQLite stores a NaN
            reading->values[quantity] = std::numeric_limits<double>::quiet_NaN();
            break;
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            reading->values[quantity] = sqlite3_column_double(row, value);
            break;
        default:
            return false;
        }
        if (sqlite3_column_type(row, code) == SQLITE_NULL)
            reading->codes[quantity] = implicitCode;
        else if (!readInt32(row, code, &reading->codes[quantity]))
            return false;
    }
    qint32 store = 0;
    if (!readInt32(row, first + 10, &reading->storeNo) || !readInt32(row, first + 11, &store) || (store != 0 && store != 1))
        return false;
    reading->store = store != 0;
    return isPlausible(*reading);
}

bool ItemRows::take(sqlite3_stmt *row, int first, ItemJournal::Item *item)
{
    if (!isInteger(row, first) || sqlite3_column_type(row, first + 1) != SQLITE_TEXT || !isInteger(row, first + 2))
        return false;
    const qint64 type = sqlite3_column_int64(row, first + 2);
    if (type != ItemData::LiveItem && type != ItemData::ImportItem && type != ItemData::StoreRoot)
        return false;
    if (type == ItemData::StoreRoot) {
        if (m_storeSeen)
            return false;
        m_storeSeen = true;
    }
    item->id = sqlite3_column_int64(row, first);
    item->name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, first + 1)),
                                   sqlite3_column_bytes(row, first + 1));
    item->type = int(type);
    return true;
}

} // namespace JournalChecks
