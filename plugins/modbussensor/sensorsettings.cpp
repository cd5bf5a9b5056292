#include "sensorsettings.h"

#include "inifile.h"

#include <cmath>
#include <limits>

namespace {
const QString serialSection = QStringLiteral("serial");
const QString sensorSection = QStringLiteral("sensor");
const QString paramSection = QStringLiteral("param");

// Reads an integer key within [minimum, maximum] into `target`; anything else
// leaves the default and is reported.
void readInt(const IniFile &ini, const QString &section, const QString &key, int minimum, int maximum,
             int *target, QStringList *problems)
{
    const QString text = ini.value(section, key);
    if (text.isEmpty())
        return;
    bool ok = false;
    // Base 0: register numbers may be written in hex ("0x0001").
    const int number = text.toInt(&ok, 0);
    if (ok && number >= minimum && number <= maximum)
        *target = number;
    else
        *problems << QStringLiteral("[%1] %2 = %3 is not a whole number from %4 to %5")
                         .arg(section, key, text).arg(minimum).arg(maximum);
}

// A value with one decimal, in tenths, within [minimum, maximum] tenths.
bool readTenths(const IniFile &ini, const QString &key, int minimum, int maximum, int *tenths,
                QStringList *problems)
{
    const QString text = ini.value(paramSection, key);
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    const double scaled = ok ? std::round(number * 10.0) : 0.0;
    if (!ok || !std::isfinite(number) || scaled < minimum || scaled > maximum) {
        *problems << QStringLiteral("[%1] %2 = %3 is not a number from %4 to %5")
                         .arg(paramSection, key, text).arg(minimum / 10.0).arg(maximum / 10.0);
        return false;
    }
    *tenths = int(scaled);
    return true;
}

QString tenthsText(int tenths)
{
    return QString::number(tenths / 10.0, 'f', 1);
}

// The record's fields that the file keeps in tenths; packed fields are
// reached through accessors because they cannot be bound to references.
struct TenthsField
{
    const char *key;
    int minimum;
    int maximum;
    int (*get)(const DmmParam &);
    void (*set)(DmmParam &, int);
};

#define HB752_TENTHS_FIELD(key, field, type)                                                      \
    TenthsField { key, std::numeric_limits<type>::min(), std::numeric_limits<type>::max(),        \
                  [](const DmmParam &p) { return int(p.field); },                                 \
                  [](DmmParam &p, int v) { p.field = type(v); } }

const TenthsField tenthsFields[] = {
    HB752_TENTHS_FIELD("high_temperature", highTemp, qint16),
    HB752_TENTHS_FIELD("low_temperature", lowTemp, qint16),
    HB752_TENTHS_FIELD("high_humidity", highHumi, qint16),
    HB752_TENTHS_FIELD("low_humidity", lowHumi, qint16),
    HB752_TENTHS_FIELD("high_dew_point", highDP, qint16),
    HB752_TENTHS_FIELD("low_dew_point", lowDP, qint16),
    HB752_TENTHS_FIELD("high_wet_bulb", highWB, qint16),
    HB752_TENTHS_FIELD("low_wet_bulb", lowWB, qint16),
    HB752_TENTHS_FIELD("offset_temperature", offsetTemp, qint8),
    HB752_TENTHS_FIELD("offset_humidity", offsetHumi, qint8),
    HB752_TENTHS_FIELD("offset_dew_point", offsetDP, qint8),
    HB752_TENTHS_FIELD("offset_wet_bulb", offsetWB, qint8),
};
#undef HB752_TENTHS_FIELD
} // namespace

SensorSettings SensorSettings::load(const IniFile &ini)
{
    SensorSettings s;
    s.port = ini.value(serialSection, QStringLiteral("port"));
    readInt(ini, serialSection, QStringLiteral("baud"), 1200, 921600, &s.baudRate, &s.problems);

    const QString parity = ini.value(serialSection, QStringLiteral("parity")).toLower();
    if (parity == QLatin1String("even"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("odd"))
        s.parity = QSerialPort::OddParity;
    else if (!parity.isEmpty() && parity != QLatin1String("none"))
        s.problems << QStringLiteral("[serial] parity = %1 is not none, even or odd").arg(parity);

    int stopBits = 1;
    readInt(ini, serialSection, QStringLiteral("stop_bits"), 1, 2, &stopBits, &s.problems);
    s.stopBits = stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;

    readInt(ini, sensorSection, QStringLiteral("address"), 1, 247, &s.address, &s.problems);
    readInt(ini, sensorSection, QStringLiteral("function"), 3, 4, &s.function, &s.problems);
    readInt(ini, sensorSection, QStringLiteral("temperature_register"), 0, 65535, &s.temperatureRegister, &s.problems);
    readInt(ini, sensorSection, QStringLiteral("humidity_register"), 0, 65535, &s.humidityRegister, &s.problems);
    readInt(ini, sensorSection, QStringLiteral("poll_ms"), 100, 3600 * 1000, &s.pollMs, &s.problems);
    readInt(ini, sensorSection, QStringLiteral("timeout_ms"), 20, 60 * 1000, &s.timeoutMs, &s.problems);

    const struct { const char *key; double *target; } scales[] = {
        { "temperature_scale", &s.temperatureScale },
        { "humidity_scale", &s.humidityScale },
    };
    for (const auto &scale : scales) {
        const QString key = QLatin1String(scale.key);
        const QString text = ini.value(sensorSection, key);
        if (text.isEmpty())
            continue;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number) && number != 0.0)
            *scale.target = number;
        else
            s.problems << QStringLiteral("[sensor] %1 = %2 is not a number other than 0").arg(key, text);
    }
    return s;
}

namespace SensorParamFile {

DmmParam load(const IniFile &ini, const DmmParam &defaults, QStringList *problems)
{
    DmmParam param = defaults;
    int unit = param.unit;
    readInt(ini, paramSection, QStringLiteral("unit"), 0, 1, &unit, problems);
    param.unit = quint8(unit);
    int interval = param.storageInterval;
    readInt(ini, paramSection, QStringLiteral("storage_interval"), 0, 3600, &interval, problems);
    param.storageInterval = quint16(interval);
    int autoPower = param.autoPower;
    readInt(ini, paramSection, QStringLiteral("auto_power"), 0, 127, &autoPower, problems);
    param.autoPower = qint8(autoPower);
    for (const TenthsField &field : tenthsFields) {
        int tenths = 0;
        if (readTenths(ini, QLatin1String(field.key), field.minimum, field.maximum, &tenths, problems))
            field.set(param, tenths);
    }
    return param;
}

void store(IniFile *ini, const DmmParam &param)
{
    ini->setValue(paramSection, QStringLiteral("unit"), QString::number(param.unit));
    ini->setValue(paramSection, QStringLiteral("storage_interval"), QString::number(param.storageInterval));
    ini->setValue(paramSection, QStringLiteral("auto_power"), QString::number(param.autoPower));
    for (const TenthsField &field : tenthsFields)
        ini->setValue(paramSection, QLatin1String(field.key), tenthsText(field.get(param)));
}

} // namespace SensorParamFile
