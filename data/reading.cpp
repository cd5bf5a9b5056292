#include "reading.h"

#include "dmmdata.h"

Reading Reading::fromDmmData(const DmmData &data)
{
    Reading reading;
    reading.msecs = data.displayTime().toMSecsSinceEpoch();
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const DmmValue v = data.value(quantity);
        reading.values[quantity] = v.value;
        reading.codes[quantity] = v.code;
    }
    reading.storeNo = data.storeNo();
    reading.store = data.isStore();
    return reading;
}

DmmValue Reading::value(int quantity) const
{
    DmmValue v;
    if (quantity < 0 || quantity >= QuantityCount)
        return v;
    v.code = codes[quantity];
    v.value = values[quantity];
    return v;
}
