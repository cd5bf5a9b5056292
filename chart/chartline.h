#pragma once

#include "chart/chartscale.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVector>

class ChartPoint;
class DMMChart;

// One series of a chart: its points (owned) and what the last full redraw
// derived from them for the view.
class ChartLine : public QObject
{
    Q_OBJECT

public:
    explicit ChartLine(DMMChart *chart);
    ~ChartLine() override;

    void appendPoints(const QList<ChartPoint *> &added);
    void deletePoints();
    // Rebuilds the value range and the pixel offsets of the view points
    // viewStart .. viewStart + viewCount - 1.
    void updateView(int viewStart, int viewCount, double xPixelsPerPoint);

    QList<ChartPoint *> points;
    // The points' values side by side: the passes of a full redraw read them
    // at memory speed instead of visiting a million scattered points.
    QVector<double> values;
    QVector<int> pixelOffsets; // per view point, from the plot's left edge
    QColor colour{250, 150, 0};
    double min = 0;
    double max = 0;
    double xScale = 0;
    double yScale = 0;
    DMMChart *chart; // the owner

private:
    // The range of all points, kept up to date as they arrive: the full view,
    // redrawn at every reading, needs no pass over the points for it.
    SeriesRange allPointsRange;
};
