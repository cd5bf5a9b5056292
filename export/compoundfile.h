#pragma once

#include <QByteArray>
#include <QString>

// Wraps one stream into an OLE2 compound file (version 3, 512-byte sectors),
// the container that Excel 97-2003 workbooks live in. The stream is padded to
// 4096 bytes so that it sits in ordinary sectors and no mini stream is needed.
namespace CompoundFile {

QByteArray wrapStream(const QString &streamName, const QByteArray &stream);

}
