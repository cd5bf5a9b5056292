#include "displayunit.h"

#include "dmmdata.h"
#include "itemdata.h"
#include "reading.h"
#include "device/imydmm.h"

#include <QStringBuilder>

#include <cstring>
#include <vector>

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
    // A direct-mapped memo of the conversions: a clash only costs a call.
    struct Slot
    {
        quint64 bits = 0;
        qint32 code = 0;
        bool used = false;
        double number = 0;
    };
    constexpr int slotBits = 12;
    std::vector<Slot> memo(size_t(1) << slotBits);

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
        const double stored = reading.values[quantity];
        const qint32 code = reading.codes[quantity];
        quint64 bits;
        std::memcpy(&bits, &stored, sizeof bits);
        const quint64 mixed = (bits ^ (bits >> 31) ^ quint64(quint32(code))) * 0x9E3779B97F4A7C15ULL;
        Slot &slot = memo[mixed >> (64 - slotBits)];
        if (!slot.used || slot.bits != bits || slot.code != code) {
            slot.bits = bits;
            slot.code = code;
            slot.used = true;
            slot.number = converted(reading.value(quantity), quantity).value;
        }
        out[index] = slot.number;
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
