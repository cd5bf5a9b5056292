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
    const SeriesRange range =
        SeriesColumns::range(added.size(), [&added](int k) { return added.at(k)->value; });
    allPointsRange.minimum = qMin(allPointsRange.minimum, range.minimum);
    allPointsRange.maximum = qMax(allPointsRange.maximum, range.maximum);
}

void ChartLine::deletePoints()
{
    qDeleteAll(points);
    points.clear();
    allPointsRange = SeriesRange();
}

void ChartLine::updateView(int viewStart, int viewCount, double xPixelsPerPoint)
{
    // A series shorter than series 0 contributes only the points it has.
    const int available = qBound(0, points.size() - viewStart, viewCount);
    const auto first = points.constBegin() + qMin(viewStart, points.size());
    const SeriesRange range =
        viewStart == 0 && available == points.size()
            ? allPointsRange
            : SeriesColumns::range(available, [first](int k) { return first[k]->value; });
    min = range.minimum;
    max = range.maximum;
    ChartScaling::pixelOffsets(viewCount, xPixelsPerPoint, pixelOffsets);
}
