#include "tablereadings.h"

#include "data/localtimeoffsets.h"
#include "device/imydmm.h"
#include "export/tabletime.h"

#include <QDateTime>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// What a thermo-hygrometer can report, with a wide margin: anything past it
// is a broken file, not a reading.
constexpr double lowestTemperature = -273.15;
constexpr double highestTemperature = 1100;
constexpr double lowestHumidity = -10;
constexpr double highestHumidity = 110;

ImportUnit importUnit(ColumnTitle::Unit unit)
{
    switch (unit) {
    case ColumnTitle::Celsius:
        return ImportUnit::Celsius;
    case ColumnTitle::Fahrenheit:
        return ImportUnit::Fahrenheit;
    case ColumnTitle::RelativeHumidity:
        return ImportUnit::RelativeHumidity;
    default:
        return ImportUnit::None;
    }
}

QString cellText(const TableCell &cell)
{
    switch (cell.kind) {
    case TableCell::Text:
        // A whole huge field helps no one.
        return QString::fromUtf8(cell.text, qMin(cell.size, 40)) + (cell.size > 40 ? QStringLiteral("…") : QString());
    case TableCell::Number:
    case TableCell::DateSerial:
        return QString::number(cell.number, 'g', 17);
    default:
        return QString();
    }
}

int storeNumberOf(const TableCell &cell)
{
    double number = 0;
    if (cell.kind == TableCell::Number)
        number = cell.number;
    else if (cell.kind == TableCell::Text)
        number = readCellNumber(cell.text, cell.size).number;
    return std::isfinite(number) && std::fabs(number) < 2e9 ? int(std::lround(number)) : 0;
}

QString wallText(qint64 wallClock)
{
    return QDateTime::fromMSecsSinceEpoch(wallClock, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

TableReadings::TableReadings(IMyDmm *dmm, bool padded)
    : dmm(dmm), padded(padded)
{
    result.outcome = TableImport::Imported;
}

void TableReadings::reserve(size_t readings)
{
    result.readings.reserve(readings);
    timeKinds.reserve(readings);
#ifdef Q_OS_LINUX
    // The readings fill tens of megabytes in one pass: in pages of 2 MB
    // the kernel is asked for them 512 times less often.
    constexpr quintptr hugePage = 2 << 20;
    const quintptr from = (quintptr(result.readings.data()) + hugePage - 1) & ~(hugePage - 1);
    const quintptr to = quintptr(result.readings.data() + readings) & ~(hugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}

void TableReadings::refuse(const QString &reason)
{
    result.outcome = TableImport::Refused;
    result.reason = reason;
    result.readings = {};
}

void TableReadings::stopAt(const QString &reason)
{
    // Before any reading was taken there is nothing to keep: the file is
    // refused as a whole and no item is made.
    if (seeking || result.readings.empty()) {
        refuse(reason);
        return;
    }
    result.outcome = TableImport::Stopped;
    result.reason = reason;
}

bool TableReadings::addRow(const TableCell *cells, int count, qint64 row)
{
    if (ended())
        return false;
    anyRow = true;
    if (!seeking)
        return addData(cells, count, row);
    if (findHeader(cells, count, row))
        return !ended();
    SavedRow kept;
    kept.row = row;
    for (int c = 0; c < count; ++c)
        kept.texts.append(cells[c].text, cells[c].size);
    int at = 0;
    for (int c = 0; c < count; ++c) {
        TableCell cell = cells[c];
        cell.text = kept.texts.constData() + at;
        at += cell.size;
        kept.cells.append(cell);
    }
    saved.append(kept);
    if (saved.size() == headerSearchRows)
        readByPosition();
    return !ended();
}

bool TableReadings::findHeader(const TableCell *cells, int count, qint64 row)
{
    ColumnTitle found[ColumnCount];
    int at[ColumnCount];
    std::fill(at, at + ColumnCount, -1);
    int named = 0;
    QStringList texts;
    for (int c = 0; c < count; ++c) {
        const QString text = cells[c].kind == TableCell::Text ? QString::fromUtf8(cells[c].text, cells[c].size) : QString();
        texts << text;
        const ColumnTitle title = readColumnTitle(text);
        if (title.role == TableRole::None)
            continue;
        ++named;
        const int column = int(title.role) - int(TableRole::Number) + No;
        if (at[column] < 0) {
            at[column] = c;
            found[column] = title;
        }
    }
    if (named < 2)
        return false;

    seeking = false;
    saved.clear();
    titles = texts;
    if (at[Time] < 0) {
        refuse(tr("Row %1 names the columns, but none of them is a time column (\"Time\", \"Timestamp\", "
                  "\"Date Time\", \"Epoch\" or \"时间\").").arg(row));
        return true;
    }
    if (at[Temperature] < 0) {
        refuse(tr("Row %1 names the columns, but none of them is a temperature column (\"Temperature\", "
                  "\"Temp\" or \"温度\").").arg(row));
        return true;
    }
    for (int column = Temperature; column < ColumnCount; ++column) {
        if (at[column] >= 0 && found[column].unit == ColumnTitle::Unknown) {
            refuse(tr("Column \"%1\" gives its unit as \"%2\"; this program reads %3.")
                       .arg(texts.at(at[column]), found[column].unitText,
                            column == Humidity ? QStringLiteral("%RH") : QStringLiteral("\u2103, \u2109")));
            return true;
        }
    }
    for (int column = 0; column < ColumnCount; ++column) {
        columns[column] = at[column];
        units[column] = found[column].unit;
        needed = qMax(needed, at[column] + 1);
    }
    timeNumbers = found[Time].timeNumbers;
    return true;
}

void TableReadings::readByPosition()
{
    seeking = false;
    titles.clear();
    for (int column = 0; column < ColumnCount; ++column) {
        columns[column] = column;
        units[column] = ColumnTitle::NoUnit;
    }
    needed = ColumnCount;
    // The first row is the header, whatever it holds.
    const QVector<SavedRow> rows = saved;
    saved.clear();
    for (int r = 1; r < rows.size() && !ended(); ++r)
        addData(rows.at(r).cells.constData(), rows.at(r).cells.size(), rows.at(r).row);
}

QString TableReadings::columnName(int column) const
{
    const int at = columns[column];
    if (at < titles.size() && !titles.at(at).trimmed().isEmpty())
        return QStringLiteral("\"%1\"").arg(titles.at(at).trimmed());
    return QString(QChar('A' + qMin(at, 25)));
}

void TableReadings::stopAtValue(const TableCell &cell, int column, qint64 row, bool outside)
{
    const bool temperature = column != Humidity;
    if (!outside) {
        stopAt(tr("Row %1, column %2: \"%3\" is no %4.")
                   .arg(row)
                   .arg(columnName(column), cellText(cell),
                        temperature ? tr("temperature (a number, optionally with \u2103 or \u2109)")
                                    : tr("humidity (a number, optionally with %RH)")));
        return;
    }
    stopAt(tr("Row %1, column %2: %3 is outside what a thermo-hygrometer reports (%4 to %5 %6).")
               .arg(row)
               .arg(columnName(column), cellText(cell))
               .arg(temperature ? lowestTemperature : lowestHumidity)
               .arg(temperature ? highestTemperature : highestHumidity)
               .arg(temperature ? QStringLiteral("\u2103") : QStringLiteral("%RH")));
}

inline bool TableReadings::value(const TableCell &cell, int quantity, ImportUnit temperatureUnit, qint64 row,
                          double *number, ImportUnit *unit)
{
    const int column = Temperature + quantity;
    const bool temperature = column != Humidity;
    *unit = ImportUnit::None;
    switch (cell.kind) {
    case TableCell::Empty:
        *number = noValue;
        return true;
    case TableCell::Number:
    case TableCell::DateSerial:
        *number = cell.number;
        break;
    case TableCell::Text: {
        const CellNumber read = readCellNumber(cell.text, cell.size);
        if (read.kind == CellNumber::NoValue) {
            *number = noValue;
            return true;
        }
        const bool fits = read.unit == ImportUnit::None
            || (temperature ? read.unit != ImportUnit::RelativeHumidity : read.unit == ImportUnit::RelativeHumidity);
        if (read.kind == CellNumber::NotANumber || !fits) {
            stopAtValue(cell, column, row, false);
            return false;
        }
        *number = read.number;
        *unit = read.unit;
        break;
    }
    }
    // The cell's own unit, else its title's, else the temperature's for the
    // dew point and the wet bulb, else ℃ and %RH.
    ImportUnit in = *unit != ImportUnit::None ? *unit : importUnit(units[column]);
    if (in == ImportUnit::None && (column == DewPoint || column == WetBulb))
        in = temperatureUnit;
    if (in == ImportUnit::Fahrenheit)
        *number = (*number - 32) / 1.8;
    const double lowest = temperature ? lowestTemperature : lowestHumidity;
    const double highest = temperature ? highestTemperature : highestHumidity;
    if (!(*number >= lowest && *number <= highest)) {
        stopAtValue(cell, column, row, true);
        return false;
    }
    if (*unit == ImportUnit::None)
        *unit = in;
    return true;
}

bool TableReadings::addData(const TableCell *cells, int count, qint64 row)
{
    bool empty = true;
    for (int c = 0; c < count && empty; ++c)
        empty = cells[c].kind == TableCell::Empty;
    if (empty)
        return true;
    if (!padded && count < needed) {
        stopAt(tr("Row %1 has %2 cells; the columns read need %3.").arg(row).arg(count).arg(needed));
        return false;
    }
    const TableCell none;
    auto cellOf = [&](int column) -> const TableCell & {
        const int at = columns[column];
        return at >= 0 && at < count ? cells[at] : none;
    };

    const TableCell &timeCell = cellOf(Time);
    TableTime::Value time;
    if (timeCell.kind == TableCell::Text)
        time = TableTime::ofText(timeCell.text, timeCell.size, timeNumbers, &days);
    else if (timeCell.kind == TableCell::Number)
        time = TableTime::ofNumber(timeCell.number, timeNumbers);
    else if (timeCell.kind == TableCell::DateSerial)
        time = TableTime::ofSerial(timeCell.number);
    if (time.kind == TableTime::Value::Unreadable) {
        if (unreadableTimes++ == 0)
            firstUnreadable = row;
        return true;
    }
    if (time.kind == TableTime::Value::Impossible) {
        if (impossibleTimes++ == 0)
            firstImpossible = row;
        return true;
    }
    if (time.kind == TableTime::Value::DayMonth && firstDayMonth == 0)
        firstDayMonth = row;

    Reading reading;
    reading.msecs = time.msecs;
    reading.storeNo = storeNumberOf(cellOf(No));
    ImportUnit temperatureUnit = ImportUnit::None;
    for (int q = 0; q < QuantityCount; ++q) {
        const int column = Temperature + q;
        double number = noValue;
        ImportUnit unit = ImportUnit::None;
        if (columns[column] >= 0 && !value(cellOf(column), q, temperatureUnit, row, &number, &unit))
            return false;
        if (q == 0)
            temperatureUnit = unit;
        if (std::isnan(number)) {
            reading.values[q] = noValue;
            continue;
        }
        const Made &value = made.get(number, q, [&] {
            const DmmValue madeValue = dmm->makeValue(number, q, 0);
            return Made{madeValue.value, madeValue.code};
        });
        reading.values[q] = value.value;
        reading.codes[q] = value.code;
    }
    result.readings.push_back(reading);
    timeKinds.push_back(time.kind);
    return true;
}

void TableReadings::settleTimes()
{
    std::vector<Reading> &readings = result.readings;
    // Day and month: a first number above 12 says day first, a second one
    // above 12 month first; a file must say one and only one.
    if (firstDayMonth != 0) {
        bool dayFirst = false;
        bool monthFirst = false;
        for (size_t i = 0; i < readings.size(); ++i) {
            if (timeKinds[i] != TableTime::Value::DayMonth)
                continue;
            dayFirst = dayFirst || TableTime::dayFirstOnly(readings[i].msecs);
            monthFirst = monthFirst || TableTime::dayFirstImpossible(readings[i].msecs);
        }
        if (dayFirst == monthFirst) {
            refuse(dayFirst ? tr("The dates mix day-first and month-first orders (row %1 is one of them).")
                                  .arg(firstDayMonth)
                            : tr("The dates from row %1 on could be day/month or month/day: no day above 12 "
                                 "tells which. Write them as yyyy-MM-dd.")
                                  .arg(firstDayMonth));
            return;
        }
        for (size_t i = 0; i < readings.size(); ++i) {
            if (timeKinds[i] != TableTime::Value::DayMonth)
                continue;
            const TableTime::Value time = TableTime::resolveDayMonth(readings[i].msecs, dayFirst);
            timeKinds[i] = time.kind;
            readings[i].msecs = time.msecs;
            if (time.kind == TableTime::Value::Impossible && impossibleTimes++ == 0)
                firstImpossible = 0;
        }
    }

    // Wall-clock times in file order: of the two instants a repeated hour
    // names, the first that does not go back before the previous row.
    LocalTimeOffsets local;
    qint64 previous = std::numeric_limits<qint64>::min();
    qint64 skipped = 0;
    qint64 firstSkipped = 0;
    // Whether the kept rows come in time order, told by the same pass.
    bool inOrder = true;
    size_t kept = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
        if (timeKinds[i] == TableTime::Value::Impossible)
            continue;
        qint64 msecs = readings[i].msecs;
        if (timeKinds[i] == TableTime::Value::Wall) {
            qint64 earlier, later;
            const int instants = local.instantsOf(msecs, &earlier, &later);
            if (instants == 0) {
                if (skipped++ == 0)
                    firstSkipped = msecs;
                continue;
            }
            msecs = earlier >= previous ? earlier : later >= previous ? later : earlier;
        }
        inOrder = inOrder && msecs >= previous;
        previous = msecs;
        // A reading moves only behind a row left out, and only a changed
        // time is written back: this pass costs the memory it touches.
        if (kept != i)
            readings[kept] = readings[i];
        if (readings[kept].msecs != msecs)
            readings[kept].msecs = msecs;
        ++kept;
    }
    readings.resize(kept);
    timeKinds = {};

    if (unreadableTimes > 0)
        result.notes << tr("%n row(s) left out: their time could not be read (the first in row %1).", nullptr,
                           int(qMin<qint64>(unreadableTimes, std::numeric_limits<int>::max())))
                            .arg(firstUnreadable);
    if (impossibleTimes > 0)
        result.notes << (firstImpossible > 0
                             ? tr("%n row(s) left out: their time does not exist (the first in row %1).", nullptr,
                                  int(qMin<qint64>(impossibleTimes, std::numeric_limits<int>::max())))
                                   .arg(firstImpossible)
                             : tr("%n row(s) left out: their time does not exist.", nullptr,
                                  int(qMin<qint64>(impossibleTimes, std::numeric_limits<int>::max()))));
    if (skipped > 0)
        result.notes << tr("%n row(s) left out: their local time falls in the hour skipped when summer time "
                           "begins (the first at %1).", nullptr, int(qMin<qint64>(skipped, std::numeric_limits<int>::max())))
                            .arg(wallText(firstSkipped));

    if (!inOrder) {
        std::stable_sort(readings.begin(), readings.end(),
                         [](const Reading &a, const Reading &b) { return a.msecs < b.msecs; });
        result.notes << tr("The rows were not in time order; they have been imported sorted by time.");
    }
}

TableImport TableReadings::finish()
{
    if (!anyRow && !ended())
        refuse(tr("The file holds no table: it has no rows."));
    if (seeking && !ended())
        readByPosition();
    if (result.outcome == TableImport::Imported || result.outcome == TableImport::Stopped)
        settleTimes();
    return std::move(result);
}
