#pragma once

#include "chart/chartscale.h"
#include "chart/seriespyramid.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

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

// The range of the numbers a span covers, zero included.
inline SeriesRange rangeWithZero(const ValueSpan &span)
{
    if (!span.hasNumber())
        return SeriesRange();
    return {qMin(0.0, span.minimum), qMax(0.0, span.maximum)};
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

// The rows of values[0 .. n - 1] as ChartScaling::vertexY gives them, and
// their least and greatest; false when a value is NaN (no row). Written so
// that the compiler makes it a vector loop: a NaN becomes a row off the
// pinned range instead of being tested apart.
inline bool columnRows(const double *values, int n, int zeroRow, double yPixelsPerUnit, int *rows, int *topRow,
                       int *bottomRow)
{
    constexpr double limit = 1 << 30; // as ChartScaling::truncPixel pins
    constexpr double nanRow = limit + 1;
    const double zero = zeroRow;
    int top = int(limit);
    int bottom = -int(limit);
    for (int i = 0; i < n; ++i) {
        double y = zero - yPixelsPerUnit * values[i];
        y = y < -limit ? -limit : y;
        y = y <= limit ? y : (y > limit ? limit : nanRow);
        const int row = int(y);
        rows[i] = row;
        top = row < top ? row : top;
        bottom = row > bottom ? row : bottom;
    }
    *topRow = top;
    *bottomRow = bottom;
    return bottom != int(nanRow);
}

// What the scan knows of a column after its points so far (view indices);
// the queries leave it in the same state.
struct ColumnState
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
};

// The columns a redraw worked out, kept for the next one: after a new
// reading most columns hold the same points as before, or the same and one
// more at their end, taken in as the scan would. It holds only while the
// values it was made from stay as they were (more may follow): the owner
// clears it when they change otherwise.
struct ColumnMemo
{
    struct Column
    {
        int begin = -1; // the column's view points [begin, end)
        int end = -1;
        bool hasNumber = false;
        ColumnState state;
    };
    // The rows, and the view's first point, the columns were made for.
    int zeroRow = 0;
    double yPixelsPerUnit = 0;
    int viewStart = 0;
    std::vector<Column> columns; // by pixel offset from the plot's left

    void clear() { columns.clear(); }
};

// The pyramid of a series whose view starts at `offset`: long columns are
// summed up from it instead of visiting each of their points.
struct SeriesSummary
{
    const SeriesPyramid *pyramid = nullptr;
    const double *values = nullptr; // the whole series
    int offset = 0;
    // Columns of at most this many points are scanned: cheaper than the
    // queries there.
    int scanLimit = 64;
    // Columns of at most this many are answered from their rows, worked
    // out in one pass: cheaper than the queries up to about this length.
    int rowsLimit = 1024;
};

// The vertices to draw for the view points 0 .. count - 1 (valueAt(k) is the
// value of view point k), at most nine per pixel column, none for NaN. With
// a summary, valueAt(k) must be summary->values[summary->offset + k]. A memo
// (its view starting at `viewStart`) spares the columns it already holds.
template <typename ValueAt>
void polyline(int count, double xPixelsPerPoint, int plotLeft, int zeroRow,
              double yPixelsPerUnit, ValueAt valueAt, QPolygon &vertices,
              const SeriesSummary *summary = nullptr, ColumnMemo *memo = nullptr, int viewStart = 0)
{
    vertices.clear();
    if (memo
        && (memo->zeroRow != zeroRow || memo->yPixelsPerUnit != yPixelsPerUnit || memo->viewStart != viewStart)) {
        memo->clear();
        memo->zeroRow = zeroRow;
        memo->yPixelsPerUnit = yPixelsPerUnit;
        memo->viewStart = viewStart;
    }
    const auto isPoint = [&valueAt](int k) { return !std::isnan(valueAt(k)); };
    const auto rowOf = [=](double value) { return ChartScaling::vertexY(value, zeroRow, yPixelsPerUnit); };

    // A question about a run of points: rowsHold(topRow, bottomRow) must tell
    // exactly whether the numbers of a run whose rows reach from topRow down
    // to bottomRow include one whose row matches. Rows fall as values rise,
    // so a span's rows are those of its maximum and minimum.
    const auto spanHolds = [=](auto rowsHold) {
        return [=](const ValueSpan &span) { return rowsHold(rowOf(span.maximum), rowOf(span.minimum)); };
    };
    // Searches over view points [a, b) for the first or last number whose
    // row matches. Without a summary, or over few points, a plain scan.
    const auto first = [&](int a, int b, auto rowsHold, auto rowMatches) {
        if (summary && b - a > summary->scanLimit) {
            const int found = summary->pyramid->findFirst(
                summary->values, summary->offset + a, summary->offset + b, spanHolds(rowsHold),
                [&](double v) { return rowMatches(rowOf(v)); });
            return found < 0 ? -1 : found - summary->offset;
        }
        for (int k = a; k < b; ++k) {
            if (isPoint(k) && rowMatches(rowOf(valueAt(k))))
                return k;
        }
        return -1;
    };
    const auto last = [&](int a, int b, auto rowsHold, auto rowMatches) {
        if (summary && b - a > summary->scanLimit) {
            const int found = summary->pyramid->findLast(
                summary->values, summary->offset + a, summary->offset + b, spanHolds(rowsHold),
                [&](double v) { return rowMatches(rowOf(v)); });
            return found < 0 ? -1 : found - summary->offset;
        }
        for (int k = b - 1; k >= a; --k) {
            if (isPoint(k) && rowMatches(rowOf(valueAt(k))))
                return k;
        }
        return -1;
    };
    const auto anyRows = [](int, int) { return true; };
    const auto anyRow = [](int) { return true; };
    // Rows reaching from top to bottom include another row than `row` unless
    // both are `row`.
    const auto offRows = [](int row) { return [row](int top, int bottom) { return top != row || bottom != row; }; };
    const auto offRow = [](int row) { return [row](int r) { return r != row; }; };
    const auto onRow = [](int row) { return [row](int r) { return r == row; }; };

    // A long column's pieces (blocks of the pyramid and lone values, view
    // indices [begin, end)) with their rows, made once per column: every
    // question about the column walks them instead of the pyramid.
    struct Piece
    {
        int begin;
        int end;
        int level;
        bool hasNumber;
        int topRow;
        int bottomRow;
    };
    std::vector<Piece> pieces;
    const auto describeColumn = [&](int k, int end) {
        pieces.clear();
        summary->pyramid->forEachPiece(
            summary->values, summary->offset + k, summary->offset + end,
            [&](int begin, int level, const ValueSpan &span) {
                const int viewBegin = begin - summary->offset;
                const int length = level < 0 ? 1 : SeriesPyramid::blockLength(level);
                const bool hasNumber = span.hasNumber();
                pieces.push_back({viewBegin, viewBegin + length, level, hasNumber,
                                  hasNumber ? rowOf(span.maximum) : 0, hasNumber ? rowOf(span.minimum) : 0});
            });
    };
    // The block of the pyramid that a piece is, as firstInside takes it.
    const auto blockOf = [&](const Piece &piece) {
        const int begin = summary->offset + piece.begin;
        return piece.level < 0 ? begin : begin >> (SeriesPyramid::blockBits * (piece.level + 1));
    };
    // The searches, over [a, b) inside the described column.
    const auto firstInColumn = [&](int a, int b, auto rowsHold, auto rowMatches) {
        auto blockHolds = spanHolds(rowsHold);
        auto valueMatches = [&](double v) { return rowMatches(rowOf(v)); };
        for (const Piece &piece : pieces) {
            if (piece.end <= a)
                continue;
            if (piece.begin >= b)
                break;
            if (!piece.hasNumber || !rowsHold(piece.topRow, piece.bottomRow))
                continue;
            if (piece.begin >= a && piece.end <= b) {
                return summary->pyramid->firstInside(summary->values, piece.level, blockOf(piece), blockHolds,
                                                     valueMatches) - summary->offset;
            }
            // Cut by an end of the range.
            const int found = first(qMax(a, piece.begin), qMin(b, piece.end), rowsHold, rowMatches);
            if (found >= 0)
                return found;
        }
        return -1;
    };
    const auto lastInColumn = [&](int a, int b, auto rowsHold, auto rowMatches) {
        auto blockHolds = spanHolds(rowsHold);
        auto valueMatches = [&](double v) { return rowMatches(rowOf(v)); };
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            const Piece &piece = *it;
            if (piece.begin >= b)
                continue;
            if (piece.end <= a)
                break;
            if (!piece.hasNumber || !rowsHold(piece.topRow, piece.bottomRow))
                continue;
            if (piece.begin >= a && piece.end <= b) {
                return summary->pyramid->lastInside(summary->values, piece.level, blockOf(piece), blockHolds,
                                                    valueMatches) - summary->offset;
            }
            const int found = last(qMax(a, piece.begin), qMin(b, piece.end), rowsHold, rowMatches);
            if (found >= 0)
                return found;
        }
        return -1;
    };

    // The ends of the line among the points with a number.
    const int firstPoint = first(0, count, anyRows, anyRow);
    if (firstPoint < 0)
        return;
    int secondPoint = first(firstPoint + 1, count, anyRows, anyRow);
    if (secondPoint < 0)
        secondPoint = firstPoint;
    const int lastPoint = last(0, count, anyRows, anyRow);
    const int beforeLastPoint = last(0, lastPoint, anyRows, anyRow);

    ColumnState column;

    const auto open = [&](int k, int x, int row) {
        column = ColumnState();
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
            vertices.append(QPoint(column.x, rowOf(valueAt(k))));
        }
    };
    // Follows the line through the column point by point.
    const auto scan = [&](int k, int end) {
        for (++k; k < end; ++k) {
            const double value = valueAt(k);
            if (std::isnan(value))
                continue;
            const int row = rowOf(value);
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
    };
    // The same points as the scan from the rows of the column [k, end),
    // worked out first in a pass without branches: the scan's decisions on
    // a noisy column are as many mispredicted branches. A column with a NaN
    // is left to the scan; false then.
    std::vector<int> rows;
    const auto fromRows = [&](int k, int end) {
        const int n = end - k;
        rows.resize(std::size_t(n));
        int topRow = 0;
        int bottomRow = 0;
        if (!columnRows(summary->values + summary->offset + k, n, zeroRow, yPixelsPerUnit, rows.data(), &topRow,
                        &bottomRow))
            return false;
        const int *row = rows.data();
        const int firstRow = row[0];
        const auto firstFrom = [&](int i, auto matches) {
            for (; i < n; ++i) {
                if (matches(row[i]))
                    return i;
            }
            return -1;
        };
        const auto lastBefore = [&](int i, auto matches) {
            for (--i; i >= 0; --i) {
                if (matches(row[i]))
                    return i;
            }
            return -1;
        };
        const auto at = [k](int i) { return i < 0 ? -1 : k + i; };
        const int second = firstFrom(1, offRow(firstRow));
        column.second = at(second);
        column.top = at(firstFrom(0, onRow(topRow)));
        // The first point on the bottom row that another row precedes ...
        int candidate = -1;
        if (firstRow != bottomRow)
            candidate = firstFrom(1, onRow(bottomRow));
        else if (second >= 0)
            candidate = firstFrom(second + 1, onRow(bottomRow));
        column.bottomCandidate = at(candidate);
        // ... and another row follows.
        if (candidate >= 0 && firstFrom(candidate + 1, offRow(bottomRow)) >= 0)
            column.bottomTurn = at(candidate);
        column.topRow = topRow;
        column.bottomRow = bottomRow;
        column.last = end - 1;
        column.lastRow = row[n - 1];
        const int beforeLast = lastBefore(n - 1, offRow(row[n - 1]));
        column.beforeLast = at(beforeLast);
        if (beforeLast >= 0)
            column.twoBeforeLast = at(lastBefore(beforeLast, offRow(row[beforeLast])));
        return true;
    };
    // The same points as the scan, each found as the first or last number
    // of the column [k, end) with some property of its row.
    const auto query = [&](int k, int end) {
        describeColumn(k, end);
        const int firstRow = column.lastRow;
        column.topRow = column.bottomRow = firstRow;
        for (const Piece &piece : pieces) {
            if (piece.hasNumber) {
                column.topRow = qMin(column.topRow, piece.topRow);
                column.bottomRow = qMax(column.bottomRow, piece.bottomRow);
            }
        }
        const int topRow = column.topRow;
        const int bottomRow = column.bottomRow;
        column.second = firstInColumn(k + 1, end, offRows(firstRow), offRow(firstRow));
        column.top = firstInColumn(k, end, [=](int top, int) { return top == topRow; }, onRow(topRow));
        // The first point on the bottom row that another row precedes ...
        const auto reachesBottom = [=](int, int bottom) { return bottom == bottomRow; };
        int candidate = -1;
        if (firstRow != bottomRow)
            candidate = firstInColumn(k + 1, end, reachesBottom, onRow(bottomRow));
        else if (column.second >= 0)
            candidate = firstInColumn(column.second + 1, end, reachesBottom, onRow(bottomRow));
        column.bottomCandidate = candidate;
        // ... and another row follows.
        if (candidate >= 0 && firstInColumn(candidate + 1, end, offRows(bottomRow), offRow(bottomRow)) >= 0)
            column.bottomTurn = candidate;
        column.last = lastInColumn(k, end, anyRows, anyRow);
        column.lastRow = rowOf(valueAt(column.last));
        column.beforeLast = lastInColumn(k, column.last, offRows(column.lastRow), offRow(column.lastRow));
        if (column.beforeLast >= 0) {
            const int beforeLastRow = rowOf(valueAt(column.beforeLast));
            column.twoBeforeLast =
                lastInColumn(k, column.beforeLast, offRows(beforeLastRow), offRow(beforeLastRow));
        }
    };

    // The column state without the points before `from`, where that follows
    // from the state itself; false where the column must be worked out anew
    // (its top point or the first point on its bottom row after another row
    // went with them, or `from` holds no number). With both still in, so are
    // the top and bottom rows, that first bottom point, the bottom turn, and
    // the last point on another row than the last one.
    const auto dropStart = [&](int from) {
        if (from <= column.first)
            return true; // only points without a number went
        if (std::isnan(valueAt(from)) || column.top < from || column.bottomCandidate <= from)
            return false;
        const int firstRow = rowOf(valueAt(from));
        column.first = from;
        column.second = first(from + 1, column.last + 1, offRows(firstRow), offRow(firstRow));
        if (column.twoBeforeLast < from)
            column.twoBeforeLast = -1;
        return true;
    };

    for (int k = 0; k < count;) {
        const int x = ChartScaling::vertexX(k, xPixelsPerPoint, plotLeft);
        const int end = columnEnd(k, x, count, xPixelsPerPoint, plotLeft);
        ColumnMemo::Column *kept = nullptr;
        if (memo) {
            const std::size_t slot = std::size_t(qMax(0, x - plotLeft));
            if (memo->columns.size() <= slot)
                memo->columns.resize(slot + 1);
            kept = &memo->columns[slot];
        }
        const int begin = k;
        k = end;
        // The same points as before, perhaps fewer at the start (its first
        // ones went to the column before) and more at the end.
        bool reused = false;
        if (kept && kept->hasNumber && kept->begin <= begin && begin < kept->end && kept->end <= end) {
            column = kept->state;
            reused = dropStart(begin);
        }
        if (reused) {
            column.x = x;
            scan(kept->end - 1, end);
        } else if (kept && kept->begin == begin && kept->end == end && !kept->hasNumber) {
            continue; // no number, as before
        } else {
            const int firstNumber = first(begin, end, anyRows, anyRow);
            if (kept)
                *kept = {begin, end, firstNumber >= 0, ColumnState()};
            if (firstNumber < 0)
                continue;
            open(firstNumber, x, rowOf(valueAt(firstNumber)));
            const int length = end - firstNumber;
            if (summary && length > summary->scanLimit && length <= summary->rowsLimit) {
                if (!fromRows(firstNumber, end))
                    scan(firstNumber, end);
            } else if (summary && length > summary->scanLimit) {
                // The next column ends about as far on: its pieces there are
                // fetched from memory while this one is worked out.
                summary->pyramid->prefetchAround(summary->values, summary->offset + end + length, length);
                query(firstNumber, end);
            } else {
                scan(firstNumber, end);
            }
        }
        if (kept) {
            kept->begin = begin;
            kept->end = end;
            kept->state = column;
        }
        close();
    }
}

} // namespace SeriesColumns
