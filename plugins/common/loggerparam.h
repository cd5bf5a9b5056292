#pragma once

#include "device/dmmparam.h"

#include <QString>

namespace LoggerParam {

// The record of a logger fresh from the factory.
DmmParam factoryDefaults();

// Why the logger refuses `param`, or an empty text when it takes it.
QString refusal(const DmmParam &param);

} // namespace LoggerParam
