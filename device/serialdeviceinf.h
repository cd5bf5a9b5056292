#pragma once

#include <QObject>

// The serial device the IDmm opens.
// Signals of the object returned by getObject(): usbRefreshed()
class SerialDeviceInf
{
public:
    virtual ~SerialDeviceInf() = default;
    virtual QObject *getObject() = 0;
};

#define SerialDeviceInf_iid "com.orvik.SerialDeviceInf"
Q_DECLARE_INTERFACE(SerialDeviceInf, SerialDeviceInf_iid)
