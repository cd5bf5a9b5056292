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

void ChartLine::deletePoints()
{
    qDeleteAll(points);
    points.clear();
}

void ChartLine::updateView(int viewStart, int viewCount, double xPixelsPerPoint)
{
    // A series shorter than series 0 contributes only the points it has.
    const int available = qBound(0, points.size() - viewStart, viewCount);
    const auto first = points.constBegin() + qMin(viewStart, points.size());
    const SeriesRange range =
        SeriesColumns::range(available, [first](int k) { return first[k]->value; });
    min = range.minimum;
    max = range.maximum;
    ChartScaling::pixelOffsets(viewCount, xPixelsPerPoint, pixelOffsets);
}
