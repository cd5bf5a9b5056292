#include "valueunits.h"

#include <cmath>

namespace ValueUnits {

namespace {
bool isTemperatureLike(int quantity)
{
    return quantity == QuantityTemperature || quantity == QuantityDewPoint || quantity == QuantityWetBulb;
}

bool convertsTo(int quantity, int unit)
{
    return unit == fahrenheit && isTemperatureLike(quantity);
}
} // namespace

double roundedToTenth(double number)
{
    const double rounded = std::round(number * 10.0) / 10.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

QString tenthText(double number)
{
    return QString::number(roundedToTenth(number), 'f', 1);
}

DmmValue inUnit(const DmmValue &value, int quantity, int unit)
{
    DmmValue result = value;
    if (convertsTo(quantity, unit))
        result.value = value.value * 1.8 + 32.0;
    result.text = tenthText(result.value);
    return result;
}

DmmValue fromUnit(double number, int quantity, int unit)
{
    DmmValue result;
    result.value = convertsTo(quantity, unit) ? (number - 32.0) / 1.8 : number;
    result.text = tenthText(result.value);
    return result;
}

} // namespace ValueUnits
