#include "importrows.h"

#include <QtGlobal>


namespace {

constexpr int cellsPerReading = 6;
const QChar fahrenheitSign(0x2109);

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

// The number of a value text: the text without its unit's last `unitChars`.
double numberOf(const QString &text, int unitChars)
{
    return text.chopped(qMin(unitChars, text.size())).toDouble();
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
        const QString temperature = row.at(2).toString();
        ImportedReading reading;
        reading.storeNo = storeNumber(row.at(0));
        reading.time = timeOf(row.at(1));
        reading.temperature = numberOf(temperature, 1);
        reading.humidity = numberOf(row.at(3).toString(), 3);
        reading.dewPoint = numberOf(row.at(4).toString(), 1);
        reading.wetBulb = numberOf(row.at(5).toString(), 1);
        if (temperature.endsWith(fahrenheitSign)) {
            reading.temperature = toCelsius(reading.temperature);
            reading.dewPoint = toCelsius(reading.dewPoint);
            reading.wetBulb = toCelsius(reading.wetBulb);
        }
        result.readings.append(reading);
    }
    return result;
}
