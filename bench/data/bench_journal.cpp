// Cost of keeping items on disk: one recorded reading, one download burst,
// reading a big journal back, and the disk a reading takes.

#include "benchmain.h"
#include "data/itemjournal.h"


#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Reading makeReading(qint64 i)
{
    Reading reading;
    reading.msecs = 1797465600000 + i * 500;
    const double t = 20.0 + std::sin(i * 0.01) * 3.3;
    const double values[] = {t, 45.0 + std::cos(i * 0.007) * 10.0, t - 6.1, t - 3.2};
    std::copy(values, values + QuantityCount, reading.values);
    return reading;
}

double median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

} // namespace

// Median of single-reading commits, the path of live recording.
static void BM_JournalOneReading(benchmark::State &state)
{
    QTemporaryDir folder;
    ItemJournal journal;
    journal.open(folder.path());
    const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
    std::vector<double> micros;
    qint64 i = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        journal.appendReading(id, makeReading(i++));
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    state.counters["median_us"] = median(micros);
}
BENCHMARK(BM_JournalOneReading)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One burst of a 2,000-record download committed at once.
static void BM_JournalDownloadBurst(benchmark::State &state)
{
    QTemporaryDir folder;
    ItemJournal journal;
    journal.open(folder.path());
    const qint64 id = journal.addItem(QStringLiteral("Store Data"), 3);
    QVector<Reading> burst;
    for (int i = 0; i < state.range(0); ++i) {
        Reading record = makeReading(i);
        record.store = true;
        record.storeNo = i + 1;
        burst.append(record);
    }
    for (auto _ : state) {
        journal.clearReadings(id);
        journal.appendReadings(id, burst);
    }
}
BENCHMARK(BM_JournalDownloadBurst)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(50);

// Reading back a journal of a million readings, and its size on disk:
// recorded readings, or imported ones, which keep the table's row numbers.
static void BM_JournalRestore(benchmark::State &state)
{
    const bool imported = state.range(1) != 0;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const int count = int(state.range(0));
    {
        ItemJournal journal;
        journal.open(folder.path());
        const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
        QVector<Reading> chunk;
        for (int i = 0; i < count; ++i) {
            chunk.append(makeReading(i));
            chunk.last().storeNo = imported ? i + 1 : 0;
            if (chunk.size() == 10000 || i + 1 == count) {
                journal.appendReadings(id, chunk);
                chunk.clear();
            }
        }
    }
    int restored = 0;
    for (auto _ : state)
        restored = ItemJournal::restore(path).readings.begin()->size();
    if (restored != count)
        state.SkipWithError("restore lost readings");
    state.counters["bytes_per_reading"] = double(QFileInfo(path).size()) / count;
}
BENCHMARK(BM_JournalRestore)
    ->ArgNames({"readings", "imported"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
