#pragma once

// Derived quantities of moist air, from the air temperature in degrees Celsius
// and the relative humidity in percent.
namespace Climate {

// Magnus formula (Sonntag's constants), good to about 0.35 °C from -45 to 60 °C.
double dewPoint(double celsius, double relativeHumidity);

// Stull's empirical fit (2011), good to about 0.3 °C for 5..99 %RH and -20..50 °C.
double wetBulb(double celsius, double relativeHumidity);

} // namespace Climate
