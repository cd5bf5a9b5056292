#include "app/widget.h"

#include "app/locations.h"
#include "device/pluginscan.h"

bool Widget::loadPlugins()
{
    const DevicePlugins found = scanPlugins(Locations::programPluginDir());
    serialDeviceInf = found.serialDeviceInf;
    serialRS232VirInf = found.serialRS232VirInf;
    dmmInf = found.dmmInf;
    myDmmInf = found.myDmmInf;
    return !found.complete();
}
