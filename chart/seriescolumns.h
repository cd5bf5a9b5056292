#pragma once

#include "chart/chartscale.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <iterator>

// Drawing a long series as a polyline through every point costs time in
// proportion to the points; all points of one pixel column share one x, so a
// few of them per column light the same pixels (M4 aggregation, Jugel et al.,
// VLDB 2014). Qt's cosmetic stroker (the pen of width 1) decides some pixels
// from the direction of the previous segment, so the points kept per column
// are chosen to reproduce its output exactly, not only the column's extent:
//  - the first point and the next one on another row: the way into the column;
//  - one point on the top row;
//  - on the bottom row, a point with other rows before and after it in the
//    column, when there is one: there the line turns upward, and the stroker
//    lights the turning pixel;
//  - the last point and the one before it on another row: the way out.
// Repeated rows (zero-length segments) draw nothing and are skipped, except
// at the two ends of the line, where such a segment takes the pen's cap. The
// line's last pixel also depends on the turn before the last segment, so the
// last column keeps one more point on another row. A NaN value is no number to
// draw: the point is left out and the line joins its neighbours.
namespace SeriesColumns {

// The range of the values 0 .. count - 1, zero included; NaN is passed over.
template <typename ValueAt>
SeriesRange range(int count, ValueAt valueAt)
{
    SeriesRange range;
    for (int k = 0; k < count; ++k) {
        const double v = valueAt(k);
        if (v > range.maximum)
            range.maximum = v;
        if (v < range.minimum)
            range.minimum = v;
    }
    return range;
}

// One past the last view point from k on whose vertex x is x: found from the
// pitch and checked at the edge, so no x is computed inside a column.
inline int columnEnd(int k, int x, int count, double xPixelsPerPoint, int plotLeft)
{
    if (!(xPixelsPerPoint > 0))
        return count;
    const double estimate = std::ceil((x + 1 - plotLeft) / xPixelsPerPoint);
    int end = estimate >= count ? count : qMax(k + 1, int(estimate));
    while (end > k + 1 && ChartScaling::vertexX(end - 1, xPixelsPerPoint, plotLeft) != x)
        --end;
    while (end < count && ChartScaling::vertexX(end, xPixelsPerPoint, plotLeft) == x)
        ++end;
    return end;
}

// The vertices to draw for the view points 0 .. count - 1 (valueAt(k) is the
// value of view point k), at most nine per pixel column, none for NaN.
template <typename ValueAt>
void polyline(int count, double xPixelsPerPoint, int plotLeft, int zeroRow,
              double yPixelsPerUnit, ValueAt valueAt, QPolygon &vertices)
{
    vertices.clear();
    // The ends of the line among the points with a number.
    const auto isPoint = [&valueAt](int k) { return !std::isnan(valueAt(k)); };
    int firstPoint = 0;
    while (firstPoint < count && !isPoint(firstPoint))
        ++firstPoint;
    if (firstPoint == count)
        return;
    int secondPoint = firstPoint + 1;
    while (secondPoint < count && !isPoint(secondPoint))
        ++secondPoint;
    if (secondPoint == count)
        secondPoint = firstPoint;
    int lastPoint = count - 1;
    while (!isPoint(lastPoint))
        --lastPoint;
    int beforeLastPoint = lastPoint - 1;
    while (beforeLastPoint >= 0 && !isPoint(beforeLastPoint))
        --beforeLastPoint;

    struct Column
    {
        int x = 0;
        int first = 0;
        int second = -1;        // first point on another row than the first
        int top = 0, topRow = 0;
        int bottomRow = 0;
        int bottomCandidate = -1; // on the bottom row, after another row
        int bottomTurn = -1;      // ... and before another row
        int beforeLast = -1;    // last point on another row than the last
        int twoBeforeLast = -1; // last point on another row than beforeLast, before it
        int last = 0, lastRow = 0;
    } column;

    const auto open = [&](int k, int x, int row) {
        column = Column();
        column.x = x;
        column.first = column.top = column.last = k;
        column.topRow = column.bottomRow = column.lastRow = row;
    };
    const auto close = [&] {
        // The pen's caps go to the first and the last segment of the whole
        // line, even when that segment has no length.
        const int pathSecond = column.first == firstPoint ? qMin(secondPoint, column.last) : -1;
        const bool pathEnd = column.last == lastPoint;
        const int pathBeforeLast = pathEnd ? qMax(beforeLastPoint, column.first) : -1;
        const int turnBeforeEnd = pathEnd ? column.twoBeforeLast : -1;
        int kept[] = {column.first,      pathSecond,    column.second,
                      column.top,        column.bottomTurn, turnBeforeEnd,
                      column.beforeLast, pathBeforeLast, column.last};
        std::sort(std::begin(kept), std::end(kept));
        int previous = -1;
        for (int k : kept) {
            if (k < 0 || k == previous)
                continue;
            previous = k;
            vertices.append(QPoint(column.x, ChartScaling::vertexY(valueAt(k), zeroRow, yPixelsPerUnit)));
        }
    };

    for (int k = 0; k < count;) {
        const int x = ChartScaling::vertexX(k, xPixelsPerPoint, plotLeft);
        const int end = columnEnd(k, x, count, xPixelsPerPoint, plotLeft);
        while (k < end && !isPoint(k))
            ++k;
        if (k == end)
            continue;
        open(k, x, ChartScaling::vertexY(valueAt(k), zeroRow, yPixelsPerUnit));
        for (++k; k < end; ++k) {
            const double value = valueAt(k);
            if (std::isnan(value))
                continue;
            const int row = ChartScaling::vertexY(value, zeroRow, yPixelsPerUnit);
            if (row == column.lastRow) {
                column.last = k;
                continue;
            }
            if (column.second < 0)
                column.second = k;
            if (row < column.topRow) {
                column.topRow = row;
                column.top = k;
            }
            if (row > column.bottomRow) {
                column.bottomRow = row;
                column.bottomCandidate = k;
                column.bottomTurn = -1;
            } else if (row == column.bottomRow) {
                if (column.bottomCandidate < 0)
                    column.bottomCandidate = k;
            } else if (column.bottomTurn < 0 && column.bottomCandidate >= 0) {
                column.bottomTurn = column.bottomCandidate;
            }
            column.twoBeforeLast = column.beforeLast;
            column.beforeLast = column.last;
            column.last = k;
            column.lastRow = row;
        }
        close();
    }
}

} // namespace SeriesColumns
