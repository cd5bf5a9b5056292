// Chart costs that grow with recording time: the full redraw that follows
// every reading, an indicator move, and the memory one point takes.
#include "chart/chartpoint.h"
#include "chart/dmmchart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <memory>

namespace {

QList<ChartPoint *> makePoints(int count, bool withTexts)
{
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch();
    QList<ChartPoint *> points;
    points.reserve(count);
    double value = 22;
    for (int k = 0; k < count; ++k) {
        // A slow drift with noise, as a room temperature logged once a second.
        value += std::sin(k * 0.001) * 0.01 + ((k * 7919) % 13 - 6) * 0.002;
        const QString text = withTexts ? QString::number(value, 'f', 1) : QString();
        points.append(new ChartPoint(value, text, QDateTime::fromMSecsSinceEpoch(start + k * 1000), -1, -1,
                                     withTexts ? QVariant(text + QStringLiteral(" ℃")) : QVariant()));
    }
    return points;
}

std::unique_ptr<DMMChart> shownChart(int points)
{
    auto chart = std::make_unique<DMMChart>();
    chart->setLeftMargin(70);
    chart->setBottomMargin(68);
    chart->setXAxisTitle(QStringLiteral("Date Time"));
    chart->setDecimals(1);
    chart->resize(1000, 600);
    chart->addPoints(makePoints(points, true), 0);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart.get()))
        qFatal("The chart was never shown");
    chart->repaint();
    return chart;
}

void moveTo(DMMChart &chart, int x)
{
    const QPoint pos(x, 300);
    QMouseEvent event(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

// A reading arrived: the whole picture is marked dirty and painted again.
void fullRedraw(benchmark::State &state)
{
    const auto chart = shownChart(int(state.range(0)));
    for (auto _ : state) {
        chart->setLeftMargin(70); // marks the full redraw, as a new point does
        chart->repaint();
    }
}
BENCHMARK(fullRedraw)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The pointer moves to another point: nearest point, final layer, repaint.
void indicatorMove(benchmark::State &state)
{
    const auto chart = shownChart(int(state.range(0)));
    bool left = false;
    for (auto _ : state) {
        left = !left;
        moveTo(*chart, left ? 200 : 700);
        chart->repaint();
    }
}
BENCHMARK(indicatorMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Heap bytes per point held by a painted chart: the point, its list slot, its
// value beside the others and its cached pixel offset, with and without the
// texts a reading carries, added at once (an item shown) or one by one (a
// recording, where the lists grow with some slack).
void memoryPerPoint(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool withTexts = state.range(1) != 0;
    const bool oneByOne = state.range(2) != 0;
    double bytesPerPoint = 0;
    for (auto _ : state) {
        DMMChart chart;
        chart.resize(1000, 600);
        chart.show();
        if (!QTest::qWaitForWindowExposed(&chart))
            qFatal("The chart was never shown");
        chart.repaint();
        const size_t before = mallinfo2().uordblks;
        {
            const QList<ChartPoint *> points = makePoints(count, withTexts);
            if (oneByOne) {
                for (ChartPoint *point : points)
                    chart.addPoint(point, 0);
            } else {
                chart.addPoints(points, 0);
            }
        }
        chart.repaint();
        const size_t after = mallinfo2().uordblks;
        bytesPerPoint = double(after - before) / count;
    }
    state.counters["bytes_per_point"] = bytesPerPoint;
}
BENCHMARK(memoryPerPoint)
    ->Args({1000000, 1, 0})
    ->Args({1000000, 0, 0})
    ->Args({1000000, 1, 1})
    ->ArgNames({"points", "texts", "oneByOne"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Without TZ the C library checks the zone file at every local time made.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "UTC");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
