#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVector>

class QSocketNotifier;

// The used range of the first worksheet of an Excel 97-2003 workbook: the
// smallest block of rows and columns that holds every cell that is not empty.
struct XlsSheet
{
    bool ok = false;
    QString error;                    // why the file could not be read
    QVector<QVector<QVariant>> rows;  // every row as wide as the used range
};

// Reads the first sheet of a workbook through libfreexl while the event loop
// runs. Cells: numbers as int or double, texts as QString, date and
// date-time cells as QDateTime, time-only cells as QTime, empty cells as an
// invalid QVariant. Anything that is not a readable workbook gives
// ok == false.
//
// libfreexl crashes on some malformed files, so on Unix the library runs in
// a child process: a crash or a hang there is a failed read here.
class XlsSheetReader : public QObject
{
    Q_OBJECT

public:
    explicit XlsSheetReader(QObject *parent = nullptr);
    // Ends a reading still running, as cancel() does.
    ~XlsSheetReader() override;

    // finished() follows, always from the event loop.
    void start(const QString &path);
    // Ends the reading at once; finished() is not emitted.
    void cancel();
    bool isRunning() const { return running; }
    const XlsSheet &sheet() const { return result; }

signals:
    // The bytes of the file the library has read so far, and the file's
    // size, a few times a second: opening the workbook is nearly all the
    // time a large one takes.
    void progress(qint64 done, qint64 total);
    void finished();

private:
    void readFromChild();
    void reapChild();
    void stopChild();
    void finish(const XlsSheet &sheet);

    XlsSheet result;
    bool running = false;
    qint64 fileSize = 0;
    qint64 child = 0;
    int pipeFd = -1;
    QSocketNotifier *notifier = nullptr;
    QByteArray received;
    QTimer ticker;
    QTimer deadline;
};

namespace XlsReader {

// The same, waiting for the reader in an event loop of its own.
XlsSheet readFirstSheet(const QString &path);

}
