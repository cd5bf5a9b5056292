#include "displayunit.h"

#include "dmmdata.h"
#include "reading.h"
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
