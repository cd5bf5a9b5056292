#include "app/localtimezone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void pinLocalTimeZone()
{
    const char *systemZone = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(systemZone)))
        return;
    qputenv("TZ", QByteArray(":") + systemZone);
    tzset();
}
