// Cost of big measure items: rebuilding the views of an item (table, four
// charts, statistics), appending one reading to a big item, and the memory
// one recorded reading takes in all.

#include "app/widget.h"
#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "data/tvitemmodel.h"
#include "fakemydmm.h"
#include "ui_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItem>

#include <iterator>
#include <malloc.h>
#include <memory>

class WidgetBench
{
public:
    WidgetBench()
        : w(std::make_unique<Widget>())
    {
        w->myDmmInf = &dmm;
        w->m_tempUnitText = QStringLiteral("\u2103");
        emptyIndex = indexOfLiveChild(0);
        w->newItem(QStringLiteral("Big"), ItemData::LiveItem);
        bigIndex = indexOfLiveChild(1);
        big = TvItemModel::itemAt(bigIndex);
        // New made "Big" active; its views are built by activateBig.
        activateEmpty();
    }

    // Readings as they arrive: one a second, values drifting.
    static Reading makeReading(qint64 i)
    {
        static const QDateTime start(QDate(2024, 6, 1), QTime(0, 0));
        Reading reading;
        reading.setDisplayTime(start.addSecs(i));
        const double t = 20.0 + (i % 100) * 0.1;
        const double values[] = {t, 40.0 + (i % 50) * 0.2, t - 6.0, t - 3.0};
        std::copy(std::begin(values), std::end(values), reading.values);
        return reading;
    }

    // The item alone, without its views.
    void fillBig(qint64 count)
    {
        for (qint64 i = big->readingCount(); i < count; ++i) {
            const Reading reading = makeReading(i);
            big->append(reading);
            w->updateStatistics(big, reading);
        }
    }

    void activateEmpty() { w->itemSetToActive(emptyIndex); }
    void activateBig() { w->itemSetToActive(bigIndex); }

    // The live path of one recorded reading.
    void record(qint64 i)
    {
        w->recordReading(makeReading(i));
    }

    void show() { w->show(); }

    FakeMyDmm dmm;
    std::unique_ptr<Widget> w;
    QModelIndex emptyIndex;
    QModelIndex bigIndex;
    ItemData *big = nullptr;

private:
    QModelIndex indexOfLiveChild(int row) const
    {
        return w->itemModel->index(row, 0, w->itemModel->index(1, 0));
    }
};

static size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// itemSetToActive to an item of N readings: table, four charts, statistics.
static void BM_RebuildViews(benchmark::State &state)
{
    WidgetBench bench;
    bench.fillBig(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench.activateEmpty();
        state.ResumeTiming();
        bench.activateBig();
    }
    state.counters["readings"] = double(state.range(0));
}
BENCHMARK(BM_RebuildViews)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One recorded reading (item, statistics, table row, four chart points,
// statistics table) when the active item already holds N readings.
static void BM_AppendReading(benchmark::State &state)
{
    WidgetBench bench;
    bench.fillBig(state.range(0));
    bench.activateBig();
    qint64 i = state.range(0);
    for (auto _ : state)
        bench.record(i++);
}
BENCHMARK(BM_AppendReading)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same with the window shown and every repaint done, as in the running
// application.
static void BM_AppendReadingAndPaint(benchmark::State &state)
{
    WidgetBench bench;
    bench.fillBig(state.range(0));
    bench.activateBig();
    bench.show();
    QCoreApplication::processEvents();
    qint64 i = state.range(0);
    for (auto _ : state) {
        bench.record(i++);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AppendReadingAndPaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Heap bytes per reading: the record in its item, then with its table row
// and four chart points after a rebuild.
static void BM_MemoryPerReading(benchmark::State &state)
{
    const qint64 count = state.range(0);
    double recordBytes = 0;
    double totalBytes = 0;
    for (auto _ : state) {
        WidgetBench bench;
        malloc_trim(0);
        const size_t before = heapInUse();
        bench.fillBig(count);
        const size_t filled = heapInUse();
        bench.activateBig();
        const size_t shown = heapInUse();
        recordBytes = double(filled - before) / count;
        totalBytes = double(shown - before) / count;
    }
    state.counters["record_bytes"] = recordBytes;
    state.counters["views_bytes"] = totalBytes - recordBytes;
    state.counters["total_bytes"] = totalBytes;
}
BENCHMARK(BM_MemoryPerReading)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
