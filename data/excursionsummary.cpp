#include "excursionsummary.h"

#include "data/alarmlimits.h"
#include "data/reading.h"

#include <cmath>
#include <limits>

namespace {

constexpr double ZeroCelsiusKelvin = 273.15;

} // namespace

LimitSide ExcursionSummary::side(double value, double low, double high)
{
    // A reading on a limit is still inside it, as the logger's alarm sees it.
    if (value > high)
        return LimitSide::Above;
    if (value < low)
        return LimitSide::Below;
    return LimitSide::Inside;
}

void ExcursionSummary::add(const Reading &reading, const AlarmLimits *limits)
{
    // Clock steps backwards (a reset logger clock) count no time.
    const qint64 elapsed = m_hasPrevious ? qMax<qint64>(0, reading.msecs - m_previousMsecs) : 0;
    m_hasPrevious = true;
    m_previousMsecs = reading.msecs;
    m_hasLimits = m_hasLimits || limits;

    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        QuantityExcursions &q = m_quantities[quantity];
        // The time since the previous reading belongs to that reading's side.
        if (q.currentSide == LimitSide::Above)
            q.msecsAbove += elapsed;
        else if (q.currentSide == LimitSide::Below)
            q.msecsBelow += elapsed;
        if (q.isOpen()) {
            q.currentMsecs += elapsed;
            if (q.currentMsecs > q.longestMsecs) {
                q.longestMsecs = q.currentMsecs;
                q.longestStart = q.currentStart;
                q.longestSide = q.currentSide;
            }
        }

        const LimitSide now = limits ? side(reading.values[quantity], limits->low[quantity], limits->high[quantity])
                                     : LimitSide::Inside;
        if (now != LimitSide::Inside && now != q.currentSide) {
            ++q.count;
            q.currentStart = reading.msecs;
            q.currentMsecs = 0;
            if (q.count == 1) {
                q.longestStart = reading.msecs;
                q.longestSide = now;
            }
        }
        q.currentSide = now;
    }

    const double kelvin = reading.values[QuantityTemperature] + ZeroCelsiusKelvin;
    // A value at or below absolute zero is no temperature (a damaged import).
    if (kelvin > 0) {
        m_arrheniusSum += std::exp(-ActivationOverGas / kelvin);
        ++m_arrheniusCount;
    }
}

double ExcursionSummary::mktCelsius() const
{
    if (m_arrheniusCount == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return ActivationOverGas / -std::log(m_arrheniusSum / double(m_arrheniusCount)) - ZeroCelsiusKelvin;
}
