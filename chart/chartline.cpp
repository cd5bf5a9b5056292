#include "chart/chartline.h"

#include "chart/chartpoint.h"
#include "chart/chartpointsource.h"
#include "chart/chartscale.h"
#include "chart/dmmchart.h"
#include "chart/seriescolumns.h"

#include <limits>

namespace {

// The stored time of a point handed over without a valid time.
constexpr qint64 noTime = std::numeric_limits<qint64>::min();

} // namespace

ChartLine::ChartLine(DMMChart *chart)
    : QObject(nullptr), chart(chart)
{
}

void ChartLine::appendPoints(const QList<ChartPoint *> &added)
{
    // No reserve to the exact size: points added one at a time would copy
    // the whole series at each; the vectors grow geometrically instead.
    for (const ChartPoint *point : added) {
        values.append(point->value);
        m_times.append(point->time.isValid() ? point->time.toMSecsSinceEpoch() : noTime);
        m_labels.append(point->label.toString());
    }
    qDeleteAll(added);
    pyramid.extend(values.constData(), values.size());
}

void ChartLine::appendValues(const double *added, int addedCount)
{
    for (int k = 0; k < addedCount; ++k)
        values.append(added[k]);
    pyramid.extend(values.constData(), values.size());
}

void ChartLine::deletePoints()
{
    values.clear();
    values.squeeze();
    m_times.clear();
    m_times.squeeze();
    m_labels.clear();
    pixelOffsets = PixelOffsets();
    pyramid.clear();
    columnMemo.clear();
}

QVector<double> ChartLine::takeValues()
{
    QVector<double> taken = std::move(values);
    deletePoints();
    return taken;
}

void ChartLine::setValues(QVector<double> newValues)
{
    deletePoints();
    values = std::move(newValues);
    pyramid.extend(values.constData(), values.size());
}

QDateTime ChartLine::timeAt(int index) const
{
    if (index < m_times.size()) {
        const qint64 msecs = m_times.at(index);
        return msecs == noTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(msecs);
    }
    const ChartPointSource *source = chart->pointSource();
    return source && index < values.size() ? source->time(index) : QDateTime();
}

QString ChartLine::labelAt(int index) const
{
    if (index < m_labels.size())
        return m_labels.at(index);
    const ChartPointSource *source = chart->pointSource();
    return source && index < values.size() ? source->label(index) : QString();
}

ChartPoint ChartLine::point(int index) const
{
    return ChartPoint(values.value(index), QString(), timeAt(index), -1, -1, labelAt(index));
}

void ChartLine::updateView(int viewStart, int viewCount, double xPixelsPerPoint)
{
    // A series shorter than series 0 contributes only the points it has.
    const int available = qBound(0, values.size() - viewStart, viewCount);
    const int start = qMin(viewStart, values.size());
    const SeriesRange range =
        SeriesColumns::rangeWithZero(pyramid.span(values.constData(), start, start + available));
    min = range.minimum;
    max = range.maximum;
    pixelOffsets = PixelOffsets(viewCount, xPixelsPerPoint);
}
