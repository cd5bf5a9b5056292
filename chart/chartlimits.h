#pragma once

#include "chart/chartscale.h"

#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QVector>

class QPainter;

// Alarm limits drawn on a chart, in the unit the chart shows: each segment
// holds from its first point up to the next segment's first point.
struct ChartLimitSegment
{
    int firstPoint = 0;
    double low = 0;
    double high = 0;
};

namespace ChartLimits {

// Dashed limit lines: a colour apart from the orange series, the blue
// indicator and the red excursion marks.
const QColor lineColour{150, 0, 170};
// Series stretches beyond a limit are redrawn in this colour.
const QColor excursionColour{220, 0, 0};

// The lowest low and highest high of the segments in force over the view
// points viewStart .. viewEnd; false when no segment reaches the view.
bool rangeInView(const QVector<ChartLimitSegment> &limits, int viewStart, int viewEnd, SeriesRange *range);

// The vertical range a fitted chart shows: the readings and the limits in
// view with a tenth of their span on either side (0.5 for a flat series).
void fitRange(const SeriesRange &values, bool hasLimits, const SeriesRange &limits, ChartScale *scale);

// Where the drawing functions find the plot: the view and the scale of the
// last full redraw.
struct Geometry
{
    QRect plot;
    int viewStart = 0;
    int viewEnd = -1;
    int zeroRow = 0;
    double xPixelsPerPoint = 0;
    double yPixelsPerUnit = 0;
};

// Redraws the series' polyline in the excursion colour where it lies beyond
// a limit, clipped to the rows past the limit line, so every other pixel of
// the series stays as it was.
void drawExcursions(QPainter &painter, const QVector<ChartLimitSegment> &limits, const Geometry &geometry,
                    const QPolygon &seriesVertices);

// The dashed high and low lines of each segment over its stretch of the view.
void drawLines(QPainter &painter, const QVector<ChartLimitSegment> &limits, const Geometry &geometry);

} // namespace ChartLimits
