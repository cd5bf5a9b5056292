#pragma once

#include "data/dmmvalue.h"

// Values as the instrument reports them: one decimal, degrees Celsius or
// Fahrenheit for temperature, dew point and wet bulb, %RH for humidity.
namespace ValueUnits {

constexpr int celsius = 0;
constexpr int fahrenheit = 1;

double roundedToTenth(double number);
// The instrument's text: one decimal, no "-0.0".
QString tenthText(double number);

// `value` (in Celsius or %RH) in the requested unit.
DmmValue inUnit(const DmmValue &value, int quantity, int unit);
// A reading value (Celsius or %RH) from a number given in `unit`.
DmmValue fromUnit(double number, int quantity, int unit);

} // namespace ValueUnits
