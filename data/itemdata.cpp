#include "itemdata.h"

#include "dmmdata.h"
#include "reading.h"

ItemData::ItemData(const QString &name, DataType type, QObject *parent)
    : QObject(parent), m_name(name), m_type(type)
{
}

ItemData::~ItemData()
{
    qDeleteAll(m_readings);
}

void ItemData::append(DmmData *reading)
{
    m_readings.append(reading);
}

void ItemData::addToStatistics(const DmmData *reading)
{
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const double v = reading->value(quantity).value;
        ItemStat &s = m_stats[quantity];
        // The first reading seeds the extremes; zero is no neutral start.
        if (m_readings.size() == 1) {
            s.min = v;
            s.max = v;
        }
        ++s.count;
        if (!(v > s.min))
            s.min = v;
        if (v > s.max)
            s.max = v;
        s.sum += v;
        s.avg = s.sum / s.count;
    }
    m_excursions.add(Reading::fromDmmData(*reading), m_limitHistory.limitsAt(m_readings.size() - 1));
}

ItemStat *ItemData::stat(int quantity)
{
    return (quantity >= 0 && quantity < 4) ? &m_stats[quantity] : nullptr;
}

const ItemStat *ItemData::stat(int quantity) const
{
    return (quantity >= 0 && quantity < 4) ? &m_stats[quantity] : nullptr;
}

void ItemData::clear()
{
    qDeleteAll(m_readings);
    m_readings.clear();
    for (ItemStat &s : m_stats)
        s = ItemStat();
    m_limitHistory.clear();
    m_excursions.clear();
}
