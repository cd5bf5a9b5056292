// A simulated sensor to try the Modbus plug-in without hardware: prints the
// pseudo-terminal to name as `port` in modbussensor.ini and serves a slowly
// changing temperature and humidity until it is interrupted.

#include "simulatedsensor.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t interrupted = 0;
}

int main()
{
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    SimulatedSensor sensor;
    if (!sensor.isValid()) {
        std::fprintf(stderr, "No pseudo-terminal could be opened.\n");
        return 1;
    }
    std::printf("Simulated XY-MD02 at address 1 on %s (Ctrl+C ends it)\n", qPrintable(sensor.portPath()));
    std::fflush(stdout);
    for (int second = 0; !interrupted; ++second) {
        sensor.setRegister(1, qint16(std::lround(10 * (21.0 + 3.0 * std::sin(second / 60.0)))));
        sensor.setRegister(2, qint16(std::lround(10 * (48.0 + 8.0 * std::cos(second / 90.0)))));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}
