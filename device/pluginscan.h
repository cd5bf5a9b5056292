#pragma once

#include <QString>

class IDmm;
class IMyDmm;
class SerialDeviceInf;
class SerialRS232VirInf;

// The four device interfaces as found by a scan; the objects belong to their
// plug-in libraries, which stay loaded for the rest of the process.
struct DevicePlugins
{
    SerialDeviceInf *serialDeviceInf = nullptr;
    SerialRS232VirInf *serialRS232VirInf = nullptr;
    IDmm *dmmInf = nullptr;
    IMyDmm *myDmmInf = nullptr;

    bool complete() const { return serialDeviceInf && serialRS232VirInf && dmmInf && myDmmInf; }
};

// Loads every plug-in library in <applicationDir>/Lib, or in applicationDir
// itself when it has no Lib, in case-insensitive name order; an interface
// found in a later library replaces the one found before.
DevicePlugins scanPlugins(const QString &applicationDir);

// The file suffix of a shared library on this platform, without the dot.
QString pluginSuffix();
