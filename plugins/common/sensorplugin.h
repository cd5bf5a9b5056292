#pragma once

#include "data/dmmdata.h"
#include "device/dmmparam.h"
#include "device/idevicesettings.h"
#include "device/idmm.h"
#include "device/imydmm.h"
#include "device/serialdeviceinf.h"
#include "device/serialrs232virinf.h"

#include <QObject>

#include <functional>

class IniFile;

// What every plug-in for a sensor without memory, clock or parameters of its
// own has in common: one object provides the five interfaces and emits all
// their signals on the event loop of its thread; the download is always
// empty, the clock is accepted and ignored, and the parameter record lives in
// the [param] section of the settings file. The settings are read again at
// every open; one bad value refuses the connection, naming its key and range.
// A subclass reads the sensor.
class SensorPlugin : public QObject,
                     public IDmm,
                     public IMyDmm,
                     public SerialDeviceInf,
                     public SerialRS232VirInf,
                     public IDeviceSettings
{
    Q_OBJECT
    Q_INTERFACES(IDmm IMyDmm SerialDeviceInf SerialRS232VirInf IDeviceSettings)

public:
    explicit SensorPlugin(QObject *parent = nullptr);

    QObject *getObject() override;

    bool open(SerialDeviceInf *device) override;
    void close() override;
    bool isOpen() override;

    void setDateTime(const QDateTime &time) override;
    void readStoreCount() override;
    void readStore() override;
    DmmValue convertValue(const DmmValue &value, int quantity, int unit) override;
    DmmValue makeValue(double number, int quantity, int unit) override;
    void writeParam(DmmParam *param) override;
    void readParam() override;
    void setBusy(bool busy) override;

    void setSettingsFile(const QString &path) override;
    QVector<SettingField> settingFields() override;
    QString storeSettings(const SettingValues &values) override;

signals:
    void opened();
    void closed();
    void message(QString text);
    void display(const DmmData *reading);
    void displayStore(const DmmData *record);
    void storeNum(int total, int num);
    void updateStoreCount(int count);
    void updateParam(DmmParam *param);
    void ResponseResult(int code, int rst);
    void usbRefreshed();
    void settingsTested(bool ok, QString text);

protected:
    // After this many failed reads in a row the sensor counts as gone.
    static constexpr int failuresToGiveUp = 5;

    // The settings the dialog shows, with their defaults (no values).
    virtual QVector<SettingField> describeSettings() const = 0;
    // Starts talking to the sensor with `settings` (checked, with values);
    // false with `error` set when it cannot.
    virtual bool startDevice(const QVector<SettingField> &settings, QString *error) = 0;
    // Called once opened() is out: the first read may begin.
    virtual void deviceOpened() = 0;
    // Stops every read and releases the device.
    virtual void stopDevice() = 0;
    // What messages call the sensor ("Modbus sensor on /dev/ttyUSB0").
    virtual QString deviceTitle() const = 0;

    QString settingsFile() const { return m_settingsPath; }
    // The settings in the file, checked; `problems` gets each bad value.
    QVector<SettingField> currentSettings(QStringList *problems) const;
    // The described settings with `values` in place of the file's.
    QVector<SettingField> withValues(const SettingValues &values, QStringList *problems) const;

    bool connectionOpen() const { return m_link == Link::Open; }
    // Opening or open.
    bool connectionActive() const { return m_link != Link::Closed; }
    bool busy() const { return m_busy; }
    // Runs `action` from the event loop unless the connection has changed.
    void laterOnThisConnection(std::function<void()> action);
    // Ends the connection; a reason goes out as a message first.
    void endConnection(const QString &reason = QString());
    // A read of the sensor: a failure is retried by the next read, and only
    // failuresToGiveUp in a row end the connection.
    void readSucceeded(double temperature, double humidity);
    void readFailed(const QString &reason);
    // The connection's number: bumped whenever one starts or ends.
    quint64 connectionNumber() const { return m_connection; }
    // The answer of testSettings: the two values as measured, or the error.
    void testSucceeded(double temperature, double humidity);
    void testFailed(const QString &error);

private:
    enum class Link { Closed, Opening, Open };

    Link m_link = Link::Closed;
    quint64 m_connection = 0;
    bool m_busy = false;
    int m_failuresInRow = 0;
    QString m_settingsPath;
    // The record readParam hands out may be edited in place by the caller;
    // only a successful write changes what is kept.
    DmmParam m_param;
    DmmParam m_handedOut;
};
