#pragma once

#include "data/alarmlimits.h"
#include "data/excursionsummary.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class DmmData;

// Running statistics of one quantity, in Celsius or %RH.
struct ItemStat
{
    qint32 count = 0;
    double avg = 0.0;
    double min = 0.0;
    double max = 0.0;
    double sum = 0.0;
};

// A named list of readings with running statistics. Owns its readings.
class ItemData : public QObject
{
    Q_OBJECT
public:
    enum DataType { LiveRoot = 0, LiveItem = 1, ImportItem = 2, StoreRoot = 3 };

    ItemData(const QString &name, DataType type, QObject *parent = nullptr);
    ~ItemData() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    DataType type() const { return m_type; }

    // A copy of the list; the records stay owned by the item.
    QList<DmmData *> readings() const { return m_readings; }
    int readingCount() const { return m_readings.size(); }
    // Takes ownership; statistics are left to addToStatistics.
    void append(DmmData *reading);
    // Counts `reading`, which has just been appended, into the four records.
    void addToStatistics(const DmmData *reading);
    ItemStat *stat(int quantity);
    const ItemStat *stat(int quantity) const;
    // Deletes every reading and zeroes the statistics, limits and excursions.
    void clear();

    // The alarm limits in force from the next reading on.
    void applyLimits(const AlarmLimits &limits) { m_limitHistory.setFrom(m_readings.size(), limits); }
    const LimitHistory &limitHistory() const { return m_limitHistory; }
    // Excursions beyond the limits and the MKT, kept by addToStatistics.
    const ExcursionSummary &excursionSummary() const { return m_excursions; }

private:
    QString m_name;
    QList<DmmData *> m_readings;
    ItemStat m_stats[4];
    LimitHistory m_limitHistory;
    ExcursionSummary m_excursions;
    DataType m_type;
};

Q_DECLARE_METATYPE(ItemData *)
