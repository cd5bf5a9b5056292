#include "climatedrift.h"

#include <QtGlobal>

namespace {
// Pull back 1 % of the way to the level per step; with these step sizes the
// values stay within about ±0.4 °C and ±1.5 %RH of the level.
constexpr double reversion = 0.01;
constexpr double temperatureStep = 0.05;
constexpr double humidityStep = 0.2;
}

ClimateDrift::ClimateDrift(quint32 seed)
    : m_random(seed)
{
}

void ClimateDrift::step()
{
    m_temperature += reversion * (m_temperatureLevel - m_temperature) + temperatureStep * m_noise(m_random);
    m_humidity += reversion * (m_humidityLevel - m_humidity) + humidityStep * m_noise(m_random);
    m_humidity = qBound(0.0, m_humidity, 100.0);
}

void ClimateDrift::setCurrent(double celsius, double relativeHumidity)
{
    m_temperature = m_temperatureLevel = celsius;
    m_humidity = m_humidityLevel = qBound(0.0, relativeHumidity, 100.0);
}
