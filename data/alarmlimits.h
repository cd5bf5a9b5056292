#pragma once

#include "data/dmmvalue.h"

#include <QVector>

struct DmmParam;

// The logger's high and low alarm limits of the four quantities, in the
// canonical units (℃, %RH), as one parameter record carried them.
struct AlarmLimits
{
    double high[QuantityCount] = {0, 0, 0, 0};
    double low[QuantityCount] = {0, 0, 0, 0};

    static AlarmLimits fromParam(const DmmParam &param);
    // A canonical value of `quantity` in the display unit: ℉ for the three
    // temperatures when tempUnit is 1; humidity stays %RH.
    static double shownValue(double canonical, int quantity, int tempUnit);
    bool operator==(const AlarmLimits &other) const;
    bool operator!=(const AlarmLimits &other) const { return !(*this == other); }
};

// The limits in force over an item's readings: each segment holds from its
// first reading up to the next segment. Readings before the first segment
// (recorded before any parameter record arrived) have none.
class LimitHistory
{
public:
    struct Segment
    {
        int firstReading = 0;
        AlarmLimits limits;
    };

    // Limits in force from reading `firstReading` on; equal limits continue
    // the last segment.
    void setFrom(int firstReading, const AlarmLimits &limits);
    // Null when reading `index` has no limits.
    const AlarmLimits *limitsAt(int index) const;
    const AlarmLimits *lastLimits() const;
    const QVector<Segment> &segments() const { return m_segments; }
    void clear() { m_segments.clear(); }

private:
    QVector<Segment> m_segments;
};
