#pragma once

#include <QMetaType>
#include <QString>

// One quantity of a reading. `code` belongs to the device plug-in: the
// application copies it along and never interprets it.
struct DmmValue
{
    qint32 code = 3;
    double value = 0.0;
    QString text;
};

Q_DECLARE_METATYPE(DmmValue)

// Quantity index shared by the plug-in operations, statistics, table and charts.
enum Quantity { QuantityTemperature = 0, QuantityHumidity = 1, QuantityDewPoint = 2, QuantityWetBulb = 3 };
constexpr int QuantityCount = 4;
