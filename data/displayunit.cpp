#include "displayunit.h"

#include "dmmdata.h"
#include "device/imydmm.h"

DmmValue DisplayUnit::displayValue(const DmmData *reading, int quantity) const
{
    IMyDmm *dmm = myDmm();
    const DmmValue stored = reading->value(quantity);
    return dmm ? dmm->convertValue(stored, quantity, tempUnit()) : stored;
}

QString DisplayUnit::unitText(int quantity) const
{
    return quantity == QuantityHumidity ? QStringLiteral("%RH") : tempUnitText();
}

QString DisplayUnit::displayText(const DmmValue &converted, int quantity) const
{
    return QStringLiteral("%1 %2").arg(converted.text, unitText(quantity));
}
