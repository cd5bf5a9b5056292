#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// One point of a chart series: a plain record, allocated by the caller and
// owned by the chart once added. x and y are kept for callers; the chart keeps
// its pixel positions elsewhere.
class ChartPoint
{
public:
    ChartPoint(double value, const QString &text, const QDateTime &time, int x, int y,
               const QVariant &label)
        : x(x), y(y), time(time), value(value), text(text), label(label)
    {
    }

    int x;
    int y;
    QDateTime time;
    double value;
    QString text;   // the device's digits; stored, not drawn
    QVariant label; // what the indicator shows for the point
};
