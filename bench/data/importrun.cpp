// One import through the window, as a user makes it, in a process of its own
// so that its memory figures are those of a fresh program: the window shown
// on an empty journal, Import pressed, the file chosen in the dialog, the
// message answered, the new item shown and its readings in the journal.
// Prints what bench_importwindow reads:
//   rss_before rss_after rss_peak wal_peak journal_bytes readings
// (bytes; the peak resident set of the import alone, from a reset of the
// kernel's high-water mark, and the largest the log beside the journal grew).
//
// Usage: importrun <table file> <journal folder>

#include "app/widget.h"
#include "data/itemstore.h"
#include "data/storejournal.h"
#include "modaldriver.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

class ImportRun
{
public:
    static StoreJournal *journal(const Widget &w) { return w.journal(); }
};

namespace {

// A field of /proc/self/status in bytes (the kernel gives kB).
qint64 statusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

void settle(Widget &w)
{
    for (int pass = 0; pass < 5 || ImportRun::journal(w)->isRestoring(); ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: importrun <table file> <journal folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    Widget w;
    if (!w.displayUnit()->myDmm()) {
        std::fprintf(stderr, "no device plug-in in Lib/ beside the program\n");
        return 2;
    }
    w.openJournal(folder);
    w.show();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    settle(w);

    const qint64 before = statusBytes("VmRSS:");
    // Resets the peak resident set to what is resident now.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
        std::fprintf(stderr, "cannot reset the peak resident set\n");
        return 2;
    }
    clearRefs.close();

    std::atomic<bool> importing{true};
    qint64 walPeak = 0;
    const QString wal = folder + QStringLiteral("/items.sqlite-wal");
    std::thread walWatch([&] {
        while (importing) {
            walPeak = std::max(walPeak, QFileInfo(wal).size());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    QString message;
    {
        ModalDriver driver({[&file](QWidget *modal) {
                                auto *dialog = qobject_cast<QFileDialog *>(modal);
                                dialog->selectFile(file);
                                QMetaObject::invokeMethod(dialog, "accept");
                            },
                            [&message](QWidget *modal) {
                                auto *box = qobject_cast<QMessageBox *>(modal);
                                message = box->text();
                                box->accept();
                            }});
        driver.letRun([](QWidget *modal) { return qobject_cast<QProgressDialog *>(modal) != nullptr; });
        QMetaObject::invokeMethod(&w, "on_actionImport_triggered");
        if (driver.remaining() != 0 || driver.unexpected() != 0) {
            std::fprintf(stderr, "the import did not ask what was expected\n");
            return 1;
        }
    }
    // The journal's pass and the paint of the new item.
    settle(w);
    const qint64 after = statusBytes("VmRSS:");
    const qint64 peak = statusBytes("VmHWM:");
    importing = false;
    walWatch.join();
    walPeak = std::max(walPeak, QFileInfo(wal).size());

    const ItemData *item = w.store()->activeItem();
    if (!message.startsWith(QLatin1String("The data is imported successfully.")) || !item) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(message));
        return 1;
    }
    const int readings = item->readingCount();
    // Closing the journal moves the log into the file.
    w.openJournal(QString());
    const qint64 journalBytes = QFileInfo(folder + QStringLiteral("/items.sqlite")).size();
    std::printf("%lld %lld %lld %lld %lld %d\n", before, after, peak, walPeak, journalBytes, readings);
    return 0;
}
