// libFuzzer target: any bytes handed to the workbook reader and the import
// parser must give a result or a failure, never a crash or a hang. The reader
// runs as the application runs it, libfreexl in a child process.
#include "export/importrows.h"
#include "export/xlsreader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

#include <unistd.h>

// The reader waits for its child in an event loop, which needs an application.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // libfreexl opens files by name only.
    static const QString path = QStringLiteral("/dev/shm/fuzz_xlsreader_%1.xls").arg(getpid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const XlsSheet sheet = XlsReader::readFirstSheet(path);
    if (sheet.ok)
        parseImportedRows(sheet.rows);
    return 0;
}
