#include "itemdata.h"

#include "dmmdata.h"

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
}
