#pragma once

#include "chart/chartaxes.h"
#include "chart/chartlimits.h"
#include "chart/chartscale.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class ChartLine;
class ChartPoint;
class ChartPointSource;
class QFontMetrics;
class QTimer;

// Time chart of one measured quantity: points plotted against their position
// in the sequence, with a reading indicator that follows the pointer and a
// rubber-band zoom. Painting goes through four cached layers (axes, series,
// zoom band, indicator) so that pointer work never redraws axes and series.
class DMMChart : public QFrame
{
    Q_OBJECT

public:
    explicit DMMChart(QWidget *parent = nullptr);
    ~DMMChart() override;

    // The chart takes ownership of the points; series 0 is the only series.
    void addPoint(ChartPoint *point, int series);
    void addPoints(QList<ChartPoint *> points, int series);
    void clearPoints();
    // The cheap paths for one new reading and for a whole item: bare values,
    // whose times and labels the point source gives when they are shown.
    void addValue(double value, int series);
    // Empties the series and hands its values over with their room, so that
    // a caller refilling it writes into memory already touched instead of
    // fresh pages; setValues gives them back.
    QVector<double> takeValues(int series);
    // The series' points become `values` (adopted, not copied, room and all).
    void setValues(QVector<double> values, int series);
    // Not owned; it must answer for every point added as a bare value.
    void setPointSource(const ChartPointSource *source) { m_pointSource = source; }
    const ChartPointSource *pointSource() const { return m_pointSource; }

    void setLeftMargin(int pixels);
    void setBottomMargin(int pixels); // takes effect at the next resize
    void setXAxisTitle(const QString &title);
    void setDecimals(int decimals);

    // Alarm limits in the unit shown; empty for none (chart/chartlimits.cpp).
    void setLimits(const QVector<ChartLimitSegment> &limits);
    const QVector<ChartLimitSegment> &limits() const { return m_limits; }
    // The vertical range fitted to the readings and limits in view instead
    // of always reaching zero; a double click toggles it.
    void setFitToReadings(bool fit);
    bool fitToReadings() const { return m_fitToReadings; }

    // Writes what the chart last showed; false before the first paint.
    bool savePicture(const QString &fileName);

    // Read-only state, as of the last full redraw for the scale and the view.
    const ChartScale &scale() const { return m_scale; }
    int viewStart() const { return m_view.start; }
    int viewEnd() const { return m_view.end; }
    bool isZoomed() const { return m_view.zoomed; }
    QRect plotArea() const { return m_plotArea; }
    const ChartLine *series(int index) const { return m_series.value(index); }
    bool isIndicatorShown() const { return m_indicatorShown; }
    int indicatorIndex() const { return m_indicatorIndex; }
    bool isFullRedrawPending() const { return m_axisLayerDirty; }

public slots:
    void slotTmrIndicatorTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasData() const;
    // A new point shows at once unless a zoom or a selection holds the view.
    void pointsAdded();
    void markFullRedraw();
    // The four layers, each redrawn when it or a layer below it changed.
    void composeLayers();
    void recompute(const QFontMetrics &metrics);
    // The least distance of two time labels that keeps them apart.
    double timeLabelSpacing(const QFontMetrics &metrics) const;
    // What the axis layer shows for the scale of the last recompute.
    ChartAxesPicture axesPicture(const QFont &font) const;
    void drawSeries(QPainter &painter) const;
    void drawBand(QPainter &painter) const;
    // chart/chartlimits.cpp: the fitted range and the limits' part of a redraw.
    void fitScaleToView(double xLabelSpacing);
    ChartLimits::Geometry limitGeometry() const;
    void drawIndicator(QPainter &painter);
    QPoint toPlot(const QPoint &pos) const;

    int m_leftMargin = 60;
    int m_rightMargin = 20;
    int m_topMargin = 40;
    int m_bottomMargin = 40;
    QRect m_plotArea;

    QList<ChartLine *> m_series;
    const ChartPointSource *m_pointSource = nullptr;
    ChartView m_view;
    ChartScale m_scale;

    QColor m_backgroundColour = Qt::white;
    QColor m_indicatorColour{0, 100, 250};
    QString m_xAxisTitle;
    int m_decimals = 1; // as the main window sets it
    QVector<ChartLimitSegment> m_limits;
    bool m_fitToReadings = false;

    bool m_indicatorShown = false;
    int m_indicatorIndex = -1;
    QTimer *m_indicatorTimer = nullptr;
    bool m_selecting = false;
    QPoint m_selectionStart;
    QPoint m_selectionEnd;

    bool m_axisLayerDirty = true;
    bool m_seriesLayerDirty = true;
    bool m_bandLayerDirty = false;
    bool m_indicatorLayerDirty = false;
    QPixmap m_axisLayer;
    ChartAxesPicture m_axesPicture; // what m_axisLayer shows
    ChartAxes::Stamps m_axesStamps;
    QPixmap m_seriesLayer;
    QPixmap m_bandLayer;
    QPixmap m_finalLayer;

    QMutex m_mutex; // held while painting and while clearing points
};
