#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <cstddef>

// The logger's parameter record, exactly as the instrument lays it out:
// packed, little-endian, 24 bytes. Temperatures and offsets are tenths of a
// degree Celsius whatever `unit` says. The record belongs to the device plug-in.
#pragma pack(push, 1)
struct DmmParam
{
    quint8 unit = 0;              // 0 Celsius, 1 Fahrenheit
    quint16 storageInterval = 0;  // seconds, 0..3600
    qint16 highTemp = 0;
    qint16 highHumi = 0;
    qint16 highDP = 0;
    qint16 highWB = 0;
    qint16 lowTemp = 0;
    qint16 lowHumi = 0;
    qint16 lowDP = 0;
    qint16 lowWB = 0;
    qint8 offsetTemp = 0;
    qint8 offsetHumi = 0;
    qint8 offsetDP = 0;
    qint8 offsetWB = 0;
    qint8 autoPower = 0;          // minutes; 0 means off
};
#pragma pack(pop)

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "DmmParam is the instrument's little-endian layout");
static_assert(sizeof(DmmParam) == 24, "DmmParam must be 24 packed bytes");
static_assert(offsetof(DmmParam, unit) == 0, "unit at 0");
static_assert(offsetof(DmmParam, storageInterval) == 1, "storageInterval at 1");
static_assert(offsetof(DmmParam, highTemp) == 3, "highTemp at 3");
static_assert(offsetof(DmmParam, highHumi) == 5, "highHumi at 5");
static_assert(offsetof(DmmParam, highDP) == 7, "highDP at 7");
static_assert(offsetof(DmmParam, highWB) == 9, "highWB at 9");
static_assert(offsetof(DmmParam, lowTemp) == 11, "lowTemp at 11");
static_assert(offsetof(DmmParam, lowHumi) == 13, "lowHumi at 13");
static_assert(offsetof(DmmParam, lowDP) == 15, "lowDP at 15");
static_assert(offsetof(DmmParam, lowWB) == 17, "lowWB at 17");
static_assert(offsetof(DmmParam, offsetTemp) == 19, "offsetTemp at 19");
static_assert(offsetof(DmmParam, offsetHumi) == 20, "offsetHumi at 20");
static_assert(offsetof(DmmParam, offsetDP) == 21, "offsetDP at 21");
static_assert(offsetof(DmmParam, offsetWB) == 22, "offsetWB at 22");
static_assert(offsetof(DmmParam, autoPower) == 23, "autoPower at 23");

Q_DECLARE_METATYPE(DmmParam *)
