#pragma once

#include <QString>
#include <QtGlobal>

// The USB ids of the logger's USB-serial bridge (CH340), which the
// application looks for and the plug-ins answer to.
constexpr quint16 LoggerVendorId = 0x1A86;
constexpr quint16 LoggerProductId = 0x7523;

// What a plug-in reports about the logger's serial port. A plug-in for real
// hardware fills it from QSerialPortInfo; a virtual logger, or one behind a
// pseudo-terminal, cannot produce a non-null QSerialPortInfo, hence this type.
// The application only tests it for null.
class SerialPortDescription
{
public:
    SerialPortDescription() = default;
    SerialPortDescription(const QString &portName, quint16 vendorId, quint16 productId)
        : m_portName(portName), m_vendorId(vendorId), m_productId(productId), m_null(false)
    {
    }

    bool isNull() const { return m_null; }
    QString portName() const { return m_portName; }
    quint16 vendorIdentifier() const { return m_vendorId; }
    quint16 productIdentifier() const { return m_productId; }

private:
    QString m_portName;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    bool m_null = true;
};
