#include "csvimport.h"

#include "export/csvreader.h"

CsvImport importCsv(const QString &path, const std::function<bool(qint64 done, qint64 total)> &progress)
{
    CsvImport result;
    bool shortRow = false;
    const CsvTable table = CsvReader::readInChunks(
        path, [&](const QVector<QVector<QVariant>> &chunk, qint64 done, qint64 total) {
            const ImportedRows rows = parseImportedRows(chunk);
            // The first chunk tells the bytes a row takes, so the whole file's
            // rows are known from its size, not from anything it claims.
            if (result.readings.isEmpty() && done > 0)
                result.readings.reserve(int(qMin<qint64>(total * (chunk.size() - 1) / done + 1, 1 << 26)));
            result.readings.append(rows.readings);
            // A short row ends the import; the rows before it stay.
            shortRow = rows.shortRow;
            return !shortRow && (!progress || progress(done, total));
        });
    result.ok = table.ok;
    result.failed = table.malformed || shortRow;
    result.cancelled = table.cancelled && !shortRow;
    return result;
}
