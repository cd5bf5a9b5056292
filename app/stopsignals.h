#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the GUI thread, so that a
// session logout or Ctrl+C in a terminal closes the window the way the user
// would: the options are saved and the instance guard is released. A further
// such signal at least 2 s after the first stops the process at once, for a
// window stuck in a message box; one sooner is part of the same request.
// At most one object may exist.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    // Call first thing in main: a stop signal that arrives before the object
    // exists then waits for it instead of killing the process half-started.
    static void defer();

    // Needs the application object (for the event dispatcher).
    explicit StopSignals(QObject *parent = nullptr);
    // Stop signals arriving later wait until the process has ended.
    ~StopSignals() override;

signals:
    void stopRequested();

private:
    void readSignal();

    QSocketNotifier *notifier = nullptr;
};
