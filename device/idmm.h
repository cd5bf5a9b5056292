#pragma once

#include <QObject>

class SerialDeviceInf;

// The connection to the instrument.
// Signals of the object returned by getObject():
//   opened(), closed(), message(QString),
//   display(const DmmData *)       a live reading, owned by the receiver
//   displayStore(const DmmData *)  a stored record, owned by the receiver
//   storeNum(int total, int num)   download progress; the last one has num == total
//   updateStoreCount(int count)    answer to IMyDmm::readStoreCount()
class IDmm
{
public:
    virtual ~IDmm() = default;
    virtual QObject *getObject() = 0;
    // true: opened() follows through the event loop.
    virtual bool open(SerialDeviceInf *device) = 0;
    // closed() follows.
    virtual void close() = 0;
    virtual bool isOpen() = 0;
};

#define IDmm_iid "com.orvik.IDmm"
Q_DECLARE_INTERFACE(IDmm, IDmm_iid)
