#include "chart/chartscale.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

namespace ChartScaling {

namespace {

constexpr double minimumYGridSpacing = 30;
constexpr double largeStep = 50;

// The first candidate whose spacing reaches the target, else the first
// multiple of 50 that does. The multiple is computed, not searched from 50,
// so tiny scales (millions of points on a narrow plot) cost nothing.
template <size_t N>
double firstStep(const double (&candidates)[N], double pixelsPerUnit, double target)
{
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return 0;
    for (double c : candidates) {
        if (c * pixelsPerUnit >= target)
            return c;
    }
    double multiple = qMax(1.0, std::floor(target / (largeStep * pixelsPerUnit)) - 1);
    while (multiple * largeStep * pixelsPerUnit < target)
        ++multiple;
    return multiple * largeStep;
}

} // namespace

ChartView viewForRedraw(const ChartView &current, int pointCount)
{
    if (current.zoomed && current.end <= pointCount - 1)
        return current;
    return ChartView{0, pointCount - 1, false};
}

double xPixelsPerPoint(int plotWidth, int viewCount)
{
    if (viewCount <= 0 || plotWidth <= 0)
        return 0;
    return double(plotWidth) / viewCount;
}

int xLabelStep(double xPixelsPerPoint, double spacing)
{
    static const double candidates[] = {1, 2, 3, 5, 10, 20, 30, 40};
    return int(qMin(firstStep(candidates, xPixelsPerPoint, spacing), double(INT_MAX)));
}

double yStep(double yPixelsPerUnit)
{
    static const double candidates[] = {0.00001, 0.0001, 0.001, 0.01, 0.1, 0.2, 0.3, 0.5, 0.8,
                                        1, 2, 3, 5, 10, 20, 30, 40};
    return firstStep(candidates, yPixelsPerUnit, minimumYGridSpacing);
}

ChartScale compute(const QSize &plotSize, int viewCount, const QVector<SeriesRange> &ranges,
                   bool hasData, double xLabelSpacing)
{
    ChartScale scale;
    scale.yMinimum = -1.0;
    scale.yMaximum = 1.0;
    for (const SeriesRange &range : ranges) {
        if (range.maximum > scale.yMaximum)
            scale.yMaximum = range.maximum;
        if (range.minimum < scale.yMinimum)
            scale.yMinimum = range.minimum;
    }
    scale.yMaximum += std::fabs(scale.yMaximum) / 10;
    scale.yMinimum -= std::fabs(scale.yMinimum) / 10;
    return computeForRange(plotSize, viewCount, scale.yMinimum, scale.yMaximum, hasData, xLabelSpacing);
}

ChartScale computeForRange(const QSize &plotSize, int viewCount, double yMinimum, double yMaximum,
                           bool hasData, double xLabelSpacing)
{
    ChartScale scale;
    scale.yMinimum = yMinimum;
    scale.yMaximum = yMaximum;

    // A plot smaller than the margins gets zero scales, so nothing below
    // divides by them or searches forever.
    scale.yPixelsPerUnit = qMax(0, plotSize.height()) / (scale.yMaximum - scale.yMinimum);
    scale.xPixelsPerPoint = xPixelsPerPoint(plotSize.width(), viewCount);

    if (!hasData)
        return scale;
    scale.xLabelStep = xLabelStep(scale.xPixelsPerPoint, xLabelSpacing);
    scale.yStep = yStep(scale.yPixelsPerUnit);
    if (scale.xLabelStep == 0 || scale.yStep == 0) {
        scale.xLabelStep = 0;
        scale.yStep = 0;
        return scale;
    }
    scale.xLabelSpacing = scale.xLabelStep * scale.xPixelsPerPoint;
    scale.xLabelCount = int(plotSize.width() / scale.xLabelSpacing);
    scale.yGridSpacing = scale.yPixelsPerUnit * scale.yStep;
    scale.ticksAboveZero = int(scale.yMaximum * scale.yPixelsPerUnit / scale.yGridSpacing);
    scale.ticksBelowZero = int(std::fabs(scale.yMinimum) * scale.yPixelsPerUnit / scale.yGridSpacing);
    return scale;
}

int zeroRow(int plotTop, const ChartScale &scale)
{
    return truncPixel(plotTop + scale.yPixelsPerUnit * scale.yMaximum);
}

QString yLabelText(double v, int decimals, bool belowZero)
{
    double shown = v;
    QString suffix;
    if (v >= 1000000) {
        shown = v / 1000000;
        suffix = QStringLiteral("M");
    } else if (v >= 1000) {
        shown = v / 1000;
        suffix = QStringLiteral("k");
    }
    return QString::number(belowZero ? -shown : shown, 'f', decimals) + suffix;
}

} // namespace ChartScaling
