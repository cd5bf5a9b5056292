#include "displayunit.h"

#include "dmmdata.h"
#include "itemdata.h"
#include "reading.h"
#include "storedvaluememo.h"
#include "device/imydmm.h"

#include <QStringBuilder>

DmmValue DisplayUnit::displayValue(const Reading &reading, int quantity) const
{
    return converted(reading.value(quantity), quantity);
}

DmmValue DisplayUnit::displayValue(const DmmData *reading, int quantity) const
{
    return converted(reading->value(quantity), quantity);
}

QVector<double> DisplayUnit::displayNumbers(const ItemData &item, int quantity) const
{
    StoredValueMemo<double> memo;
    const int count = item.readingCount();
    // Room for the readings still to come: the chart keeps this vector, and
    // without it the first reading recorded after activating a big item would
    // copy the whole series to grow it.
    QVector<double> numbers;
    numbers.reserve(count + count / 4 + 1024);
    numbers.resize(count);
    double *out = numbers.data();
    for (int index = 0; index < count; ++index) {
        const Reading &reading = item.reading(index);
        out[index] = memo.get(reading.values[quantity], reading.codes[quantity],
                              [&] { return converted(reading.value(quantity), quantity).value; });
    }
    return numbers;
}

DmmValue DisplayUnit::converted(const DmmValue &stored, int quantity) const
{
    IMyDmm *dmm = myDmm();
    return dmm ? dmm->convertValue(stored, quantity, tempUnit()) : stored;
}

QString DisplayUnit::unitText(int quantity) const
{
    return quantity == QuantityHumidity ? QStringLiteral("%RH") : tempUnitText();
}

QString DisplayUnit::displayText(const DmmValue &converted, int quantity) const
{
    // Built in one allocation: a rebuild makes four of these per reading.
    return converted.text + QLatin1Char(' ') + unitText(quantity);
}
