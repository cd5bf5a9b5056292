#include "climate.h"

#include <algorithm>
#include <cmath>

namespace Climate {

double dewPoint(double celsius, double relativeHumidity)
{
    constexpr double a = 17.62;
    constexpr double b = 243.12;
    // ln(0) has no dew point; the sensor never reads below its resolution.
    const double humidity = std::max(relativeHumidity, 0.1);
    const double gamma = std::log(humidity / 100.0) + a * celsius / (b + celsius);
    return b * gamma / (a - gamma);
}

double wetBulb(double celsius, double relativeHumidity)
{
    const double t = celsius;
    const double rh = std::max(relativeHumidity, 0.0);
    return t * std::atan(0.151977 * std::sqrt(rh + 8.313659))
        + std::atan(t + rh) - std::atan(rh - 1.676331)
        + 0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh)
        - 4.686035;
}

} // namespace Climate
