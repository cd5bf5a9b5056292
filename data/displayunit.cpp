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

namespace {

// The display numbers met so far for one quantity, keyed by stored value and
// code: an open-addressing table, so that values that hash alike never evict
// each other. Emptied when half full, which bounds it for a series of
// ever-new values.
class ConversionMemo
{
public:
    template <typename Convert>
    double number(double stored, qint32 code, Convert convert)
    {
        quint64 bits;
        std::memcpy(&bits, &stored, sizeof bits);
        const quint64 mixed = (bits ^ (bits >> 31) ^ quint64(quint32(code))) * 0x9E3779B97F4A7C15ULL;
        for (size_t at = mixed >> (64 - SlotBits);; at = (at + 1) & (SlotCount - 1)) {
            Slot &slot = m_slots[at];
            if (!slot.used) {
                if (m_used == SlotCount / 2) {
                    m_slots.assign(SlotCount, Slot());
                    m_used = 0;
                    return number(stored, code, convert);
                }
                slot = {bits, code, true, convert()};
                ++m_used;
                return slot.number;
            }
            if (slot.bits == bits && slot.code == code)
                return slot.number;
        }
    }

private:
    struct Slot
    {
        quint64 bits = 0;
        qint32 code = 0;
        bool used = false;
        double number = 0;
    };
    static constexpr int SlotBits = 12;
    static constexpr size_t SlotCount = size_t(1) << SlotBits;

    std::vector<Slot> m_slots = std::vector<Slot>(SlotCount);
    size_t m_used = 0;
};

} // namespace

void DisplayUnit::displayNumbers(const ItemData &item, std::array<QVector<double>, QuantityCount> &numbers) const
{
    const int count = item.readingCount();
    double *out[QuantityCount];
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        QVector<double> &series = numbers[quantity];
        if (series.capacity() < count) {
            // Room for the readings still to come as well: the chart keeps
            // this vector, and without it the first reading recorded after
            // activating a big item would copy the whole series to grow it.
            // The old room goes first, so the two are never held at once.
            series = QVector<double>();
            series.reserve(count + count / 4 + 1024);
        }
        series.resize(count);
        out[quantity] = series.data();
    }
    ConversionMemo memo[QuantityCount];
    for (int index = 0; index < count; ++index) {
        const Reading &reading = item.reading(index);
        for (int quantity = 0; quantity < QuantityCount; ++quantity) {
            out[quantity][index] = memo[quantity].number(reading.values[quantity], reading.codes[quantity], [&] {
                return converted(reading.value(quantity), quantity).value;
            });
        }
    }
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
