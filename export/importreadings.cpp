#include "importreadings.h"

#include "device/imydmm.h"
#include "export/tableexport.h"

void ImportedReadingMaker::append(const ImportedReading &values, std::vector<Reading> *readings)
{
    Reading reading;
    reading.storeNo = values.storeNo;
    reading.setDisplayTime(values.time);
    const double numbers[QuantityCount] = {values.temperature, values.humidity, values.dewPoint, values.wetBulb};
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const double number = numbers[quantity];
        reading.setValue(quantity, made.get(number, quantity, [&] { return dmm->makeValue(number, quantity, 0); }));
    }
    readings->push_back(reading);
}

bool buildImportedReadings(IMyDmm *dmm, const QVector<ImportedReading> &rows,
                           const std::function<bool(qint64 done)> &progress, std::vector<Reading> *readings)
{
    ImportedReadingMaker maker(dmm);
    readings->reserve(size_t(rows.size()));
    for (const ImportedReading &values : rows) {
        if (readings->size() % TableExport::progressEvery == 0 && progress && !progress(qint64(readings->size())))
            return false;
        maker.append(values, readings);
    }
    return true;
}
