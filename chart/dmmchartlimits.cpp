#include "chart/dmmchart.h"

#include "chart/chartline.h"

#include <QMouseEvent>
#include <QPainter>

void DMMChart::setLimits(const QVector<ChartLimitSegment> &limits)
{
    m_limits = limits;
    markFullRedraw();
    update();
}

void DMMChart::setFitToReadings(bool fit)
{
    if (fit == m_fitToReadings)
        return;
    m_fitToReadings = fit;
    markFullRedraw();
    update();
}

void DMMChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Not passed on: the base would take it for a press and start a selection.
    if (event->button() == Qt::LeftButton)
        setFitToReadings(!m_fitToReadings);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void DMMChart::fitScaleToView(double xLabelSpacing)
{
    const ChartLine *line = m_series.first();
    const int available = qBound(0, line->values.size() - m_view.start, m_view.end - m_view.start + 1);
    const int start = qMin(m_view.start, line->values.size());
    const ValueSpan span = line->pyramid.span(line->values.constData(), start, start + available);
    if (!span.hasNumber())
        return; // nothing to fit: the empty chart keeps its usual range
    SeriesRange values;
    values.minimum = span.minimum;
    values.maximum = span.maximum;
    SeriesRange limits;
    const bool hasLimits = ChartLimits::rangeInView(m_limits, m_view.start, m_view.end, &limits);
    ChartScale fitted;
    ChartLimits::fitRange(values, hasLimits, limits, &fitted);
    m_scale = ChartScaling::computeForRange(m_plotArea.size(), m_view.end - m_view.start + 1, fitted.yMinimum,
                                            fitted.yMaximum, hasData(), xLabelSpacing);
}

ChartLimits::Geometry DMMChart::limitGeometry() const
{
    ChartLimits::Geometry g;
    g.plot = m_plotArea;
    g.viewStart = m_view.start;
    g.viewEnd = m_view.end;
    g.zeroRow = ChartScaling::zeroRow(m_plotArea.top(), m_scale);
    g.xPixelsPerPoint = m_scale.xPixelsPerPoint;
    g.yPixelsPerUnit = m_scale.yPixelsPerUnit;
    return g;
}
