// The Modbus sensor plug-in against a sensor simulated with libmodbus on a
// pty, polling once a second as it does by default: the CPU time it takes on
// the GUI thread, and how long a changed register takes to reach the panel of
// the main window. The executable runs from a folder whose Lib holds only the
// Modbus plug-in.

#include "benchmain.h"
#include "app/widget.h"
#include "data/dmmdata.h"
#include "device/idmm.h"
#include "simulatedsensor.h"


#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPluginLoader>
#include <QRandomGenerator>
#include <QTimer>

#include <time.h>

#include <algorithm>

namespace {
constexpr int pollMs = 1000;

QString libFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Lib");
}

bool writeSettings(const SimulatedSensor &sensor)
{
    QFile ini(libFolder() + QStringLiteral("/modbussensor.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(QStringLiteral("[serial]\nport = %1\n[sensor]\npoll_ms = %2\ntimeout_ms = 500\n")
                  .arg(sensor.portPath())
                  .arg(pollMs)
                  .toUtf8());
    return true;
}

// Lets the event loop run, the plug-in's timers included.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Deletes every reading, as a window that records nothing does.
class Discard : public QObject
{
    Q_OBJECT
public slots:
    void take(const DmmData *reading) { delete reading; }
};
} // namespace

// Share of one core that the GUI thread spends while the plug-in polls.
static void BM_PollingCpu(benchmark::State &state)
{
    SimulatedSensor sensor;
    if (!sensor.isValid() || !writeSettings(sensor)) {
        state.SkipWithError("no pty or settings file");
        return;
    }
    QObject *plugin = QPluginLoader(libFolder() + QStringLiteral("/libmodbussensor.so")).instance();
    auto *dmm = qobject_cast<IDmm *>(plugin);
    if (!dmm) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    Discard discard;
    QObject::connect(plugin, SIGNAL(display(const DmmData *)), &discard, SLOT(take(const DmmData *)));
    const int seconds = int(state.range(0));
    for (auto _ : state) {
        if (!dmm->open(nullptr)) {
            state.SkipWithError("open failed");
            return;
        }
        runFor(2 * pollMs);  // connected and past the first readings
        const int answeredBefore = sensor.requestsAnswered();
        const double cpuBefore = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(seconds * 1000);
        const double cpu = threadCpuSeconds() - cpuBefore;
        state.SetIterationTime(wall.elapsed() / 1000.0);
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (wall.elapsed() / 1000.0);
        state.counters["polls_answered"] = sensor.requestsAnswered() - answeredBefore;
        dmm->close();
        runFor(50);
    }
    QObject::disconnect(plugin, nullptr, &discard, nullptr);
}
BENCHMARK(BM_PollingCpu)->Arg(20)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// From a register change, made at a random moment of the poll cycle, to the
// new temperature on the window's panel.
static void BM_RegisterToPanel(benchmark::State &state)
{
    SimulatedSensor sensor;
    sensor.setRegister(1, 200);
    sensor.setRegister(2, 500);
    if (!sensor.isValid() || !writeSettings(sensor)) {
        state.SkipWithError("no pty or settings file");
        return;
    }
    Widget window;
    auto *connectAction = window.findChild<QAction *>(QStringLiteral("actionConnect"));
    auto *panel = window.findChild<QLabel *>(QStringLiteral("lcdTemp"));
    connectAction->trigger();
    runFor(2 * pollMs);
    if (panel->text() != QLatin1String("20.0")) {
        state.SkipWithError("no reading on the panel");
        return;
    }
    const int changes = int(state.range(0));
    double total = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        for (int i = 1; i <= changes; ++i) {
            runFor(int(QRandomGenerator::global()->bounded(pollMs)));
            const qint16 tenths = qint16(200 + i);
            const QString expected = QString::number(tenths / 10.0, 'f', 1);
            QElapsedTimer latency;
            latency.start();
            sensor.setRegister(1, tenths);
            while (panel->text() != expected && latency.elapsed() < 5 * pollMs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double ms = latency.nsecsElapsed() / 1e6;
            total += ms;
            worst = std::max(worst, ms);
        }
    }
    state.counters["mean_ms"] = total / changes;
    state.counters["max_ms"] = worst;
    state.counters["limit_ms"] = pollMs + 50;
}
BENCHMARK(BM_RegisterToPanel)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}

#include "bench_modbussensor.moc"
