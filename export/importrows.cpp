#include "importrows.h"

#include <QStringList>
#include <QtGlobal>

namespace {

constexpr int cellsPerReading = 6;

int storeNumber(const QVariant &cell)
{
    if (cell.userType() == QMetaType::Double)
        return qRound(cell.toDouble());
    return cell.toInt();
}

QDateTime timeOf(const QVariant &cell)
{
    if (cell.userType() == QMetaType::QDateTime)
        return cell.toDateTime();
    if (cell.userType() == QMetaType::QString)
        return QDateTime::fromString(cell.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QDateTime();
}

const QStringList fahrenheitUnits{QStringLiteral("\u2109"), QStringLiteral("\u00B0F")};
const QStringList temperatureUnits =
    fahrenheitUnits + QStringList{QStringLiteral("\u2103"), QStringLiteral("\u00B0C")};
const QStringList humidityUnits{QStringLiteral("%RH")};

bool isNumber(const QVariant &cell)
{
    switch (cell.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The unit out of `units` that a value text ends with, or an empty text.
QString unitOf(const QString &text, const QStringList &units)
{
    for (const QString &unit : units) {
        if (text.endsWith(unit))
            return unit;
    }
    return QString();
}

// A number cell as it stands (a sheet edited in a spreadsheet program keeps
// plain numbers); a text without the unit it ends with, if any.
double numberOf(const QVariant &cell, const QStringList &units)
{
    if (isNumber(cell))
        return cell.toDouble();
    const QString text = cell.toString().trimmed();
    return text.chopped(unitOf(text, units).size()).toDouble();
}

// Fahrenheit is read from the temperature text's unit alone.
bool isFahrenheit(const QVariant &temperatureCell)
{
    return !isNumber(temperatureCell) && !unitOf(temperatureCell.toString().trimmed(), fahrenheitUnits).isEmpty();
}

double toCelsius(double fahrenheit)
{
    return (fahrenheit - 32) / 1.8;
}

} // namespace

ImportedRows parseImportedRows(const QVector<QVector<QVariant>> &rows)
{
    ImportedRows result;
    result.readings.reserve(qMax(0, rows.size() - 1));
    for (int r = 1; r < rows.size(); ++r) {
        const QVector<QVariant> &row = rows.at(r);
        if (row.size() < cellsPerReading) {
            result.shortRow = true;
            break;
        }
        ImportedReading reading;
        reading.storeNo = storeNumber(row.at(0));
        reading.time = timeOf(row.at(1));
        reading.temperature = numberOf(row.at(2), temperatureUnits);
        reading.humidity = numberOf(row.at(3), humidityUnits);
        reading.dewPoint = numberOf(row.at(4), temperatureUnits);
        reading.wetBulb = numberOf(row.at(5), temperatureUnits);
        if (isFahrenheit(row.at(2))) {
            reading.temperature = toCelsius(reading.temperature);
            reading.dewPoint = toCelsius(reading.dewPoint);
            reading.wetBulb = toCelsius(reading.wetBulb);
        }
        result.readings.append(reading);
    }
    return result;
}
