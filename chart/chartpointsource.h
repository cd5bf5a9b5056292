#pragma once

#include <QDateTime>
#include <QString>

// Where a chart takes the time and the indicator label of a point it holds
// as a bare value: the owner of the readings makes them when they are shown,
// so a million points carry no strings and no time records.
class ChartPointSource
{
public:
    virtual ~ChartPointSource() = default;
    // `index` is a point index of series 0, below its point count.
    virtual QDateTime time(int index) const = 0;
    virtual QString label(int index) const = 0;
};
