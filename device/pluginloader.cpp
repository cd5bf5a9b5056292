#include "app/widget.h"

#include "device/pluginscan.h"

#include <QCoreApplication>

bool Widget::loadPlugins()
{
    const DevicePlugins found = scanPlugins(QCoreApplication::applicationDirPath());
    serialDeviceInf = found.serialDeviceInf;
    serialRS232VirInf = found.serialRS232VirInf;
    dmmInf = found.dmmInf;
    myDmmInf = found.myDmmInf;
    return !found.complete();
}
