#pragma once

#include "chart/chartscale.h"
#include "chart/seriescolumns.h"
#include "chart/seriespyramid.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

class ChartPoint;
class DMMChart;

// One series of a chart: its points' values side by side, and what the last
// full redraw derived from them for the view. A point's time and label are
// kept only for points handed over as ChartPoint; a chart fed bare values
// asks its point source for them when they are shown.
class ChartLine : public QObject
{
    Q_OBJECT

public:
    explicit ChartLine(DMMChart *chart);

    int count() const { return values.size(); }
    // Keeps the points' values, times and labels and deletes the points.
    void appendPoints(const QList<ChartPoint *> &added);
    // Values whose times and labels come from the chart's point source.
    void appendValues(const double *added, int addedCount);
    void deletePoints();
    // Empties the series and returns its values, room included.
    QVector<double> takeValues();
    // The series becomes `newValues`, adopted as they are.
    void setValues(QVector<double> newValues);
    // Point `index` as it was handed over: value, time, label (text empty:
    // it was never drawn); made when asked.
    ChartPoint point(int index) const;
    QDateTime timeAt(int index) const;
    QString labelAt(int index) const;
    // Rebuilds the value range and the pixel offsets of the view points
    // viewStart .. viewStart + viewCount - 1.
    void updateView(int viewStart, int viewCount, double xPixelsPerPoint);

    // NaN marks a reading without a number: left out of the line and the range.
    QVector<double> values;
    PixelOffsets pixelOffsets; // of the view points
    QColor colour{250, 150, 0};
    double min = 0;
    double max = 0;
    double xScale = 0;
    double yScale = 0;
    DMMChart *chart; // the owner

private:
    // Of the points handed over as ChartPoint, in their order.
    QVector<qint64> m_times;
    QStringList m_labels;
public:
    // Block minima and maxima of the values, kept up to date as they arrive:
    // a redraw reads these instead of every point.
    SeriesPyramid pyramid;
    // The pixel columns the last redraw worked out, for the next one: a
    // cache, so drawing a line that is not changed may fill it.
    mutable SeriesColumns::ColumnMemo columnMemo;
};
