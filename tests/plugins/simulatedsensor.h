#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct _modbus;
struct _modbus_mapping_t;

// An XY-MD02-like thermo-hygrometer at the far end of a pseudo-terminal,
// answered by libmodbus (an implementation of Modbus RTU independent of Qt's)
// on a thread of its own. The plug-in opens portPath() as its serial port.
// Registers 0..511 exist as input and holding registers alike.
class SimulatedSensor
{
public:
    enum class Fault { None, Silence, BadCrc, Exception };

    explicit SimulatedSensor(int slaveAddress = 1);
    ~SimulatedSensor();
    SimulatedSensor(const SimulatedSensor &) = delete;
    SimulatedSensor &operator=(const SimulatedSensor &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString portPath() const { return m_portPath; }

    // Sets the register and returns how many requests were answered before
    // the change: every later answer carries the new value.
    int setRegister(int address, qint16 value);
    // The next `count` requests meet `fault`; a negative count: all of them.
    void setFault(Fault fault, int count = -1);
    int requestsSeen() const { return m_seen; }
    int requestsAnswered() const;

    // Pulls the cable: the sensor stops and both ends of the pty are closed.
    void unplug();

private:
    void serve();
    void answer(const unsigned char *request, int length);

    int m_master = -1;
    int m_slave = -1;
    // libmodbus writes a reply here when it is to be corrupted on its way.
    int m_detour[2] = { -1, -1 };
    QString m_portPath;
    _modbus *m_context = nullptr;
    _modbus_mapping_t *m_mapping = nullptr;
    mutable std::mutex m_mutex;
    Fault m_fault = Fault::None;
    int m_faultCount = 0;
    int m_answered = 0;
    std::atomic<int> m_seen { 0 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
