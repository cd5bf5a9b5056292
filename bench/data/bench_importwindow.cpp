// A CSV import through the window, each round in a fresh process
// (importrun): the memory it takes, the log beside the journal, and the
// disk its readings take in the journal. The table is written into a
// temporary folder first and deleted after: at 10^7 rows about 500 MB.

#include "benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// This program's CSV layout, one reading a second from 1 April 2024 (no
// repeated autumn hour within 10^7 seconds), values that vary as a room's do.
bool writeTable(const QString &path, qint64 rows)
{
    std::FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::fputs("No.,Time,Temperature (\xe2\x84\x83),Humidity (%RH),Dew Point (\xe2\x84\x83),Wet Bulb (\xe2\x84\x83)\r\n", out);
    const std::time_t start = 1711929600;
    for (qint64 r = 0; r < rows; ++r) {
        const std::time_t t = start + std::time_t(r);
        std::tm wall;
        gmtime_r(&t, &wall);
        const double temperature = 21.0 + 4.0 * std::sin(r * 7.27e-5) + 0.1 * double((r * 7919) % 13);
        const double humidity = 45.0 + 10.0 * std::cos(r * 3.1e-5) + 0.1 * double((r * 104729) % 17);
        std::fprintf(out, "%lld,%04d-%02d-%02d %02d:%02d:%02d,%.1f,%.1f,%.1f,%.1f\r\n", r + 1, wall.tm_year + 1900,
                     wall.tm_mon + 1, wall.tm_mday, wall.tm_hour, wall.tm_min, wall.tm_sec, temperature, humidity,
                     temperature - 8.3, temperature - 4.6);
    }
    return std::fclose(out) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

static void BM_WindowImportCsv(benchmark::State &state)
{
    const qint64 rows = state.range(0);
    QTemporaryDir folder;
    const QString table = QDir(folder.path()).filePath(QStringLiteral("readings.csv"));
    if (!writeTable(table, rows)) {
        state.SkipWithError("cannot write the table");
        return;
    }
    const QString run = QCoreApplication::applicationDirPath() + QStringLiteral("/importrun/importrun");
    std::vector<double> growth, peak, wal, disk;
    for (auto _ : state) {
        QTemporaryDir journal;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(run, {table, journal.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the import run failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 6 || figures.at(5).toLongLong() != rows) {
            state.SkipWithError("the import run lost readings");
            return;
        }
        const double before = figures.at(0).toDouble();
        growth.push_back((figures.at(1).toDouble() - before) / rows);
        peak.push_back(figures.at(2).toDouble() / 1e6);
        wal.push_back(figures.at(3).toDouble() / 1e6);
        disk.push_back(figures.at(4).toDouble() / rows);
    }
    state.counters["rss_growth_bytes_per_reading"] = median(growth);
    state.counters["peak_rss_MB"] = median(peak);
    state.counters["wal_peak_MB"] = median(wal);
    state.counters["journal_bytes_per_reading"] = median(disk);
}
// Each round a fresh process; the counters are the medians of the rounds.
BENCHMARK(BM_WindowImportCsv)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kSecond)->Iterations(5);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
