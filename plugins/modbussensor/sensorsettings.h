#pragma once

#include "device/dmmparam.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>

class IniFile;

// How to reach one sensor, as modbussensor.ini describes it. Every setting
// that is missing or unusable keeps its default (an XY-MD02 as it comes from
// the box), and the reason is listed in `problems`.
struct SensorSettings
{
    // Empty: the first port whose USB bridge has the ids the program asks for.
    QString port;
    int address = 1;
    int baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    // 3 (holding registers) or 4 (input registers), for both registers.
    int function = 4;
    int temperatureRegister = 1;
    int humidityRegister = 2;
    // A register holds a signed 16-bit count of these units (°C, %RH).
    double temperatureScale = 0.1;
    double humidityScale = 0.1;
    int pollMs = 1000;
    int timeoutMs = 500;

    QStringList problems;

    static SensorSettings load(const IniFile &ini);
};

// The parameter record the sensor itself does not have: alarms, offsets and
// unit live in the [param] section, in °C / %RH with one decimal.
namespace SensorParamFile {

// The record in `ini`; fields that are missing or unusable keep `defaults`.
DmmParam load(const IniFile &ini, const DmmParam &defaults, QStringList *problems);
void store(IniFile *ini, const DmmParam &param);

} // namespace SensorParamFile
