#include "chart/chartline.h"

#include "chart/chartpoint.h"
#include "chart/chartscale.h"
#include "chart/seriescolumns.h"

#include <QtAlgorithms>

ChartLine::ChartLine(DMMChart *chart)
    : QObject(nullptr), chart(chart)
{
}

ChartLine::~ChartLine()
{
    deletePoints();
}

void ChartLine::appendPoints(const QList<ChartPoint *> &added)
{
    points.append(added);
    for (const ChartPoint *point : added)
        values.append(point->value);
    const SeriesRange range =
        SeriesColumns::range(added.size(), [&added](int k) { return added.at(k)->value; });
    allPointsRange.minimum = qMin(allPointsRange.minimum, range.minimum);
    allPointsRange.maximum = qMax(allPointsRange.maximum, range.maximum);
}

void ChartLine::deletePoints()
{
    qDeleteAll(points);
    points.clear();
    values.clear();
    allPointsRange = SeriesRange();
}

void ChartLine::updateView(int viewStart, int viewCount, double xPixelsPerPoint)
{
    // A series shorter than series 0 contributes only the points it has.
    const int available = qBound(0, points.size() - viewStart, viewCount);
    const double *first = values.constData() + qMin(viewStart, values.size());
    const SeriesRange range =
        viewStart == 0 && available == points.size()
            ? allPointsRange
            : SeriesColumns::range(available, [first](int k) { return first[k]; });
    min = range.minimum;
    max = range.maximum;
    ChartScaling::pixelOffsets(viewCount, xPixelsPerPoint, pixelOffsets);
}
