#pragma once

#include "dmmvalue.h"

#include <QDateTime>
#include <QtGlobal>

#include <limits>

class DmmData;

// A reading as a measure item keeps it: the handed-over DmmData is reduced to
// this fixed-size record, so a week of readings costs tens of megabytes, not
// gigabytes. Values are in the canonical units (℃, %RH), exactly as the
// plug-in delivered them; display texts are made from them when shown.
struct Reading
{
    // `msecs` of a reading without a valid time (an imported row whose time
    // cell could not be read): it shows as an empty time, as it did.
    static constexpr qint64 NoTime = std::numeric_limits<qint64>::min();

    // Display time in milliseconds since the epoch: the logger's store time
    // for a downloaded record, the sample time otherwise.
    qint64 msecs = 0;
    double values[QuantityCount] = {0, 0, 0, 0};
    // The plug-in's codes, handed back to it with the values.
    qint32 codes[QuantityCount] = {3, 3, 3, 3};
    // The logger's record number; meaningful when `store` is set.
    qint32 storeNo = 0;
    bool store = false;

    static Reading fromDmmData(const DmmData &data);
    void setDisplayTime(const QDateTime &time);
    QDateTime displayTime() const
    {
        return msecs == NoTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(msecs);
    }
    // The stored value of `quantity` with its code and no text.
    DmmValue value(int quantity) const;
    // Takes the number and the code of `value`; its text is not kept.
    void setValue(int quantity, const DmmValue &value);
};
