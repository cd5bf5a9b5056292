#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The used range of the first worksheet of an Excel 97-2003 workbook: the
// smallest block of rows and columns that holds every cell that is not empty.
struct XlsSheet
{
    bool ok = false;
    QString error;                    // why the file could not be read
    QVector<QVector<QVariant>> rows;  // every row as wide as the used range
};

// Reads workbooks through libfreexl. Cells: numbers as int or double, texts
// as QString, date and date-time cells as QDateTime, time-only cells as QTime,
// empty cells as an invalid QVariant. Anything that is not a readable
// workbook gives ok == false.
namespace XlsReader {

// libfreexl crashes on some malformed files, so on Unix the library runs in
// a child process: a crash or a hang there is a failed read here.
XlsSheet readFirstSheet(const QString &path);

}
