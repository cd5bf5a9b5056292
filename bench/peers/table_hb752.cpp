// This program's side of table_peers.sh: makes the CSV of a long recording
// through the CSV export, and times one run of the CSV import, the CSV
// export or the .xlsx export of that file's readings. One timed run per
// process, so that the script can alternate it with the peer's run; the
// seconds go to stdout.
//
//   table_hb752 make ROWS OUT.csv
//   table_hb752 read-csv FILE.csv WARMUP.csv
//   table_hb752 write-csv FROM.csv OUT.csv
//   table_hb752 write-xlsx FROM.csv OUT.xlsx
#include "app/localtimezone.h"
#include "data/itemdata.h"
#include "data/reading.h"
#include "export/csvwriter.h"
#include "export/tableimport.h"
#include "export/xlsxwriter.h"
#include "fakemydmm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

int fail(const QString &what)
{
    std::fprintf(stderr, "table_hb752: %s\n", qPrintable(what));
    return 1;
}

// Prints the seconds `run` took; a failed run prints nothing and fails.
int timed(const std::function<bool(QString *)> &run)
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    const bool ok = run(&error);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!ok)
        return fail(error);
    std::printf("%.4f\n", seconds);
    return 0;
}

// One a second from a June midnight: a slow daily swing with noise, to the
// tenth a logger shows, so that the values vary as a recording's do.
void makeReadings(ItemData *item, FakeMyDmm *dmm, int rows)
{
    const qint64 start = QDateTime(QDate(2024, 6, 1), QTime(0, 0)).toMSecsSinceEpoch();
    quint32 noise = 12345;
    auto jitter = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return (noise >> 8) / double(1u << 24) - 0.5; // -0.5 .. 0.5
    };
    const double pi = 3.14159265358979323846;
    auto tenth = [](double v) { return std::round(v * 10) / 10; };
    for (int i = 0; i < rows; ++i) {
        const double day = 2 * pi * i / 86400.0;
        const double t = 22 + 4 * std::sin(day) + 0.6 * jitter();
        const double h = std::min(100.0, std::max(0.0, 55 - 15 * std::sin(day) + 3 * jitter()));
        const double dew = t - (100 - h) / 5;
        const double values[QuantityCount] = {tenth(t), tenth(h), tenth(dew), tenth(t - (t - dew) / 3)};
        Reading reading;
        reading.msecs = start + i * 1000LL;
        for (int q = 0; q < QuantityCount; ++q)
            reading.setValue(q, dmm->makeValue(values[q], q, 0));
        item->append(reading);
    }
}

// The readings of `path` as an import brings them into an item.
bool loadReadings(const QString &path, FakeMyDmm *dmm, ItemData *item, QString *error)
{
    const TableImport imported = importTable(path, dmm);
    if (imported.outcome != TableImport::Imported) {
        *error = importMessage(imported);
        return false;
    }
    for (const Reading &reading : imported.readings)
        item->append(reading);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3)
        return fail(QStringLiteral("usage: make ROWS OUT.csv | read-csv FILE WARMUP | write-csv FROM OUT | "
                                   "write-xlsx FROM OUT"));
    const QString &mode = args.at(0);
    FakeMyDmm dmm;
    DisplayUnit unit;
    unit.setDevice(&dmm);
    ItemData item(QStringLiteral("Peers"), ItemData::ImportItem);

    if (mode == QLatin1String("make")) {
        makeReadings(&item, &dmm, args.at(1).toInt());
        const QString out = args.at(2);
        return timed([&](QString *error) { return CsvWriter::write(out, item, unit, TaskObserver::quiet(), error)
                                                  == TableExport::Result::Ok; });
    }
    if (mode == QLatin1String("read-csv")) {
        // The first import of a process sets up what later ones reuse; a
        // short file takes that cost out of the timed run.
        importTable(args.at(2), &dmm);
        const QString path = args.at(1);
        return timed([&](QString *error) {
            const TableImport imported = importTable(path, &dmm);
            *error = importMessage(imported);
            return imported.outcome == TableImport::Imported && !imported.readings.empty();
        });
    }
    QString loadError;
    if (!loadReadings(args.at(1), &dmm, &item, &loadError))
        return fail(loadError);
    const QString out = args.at(2);
    if (mode == QLatin1String("write-csv"))
        return timed([&](QString *error) { return CsvWriter::write(out, item, unit, TaskObserver::quiet(), error)
                                                  == TableExport::Result::Ok; });
    if (mode == QLatin1String("write-xlsx"))
        return timed([&](QString *error) { return XlsxWriter::write(out, item, unit, TaskObserver::quiet(), error)
                                                  == TableExport::Result::Ok; });
    return fail(QStringLiteral("unknown mode %1").arg(mode));
}
