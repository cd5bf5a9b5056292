#pragma once

#include <QSize>
#include <QtGlobal>
#include <QString>
#include <QVector>

#include <cmath>

// Range of one series' values inside the view; it always includes zero.
struct SeriesRange
{
    double minimum = 0;
    double maximum = 0;
};

// The inclusive range of point indices on screen, and whether a zoom fixed it.
struct ChartView
{
    int start = 0;
    int end = 0;
    bool zoomed = false;
};

// What a full redraw derives from the plot size, the view and the series
// ranges; everything the axes, the series and the mouse work with.
struct ChartScale
{
    double yMinimum = 0;
    double yMaximum = 0;
    double xPixelsPerPoint = 0;
    double yPixelsPerUnit = 0;
    int xLabelStep = 0;        // points between two time labels
    double xLabelSpacing = 0;  // pixels between two time labels
    int xLabelCount = 0;
    double yStep = 0;          // value units between two grid lines
    double yGridSpacing = 0;   // pixels between two grid lines
    int ticksAboveZero = 0;
    int ticksBelowZero = 0;
};

// Pixel offsets of the view points from the plot's left edge, offset k =
// trunc(k * xPixelsPerPoint + 0.5) for k = 0 .. size() - 1: worked out when
// asked, so a redraw costs nothing per point for them.
class PixelOffsets
{
public:
    PixelOffsets() = default;
    PixelOffsets(int viewCount, double xPixelsPerPoint)
        : m_count(qMax(0, viewCount)), m_xPixelsPerPoint(xPixelsPerPoint)
    {
    }
    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Bounded by the plot width, so the plain conversion is defined.
    int at(int k) const { return int(k * m_xPixelsPerPoint + 0.5); }

private:
    int m_count = 0;
    double m_xPixelsPerPoint = 0;
};

namespace ChartScaling {

// Truncation toward zero for drawing coordinates. NaN and values far off the
// screen are pinned first, so the conversion to int stays defined.
inline int truncPixel(double value)
{
    constexpr double limit = 1 << 30;
    if (std::isnan(value))
        return 0;
    return int(qBound(-limit, value, limit));
}

// Vertex of point k of the view: x from its position, y from its value.
inline int vertexX(int k, double xPixelsPerPoint, int plotLeft)
{
    return truncPixel(k * xPixelsPerPoint + plotLeft);
}
inline int vertexY(double value, int zeroRow, double yPixelsPerUnit)
{
    return truncPixel(zeroRow - yPixelsPerUnit * value);
}

// The view a full redraw shows: all points, or the zoomed range while it
// still lies inside the points (after clearPoints or addPoints it may not:
// then the zoom is left and all points are shown).
ChartView viewForRedraw(const ChartView &current, int pointCount);

// 0 for an empty view or a plot without width.
double xPixelsPerPoint(int plotWidth, int viewCount);

// Time labels are at least this far apart, and further when they are wider.
constexpr double minimumXLabelSpacing = 80;

// The whole scale state. hasData: at least one series holds a point; without
// data, or on a plot without area, every step and count is 0. Time labels
// come at least xLabelSpacing pixels apart.
ChartScale compute(const QSize &plotSize, int viewCount, const QVector<SeriesRange> &ranges,
                   bool hasData, double xLabelSpacing = minimumXLabelSpacing);

// The same for a vertical range already chosen ("Fit to readings"); the
// range need not contain zero.
ChartScale computeForRange(const QSize &plotSize, int viewCount, double yMinimum, double yMaximum,
                           bool hasData, double xLabelSpacing = minimumXLabelSpacing);

// The step searches; 0 when the scale is not positive and finite.
int xLabelStep(double xPixelsPerPoint, double spacing = minimumXLabelSpacing);
double yStep(double yPixelsPerUnit);


// The pixel row of the value 0.
int zeroRow(int plotTop, const ChartScale &scale);

// Vertical-axis label of the value v >= 0 ("1.5k", "2.0M"); below zero
// writes -v with the suffix chosen from v.
QString yLabelText(double v, int decimals, bool belowZero);

} // namespace ChartScaling
