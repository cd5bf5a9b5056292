#include "simulatedsensor.h"

#include <modbus.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

SimulatedSensor::SimulatedSensor(int slaveAddress)
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // A raw line from the start: no echo of the answers back to the sensor.
    termios raw {};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    m_portPath = QString::fromLocal8Bit(name);

    socketpair(AF_UNIX, SOCK_STREAM, 0, m_detour);
    fcntl(m_detour[0], F_SETFL, O_NONBLOCK);
    // The device name is never opened: the context works on the pty's master.
    m_context = modbus_new_rtu(name, 9600, 'N', 8, 1);
    modbus_set_slave(m_context, slaveAddress);
    m_mapping = modbus_mapping_new(0, 0, 512, 512);
    m_thread = std::thread([this] { serve(); });
}

SimulatedSensor::~SimulatedSensor()
{
    unplug();
    if (m_context)
        modbus_free(m_context);
    if (m_mapping)
        modbus_mapping_free(m_mapping);
    for (int fd : m_detour) {
        if (fd >= 0)
            ::close(fd);
    }
}

int SimulatedSensor::setRegister(int address, qint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapping->tab_input_registers[address] = quint16(value);
    m_mapping->tab_registers[address] = quint16(value);
    return m_answered;
}

void SimulatedSensor::setFault(Fault fault, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
    m_faultCount = count;
}

int SimulatedSensor::requestsAnswered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answered;
}

void SimulatedSensor::unplug()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int *fd : { &m_master, &m_slave }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimulatedSensor::serve()
{
    unsigned char request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
        pollfd line { m_master, POLLIN, 0 };
        if (::poll(&line, 1, 20) <= 0)
            continue;
        if (!(line.revents & POLLIN)) {
            // Nobody holds the other end yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        modbus_set_socket(m_context, m_master);
        const int length = modbus_receive(m_context, request);
        // 0: a request for another address; -1: a broken frame. Neither is answered.
        if (length > 0) {
            ++m_seen;
            answer(request, length);
        }
    }
}

void SimulatedSensor::answer(const unsigned char *request, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Fault fault = Fault::None;
    if (m_faultCount != 0) {
        fault = m_fault;
        if (m_faultCount > 0)
            --m_faultCount;
    }
    switch (fault) {
    case Fault::Silence:
        return;
    case Fault::Exception:
        modbus_reply_exception(m_context, request, MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE);
        return;
    case Fault::BadCrc: {
        modbus_set_socket(m_context, m_detour[1]);
        modbus_reply(m_context, request, length, m_mapping);
        unsigned char reply[MODBUS_RTU_MAX_ADU_LENGTH];
        const ssize_t size = ::read(m_detour[0], reply, sizeof reply);
        if (size > 0) {
            reply[size - 1] ^= 0x5A;
            [[maybe_unused]] const ssize_t written = ::write(m_master, reply, size_t(size));
        }
        return;
    }
    case Fault::None:
        modbus_reply(m_context, request, length, m_mapping);
        ++m_answered;
        return;
    }
}
