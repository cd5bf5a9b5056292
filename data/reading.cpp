#include "reading.h"

#include "dmmdata.h"

Reading Reading::fromDmmData(const DmmData &data)
{
    Reading reading;
    reading.setDisplayTime(data.displayTime());
    for (int quantity = 0; quantity < QuantityCount; ++quantity)
        reading.setValue(quantity, data.value(quantity));
    reading.storeNo = data.storeNo();
    reading.store = data.isStore();
    return reading;
}

void Reading::setDisplayTime(const QDateTime &time)
{
    msecs = time.isValid() ? time.toMSecsSinceEpoch() : NoTime;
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

void Reading::setValue(int quantity, const DmmValue &value)
{
    if (quantity < 0 || quantity >= QuantityCount)
        return;
    codes[quantity] = value.code;
    values[quantity] = value.value;
}
