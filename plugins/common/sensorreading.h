#pragma once

#include "data/dmmdata.h"
#include "device/dmmparam.h"

namespace SensorReading {

// Fills the four quantities of `reading` from what the sensor measured (°C,
// %RH) as the instrument reports them: calibration offsets of `param` applied,
// dew point and wet bulb derived, every value rounded to a tenth.
void fill(DmmData *reading, double temperature, double humidity, const DmmParam &param);

} // namespace SensorReading
