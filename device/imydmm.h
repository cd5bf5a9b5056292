#pragma once

#include "data/dmmvalue.h"
#include "device/dmmparam.h"

#include <QDateTime>
#include <QObject>

// The instrument's own operations.
// Signals of the object returned by getObject():
//   updateParam(DmmParam *)         answer to readParam(); the record stays the plug-in's
//   ResponseResult(int code, int rst)  the outcome of writeParam(), see ParamWrite
class IMyDmm
{
public:
    virtual ~IMyDmm() = default;
    virtual void setDateTime(const QDateTime &time) = 0;
    // Answered by updateStoreCount(int) of the IDmm object.
    virtual void readStoreCount() = 0;
    // Answered by storeNum(int,int) and one displayStore per record.
    virtual void readStore() = 0;
    // The value in unit 0 (Celsius) or 1 (Fahrenheit), with its text.
    virtual DmmValue convertValue(const DmmValue &value, int quantity, int unit) = 0;
    // A value built from a number given in `unit`.
    virtual DmmValue makeValue(double number, int quantity, int unit) = 0;
    virtual void writeParam(DmmParam *param) = 0;
    virtual void readParam() = 0;
    virtual QObject *getObject() = 0;
    // true while the application exports; the live stream pauses.
    virtual void setBusy(bool busy) = 0;
};

// ResponseResult's code and results for a parameter write.
namespace ParamWrite {
constexpr int responseCode = 3;
constexpr int accepted = 1;
constexpr int refused = 0;
} // namespace ParamWrite

#define IMyDmm_iid "com.orvik.IMyDmm"
Q_DECLARE_INTERFACE(IMyDmm, IMyDmm_iid)
