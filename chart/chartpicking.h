#pragma once

#include <QVector>

// Mouse positions to points, from the cached pixel offsets of series 0
// (non-decreasing, relative to the plot's left edge).
namespace ChartPicking {

// Index of the point nearest to px (pointer x minus plot left); a tie goes to
// the earlier point. Left of the plot gives the first point, right of it the
// last; -1 without points.
int nearestPoint(const QVector<int> &offsets, int px, int plotWidth);

// The points a drag from startX to endX (right of startX) selects, relative to
// the view: *first .. *last. False when it covers fewer than two points, which
// leaves the view as it is.
bool zoomRange(const QVector<int> &offsets, int startX, int endX, int *first, int *last);

} // namespace ChartPicking
