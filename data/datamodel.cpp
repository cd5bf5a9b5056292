#include "datamodel.h"

#include "displayunit.h"
#include "dmmdata.h"

DataModel::DataModel(const DisplayUnit *owner, QObject *parent)
    : QAbstractTableModel(parent), m_owner(owner)
{
}

int DataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColumnNo: return tr("NO.");
    case ColumnTime: return tr("Time");
    case ColumnTemperature: return tr("Temperature");
    case ColumnHumidity: return tr("Humidity");
    case ColumnDewPoint: return tr("Dew Point");
    case ColumnWetBulb: return tr("Wet Bulb");
    default: return QVariant();
    }
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != PlainRole)
        return QVariant();

    const DmmData *reading = m_rows.at(index.row());
    switch (index.column()) {
    case ColumnNo:
        return reading->isStore() ? reading->storeNo() : index.row() + 1;
    case ColumnTime:
        if (role == PlainRole)
            return reading->displayTime();
        return reading->displayTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default: {
        const int quantity = index.column() - ColumnTemperature;
        const DmmValue converted = m_owner->displayValue(reading, quantity);
        return role == PlainRole ? converted.text : m_owner->displayText(converted, quantity);
    }
    }
}

int DataModel::appendReading(DmmData *reading)
{
    const int row = m_rows.size();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(reading);
    endInsertRows();
    return m_rows.size();
}

int DataModel::setReadings(const QList<DmmData *> &readings)
{
    if (readings.isEmpty())
        return m_rows.size();
    // Announcing rows old..old+n-1 while replacing the old rows would leave
    // the views out of step; empty first so the announcement is true.
    clearReadings();
    beginInsertRows(QModelIndex(), 0, readings.size() - 1);
    m_rows = readings;
    endInsertRows();
    return m_rows.size();
}

void DataModel::clearReadings()
{
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    endRemoveRows();
}
