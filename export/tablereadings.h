#pragma once

#include "data/reading.h"
#include "data/storedvaluememo.h"
#include "export/tablecell.h"
#include "export/tablecolumns.h"
#include "export/tabletime.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

#include <vector>

class IMyDmm;

// What an import made of a file.
struct TableImport
{
    enum Outcome {
        Imported,
        // Nothing to keep: decided before any reading was taken (no time or
        // temperature column, an unknown unit, no table at all, day and
        // month undecided, a hostile workbook): no item is made.
        Refused,
        // A row that cannot be read ended the import; the readings before it
        // stay, and the import reports failure.
        Stopped,
        Cancelled,
    };
    Outcome outcome = Refused;
    // Why it was refused or stopped, for the user: the file, row, column
    // and what was expected.
    QString reason;
    // What the user should know of an import that went through: rows left
    // out, rows sorted.
    QStringList notes;
    std::vector<Reading> readings;
};

// Turns the rows of any imported table into readings. The header is the
// first row that names at least two columns ("Time", "Temperature (℉)",
// "RH", ...; rows above it are skipped) and the columns are read by those
// names; a table whose first rows name no columns is read in this program's
// layout, by position, its first row skipped. Each reading's values are made
// by the logger's plug-in from ℃ and %RH.
//
// Times: a row whose time cannot be read, or does not exist, is left out
// and counted; local times become instants once the whole table is in, so
// that the order of the rows settles the hour repeated when summer time
// ends; rows out of time order are sorted.
class TableReadings
{
    Q_DECLARE_TR_FUNCTIONS(TableReadings)

public:
    // `padded`: a row may end before the last column (a spreadsheet leaves
    // empty cells out); otherwise a row with fewer cells than the columns
    // read ends the import.
    TableReadings(IMyDmm *dmm, bool padded);

    // Takes the next row, `row` its number in the file (1 for the first).
    // False when the import stops here (refused or stopped).
    bool addRow(const TableCell *cells, int count, qint64 row);
    // A reader's own refusal of the whole file (not a table, a hostile
    // workbook), and its stop at a row it cannot read, which keeps the
    // readings before it (a refusal when there are none).
    void refuse(const QString &reason);
    void stopAt(const QString &reason);
    // Room for this many readings, when a reader can tell.
    void reserve(size_t readings);

    // After the last row: the times settled, the readings in time order.
    TableImport finish();

    // Where a table's header is looked for.
    static constexpr int headerSearchRows = 10;

private:
    bool ended() const { return result.outcome != TableImport::Imported; }

    enum Column { No, Time, Temperature, Humidity, DewPoint, WetBulb, ColumnCount };

    bool findHeader(const TableCell *cells, int count, qint64 row);
    void readByPosition();
    bool addData(const TableCell *cells, int count, qint64 row);
    bool value(const TableCell &cell, int quantity, ImportUnit temperatureUnit, qint64 row, double *number,
               ImportUnit *unit);
    // Stops at a value cell that is no number of its column, or `outside`
    // what a thermo-hygrometer reports; kept apart from the rows that read.
    Q_DECL_COLD_FUNCTION void stopAtValue(const TableCell &cell, int column, qint64 row, bool outside);
    QString columnName(int column) const;
    void settleTimes();

    IMyDmm *dmm;
    bool padded;
    bool seeking = true;
    bool anyRow = false;
    int columns[ColumnCount];
    ColumnTitle::Unit units[ColumnCount];
    QStringList titles;
    TimeNumbers timeNumbers = TimeNumbers::BySize;
    TableTime::DayMemo days;
    int needed = 0;

    // Rows before the header is found, kept with their texts.
    struct SavedRow
    {
        QByteArray texts;
        QVector<TableCell> cells;
        qint64 row;
    };
    QVector<SavedRow> saved;

    TableImport result;
    std::vector<quint8> timeKinds;
    // What the plug-in made of a number: only its value and code are kept.
    struct Made
    {
        double value;
        qint32 code;
    };
    StoredValueMemo<Made> made;
    qint64 unreadableTimes = 0;
    qint64 firstUnreadable = 0;
    qint64 impossibleTimes = 0;
    qint64 firstImpossible = 0;
    qint64 firstDayMonth = 0;
};
