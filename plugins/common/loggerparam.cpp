#include "loggerparam.h"

namespace LoggerParam {

DmmParam factoryDefaults()
{
    DmmParam param;
    param.unit = 0;
    param.storageInterval = 60;
    param.highTemp = 400;
    param.lowTemp = -100;
    param.highHumi = 800;
    param.lowHumi = 200;
    param.highDP = 300;
    param.lowDP = -100;
    param.highWB = 350;
    param.lowWB = -50;
    param.autoPower = 0;
    return param;
}

QString refusal(const DmmParam &param)
{
    if (param.unit > 1)
        return QStringLiteral("unit %1 is neither 0 nor 1").arg(param.unit);
    if (param.storageInterval > 3600)
        return QStringLiteral("storage interval %1 s is outside 0..3600").arg(param.storageInterval);
    if (param.autoPower != 0 && (param.autoPower < 5 || param.autoPower > 60))
        return QStringLiteral("auto power-off %1 min is neither 0 nor within 5..60").arg(param.autoPower);
    // Alarm limits in tenths, as the instrument's ranges allow them. Fields are
    // copied out: the record is packed.
    const struct {
        const char *name;
        int tenths;
        int minimum;
        int maximum;
    } alarms[] = {
        { "high temperature", param.highTemp, -200, 700 },
        { "low temperature", param.lowTemp, -200, 700 },
        { "high humidity", param.highHumi, 0, 999 },
        { "low humidity", param.lowHumi, 0, 999 },
        { "high dew point", param.highDP, -782, 700 },
        { "low dew point", param.lowDP, -782, 700 },
        { "high wet bulb", param.highWB, -216, 700 },
        { "low wet bulb", param.lowWB, -216, 700 },
    };
    for (const auto &alarm : alarms) {
        if (alarm.tenths < alarm.minimum || alarm.tenths > alarm.maximum)
            return QStringLiteral("%1 alarm %2 is outside %3..%4 tenths")
                .arg(QLatin1String(alarm.name)).arg(alarm.tenths).arg(alarm.minimum).arg(alarm.maximum);
    }
    // Offsets: any value the signed byte holds is a valid calibration.
    return QString();
}

} // namespace LoggerParam
