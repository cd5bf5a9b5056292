#include "csvimport.h"

#include "export/csvreader.h"
#include "export/importreadings.h"

CsvImport importCsv(const QString &path, IMyDmm *dmm, const std::function<bool(qint64 done, qint64 total)> &progress)
{
    CsvImport result;
    ImportedReadingMaker maker(dmm);
    const CsvTable table = CsvReader::readInChunks(
        path, [&](const QVector<ImportedReading> &chunk, qint64 done, qint64 total) {
            // The first chunk tells the bytes a row takes, so the whole file's
            // rows are known from its size, not from anything it claims.
            if (result.readings.empty() && done > 0)
                result.readings.reserve(size_t(qMin<qint64>(total * chunk.size() / done + 1, 1 << 26)));
            for (const ImportedReading &values : chunk)
                maker.append(values, &result.readings);
            return !progress || progress(done, total);
        });
    result.ok = table.ok;
    if (!result.ok)
        result.readings = {}; // built before bytes that are no text turned up
    result.failed = table.malformed || table.shortRow;
    // A short row ends the import as a failure, even at the last chunk.
    result.cancelled = table.cancelled && !table.shortRow;
    return result;
}
