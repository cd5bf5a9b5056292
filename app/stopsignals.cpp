#include "app/stopsignals.h"

#include <QDebug>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written by the handler, read on the GUI thread: the only thing a handler may
// safely do is write().
int signalSocket[2] = {-1, -1};

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void onStopSignal(int)
{
    const char byte = 1;
    ssize_t written = ::write(signalSocket[0], &byte, 1);
    (void)written; // nothing sensible to do about a full socket inside a handler
}

void setHandler(void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace

void StopSignals::defer()
{
    const sigset_t set = stopSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) == 0) {
        notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &StopSignals::readSignal);
        setHandler(onStopSignal, SA_RESTART | SA_RESETHAND);
    } else {
        qDebug() << "stop signals keep their default action: no socket pair";
    }
    // Deferred signals are delivered here, to the handler when there is one.
    const sigset_t set = stopSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::~StopSignals()
{
    if (!notifier)
        return;
    setHandler(SIG_DFL, 0);
    delete notifier;
    ::close(signalSocket[0]);
    ::close(signalSocket[1]);
    signalSocket[0] = signalSocket[1] = -1;
}

void StopSignals::readSignal()
{
    char byte;
    if (::read(signalSocket[1], &byte, 1) == 1)
        emit stopRequested();
}
