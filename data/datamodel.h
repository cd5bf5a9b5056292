#pragma once

#include <QAbstractTableModel>
#include <QList>

class DisplayUnit;
class DmmData;

// The reading table: one row per reading of the active item. The records are
// borrowed from the item and never deleted here. Value cells are converted to
// the display unit each time they are asked for, so a unit change needs no
// reload.
class DataModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColumnNo, ColumnTime, ColumnTemperature, ColumnHumidity, ColumnDewPoint, ColumnWetBulb, ColumnCount };
    // The cell unformatted, for exports that keep numbers as numbers: the row
    // number, the display time as a QDateTime, a value's number text in the
    // display unit without the unit.
    enum Role { PlainRole = Qt::UserRole };

    explicit DataModel(const DisplayUnit *owner, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int appendReading(DmmData *reading);
    // The rows become `readings` (a non-empty model is emptied first).
    int setReadings(const QList<DmmData *> &readings);
    void clearReadings();

private:
    const DisplayUnit *m_owner;
    QList<DmmData *> m_rows;
};
