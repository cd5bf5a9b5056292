#include "chart/chartlimits.h"

#include <QPainter>

#include <climits>
#include <cmath>

namespace ChartLimits {

namespace {

// The segments overlapping the view, with the x stretch each covers.
struct VisibleSegment
{
    const ChartLimitSegment *segment;
    int left;
    int right;
};

QVector<VisibleSegment> visibleSegments(const QVector<ChartLimitSegment> &limits, const Geometry &g)
{
    QVector<VisibleSegment> visible;
    for (int i = 0; i < limits.size(); ++i) {
        const int first = limits.at(i).firstPoint;
        const int next = i + 1 < limits.size() ? limits.at(i + 1).firstPoint : INT_MAX;
        if (next <= g.viewStart || first > g.viewEnd)
            continue;
        const int left = first <= g.viewStart
            ? g.plot.left()
            : ChartScaling::vertexX(first - g.viewStart, g.xPixelsPerPoint, g.plot.left());
        const int right = next > g.viewEnd
            ? g.plot.right()
            : ChartScaling::vertexX(next - g.viewStart, g.xPixelsPerPoint, g.plot.left());
        visible.append({&limits.at(i), left, right});
    }
    return visible;
}

int rowOf(double value, const Geometry &g)
{
    return ChartScaling::vertexY(value, g.zeroRow, g.yPixelsPerUnit);
}

} // namespace

bool rangeInView(const QVector<ChartLimitSegment> &limits, int viewStart, int viewEnd, SeriesRange *range)
{
    bool found = false;
    for (int i = 0; i < limits.size(); ++i) {
        const int next = i + 1 < limits.size() ? limits.at(i + 1).firstPoint : INT_MAX;
        if (next <= viewStart || limits.at(i).firstPoint > viewEnd)
            continue;
        const ChartLimitSegment &s = limits.at(i);
        range->minimum = found ? qMin(range->minimum, qMin(s.low, s.high)) : qMin(s.low, s.high);
        range->maximum = found ? qMax(range->maximum, qMax(s.low, s.high)) : qMax(s.low, s.high);
        found = true;
    }
    return found;
}

void fitRange(const SeriesRange &values, bool hasLimits, const SeriesRange &limits, ChartScale *scale)
{
    double low = values.minimum;
    double high = values.maximum;
    if (hasLimits) {
        low = qMin(low, limits.minimum);
        high = qMax(high, limits.maximum);
    }
    // A flat series still gets a band to sit in, not a zero-height range.
    const double margin = high > low ? (high - low) / 10 : 0.5;
    scale->yMinimum = low - margin;
    scale->yMaximum = high + margin;
}

void drawExcursions(QPainter &painter, const QVector<ChartLimitSegment> &limits, const Geometry &geometry,
                    const QPolygon &seriesVertices)
{
    if (seriesVertices.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(excursionColour, 1, Qt::SolidLine));
    // The whole widget height: a vertex on the plot's edge row is drawn too.
    const int top = 0;
    const int bottom = painter.device()->height();
    for (const VisibleSegment &visible : visibleSegments(limits, geometry)) {
        const int width = visible.right - visible.left + 1;
        const int highRow = rowOf(visible.segment->high, geometry);
        const int lowRow = rowOf(visible.segment->low, geometry);
        // Rows strictly beyond each limit line.
        const QRect above(visible.left, top, width, highRow - top);
        const QRect below(visible.left, lowRow + 1, width, bottom - lowRow - 1);
        for (const QRect &beyond : {above, below}) {
            if (beyond.isEmpty())
                continue;
            painter.setClipRect(beyond);
            painter.drawPolyline(seriesVertices);
        }
    }
    painter.restore();
}

void drawLines(QPainter &painter, const QVector<ChartLimitSegment> &limits, const Geometry &geometry)
{
    painter.save();
    painter.setPen(QPen(lineColour, 1, Qt::DashLine));
    for (const VisibleSegment &visible : visibleSegments(limits, geometry)) {
        for (double value : {visible.segment->high, visible.segment->low}) {
            const int row = rowOf(value, geometry);
            if (row >= geometry.plot.top() && row <= geometry.plot.bottom())
                painter.drawLine(visible.left, row, visible.right, row);
        }
    }
    painter.restore();
}

} // namespace ChartLimits
