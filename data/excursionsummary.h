#pragma once

#include "data/dmmvalue.h"

#include <QtGlobal>

struct AlarmLimits;
struct Reading;

// Side of a reading against its limits.
enum class LimitSide { Inside = 0, Above = 1, Below = -1 };

// Time one quantity spent beyond its alarm limits. Each reading counts from
// its own time until the next reading's, so the newest reading adds nothing
// until another one arrives.
struct QuantityExcursions
{
    qint64 msecsAbove = 0;
    qint64 msecsBelow = 0;
    // Excursions begun; a jump from above to below begins a new one.
    int count = 0;
    // The longest excursion so far (the earlier one of equal length),
    // meaningful when count > 0; the open one competes as it grows.
    qint64 longestMsecs = 0;
    qint64 longestStart = 0;
    LimitSide longestSide = LimitSide::Inside;
    // The newest reading's side and, beyond a limit, where its excursion began.
    LimitSide currentSide = LimitSide::Inside;
    qint64 currentStart = 0;
    qint64 currentMsecs = 0;

    bool isOpen() const { return currentSide != LimitSide::Inside; }
};

// Excursions of the four quantities and the mean kinetic temperature of an
// item's readings, updated in constant time per reading.
class ExcursionSummary
{
public:
    // ΔH/R in kelvin: ΔH = 83.144 kJ/mol, the usual value for stored medicines.
    static constexpr double ActivationOverGas = 10000.0;

    // Counts `reading`, newer than every reading counted before; `limits` are
    // those in force for it, null when it has none.
    void add(const Reading &reading, const AlarmLimits *limits);
    const QuantityExcursions &excursions(int quantity) const { return m_quantities[quantity]; }
    // Whether any reading counted had limits.
    bool hasLimits() const { return m_hasLimits; }
    // Mean kinetic temperature of the temperature readings, in ℃; NaN
    // without a reading above absolute zero.
    double mktCelsius() const;
    void clear() { *this = ExcursionSummary(); }

    static LimitSide side(double value, double low, double high);

private:
    QuantityExcursions m_quantities[QuantityCount];
    bool m_hasLimits = false;
    bool m_hasPrevious = false;
    qint64 m_previousMsecs = 0;
    // Sum and count of exp(−ΔH/(R·T)) over the temperature readings.
    double m_arrheniusSum = 0;
    qint64 m_arrheniusCount = 0;
};
