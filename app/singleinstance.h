#pragma once

#include <QSharedMemory>
#include <QSystemSemaphore>

// One running copy per machine: the first process owns a tiny shared-memory
// segment for as long as this object lives; any later one finds it taken.
// The semaphore makes the check-and-create atomic between processes started
// at the same moment. Keep the object alive for the whole run.
class SingleInstance
{
public:
    SingleInstance(const QString &semaphoreKey, const QString &segmentKey);

    bool isFirst() const { return first; }

private:
    QSystemSemaphore semaphore;
    QSharedMemory segment;
    bool first = false;
};
