#include "dmmdata.h"

DmmData::DmmData(QObject *parent)
    : QObject(parent)
{
}

DmmValue DmmData::value(int quantity) const
{
    switch (quantity) {
    case QuantityTemperature: return m_temperature;
    case QuantityHumidity: return m_humidity;
    case QuantityDewPoint: return m_dewPoint;
    case QuantityWetBulb: return m_wetBulb;
    default: return DmmValue();
    }
}

void DmmData::setValue(int quantity, const DmmValue &value)
{
    switch (quantity) {
    case QuantityTemperature: m_temperature = value; break;
    case QuantityHumidity: m_humidity = value; break;
    case QuantityDewPoint: m_dewPoint = value; break;
    case QuantityWetBulb: m_wetBulb = value; break;
    default: break;
    }
}
