#include "device/pluginscan.h"

#include "device/idmm.h"
#include "device/imydmm.h"
#include "device/serialdeviceinf.h"
#include "device/serialrs232virinf.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcPluginScan, "hb752.device.plugins")

namespace {

template <typename Interface>
void takeInterface(QObject *instance, Interface *&kept)
{
    if (Interface *provided = qobject_cast<Interface *>(instance))
        kept = provided;
}

}  // namespace

QString pluginSuffix()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("dylib");
#else
    return QStringLiteral("so");
#endif
}

DevicePlugins scanPlugins(const QString &applicationDir)
{
    QDir dir(applicationDir);
    dir.cd(QStringLiteral("Lib"));  // stays put when there is no Lib
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);

    DevicePlugins found;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.suffix().compare(pluginSuffix(), Qt::CaseInsensitive) != 0)
            continue;
        // Never unloaded: the interface objects must outlive every use.
        QPluginLoader loader(entry.absoluteFilePath());
        QObject *instance = loader.instance();
        if (!instance) {
            qCDebug(lcPluginScan) << "skipped" << entry.fileName() << loader.errorString();
            continue;
        }
        takeInterface(instance, found.serialDeviceInf);
        takeInterface(instance, found.serialRS232VirInf);
        takeInterface(instance, found.dmmInf);
        takeInterface(instance, found.myDmmInf);
    }
    return found;
}
