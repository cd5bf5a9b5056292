#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QVector>

// Stands in for the reading table: the same six display values (number,
// time text, four value texts with units), made up from the row number.
class SampleReadingModel : public QAbstractTableModel
{
public:
    explicit SampleReadingModel(int rows, QString tempSign = QString(QChar(0x2103)),
                                QObject *parent = nullptr)
        : QAbstractTableModel(parent)
    {
        // Made once, so that reading the model costs next to nothing next to
        // the writers being measured.
        cells.reserve(rows * 6);
        for (int r = 0; r < rows; ++r) {
            cells << r + 1 << timeOf(r).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                  << QStringLiteral("%1 %2").arg(temperatureOf(r), 0, 'f', 1).arg(tempSign)
                  << QStringLiteral("%1 %RH").arg(humidityOf(r), 0, 'f', 1)
                  << QStringLiteral("%1 %2").arg(temperatureOf(r) - 5, 0, 'f', 1).arg(tempSign)
                  << QStringLiteral("%1 %2").arg(temperatureOf(r) - 3, 0, 'f', 1).arg(tempSign);
        }
    }

    static QDateTime timeOf(int row)
    {
        return QDateTime(QDate(2024, 2, 28), QTime(23, 59, 58)).addSecs(row * 61);
    }
    static double temperatureOf(int row) { return 20.0 + (row % 100) / 10.0; }
    static double humidityOf(int row) { return 40.0 + (row % 50) / 10.0; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : cells.size() / 6;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 6;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return cells.at(index.row() * 6 + index.column());
    }

private:
    QVector<QVariant> cells;
};
