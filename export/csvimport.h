#pragma once

#include "export/importrows.h"

#include <QString>

#include <functional>

// A CSV file read into readings, a chunk at a time, so that a million rows
// never stand as cells all at once.
struct CsvImport
{
    bool ok = false;        // the file is a table
    bool failed = false;    // a malformed or short row ended the reading
    bool cancelled = false;
    QVector<ImportedReading> readings;
};

// `progress` is told the bytes read and the total; false cancels.
CsvImport importCsv(const QString &path, const std::function<bool(qint64 done, qint64 total)> &progress = {});
