#pragma once

#include "dmmvalue.h"

#include <QDateTime>
#include <QObject>

// One reading of the thermo-hygrometer. Shared with the device plug-ins, which
// allocate one per reading and hand it over; the receiver owns it from then on.
class DmmData : public QObject
{
    Q_OBJECT
public:
    explicit DmmData(QObject *parent = nullptr);

    QDateTime sampleTime() const { return m_sampleTime; }
    void setSampleTime(const QDateTime &time) { m_sampleTime = time; }
    QDateTime storeTime() const { return m_storeTime; }
    void setStoreTime(const QDateTime &time) { m_storeTime = time; }

    DmmValue temperature() const { return m_temperature; }
    void setTemperature(const DmmValue &value) { m_temperature = value; }
    DmmValue humidity() const { return m_humidity; }
    void setHumidity(const DmmValue &value) { m_humidity = value; }
    DmmValue dewPoint() const { return m_dewPoint; }
    void setDewPoint(const DmmValue &value) { m_dewPoint = value; }
    DmmValue wetBulb() const { return m_wetBulb; }
    void setWetBulb(const DmmValue &value) { m_wetBulb = value; }

    bool isStore() const { return m_store; }
    void setStore(bool store) { m_store = store; }
    int storeNo() const { return m_storeNo; }
    void setStoreNo(int number) { m_storeNo = number; }

    // The value of quantity 0..3 (temperature, humidity, dew point, wet bulb).
    DmmValue value(int quantity) const;
    void setValue(int quantity, const DmmValue &value);
    // storeTime for a record read back from the logger, sampleTime otherwise.
    QDateTime displayTime() const { return m_store ? m_storeTime : m_sampleTime; }

private:
    QDateTime m_sampleTime;
    QDateTime m_storeTime;
    DmmValue m_temperature;
    DmmValue m_humidity;
    DmmValue m_dewPoint;
    DmmValue m_wetBulb;
    bool m_store = false;
    qint32 m_storeNo = 0;
};

Q_DECLARE_METATYPE(const DmmData *)
