#pragma once

#include <QRandomGenerator>

#include <random>

// Room air as the sensor sees it: temperature and humidity wander slowly with
// noise around a level (a mean-reverting random walk, one step per reading).
class ClimateDrift
{
public:
    explicit ClimateDrift(quint32 seed);

    void step();
    // The air now has these values, and they become the level it wanders around.
    void setCurrent(double celsius, double relativeHumidity);

    double temperature() const { return m_temperature; }
    double humidity() const { return m_humidity; }

private:
    QRandomGenerator m_random;
    std::normal_distribution<double> m_noise { 0.0, 1.0 };
    double m_temperature = 22.0;
    double m_humidity = 50.0;
    double m_temperatureLevel = 22.0;
    double m_humidityLevel = 50.0;
};
