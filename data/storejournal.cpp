#include "storejournal.h"

#include "itemstore.h"

#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

StoreJournal::StoreJournal(ItemStore *store, QObject *parent) : QObject(parent), m_store(store)
{
    connect(store, &ItemStore::itemAdded, this, &StoreJournal::itemAdded);
    connect(store, &ItemStore::itemAboutToChange, this, &StoreJournal::itemAboutToChange);
    connect(store, &ItemStore::itemAboutToBeRemoved, this, &StoreJournal::itemAboutToBeRemoved);
    connect(store, &ItemStore::itemRenamed, this, &StoreJournal::itemRenamed);
    connect(store, &ItemStore::activeItemChanged, this, &StoreJournal::activeItemChanged);
    connect(store, &ItemStore::readingsAppended, this, &StoreJournal::readingsAppended);
    connect(store, &ItemStore::itemCleared, this, &StoreJournal::itemCleared);
    connect(store, &ItemStore::limitsChanged, this, &StoreJournal::limitsChanged);
    // A store that goes first has the changes of its last pass written while
    // its items still exist.
    connect(store, &QObject::destroyed, this, &StoreJournal::flush);
    connect(&m_journal, &ItemJournal::writeFailed, this,
            [this](const QString &reason) { emit problem(Problem::WriteFailed, reason); });
}

StoreJournal::~StoreJournal()
{
    if (m_restoreThread)
        m_restoreThread->wait();
    flush();
}

void StoreJournal::open(const QString &folder)
{
    // An old journal's tables are brought up to date in the worker thread.
    switch (m_journal.open(folder, ItemJournal::Migration::Deferred)) {
    case ItemJournal::OpenState::Locked:
        emit problem(Problem::Locked, folder);
        return;
    case ItemJournal::OpenState::Unavailable:
        emit problem(Problem::Unavailable, folder);
        return;
    case ItemJournal::OpenState::MovedAside:
        emit problem(Problem::MovedAside, m_journal.movedAsidePath());
        break;
    case ItemJournal::OpenState::ReadOnly:
        emit problem(Problem::ReadOnly, folder);
        break;
    default:
        break;
    }
    QStringList cutShort;
    for (const ItemJournal::Item &item : m_journal.droppedItems())
        cutShort << item.name;
    if (!cutShort.isEmpty())
        emit problem(Problem::CutShort, cutShort.join(QLatin1Char('\n')));
    if (m_journal.items().isEmpty()) {
        writeWholeStore();
        // Rows that are no items are told after the restore.
        if (!m_journal.migrationPending() && m_journal.skippedItems() == 0)
            return;
    } else {
        adoptItems();
    }

    // The readings follow in a thread of their own, so a window shows at
    // once however many there are.
    m_restored = std::make_shared<ItemJournal::Contents>();
    const std::shared_ptr<ItemJournal::Contents> contents = m_restored;
    const QString path = m_journal.path();
    const bool migrate = m_journal.migrationPending();
    m_restoreThread = QThread::create([contents, path, migrate] {
        if (migrate)
            ItemJournal::migrate(path);
        *contents = ItemJournal::restore(path);
    });
    m_restoreThread->setParent(this);
    connect(m_restoreThread, &QThread::finished, this, &StoreJournal::putRestoredSlice);
    m_restoreThread->start();
}

void StoreJournal::adoptItems()
{
    // The fresh start's items (never journaled) give way to the last run's.
    while (!m_store->liveItems().isEmpty())
        m_store->removeItem(m_store->liveItems().constFirst());
    ItemData *active = nullptr;
    for (const ItemJournal::Item &entry : m_journal.items()) {
        ItemData *item = m_store->storeItem();
        if (entry.type == ItemData::StoreRoot) {
            m_ids.insert(item, entry.id);
        } else {
            m_adoptId = entry.id;
            item = m_store->addItem(entry.name, ItemData::DataType(entry.type));
            m_adoptId = 0;
        }
        if (entry.id == m_journal.activeItem())
            active = item;
    }
    // "Live Data" never stays empty.
    if (m_store->liveItems().isEmpty())
        m_store->addItem(QStringLiteral("Measure1"), ItemData::LiveItem);
    if (!m_ids.contains(m_store->storeItem()))
        m_ids.insert(m_store->storeItem(), m_journal.addItem(m_store->storeItem()->name(), ItemData::StoreRoot));
    m_store->setActive(active ? active : m_store->liveItems().constFirst());
}

void StoreJournal::finishRestore()
{
    // Not from within a slice being put in.
    if (m_restoringReadings || !isRestoring())
        return;
    // Called early when a change cannot wait: the readings of the last run
    // go in before anything new.
    takeRestored();
    while (putRestored(std::numeric_limits<int>::max())) {
    }
}

void StoreJournal::takeRestored()
{
    if (!m_restoreThread)
        return;
    m_restoreThread->wait();
    m_restoreThread->deleteLater();
    m_restoreThread = nullptr;
    m_journal.migrationFinished();
    m_pending = m_store->items();
    m_pendingOffset = 0;
}

void StoreJournal::putRestoredSlice()
{
    takeRestored();
    // A slice per pass of the event loop: the window stays responsive while
    // a big journal comes in, and every slice goes through the store's one
    // append as a whole.
    if (putRestored(restoreSlice))
        QTimer::singleShot(0, this, &StoreJournal::putRestoredSlice);
}

bool StoreJournal::putRestored(int budget)
{
    if (!m_restored || m_restoreThread)
        return false;
    m_restoringReadings = true;
    while (!m_pending.isEmpty() && budget > 0) {
        ItemData *item = m_pending.constFirst();
        const qint64 id = m_ids.value(item);
        const QVector<Reading> readings = m_restored->readings.value(id);
        // The limits come first: each reading is counted against its own.
        if (m_pendingOffset == 0)
            m_store->restoreTerms(item, m_restored->segments.value(id));
        const int count = std::min(budget, int(readings.size()) - m_pendingOffset);
        m_store->append(item, readings.constData() + m_pendingOffset, count);
        m_pendingOffset += count;
        budget -= count;
        if (m_pendingOffset >= readings.size()) {
            m_pending.removeFirst();
            m_pendingOffset = 0;
        }
    }
    m_restoringReadings = false;
    if (!m_pending.isEmpty())
        return true;
    endRestore();
    return false;
}

void StoreJournal::endRestore()
{
    const std::shared_ptr<ItemJournal::Contents> contents = std::move(m_restored);
    if (contents->damaged) {
        // The path is known once the journal has been moved.
        if (m_journal.startFresh()) {
            m_ids.clear();
            m_rangeItem = nullptr;
            writeWholeStore();
            emit problem(Problem::DamagedReadings, m_journal.movedAsidePath());
        } else {
            emit problem(Problem::DamagedKept, QString());
        }
    }
    m_leftOutReadings = contents->skippedReadings;
    m_leftOutItems = contents->skippedItems;
    if (m_leftOutReadings > 0 || m_leftOutItems > 0)
        emit problem(Problem::LeftOut, QString());
    emit restored();
}

// Every item with its readings, in the store's order: a fresh journal starts
// from what the store holds.
void StoreJournal::writeWholeStore()
{
    m_journal.beginBatch();
    for (ItemData *item : m_store->items()) {
        const qint64 id = m_journal.addItem(item->name(), item->type());
        m_ids.insert(item, id);
        for (const LimitHistory::Segment &segment : item->limitHistory().segments())
            m_journal.setSegment(id, segment);
        const int count = item->readingCount();
        if (count == 0)
            continue;
        QVector<Reading> readings(count);
        Reading *out = readings.data();
        for (int i = 0; i < count; ++i)
            out[i] = item->reading(i);
        m_journal.appendReadings(id, readings);
    }
    if (m_ids.contains(m_store->activeItem()))
        m_journal.setActiveItem(m_ids.value(m_store->activeItem()));
    m_journal.endBatch();
}

void StoreJournal::beginPass()
{
    if (m_passOpen)
        return;
    m_passOpen = true;
    m_journal.beginBatch();
    QTimer::singleShot(0, this, &StoreJournal::endPass);
}

void StoreJournal::writeRange()
{
    if (!m_rangeItem)
        return;
    const ItemData *item = m_rangeItem;
    const qint64 id = m_ids.value(item);
    m_rangeItem = nullptr;
    // An import of millions: no copy of its readings, and a log that stays
    // small; the item counts as whole once the last part is in.
    if (m_addedThisPass.contains(item) && m_rangeFirst == 0 && m_rangeCount > ItemJournal::partSize) {
        m_journal.appendReadingsInParts(id, m_rangeCount, [item](int i) -> const Reading & { return item->reading(i); });
        return;
    }
    QVector<Reading> readings(m_rangeCount);
    Reading *out = readings.data();
    for (int i = 0; i < m_rangeCount; ++i)
        out[i] = item->reading(m_rangeFirst + i);
    m_journal.appendReadings(id, readings);
}

void StoreJournal::endPass()
{
    if (!m_passOpen)
        return;
    writeRange();
    m_passOpen = false;
    m_addedThisPass.clear();
    m_journal.endBatch();
}

void StoreJournal::flush()
{
    endPass();
    // An import's parts are read from its item, which may be about to go.
    m_journal.finishParts();
}

void StoreJournal::itemAdded(ItemData *item)
{
    if (m_adoptId != 0) {
        m_ids.insert(item, m_adoptId);
        return;
    }
    if (!m_journal.isOpen())
        return;
    beginPass();
    writeRange();
    m_ids.insert(item, m_journal.addItem(item->name(), item->type()));
    m_addedThisPass.insert(item);
}

void StoreJournal::itemAboutToChange(ItemData *item)
{
    finishRestore();
    // The range is read from the item, which may be about to lose it.
    if (item == m_rangeItem)
        writeRange();
}

void StoreJournal::itemAboutToBeRemoved(ItemData *item)
{
    m_addedThisPass.remove(item);
    const qint64 id = m_ids.take(item);
    if (id == 0)
        return;
    beginPass();
    writeRange();
    m_journal.removeItem(id);
}

void StoreJournal::itemRenamed(ItemData *item)
{
    if (!m_ids.contains(item))
        return;
    beginPass();
    writeRange();
    m_journal.renameItem(m_ids.value(item), item->name());
}

void StoreJournal::activeItemChanged(ItemData *item)
{
    if (!m_ids.contains(item))
        return;
    beginPass();
    writeRange();
    m_journal.setActiveItem(m_ids.value(item));
}

void StoreJournal::readingsAppended(ItemData *item, int first, int count)
{
    if (m_restoringReadings || !m_ids.contains(item))
        return;
    beginPass();
    if (m_rangeItem && m_rangeItem != item)
        writeRange();
    if (!m_rangeItem) {
        m_rangeItem = item;
        m_rangeFirst = first;
        m_rangeCount = 0;
    }
    m_rangeCount += count;
}

void StoreJournal::limitsChanged(ItemData *item)
{
    if (m_restoringReadings || !m_ids.contains(item) || item->limitHistory().segments().isEmpty())
        return;
    beginPass();
    writeRange();
    m_journal.setSegment(m_ids.value(item), item->limitHistory().segments().constLast());
}

void StoreJournal::itemCleared(ItemData *item)
{
    if (!m_ids.contains(item))
        return;
    beginPass();
    writeRange();
    m_journal.clearReadings(m_ids.value(item));
}
