#pragma once

#include "device/serialportdescription.h"

#include <QObject>

// Port lookup by USB vendor and product id; a null result means not attached.
class SerialRS232VirInf
{
public:
    virtual ~SerialRS232VirInf() = default;
    virtual SerialPortDescription findPort(quint16 vendorId, quint16 productId) = 0;
};

#define SerialRS232VirInf_iid "com.orvik.SerialRS232VirInf"
Q_DECLARE_INTERFACE(SerialRS232VirInf, SerialRS232VirInf_iid)
