#include "sensorreading.h"

#include "climate.h"
#include "valueunits.h"

#include <QtGlobal>

namespace SensorReading {

void fill(DmmData *reading, double temperature, double humidity, const DmmParam &param)
{
    // The instrument applies its calibration offsets before it derives the
    // dew point and the wet bulb.
    const double airTemperature = temperature + param.offsetTemp / 10.0;
    const double airHumidity = qBound(0.0, humidity + param.offsetHumi / 10.0, 100.0);
    const double dewPoint = Climate::dewPoint(airTemperature, airHumidity) + param.offsetDP / 10.0;
    const double wetBulb = Climate::wetBulb(airTemperature, airHumidity) + param.offsetWB / 10.0;
    const auto reported = [](double number, int quantity) {
        return ValueUnits::fromUnit(ValueUnits::roundedToTenth(number), quantity, ValueUnits::celsius);
    };
    reading->setTemperature(reported(airTemperature, QuantityTemperature));
    reading->setHumidity(reported(airHumidity, QuantityHumidity));
    reading->setDewPoint(reported(dewPoint, QuantityDewPoint));
    reading->setWetBulb(reported(wetBulb, QuantityWetBulb));
}

} // namespace SensorReading
