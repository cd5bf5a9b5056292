#include "app/singleinstance.h"

#include <QDebug>

SingleInstance::SingleInstance(const QString &semaphoreKey, const QString &segmentKey)
    : semaphore(semaphoreKey, 1, QSystemSemaphore::Open), segment(segmentKey)
{
    if (!semaphore.acquire())
        qDebug() << "instance semaphore:" << semaphore.errorString();

    // A process that crashed or was killed leaves its segment behind on Unix.
    // Attaching and detaching removes it when nobody else is attached, so a
    // dead instance does not block every later start; a live one keeps it.
    if (segment.attach())
        segment.detach();
    first = segment.create(1, QSharedMemory::ReadWrite);

    semaphore.release();
}
