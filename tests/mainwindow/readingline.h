#pragma once

#include "data/reading.h"

#include <QByteArray>
#include <QString>

#include <cstring>

// One reading as a line of text, every value to the last bit: what the crash
// driver prints and what the journal must give back.
inline QByteArray readingLine(int type, const Reading &r)
{
    QString line = QStringLiteral("%1 %2").arg(type).arg(r.msecs);
    for (int q = 0; q < QuantityCount; ++q) {
        quint64 bits;
        std::memcpy(&bits, &r.values[q], sizeof bits);
        line += QStringLiteral(" %1 %2").arg(bits, 16, 16, QLatin1Char('0')).arg(r.codes[q]);
    }
    line += QStringLiteral(" %1 %2\n").arg(r.storeNo).arg(r.store ? 1 : 0);
    return line.toLatin1();
}
