#pragma once

#include <QtGlobal>

#include <cstdlib>

// Mouse positions to points, from the pixel offsets of series 0
// (non-decreasing, relative to the plot's left edge). Offsets is anything
// with size() and at(k): the offsets worked out when asked, or a list.
namespace ChartPicking {

// The first index from `from` on whose offset is px or right of it; size()
// when there is none. The offsets never decrease, so bisection finds it and
// an indicator move stays cheap with millions of points.
template <typename Offsets>
int firstAtOrRight(const Offsets &offsets, int from, int px)
{
    int low = from;
    int high = offsets.size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (offsets.at(middle) < px)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Index of the point nearest to px (pointer x minus plot left); a tie goes to
// the earlier point. Left of the plot gives the first point, right of it the
// last; -1 without points.
template <typename Offsets>
int nearestPoint(const Offsets &offsets, int px, int plotWidth)
{
    const int count = offsets.size();
    if (count == 0)
        return -1;
    if (px < 0)
        return 0;
    if (px > plotWidth)
        return count - 1;
    const int i = firstAtOrRight(offsets, 0, px);
    if (i == count)
        return count - 1;
    if (offsets.at(i) == px)
        return i;
    const int before = qMax(i - 1, 0);
    const int d1 = std::abs(offsets.at(i) - px);
    const int d0 = std::abs(offsets.at(before) - px);
    return d0 > d1 ? i : before;
}

// The points a drag from startX to endX (right of startX) selects, relative to
// the view: *first .. *last. False when it covers fewer than two points, which
// leaves the view as it is.
template <typename Offsets>
bool zoomRange(const Offsets &offsets, int startX, int endX, int *first, int *last)
{
    const int count = offsets.size();
    const int a = firstAtOrRight(offsets, 0, startX);
    // A drag right of the last point covers none.
    if (a == count)
        return false;
    const int endAt = firstAtOrRight(offsets, a, endX);
    int b = endAt == count ? count - 1 : qMax(endAt - 1, 1);
    b = qMin(b, count - 1);
    if (b - a <= 0)
        return false;
    *first = a;
    *last = b;
    return true;
}

} // namespace ChartPicking
