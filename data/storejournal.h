#pragma once

#include "data/itemjournal.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <QObject>

#include <memory>

class ItemData;
class ItemStore;
class QThread;

// Keeps the items of a store in the item journal, as an observer of the
// store: every change is written within the pass of the event loop it
// happened in (the changes of one pass in one transaction, so an imported
// item never lands without its readings), and at start the items of the last
// run come back into the store, their readings from a worker thread that
// first brings an old journal's tables up to date.
class StoreJournal : public QObject
{
    Q_OBJECT
public:
    enum class Problem {
        Locked,        // detail: the folder
        Unavailable,   // detail: the folder
        MovedAside,    // detail: where the damaged journal went
        WriteFailed,   // detail: SQLite's reason
        DamagedReadings, // detail: where the damaged journal went
        ReadOnly,        // detail: the folder; the items are shown, nothing is written
        DamagedKept,     // readings restored around damage; the journal could not be replaced
        LeftOut,         // rows that cannot be readings or items: leftOutReadings(), leftOutItems()
        CutShort         // detail: the names of items whose readings were still being written when the
                         // journal was last left (an import cut off), removed, one a line
    };
    Q_ENUM(Problem)

    explicit StoreJournal(ItemStore *store, QObject *parent = nullptr);
    ~StoreJournal() override;

    // Opens the journal in `folder`. The items of the last run replace the
    // store's fresh ones at once; with none, the store's items are written.
    void open(const QString &folder);
    const ItemJournal &journal() const { return m_journal; }
    // For what other observers keep in the same file (the alarm log).
    ItemJournal &journal() { return m_journal; }
    // The item's id in the journal; 0 when it has none.
    qint64 idOf(const ItemData *item) const { return m_ids.value(item); }
    // Until the last restored reading is in its item.
    bool isRestoring() const { return m_restoreThread != nullptr || m_restored != nullptr; }
    // What the restore left out (LeftOut).
    int leftOutReadings() const { return m_leftOutReadings; }
    int leftOutItems() const { return m_leftOutItems; }
    // Waits for the worker and puts the readings of the last run (those not
    // yet in) in their items. Called early when a change to an item cannot
    // wait; otherwise they go in a slice per pass once the worker is done.
    void finishRestore();
    // Restored readings put in per pass of the event loop.
    static constexpr int restoreSlice = 65536;
    // Writes the changes of this pass now, and an import's parts still
    // waiting.
    void flush();
    // A number kept in the journal beside the items (a publisher's cursor).
    void setCounter(const QString &name, qint64 value) { m_journal.setCounter(name, value); }
    qint64 counter(const QString &name, qint64 fallback) const { return m_journal.counter(name, fallback); }

signals:
    void problem(StoreJournal::Problem problem, const QString &detail);
    // The readings of the last run are in their items.
    void restored();

private:
    void adoptItems();
    // The worker's readings taken over once it is done.
    void takeRestored();
    void putRestoredSlice();
    // Puts up to `budget` restored readings in; true while some remain.
    bool putRestored(int budget);
    void endRestore();
    void writeWholeStore();
    void beginPass();
    // Writes the changes of this pass; an import's parts go on through the
    // event loop.
    void endPass();
    // The readings appended since the last write, as a range of their item;
    // those of an item new in this pass, when many, straight from the item.
    void writeRange();

    void itemAdded(ItemData *item);
    void itemAboutToChange(ItemData *item);
    void itemAboutToBeRemoved(ItemData *item);
    void itemRenamed(ItemData *item);
    void activeItemChanged(ItemData *item);
    void readingsAppended(ItemData *item, int first, int count);
    void itemCleared(ItemData *item);
    void limitsChanged(ItemData *item);

    ItemStore *m_store;
    ItemJournal m_journal;
    QHash<const ItemData *, qint64> m_ids;
    // The journal id that the next added item takes (restoring), or 0.
    qint64 m_adoptId = 0;
    // Restored readings are not written back.
    bool m_restoringReadings = false;
    bool m_passOpen = false;
    QSet<const ItemData *> m_addedThisPass;
    ItemData *m_rangeItem = nullptr;
    int m_rangeFirst = 0;
    int m_rangeCount = 0;
    QThread *m_restoreThread = nullptr;
    std::shared_ptr<ItemJournal::Contents> m_restored;
    // Items whose restored readings are not all in yet, and how many of the
    // first one's are.
    QVector<ItemData *> m_pending;
    int m_pendingOffset = 0;
    int m_leftOutReadings = 0;
    int m_leftOutItems = 0;
};
