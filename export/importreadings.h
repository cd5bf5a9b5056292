#pragma once

#include "data/reading.h"
#include "data/storedvaluememo.h"
#include "export/importrows.h"

#include <functional>
#include <vector>

class IMyDmm;

// The readings of imported rows as the logger's plug-in makes them from
// degrees Celsius. A file repeats a few hundred values over a million rows,
// so the plug-in is asked once per value and quantity, as the exports ask it.
class ImportedReadingMaker
{
public:
    explicit ImportedReadingMaker(IMyDmm *dmm) : dmm(dmm) {}

    void append(const ImportedReading &values, std::vector<Reading> *readings);

private:
    IMyDmm *dmm;
    StoredValueMemo<DmmValue> made;
};

// All rows at once. `progress` is told the rows done every few thousand
// rows; false from it cancels, and the result is false.
bool buildImportedReadings(IMyDmm *dmm, const QVector<ImportedReading> &rows,
                           const std::function<bool(qint64 done)> &progress, std::vector<Reading> *readings);
