#pragma once

#include <QStringList>

#include <functional>

class QAbstractItemModel;

// What the .xlsx and CSV exports share: they read the reading table through
// DataModel::PlainRole, keep numbers as numbers and name the units apart.
namespace TableExport {

enum class Result { Ok, TooManyRows, Cancelled, WriteFailed };

// Told the rows written so far, every `progressEvery` rows; returning false
// stops the export and leaves no file.
using Progress = std::function<bool(int rowsDone)>;
constexpr int progressEvery = 4096;

// The unit each column shows, from the first row's display texts
// ("21.5 ℃" gives "℃"); empty for the number and the time.
QStringList columnUnits(const QAbstractItemModel &model);

// A value column's number as shown, or false when the cell holds none.
bool isNumberText(const QString &text, double *number);

}
