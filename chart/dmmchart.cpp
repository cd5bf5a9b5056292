#include "chart/dmmchart.h"

#include "chart/chartaxes.h"
#include "chart/chartline.h"
#include "chart/chartpicking.h"
#include "chart/chartpoint.h"
#include "chart/seriescolumns.h"
#include "chart/seriesstroke.h"
#include "chart/timelabels.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QSaveFile>
#include <QTimer>

#include <cmath>

namespace {

constexpr int indicatorMilliseconds = 3000;

} // namespace

DMMChart::DMMChart(QWidget *parent)
    : QFrame(parent)
{
    m_series.append(new ChartLine(this));
    // The layers cover the whole widget: no background to paint first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_indicatorTimer = new QTimer(this);
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(indicatorMilliseconds);
    connect(m_indicatorTimer, &QTimer::timeout, this, &DMMChart::slotTmrIndicatorTimeout);
}

DMMChart::~DMMChart()
{
    qDeleteAll(m_series);
}

void DMMChart::addPoint(ChartPoint *point, int series)
{
    addPoints({point}, series);
}

void DMMChart::addPoints(QList<ChartPoint *> points, int series)
{
    points.removeAll(nullptr);
    if (series < 0 || series >= m_series.size()) {
        // Ownership came with the call: a point for no series is dropped.
        qDeleteAll(points);
        return;
    }
    m_series.at(series)->appendPoints(points);
    pointsAdded();
}

void DMMChart::addValue(double value, int series)
{
    if (series < 0 || series >= m_series.size())
        return;
    m_series.at(series)->appendValues(&value, 1);
    pointsAdded();
}

QVector<double> DMMChart::takeValues(int series)
{
    if (series < 0 || series >= m_series.size())
        return QVector<double>();
    QVector<double> taken;
    {
        QMutexLocker locker(&m_mutex);
        taken = m_series.at(series)->takeValues();
    }
    markFullRedraw();
    return taken;
}

void DMMChart::setValues(QVector<double> values, int series)
{
    if (series < 0 || series >= m_series.size())
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_series.at(series)->setValues(std::move(values));
    }
    markFullRedraw();
}

void DMMChart::pointsAdded()
{
    // While zoomed or selecting the view is frozen; the points show once it is reset.
    if (!m_selecting && !m_view.zoomed)
        markFullRedraw();
}

void DMMChart::clearPoints()
{
    {
        QMutexLocker locker(&m_mutex);
        for (ChartLine *line : qAsConst(m_series))
            line->deletePoints();
    }
    markFullRedraw();
}

void DMMChart::setLeftMargin(int pixels)
{
    m_leftMargin = pixels;
    markFullRedraw();
}

void DMMChart::setBottomMargin(int pixels)
{
    m_bottomMargin = pixels;
}

void DMMChart::setXAxisTitle(const QString &title)
{
    if (title == m_xAxisTitle)
        return;
    m_xAxisTitle = title;
    markFullRedraw();
}

void DMMChart::setDecimals(int decimals)
{
    m_decimals = decimals;
}

bool DMMChart::savePicture(const QString &fileName)
{
    if (m_finalLayer.isNull())
        return false;
    // Written aside and renamed, so a failed save never leaves half a picture.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!m_finalLayer.save(&file, format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void DMMChart::slotTmrIndicatorTimeout()
{
    m_indicatorShown = false;
    update();
}

bool DMMChart::hasData() const
{
    for (const ChartLine *line : m_series) {
        if (line->count() > 0)
            return true;
    }
    return false;
}

void DMMChart::markFullRedraw()
{
    m_axisLayerDirty = true;
    update();
}

QPoint DMMChart::toPlot(const QPoint &pos) const
{
    return QPoint(qBound(0, pos.x() - m_plotArea.left(), qMax(0, m_plotArea.width())),
                  qBound(0, pos.y() - m_plotArea.top(), qMax(0, m_plotArea.height())));
}

void DMMChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && hasData()) {
        m_indicatorIndex = -1;
        m_indicatorShown = false;
        update();
        if (!m_selecting) {
            m_selecting = true;
            m_selectionStart = toPlot(event->pos());
        }
    }
    QWidget::mousePressEvent(event);
}

void DMMChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_selecting) {
        if (m_selectionEnd.x() > m_selectionStart.x() && m_selectionEnd.y() > m_selectionStart.y()) {
            int first = 0;
            int last = 0;
            if (ChartPicking::zoomRange(m_series.first()->pixelOffsets, m_selectionStart.x(),
                                        m_selectionEnd.x(), &first, &last)) {
                m_view.zoomed = true;
                m_view.end = m_view.start + last;
                m_view.start = m_view.start + first;
            }
        } else {
            m_view.zoomed = false;
        }
        m_selecting = false;
        markFullRedraw();
    }
    QWidget::mouseReleaseEvent(event);
}

void DMMChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting) {
        m_selectionEnd = toPlot(event->pos());
        m_bandLayerDirty = true;
        update();
    } else {
        const int nearest = ChartPicking::nearestPoint(m_series.first()->pixelOffsets,
                                                       event->pos().x() - m_plotArea.left(),
                                                       m_plotArea.width());
        m_indicatorShown = nearest != m_indicatorIndex && nearest != -1;
        if (m_indicatorShown) {
            m_indicatorIndex = nearest;
            m_indicatorTimer->start(indicatorMilliseconds);
            m_indicatorLayerDirty = true;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void DMMChart::resizeEvent(QResizeEvent *event)
{
    m_plotArea = QRect(m_leftMargin, m_topMargin, width() - m_rightMargin - m_leftMargin,
                       height() - m_bottomMargin - m_topMargin);
    m_axisLayer = QPixmap(size());
    m_axesPicture = ChartAxesPicture(); // the new layer holds no picture yet
    m_axisLayerDirty = true;
    QWidget::resizeEvent(event);
}

void DMMChart::paintEvent(QPaintEvent *event)
{
    {
        QPainter widgetPainter(this);
        {
            QMutexLocker locker(&m_mutex);
            composeLayers();
        }
        widgetPainter.drawPixmap(QRect(0, 0, width(), height()), m_finalLayer);
    }
    QFrame::paintEvent(event);
}

void DMMChart::composeLayers()
{
    bool recomposed = false;
    if (m_axisLayerDirty) {
        m_axisLayerDirty = false;
        // The font a painter on the layer takes.
        const QFont font(QFont(), &m_axisLayer);
        recompute(QFontMetrics(font));
        ChartAxesPicture picture = axesPicture(font);
        // Most redraws (a new reading) leave the axes as they were.
        if (picture != m_axesPicture) {
            m_axesPicture = std::move(picture);
            m_seriesLayer = QPixmap(); // painted over next, so not copied aside first
            QPainter painter(&m_axisLayer);
            ChartAxes::paint(painter, m_axesPicture, m_axesStamps);
        }
        recomposed = true;
    }
    if (m_seriesLayerDirty || recomposed) {
        m_seriesLayerDirty = false;
        m_seriesLayer = m_axisLayer;
        if (hasData()) {
            QPainter painter(&m_seriesLayer);
            drawSeries(painter);
        }
        recomposed = true;
    }
    if (m_bandLayerDirty || recomposed) {
        m_bandLayerDirty = false;
        m_bandLayer = m_seriesLayer;
        if (m_selecting) {
            QPainter painter(&m_bandLayer);
            drawBand(painter);
        }
        recomposed = true;
    }
    if (m_indicatorLayerDirty || recomposed) {
        // While the timer runs every paint recomposes, so an indicator hidden
        // by a move that kept the same point leaves the screen at the next paint.
        if (!m_indicatorTimer->isActive())
            m_indicatorLayerDirty = false;
        m_finalLayer = m_bandLayer;
        if (hasData() && m_indicatorShown) {
            QPainter painter(&m_finalLayer);
            painter.save();
            drawIndicator(painter);
            painter.restore();
        }
    }
}

double DMMChart::timeLabelSpacing(const QFontMetrics &metrics) const
{
    if (!hasData())
        return ChartScaling::minimumXLabelSpacing;
    // Every label has the same layout; the first one stands for them all.
    const QDateTime time = m_series.first()->timeAt(qMax(0, m_view.start));
    const int width = qMax(metrics.horizontalAdvance(time.toString(QStringLiteral("yyyy-MM-dd"))),
                           metrics.horizontalAdvance(time.toString(QStringLiteral("hh:mm:ss"))));
    // A blank's room between neighbours.
    return qMax(ChartScaling::minimumXLabelSpacing, double(width + metrics.horizontalAdvance(QLatin1Char(' '))));
}

void DMMChart::recompute(const QFontMetrics &metrics)
{
    m_view = ChartScaling::viewForRedraw(m_view, m_series.first()->count());
    const int viewCount = m_view.end - m_view.start + 1;
    const double xPixelsPerPoint = ChartScaling::xPixelsPerPoint(m_plotArea.width(), viewCount);
    QVector<SeriesRange> ranges;
    for (ChartLine *line : qAsConst(m_series)) {
        line->updateView(m_view.start, viewCount, xPixelsPerPoint);
        ranges.append({line->min, line->max});
    }
    SeriesRange limitRange;
    if (ChartLimits::rangeInView(m_limits, m_view.start, m_view.end, &limitRange))
        ranges.append(limitRange);
    const double labelSpacing = timeLabelSpacing(metrics);
    m_scale = ChartScaling::compute(m_plotArea.size(), viewCount, ranges, hasData(), labelSpacing);
    if (m_fitToReadings)
        fitScaleToView(labelSpacing);
    for (ChartLine *line : qAsConst(m_series)) {
        line->xScale = m_scale.xPixelsPerPoint;
        line->yScale = m_scale.yPixelsPerUnit;
    }
}

ChartAxesPicture DMMChart::axesPicture(const QFont &font) const
{
    const QFontMetrics metrics(font);
    ChartAxesPicture picture;
    picture.size = size();
    picture.font = font;
    picture.background = m_backgroundColour;
    picture.plot = m_plotArea;
    picture.leftMargin = m_leftMargin;
    picture.topMargin = m_topMargin;
    picture.bottomMargin = m_bottomMargin;
    picture.xAxisTitle = m_xAxisTitle;
    if (m_fitToReadings)
        picture.fitCaption = tr("Fit to readings");
    const QRect &plot = m_plotArea;
    picture.roomForTicks = plot.width() > 0 && plot.height() > 0;
    if (!picture.roomForTicks)
        return picture;

    for (int i = 0; i < m_scale.xLabelCount; ++i)
        picture.columns.append(ChartScaling::truncPixel(i * m_scale.xLabelSpacing + plot.left() + 0.5));
    if (hasData()) {
        const ChartLine *base = m_series.first();
        QVector<QDateTime> times;
        for (int i = 0; i < picture.columns.size(); ++i) {
            const int index = m_view.start + i * m_scale.xLabelStep;
            if (index > m_view.end || index >= base->count())
                break;
            times << base->timeAt(index);
        }
        picture.timeTexts = timeLabelTexts(times);
    }

    const int y0 = ChartScaling::zeroRow(plot.top(), m_scale);
    for (const bool belowZero : {false, true}) {
        const int ticks = belowZero ? m_scale.ticksBelowZero : m_scale.ticksAboveZero;
        const int direction = belowZero ? 1 : -1;
        // A fitted range may leave zero off the plot: the ticks start at the
        // first one inside it.
        const double offPlot = belowZero ? plot.top() - y0 : y0 - plot.bottom();
        const int first =
            offPlot > 0 && m_scale.yGridSpacing > 0 ? int(qMin(std::ceil(offPlot / m_scale.yGridSpacing), 1e9)) : 0;
        QVector<int> &rows = belowZero ? picture.rowsBelow : picture.rowsAbove;
        QStringList &texts = belowZero ? picture.textsBelow : picture.textsAbove;
        for (int j = first; j <= ticks; ++j) {
            rows.append(ChartScaling::truncPixel(y0 + direction * j * m_scale.yGridSpacing));
            texts.append(ChartScaling::yLabelText(j * m_scale.yStep, m_decimals, belowZero));
        }
    }
    return picture;
}

void DMMChart::drawSeries(QPainter &painter) const
{
    const int y0 = ChartScaling::zeroRow(m_plotArea.top(), m_scale);
    const int viewCount = m_view.end - m_view.start + 1;
    QPolygon vertices;
    for (const ChartLine *line : m_series) {
        const int available = qBound(0, line->count() - m_view.start, viewCount);
        const double *first = line->values.constData() + qMin(m_view.start, line->values.size());
        const auto valueAt = [first](int k) { return first[k]; };
        SeriesColumns::SeriesSummary summary;
        summary.pyramid = &line->pyramid;
        summary.values = line->values.constData();
        summary.offset = qMin(m_view.start, line->values.size());
        SeriesColumns::polyline(available, m_scale.xPixelsPerPoint, m_plotArea.left(), y0,
                                m_scale.yPixelsPerUnit, valueAt, vertices, &summary, &line->columnMemo, m_view.start);
        SeriesStroke::draw(painter, vertices, line->colour, m_plotArea);
        if (line == m_series.first())
            ChartLimits::drawExcursions(painter, m_limits, limitGeometry(), vertices);
    }
    ChartLimits::drawLines(painter, m_limits, limitGeometry());
}

void DMMChart::drawBand(QPainter &painter) const
{
    const QPoint origin = m_plotArea.topLeft();
    QPolygon band;
    band << m_selectionStart + origin
         << QPoint(m_selectionEnd.x(), m_selectionStart.y()) + origin
         << m_selectionEnd + origin
         << QPoint(m_selectionStart.x(), m_selectionEnd.y()) + origin;
    painter.setPen(ChartAxes::dottedPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(band);
}

void DMMChart::drawIndicator(QPainter &painter)
{
    const PixelOffsets &offsets = m_series.first()->pixelOffsets;
    if (offsets.isEmpty() || m_indicatorIndex < 0)
        return;
    if (m_indicatorIndex >= offsets.size())
        m_indicatorIndex = offsets.size() - 1;

    painter.setPen(QPen(m_indicatorColour));
    int x = m_plotArea.left() + offsets.at(m_indicatorIndex);
    painter.drawLine(x, m_plotArea.top(), x, m_plotArea.bottom());

    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    int top = m_plotArea.top();
    for (const ChartLine *line : m_series) {
        const int index = m_view.start + m_indicatorIndex;
        if (index >= line->count())
            continue;
        const QString text = QStringLiteral("%1:%2").arg(
            line->timeAt(index).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), line->labelAt(index));
        const int w = metrics.horizontalAdvance(text);
        x = x + 2 + w >= m_plotArea.right() ? x - w - 2 : x + 2;
        painter.drawText(QRect(x, top - h, w, h), Qt::AlignCenter, text);
        top = top - h + 1;
    }
}
