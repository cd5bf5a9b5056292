#pragma once

#include "data/alarmevent.h"
#include "data/alarmlimits.h"
#include "reading.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QSet>
#include <QVector>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;
class WalSyncer;

// The measure items kept on disk as they change, so that a crash or a closed
// window loses nothing: an SQLite database in WAL mode, one row per item and
// one per reading. Every change is one transaction; a change that cannot be
// written stays in a backlog in memory and is retried with the next change.
class ItemJournal : public QObject
{
    Q_OBJECT
public:
    enum class OpenState {
        Closed,
        Opened,     // an existing journal, or a fresh one in an empty folder
        MovedAside, // the journal was damaged or unreadable; a fresh one replaced it
        Locked,     // another copy of the program holds it; running without
        ReadOnly,   // it can be read but not written (a read-only folder): its
                    // items are read, changes are not kept
        Unavailable // neither the journal nor a fresh one could be opened
    };

    struct Item
    {
        qint64 id = 0;
        QString name;
        int type = 0;
    };

    // Everything a journal holds, as `restore` reads it.
    struct Contents
    {
        QVector<Item> items; // in the order they were added
        QHash<qint64, QVector<Reading>> readings;
        // Each item's limit segments by first reading; none for journals
        // from before they were kept.
        QHash<qint64, QVector<LimitHistory::Segment>> segments;
        // Pages could not be read: what could be read around them is here.
        bool damaged = false;
        // Rows that cannot be an item or a reading (JournalChecks), and
        // readings of no item, left out.
        int skippedItems = 0;
        int skippedReadings = 0;
    };

    // When an old journal's tables are brought up to date: in open, or
    // later by `migrate` in a worker thread, the changes waiting meanwhile.
    enum class Migration { Now, Deferred };

    static QString defaultFolder();
    static QString fileName() { return QStringLiteral("items.sqlite"); }

    explicit ItemJournal(QObject *parent = nullptr);
    ~ItemJournal() override;

    // Opens the journal in `folder`, creating the folder and the file when
    // missing. Reads the items, not their readings. With Deferred, an old
    // journal is left for `migrate`: migrationPending() is then true and the
    // changes wait in the backlog until migrationFinished().
    OpenState open(const QString &folder, Migration migration = Migration::Now);
    void close();
    OpenState state() const { return m_state; }
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // Where a damaged journal was moved (MovedAside).
    QString movedAsidePath() const { return m_movedAsidePath; }

    QVector<Item> items() const { return m_items; }
    // Items whose readings were still being written when the journal was
    // last left (a program ended midway through an import): not among
    // items(), and deleted from the file in parts through the event loop.
    QVector<Item> droppedItems() const { return m_droppedItems; }
    // Rows of the items table that cannot be items (JournalChecks), left out.
    int skippedItems() const { return m_skippedItems; }
    qint64 activeItem() const { return m_activeItem; }

    // The version of the tables this program writes (PRAGMA user_version).
    static int schemaVersion();
    // Brings the journal at `path` up to schemaVersion() through a connection
    // of its own, for a worker thread; false with SQLite's reason.
    static bool migrate(const QString &path, QString *reason = nullptr);
    bool migrationPending() const { return m_migrationPending; }
    // After `migrate` returned: the waiting changes are written (a failed
    // migration is tried again with them).
    void migrationFinished();

    // Reads every item with its readings through a connection of its own, so
    // it can run in a worker thread while this journal stays untouched;
    // row by row past damaged pages.
    static Contents restore(const QString &path);

    // For readers of the file (JournalReader): the readings' columns, which
    // JournalChecks::readingFromRow takes from column 0 on, and every item's
    // limit segments as restore reads them.
    static const char *selectReadingsSql();
    static QHash<qint64, QVector<LimitHistory::Segment>> limitSegments(sqlite3 *db);
    // The ids of the items marked incomplete (appendReadingsInParts).
    static QSet<qint64> incompleteItems(sqlite3 *db);

    // Moves the open journal aside, as open does with a damaged one, and
    // starts a fresh one; the backlog is dropped (the caller writes anew).
    bool startFresh();

    // The changes. Ids are handed out even while nothing can be written.
    qint64 addItem(const QString &name, int type);
    void renameItem(qint64 id, const QString &name);
    void removeItem(qint64 id);
    void setActiveItem(qint64 id);
    void appendReading(qint64 id, const Reading &reading);
    // A download burst or an imported sheet: one transaction.
    void appendReadings(qint64 id, const QVector<Reading> &readings);
    // The `count` readings of a new item, too many to hold a second copy of
    // or to put in one transaction: written straight from
    // `readingAt(0 .. count - 1)`, in transactions of `partSize` readings so
    // that the log stays small, a part per pass of the event loop so that
    // the window keeps answering. The item is marked incomplete from before
    // its first part until its last part is in, so a journal left midway
    // never shows it as whole. The changes waiting before it are written
    // first, even within a batch. What the disk refuses waits in the backlog
    // as a copy, the mark with it. `readingAt` is called until the item is
    // removed or cleared here, or its parts are finished.
    void appendReadingsInParts(qint64 id, int count, const std::function<const Reading &(int)> &readingAt);
    static constexpr int partSize = 65536;
    // Writes the parts still waiting now (before the items they are read
    // from go, or before quitting); close does it too.
    void finishParts();
    // Clears the item's limit segments too.
    void clearReadings(qint64 id);
    // A number kept beside the items under `name` (a publisher's cursor);
    // written with the other changes of the pass.
    void setCounter(const QString &name, qint64 value);
    // Its value as the file holds it, `fallback` when it has none.
    qint64 counter(const QString &name, qint64 fallback) const;
    // The item's limit segment from segment.firstReading on, replacing any
    // that began there or later.
    void setSegment(qint64 id, const LimitHistory::Segment &segment);
    // A new alarm or a change of its state (data/alarmjournal.cpp).
    void recordAlarm(const AlarmEvent &event);
    // The alarms kept in the journal at `path`, oldest first, through a
    // connection of its own; none from a journal older than the alarm log.
    static QVector<AlarmEvent> restoreAlarms(const QString &path);

    // The changes between beginBatch and endBatch are written in one
    // transaction (an imported item with its readings: all or nothing).
    void beginBatch() { ++m_batchDepth; }
    void endBatch();

    // Changes waiting for the disk.
    int backlogSize() const { return m_backlog.size(); }
    bool writeFailing() const { return m_failing; }

signals:
    // Once when writing starts to fail, with SQLite's reason.
    void writeFailed(const QString &reason);
    // When the backlog has been written after a failure.
    void writeRecovered();

private:
    struct Change
    {
        enum Kind { AddItem, RenameItem, RemoveItem, SetActive, AppendReadings, ClearReadings, SetSegment, Alarm,
                    SetCounter, MarkIncomplete, MarkComplete };
        Kind kind = AddItem;
        qint64 id = 0;
        QString name;
        int type = 0;
        QVector<Reading> readings;
        qint64 value = 0;
        LimitHistory::Segment segment;
        AlarmEvent alarm;
    };

    OpenState openFile();
    OpenState openReadOnly();
    bool isJournal();
    bool prepareSchema();
    bool readItems();
    bool moveAside();
    void enqueue(Change change);
    // A change that deletes all of an item's readings (remove, clear).
    void enqueueEnding(const Change &change);
    void flush();
    // Runs `writes` in one transaction; false, with the failure told, when
    // it is not committed.
    bool transaction(const std::function<bool()> &writes);
    bool insertReadings(qint64 id, int first, int count, const std::function<const Reading &(int)> &readingAt);
    // Deletes the dropped items a part per pass of the event loop, their
    // marks last, so the start does not wait and the log stays small.
    void dropIncompleteItems();
    void queueDrop();
    void dropStep();
    // Of an item being written in parts: where it is, and whence.
    struct Parts
    {
        qint64 id;
        int done;
        int count;
        std::function<const Reading &(int)> readingAt;
    };
    void queueParts();
    void partStep();
    // Writes the next part of `parts`, or puts the rest in the backlog
    // while the disk refuses; true when none is left.
    bool writePart(Parts &parts);
    // Before another change of the item: its parts first.
    void finishParts(qint64 id);
    // Parts that will not be written (the item goes or is cleared): true
    // when there were any, so that their mark goes too.
    bool cancelParts(qint64 id);
    void fail(const QString &reason);
    // Gives the room of deleted readings back to the disk in steps, through
    // the event loop.
    void queueReclaim();
    void reclaimStep();
    bool write(const Change &change);
    bool deleteSegments(qint64 id, int fromReading);
    bool writeAlarm(const AlarmEvent &event);
    bool exec(const char *sql);
    sqlite3_stmt *statement(int which, const char *sql);
    void finalizeStatements();

    sqlite3 *m_db = nullptr;
    int m_lockFd = -1;
    OpenState m_state = OpenState::Closed;
    QString m_folder;
    QString m_path;
    QString m_movedAsidePath;
    QVector<Item> m_items;
    QVector<Item> m_droppedItems;
    // Of a dropped item still in the file: the row ids left to go through.
    struct Drop
    {
        qint64 id;
        qint64 nextRow;
        qint64 lastRow;
    };
    QVector<Drop> m_drops;
    bool m_dropQueued = false;
    QVector<Parts> m_parts;
    bool m_partsQueued = false;
    qint64 m_activeItem = 0;
    qint64 m_nextId = 1;
    QVector<Change> m_backlog;
    bool m_failing = false;
    Migration m_migration = Migration::Now;
    bool m_fresh = false;
    bool m_schemaBehind = false;
    bool m_migrationPending = false;
    bool m_readOnly = false;
    int m_skippedItems = 0;
    bool m_reclaimQueued = false;
    int m_batchDepth = 0;
    sqlite3_stmt *m_statements[14] = {};
    WalSyncer *m_walSyncer = nullptr;
};
