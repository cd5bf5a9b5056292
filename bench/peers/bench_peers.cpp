// The chart beside QCustomPlot (one QCPGraph, adaptive sampling on as it
// comes, antialiasing off, pen width 1, axes, ticks and grid on), with the
// same values in a widget of the same size, each painted through its own
// widget: a full redraw, and one more value appended and painted.

#include "benchmain.h"
#include "chart/chartline.h"
#include "chart/chartpointsource.h"
#include "chart/dmmchart.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QSize widgetSize(900, 400);

// A slow swing with noise, as a room logged once a second for days.
double valueAt(qint64 k)
{
    const quint64 noise = quint64(k) * 6364136223846793005ULL + 1442695040888963407ULL;
    return 22.0 + 6.0 * std::sin(double(k) * 2e-5) + (double(noise >> 40) / double(1 << 24) - 0.5);
}

QVector<double> makeValues(int count)
{
    QVector<double> values(count);
    for (int k = 0; k < count; ++k)
        values[k] = valueAt(k);
    return values;
}

void exposed(QWidget *widget)
{
    widget->resize(widgetSize);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        qFatal("The widget was never shown");
}

// Times and labels made when shown, as the main window's source makes them.
class MadeWhenShown : public ChartPointSource
{
public:
    explicit MadeWhenShown(const DMMChart *chart) : m_chart(chart) {}
    QDateTime time(int index) const override
    {
        return QDateTime::fromMSecsSinceEpoch(1772352000000LL + index * 1000LL);
    }
    QString label(int index) const override
    {
        return QString::number(m_chart->series(0)->values.at(index), 'f', 1) + QStringLiteral(" \u2103");
    }

private:
    const DMMChart *m_chart;
};

struct Hb752Chart
{
    explicit Hb752Chart(int count)
    {
        chart.setPointSource(&source);
        chart.setLeftMargin(70);
        chart.setBottomMargin(68);
        chart.setXAxisTitle(QStringLiteral("Date Time"));
        chart.setDecimals(1);
        chart.setValues(makeValues(count), 0);
        exposed(&chart);
        chart.repaint();
    }
    DMMChart chart;
    MadeWhenShown source{&chart};
};

struct PeerChart
{
    explicit PeerChart(int count)
    {
        graph = plot.addGraph();
        graph->setPen(QPen(Qt::blue, 1));
        graph->setAdaptiveSampling(true);
        plot.setNotAntialiasedElements(QCP::aeAll);
        const QVector<double> values = makeValues(count);
        QVector<double> keys(count);
        for (int k = 0; k < count; ++k)
            keys[k] = k;
        graph->setData(keys, values, true);
        plot.rescaleAxes();
        plot.xAxis->setLabel(QStringLiteral("Date Time"));
        exposed(&plot);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    // One more value: the key axis grows to it, the value axis only when it
    // leaves the range (no pass over the data).
    void append(qint64 k)
    {
        const double value = valueAt(k);
        graph->addData(double(k), value);
        plot.xAxis->setRange(0, double(k));
        const QCPRange range = plot.yAxis->range();
        if (!range.contains(value))
            plot.yAxis->setRange(std::min(range.lower, value), std::max(range.upper, value));
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
    QCustomPlot plot;
    QCPGraph *graph = nullptr;
};

void HB752_Redraw(benchmark::State &state)
{
    Hb752Chart shown(int(state.range(0)));
    for (auto _ : state) {
        // Marks the full redraw, as a new point does; nothing changed, so the
        // axes and the series' pixel columns kept from the last one serve.
        shown.chart.setLeftMargin(70);
        shown.chart.repaint();
    }
}

// The same with nothing kept from the redraw before, as after a change of
// scale: the title alternates, so the axes are painted anew, and the pixel
// columns the series keeps are dropped, so each is worked out anew.
void HB752_RedrawAnew(benchmark::State &state)
{
    Hb752Chart shown(int(state.range(0)));
    const ChartLine *line = shown.chart.series(0);
    bool other = false;
    for (auto _ : state) {
        shown.chart.setXAxisTitle((other = !other) ? QStringLiteral("Date time") : QStringLiteral("Date Time"));
        line->columnMemo.clear();
        shown.chart.repaint();
    }
}

void QCustomPlot_Redraw(benchmark::State &state)
{
    PeerChart shown(int(state.range(0)));
    for (auto _ : state)
        shown.plot.replot(QCustomPlot::rpImmediateRefresh);
}

void HB752_AppendAndRepaint(benchmark::State &state)
{
    Hb752Chart shown(int(state.range(0)));
    qint64 k = state.range(0);
    for (auto _ : state) {
        shown.chart.addValue(valueAt(k++), 0);
        shown.chart.repaint();
    }
}

void QCustomPlot_AppendAndRepaint(benchmark::State &state)
{
    PeerChart shown(int(state.range(0)));
    qint64 k = state.range(0);
    for (auto _ : state)
        shown.append(k++);
}

}

#define PEER_BENCHMARK(name) \
    BENCHMARK(name)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond) \
        ->Repetitions(5)->ReportAggregatesOnly(true)

PEER_BENCHMARK(HB752_Redraw);
PEER_BENCHMARK(HB752_RedrawAnew);
PEER_BENCHMARK(QCustomPlot_Redraw);
PEER_BENCHMARK(HB752_AppendAndRepaint);
PEER_BENCHMARK(QCustomPlot_AppendAndRepaint);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
