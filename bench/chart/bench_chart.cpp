// Chart costs that grow with recording time: the full redraw that follows
// every reading and its two halves for one series, an indicator move, and the
// memory one point takes.
#include "benchmain.h"
#include "chart/chartline.h"
#include "chart/chartpoint.h"
#include "chart/chartpointsource.h"
#include "chart/dmmchart.h"
#include "chart/seriescolumns.h"
#include "chart/seriesstroke.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <malloc.h>

#include <cmath>
#include <memory>

namespace {

const qint64 startMsecs = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch();

// A slow drift with noise, as a room temperature logged once a second.
QVector<double> makeValues(int count)
{
    QVector<double> values(count);
    double value = 22;
    for (int k = 0; k < count; ++k) {
        value += std::sin(k * 0.001) * 0.01 + ((k * 7919LL) % 13 - 6) * 0.002;
        values[k] = value;
    }
    return values;
}

QList<ChartPoint *> makePoints(int count)
{
    const QVector<double> values = makeValues(count);
    QList<ChartPoint *> points;
    points.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QString text = QString::number(values.at(k), 'f', 1);
        points.append(new ChartPoint(values.at(k), text, QDateTime::fromMSecsSinceEpoch(startMsecs + k * 1000),
                                     -1, -1, QVariant(text + QStringLiteral(" ℃"))));
    }
    return points;
}

// Times and labels made when shown, as the main window's source makes them.
class MadeWhenShown : public ChartPointSource
{
public:
    explicit MadeWhenShown(const DMMChart *chart) : m_chart(chart) {}
    QDateTime time(int index) const override { return QDateTime::fromMSecsSinceEpoch(startMsecs + index * 1000LL); }
    QString label(int index) const override
    {
        return QString::number(m_chart->series(0)->values.at(index), 'f', 1) + QStringLiteral(" ℃");
    }

private:
    const DMMChart *m_chart;
};

struct BenchChart
{
    DMMChart chart;
    MadeWhenShown source{&chart};
};

// A chart as the main window shows an item: bare values, texts made when shown.
std::unique_ptr<BenchChart> shownChart(int points)
{
    auto shown = std::make_unique<BenchChart>();
    DMMChart *chart = &shown->chart;
    chart->setPointSource(&shown->source);
    chart->setLeftMargin(70);
    chart->setBottomMargin(68);
    chart->setXAxisTitle(QStringLiteral("Date Time"));
    chart->setDecimals(1);
    chart->resize(1000, 600);
    chart->setValues(makeValues(points), 0);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart))
        qFatal("The chart was never shown");
    chart->repaint();
    return shown;
}

void moveTo(DMMChart &chart, int x)
{
    const QPoint pos(x, 300);
    QMouseEvent event(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

// The whole picture marked dirty and painted again, as after a reading;
// nothing changed, so the axes and the series' pixel columns kept from the
// last redraw serve again.
void fullRedraw(benchmark::State &state)
{
    const auto shown = shownChart(int(state.range(0)));
    DMMChart *chart = &shown->chart;
    for (auto _ : state) {
        chart->setLeftMargin(70); // marks the full redraw, as a new point does
        chart->repaint();
    }
}
BENCHMARK(fullRedraw)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The two parts of drawing a series at the same size: choosing the vertices
// of each pixel column, and stroking them.
void seriesVertices(benchmark::State &state)
{
    const auto shown = shownChart(int(state.range(0)));
    const DMMChart &chart = shown->chart;
    const ChartLine &line = *chart.series(0);
    const SeriesColumns::SeriesSummary summary{&line.pyramid, line.values.constData(), 0};
    const double *values = line.values.constData();
    const int zeroRow = ChartScaling::zeroRow(chart.plotArea().top(), chart.scale());
    QPolygon vertices;
    for (auto _ : state) {
        SeriesColumns::polyline(line.count(), chart.scale().xPixelsPerPoint, chart.plotArea().left(), zeroRow,
                                chart.scale().yPixelsPerUnit, [values](int k) { return values[k]; }, vertices,
                                &summary);
        benchmark::DoNotOptimize(vertices.constData());
    }
    state.counters["vertices"] = vertices.size();
}
BENCHMARK(seriesVertices)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void seriesStroke(benchmark::State &state)
{
    const auto shown = shownChart(int(state.range(0)));
    const DMMChart &chart = shown->chart;
    const ChartLine &line = *chart.series(0);
    const SeriesColumns::SeriesSummary summary{&line.pyramid, line.values.constData(), 0};
    const double *values = line.values.constData();
    QPolygon vertices;
    SeriesColumns::polyline(line.count(), chart.scale().xPixelsPerPoint, chart.plotArea().left(),
                            ChartScaling::zeroRow(chart.plotArea().top(), chart.scale()),
                            chart.scale().yPixelsPerUnit, [values](int k) { return values[k]; }, vertices,
                            &summary);
    QPixmap layer(chart.size());
    for (auto _ : state) {
        QPainter painter(&layer);
        SeriesStroke::draw(painter, vertices, line.colour);
    }
}
BENCHMARK(seriesStroke)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// The pointer moves to another point: nearest point, final layer, repaint.
void indicatorMove(benchmark::State &state)
{
    const auto shown = shownChart(int(state.range(0)));
    DMMChart *chart = &shown->chart;
    bool left = false;
    for (auto _ : state) {
        left = !left;
        moveTo(*chart, left ? 200 : 700);
        chart->repaint();
    }
}
BENCHMARK(indicatorMove)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

// Heap bytes per point held by a painted chart: as the main window feeds it
// (bare values, one by one as a recording does, or a whole item at once), and
// as ChartPoint records with their texts, which the chart keeps.
void memoryPerPoint(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool asChartPoints = state.range(1) != 0;
    const bool oneByOne = state.range(2) != 0;
    double bytesPerPoint = 0;
    for (auto _ : state) {
        BenchChart shown;
        DMMChart &chart = shown.chart;
        chart.setPointSource(&shown.source);
        chart.resize(1000, 600);
        chart.show();
        if (!QTest::qWaitForWindowExposed(&chart))
            qFatal("The chart was never shown");
        chart.repaint();
        malloc_trim(0);
        const size_t before = heapInUse();
        if (asChartPoints) {
            chart.addPoints(makePoints(count), 0);
        } else if (oneByOne) {
            const QVector<double> values = makeValues(count);
            for (double value : values)
                chart.addValue(value, 0);
        } else {
            chart.setValues(makeValues(count), 0);
        }
        chart.repaint();
        const size_t after = heapInUse();
        bytesPerPoint = double(after - before) / count;
    }
    state.counters["bytes_per_point"] = bytesPerPoint;
}
BENCHMARK(memoryPerPoint)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->ArgNames({"points", "chartPoints", "oneByOne"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
