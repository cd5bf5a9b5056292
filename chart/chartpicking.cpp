#include "chart/chartpicking.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace ChartPicking {

int nearestPoint(const QVector<int> &offsets, int px, int plotWidth)
{
    const int count = offsets.size();
    if (count == 0)
        return -1;
    if (px < 0)
        return 0;
    if (px > plotWidth)
        return count - 1;
    // The offsets never decrease, so the first one at or right of px is found
    // by bisection; an indicator move stays cheap with a million points.
    const auto at = std::lower_bound(offsets.cbegin(), offsets.cend(), px);
    if (at == offsets.cend())
        return count - 1;
    const int i = int(at - offsets.cbegin());
    if (*at == px)
        return i;
    const int before = qMax(i - 1, 0);
    const int d1 = std::abs(offsets.at(i) - px);
    const int d0 = std::abs(offsets.at(before) - px);
    return d0 > d1 ? i : before;
}

bool zoomRange(const QVector<int> &offsets, int startX, int endX, int *first, int *last)
{
    const int count = offsets.size();
    const auto startAt = std::lower_bound(offsets.cbegin(), offsets.cend(), startX);
    // A drag right of the last point covers none.
    if (startAt == offsets.cend())
        return false;
    const int a = int(startAt - offsets.cbegin());
    const auto endAt = std::lower_bound(startAt, offsets.cend(), endX);
    int b = endAt == offsets.cend() ? count - 1 : qMax(int(endAt - offsets.cbegin()) - 1, 1);
    b = qMin(b, count - 1);
    if (b - a <= 0)
        return false;
    *first = a;
    *last = b;
    return true;
}

} // namespace ChartPicking
