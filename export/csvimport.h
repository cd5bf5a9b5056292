#pragma once

#include "data/reading.h"

#include <QString>

#include <functional>
#include <vector>

class IMyDmm;

// A CSV file read into the readings of a new item, a chunk at a time, so
// that a million rows never stand as cells or as rows all at once.
struct CsvImport
{
    bool ok = false;        // the file is a table
    bool failed = false;    // a malformed or short row ended the reading
    bool cancelled = false;
    std::vector<Reading> readings;
};

// `dmm` makes the readings' values; `progress` is told the bytes read and
// the total; false cancels.
CsvImport importCsv(const QString &path, IMyDmm *dmm,
                    const std::function<bool(qint64 done, qint64 total)> &progress = {});
