#include "itemjournal.h"

#include "journalchecks.h"
#include "journalfile.h"
#include "journalsalvage.h"
#include "walsyncer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcJournal, "hb752.journal")

namespace {

enum Statement {
    Begin,
    Commit,
    InsertReading,
    InsertItem,
    RenameItem,
    DeleteItem,
    DeleteReadings,
    SetActive,
    DeleteSegmentsFrom,
    InsertSegment,
    SetCounter,
    DeleteSetting,
    DeleteReadingRows,
    MarkIncomplete,
    StatementCount
};

// The schema, one step per version: step n brings a journal of version n - 1
// to version n (kept in PRAGMA user_version; the first journals carried 0
// and already held the tables of step 1). To change the schema, append one
// step here; never edit a step that has shipped. A step runs in one
// transaction with its version number unless `inTransaction` is false (a
// VACUUM cannot run in one): then a kill midway repeats it at the next start,
// so such a step must be safe to repeat. A step that `rewritesFile` takes as
// long as the file is big: it runs in open or in `migrate`, never when a
// change finds the journal behind (that is on the window's thread); the
// journal is written without it meanwhile, so only a step that the tables do
// not depend on may rewrite the file.
struct SchemaStep
{
    const char *sql;
    bool inTransaction;
    bool rewritesFile;
};

const SchemaStep schemaSteps[] = {
    // 1: items, readings and settings. The value columns have no type, so
    // SQLite keeps every double as its eight bytes; a REAL column would store
    // integral values as integers and turn -0.0 into 0.
    {"CREATE TABLE IF NOT EXISTS items(id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL);"
     "CREATE TABLE IF NOT EXISTS readings(item INTEGER NOT NULL, msecs INTEGER NOT NULL,"
     " v0, v1, v2, v3, c0 INTEGER, c1 INTEGER, c2 INTEGER, c3 INTEGER, storeNo INTEGER, store INTEGER);"
     "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value);",
     true, false},
    // 2: each item's limit segments: the limits (none when hasLimits is 0)
    // and the expected interval in force from its first reading on. Older
    // journals have none, so their items read as recorded without limits.
    {"CREATE TABLE IF NOT EXISTS segments(item INTEGER NOT NULL, firstReading INTEGER NOT NULL,"
     " hasLimits INTEGER NOT NULL, expectedMsecs INTEGER NOT NULL,"
     " low0, low1, low2, low3, high0, high1, high2, high3);",
     true, false},
    // 3: the alarm log, one row an alarm, replaced as its state changes.
    {"CREATE TABLE IF NOT EXISTS alarms(id INTEGER PRIMARY KEY, rule INTEGER NOT NULL, state INTEGER NOT NULL,"
     " value, limitValue, raised INTEGER, cleared INTEGER, acknowledged INTEGER, acknowledgedBy TEXT, comment TEXT,"
     " item TEXT);",
     true, false},
    // The rewrite comes after the tables of this release, so a journal
    // whose rewrite has to wait has them all the same.
    // 4: the room of deleted readings is given back (with secure_delete=ON,
    // zeroed first). Only a VACUUM can switch an existing file to
    // incremental vacuum; a new file has it from the start (prepareSchema)
    // and this VACUUM finds it empty. The log, which now holds the whole
    // file, is emptied with it.
    {"PRAGMA auto_vacuum=INCREMENTAL; VACUUM; PRAGMA wal_checkpoint(TRUNCATE);", false, true},
};

constexpr int currentSchemaVersion = int(sizeof schemaSteps / sizeof schemaSteps[0]);

int userVersion(sqlite3 *db)
{
    sqlite3_stmt *query = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW)
        version = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return version;
}

// Runs the steps past the journal's version; false with SQLite's reason when
// one fails (its transaction is rolled back, the steps before it stay).
// Without `mayRewrite` the steps stop, successfully, before one that
// rewrites the file.
bool runSchemaSteps(sqlite3 *db, QString *reason, bool mayRewrite)
{
    const auto run = [db](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    int version = userVersion(db);
    bool ok = version >= 0;
    for (; ok && version < currentSchemaVersion; ++version) {
        const SchemaStep &step = schemaSteps[version];
        if (step.rewritesFile && !mayRewrite)
            break;
        const QByteArray setVersion = "PRAGMA user_version=" + QByteArray::number(version + 1);
        if (step.inTransaction) {
            ok = run("BEGIN IMMEDIATE") && run(step.sql) && run(setVersion.constData()) && run("COMMIT");
            if (!ok && !sqlite3_get_autocommit(db))
                run("ROLLBACK");
        } else {
            ok = run(step.sql) && run(setVersion.constData());
        }
    }
    if (!ok && reason)
        *reason = QString::fromUtf8(sqlite3_errmsg(db));
    return ok;
}

int pragmaValue(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *query = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, pragma, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        value = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return value;
}

const char *const selectItems = "SELECT id, name, type FROM items ORDER BY id";
// For reading past damage: the rowid of items is their id.
const char *const salvageItems = "SELECT rowid, id, name, type FROM items WHERE rowid >= ?1 ORDER BY rowid";
// No index on item: rowid order is arrival order, restore reads them all in
// one scan, and an index would cost a third more disk per reading.
const char *const selectReadings =
    "SELECT item, msecs, v0, v1, v2, v3, c0, c1, c2, c3, storeNo, store FROM readings";
const char *const salvageReadings = "SELECT rowid, item, msecs, v0, v1, v2, v3, c0, c1, c2, c3, storeNo, store"
                                    " FROM readings WHERE rowid >= ?1 ORDER BY rowid";

// An item whose readings are being written in parts carries a settings row
// of this name until its last part is in; its value is the row id its
// readings begin from (row ids only grow while the journal is written; only
// a VACUUM renumbers them, and none runs on a journal of this version).
QString incompleteMark(qint64 id)
{
    return QStringLiteral("incomplete:%1").arg(id);
}

// Every mark: the item's id and the row id its readings begin from.
QHash<qint64, qint64> incompleteMarks(sqlite3 *db)
{
    QHash<qint64, qint64> marks;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(substr(name, 12) AS INTEGER), value FROM settings"
                               " WHERE name GLOB 'incomplete:*'", -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            marks.insert(sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1));
    }
    sqlite3_finalize(query);
    return marks;
}

const char *const selectSegments = "SELECT item, firstReading, hasLimits, expectedMsecs,"
                                   " low0, low1, low2, low3, high0, high1, high2, high3"
                                   " FROM segments ORDER BY item, firstReading, rowid";

// The segments of every item, in order; a segment written again for the
// same first reading replaces the earlier one. None when the table cannot
// be read (a journal whose update failed): the items then have no limits.
QHash<qint64, QVector<LimitHistory::Segment>> readSegments(sqlite3 *db)
{
    QHash<qint64, QVector<LimitHistory::Segment>> segments;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, selectSegments, -1, &query, nullptr) != SQLITE_OK)
        return segments;
    while (sqlite3_step(query) == SQLITE_ROW) {
        LimitHistory::Segment segment;
        segment.firstReading = sqlite3_column_int(query, 1);
        segment.hasLimits = sqlite3_column_int(query, 2) != 0;
        segment.expectedMsecs = qMax<qint64>(0, sqlite3_column_int64(query, 3));
        for (int quantity = 0; quantity < QuantityCount; ++quantity) {
            segment.limits.low[quantity] = sqlite3_column_double(query, 4 + quantity);
            segment.limits.high[quantity] = sqlite3_column_double(query, 8 + quantity);
        }
        if (segment.firstReading < 0)
            continue;
        QVector<LimitHistory::Segment> &item = segments[sqlite3_column_int64(query, 0)];
        if (!item.isEmpty() && item.last().firstReading == segment.firstReading)
            item.last() = segment;
        else
            item.append(segment);
    }
    sqlite3_finalize(query);
    return segments;
}

// Every reading in two scans, each item's readings filled in place; false
// when a scan meets a page it cannot read.
bool readReadings(sqlite3 *db, ItemJournal::Contents *contents, const QSet<qint64> &incomplete)
{
    // Counting first lets every item's readings land in place: growing a
    // vector of a million readings step by step costs more than the scan.
    sqlite3_stmt *query = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT item FROM readings", -1, &query, nullptr);
    QHash<qint64, int> counts;
    if (rc == SQLITE_OK)
        rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(query)) == SQLITE_ROW)
        ++counts[sqlite3_column_int64(query, 0)];
    sqlite3_finalize(query);
    query = nullptr;
    if (rc != SQLITE_DONE)
        return false;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const auto found = contents->readings.find(it.key());
        if (found != contents->readings.end())
            found->resize(it.value());
    }

    rc = sqlite3_prepare_v2(db, selectReadings, -1, &query, nullptr);
    // Filled in place through a pointer: QVector::append of a non-primitive
    // type costs more than SQLite's step per row.
    QHash<qint64, int> filled;
    qint64 currentId = -1;
    Reading *next = nullptr;
    Reading *end = nullptr;
    int *fill = nullptr;
    bool dropped = false;
    if (rc == SQLITE_OK)
        rc = SQLITE_ROW;
    while (rc == SQLITE_ROW && (rc = sqlite3_step(query)) == SQLITE_ROW) {
        qint64 id = 0;
        Reading reading;
        if (!JournalChecks::readingFromRow(query, 0, &id, &reading)) {
            ++contents->skippedReadings;
            continue;
        }
        if (id != currentId) {
            currentId = id;
            dropped = incomplete.contains(id);
            const auto found = contents->readings.find(id);
            next = end = nullptr;
            if (found != contents->readings.end()) {
                fill = &filled[id];
                next = found->data() + *fill;
                end = found->data() + found->size();
            }
        }
        // Both scans see one snapshot, so only a reading of no item (or of
        // one that cannot be an item) finds no room.
        if (next == end) {
            contents->skippedReadings += dropped ? 0 : 1;
            continue;
        }
        *next++ = reading;
        ++*fill;
    }
    for (auto it = contents->readings.begin(); it != contents->readings.end(); ++it)
        it->resize(filled.value(it.key()));
    sqlite3_finalize(query);
    return rc == SQLITE_DONE;
}

} // namespace

QString ItemJournal::defaultFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("HB752_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

ItemJournal::ItemJournal(QObject *parent) : QObject(parent) {}

ItemJournal::~ItemJournal()
{
    close();
}

ItemJournal::OpenState ItemJournal::open(const QString &folder, Migration migration)
{
    close();
    m_migration = migration;
    m_folder = folder;
    m_path = QDir(folder).filePath(fileName());
    m_movedAsidePath.clear();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return m_state = OpenState::Unavailable;

    // SQLite lets a second process write the same file; a lock of our own
    // keeps a second copy of the program out. The kernel drops it when the
    // holder dies, so a crash never leaves the journal locked. In a folder
    // that cannot be written the lock cannot be made either: the journal is
    // then only read, under a shared lock when the lock file is there.
    const QByteArray lockPath = QFile::encodeName(m_path + QStringLiteral(".lock"));
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool folderReadOnly = m_lockFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
    if (folderReadOnly)
        m_lockFd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
    else if (m_lockFd < 0)
        return m_state = OpenState::Unavailable;
    if (m_lockFd >= 0 && ::flock(m_lockFd, (folderReadOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        return m_state = OpenState::Locked;
    }

    m_state = folderReadOnly ? OpenState::Unavailable : openFile();
    if (m_state == OpenState::Unavailable && QFile::exists(m_path)) {
        // A journal that cannot be written and cannot be moved aside either
        // is shown as it is.
        if (!folderReadOnly && moveAside())
            m_state = openFile() == OpenState::Opened ? OpenState::MovedAside : OpenState::Unavailable;
        else
            m_state = openReadOnly();
    }
    if (m_state == OpenState::Unavailable)
        close();
    else if (m_state != OpenState::ReadOnly)
        dropIncompleteItems();
    return m_state;
}

ItemJournal::OpenState ItemJournal::openReadOnly()
{
    m_db = JournalFile::openForReading(m_path, false);
    if (!m_db || !isJournal() || !readItems()) {
        qCWarning(lcJournal) << "cannot read" << m_path << (m_db ? sqlite3_errmsg(m_db) : "");
        sqlite3_close(m_db);
        m_db = nullptr;
        return OpenState::Unavailable;
    }
    m_readOnly = true;
    qCWarning(lcJournal) << "read only:" << m_path;
    return OpenState::ReadOnly;
}

ItemJournal::OpenState ItemJournal::openFile()
{
    const QByteArray path = QFile::encodeName(m_path);
    int rc = sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(m_db, 200);
    if (rc != SQLITE_OK || !isJournal() || !prepareSchema() || !readItems()) {
        qCWarning(lcJournal) << "cannot open" << m_path << (m_db ? sqlite3_errmsg(m_db) : "");
        finalizeStatements();
        sqlite3_close(m_db);
        m_db = nullptr;
        return OpenState::Unavailable;
    }
    m_walSyncer = new WalSyncer(m_path + QStringLiteral("-wal"));
    return OpenState::Opened;
}

bool ItemJournal::isJournal()
{
    m_fresh = false;
    // Reads only: a damaged file or another program's database is moved
    // aside exactly as it was found.
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &query, nullptr) != SQLITE_OK)
        return false;
    const bool read = sqlite3_step(query) == SQLITE_ROW;
    const bool empty = read && sqlite3_column_int(query, 0) == 0;
    sqlite3_finalize(query);
    if (!read)
        return false;
    m_fresh = empty;
    if (empty)
        return true;
    for (const char *sql : {selectItems, selectReadings, "SELECT value FROM settings WHERE name = ''"}) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &query, nullptr) != SQLITE_OK)
            return false;
        sqlite3_finalize(query);
    }
    return true;
}

bool ItemJournal::prepareSchema()
{
    sqlite3_stmt *mode = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK)
        return false;
    const bool wal = sqlite3_step(mode) == SQLITE_ROW
        && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0)), "wal") == 0;
    sqlite3_finalize(mode);
    // NORMAL: a commit is safe from a crash of the program at once, and from
    // a power cut once WalSyncer has flushed it.
    // secure_delete=ON: a deleted item's readings are zeroed, not left in
    // free pages. Incremental vacuum has to be chosen before the first table.
    if (!wal || !exec("PRAGMA synchronous=NORMAL") || !exec("PRAGMA secure_delete=ON")
        || !exec("PRAGMA journal_size_limit=8388608") || (m_fresh && !exec("PRAGMA auto_vacuum=INCREMENTAL")))
        return false;
    const int version = userVersion(m_db);
    if (version < 0)
        return false;
    // A new file gets its tables at once; an old journal may take long, so
    // its caller can have it migrated elsewhere (migrate) while the changes
    // wait in the backlog.
    m_schemaBehind = version < currentSchemaVersion;
    m_migrationPending = m_schemaBehind && m_migration == Migration::Deferred && !m_fresh;
    if (m_schemaBehind && !m_migrationPending) {
        QString reason;
        if (!runSchemaSteps(m_db, &reason, true)) {
            qCWarning(lcJournal) << "cannot update the tables:" << reason;
            return false;
        }
        m_schemaBehind = false;
    }
    // Room left by a reclaim that a closed window cut short.
    if (!m_migrationPending)
        queueReclaim();
    return true;
}

int ItemJournal::schemaVersion()
{
    return currentSchemaVersion;
}

bool ItemJournal::migrate(const QString &path, QString *reason)
{
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    bool ok = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 2000);
        ok = runSchemaSteps(db, reason, true);
    } else if (reason) {
        *reason = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    return ok;
}

void ItemJournal::migrationFinished()
{
    if (!m_migrationPending)
        return;
    m_migrationPending = false;
    m_schemaBehind = m_db && userVersion(m_db) < currentSchemaVersion;
    if (!m_backlog.isEmpty() || m_schemaBehind)
        flush();
    queueReclaim();
    queueDrop();
}

void ItemJournal::queueReclaim()
{
    if (m_reclaimQueued || !m_db || m_readOnly || pragmaValue(m_db, "PRAGMA auto_vacuum") != 2
        || pragmaValue(m_db, "PRAGMA freelist_count") <= 0)
        return;
    m_reclaimQueued = true;
    QTimer::singleShot(0, this, &ItemJournal::reclaimStep);
}

void ItemJournal::reclaimStep()
{
    if (!m_reclaimQueued)
        return;
    m_reclaimQueued = false;
    if (!m_db || m_migrationPending || m_failing)
        return;
    // Four megabytes a step between the window's other events: the room of a
    // deleted million readings comes back without the window pausing.
    const bool done = exec("PRAGMA incremental_vacuum(1024)");
    if (m_walSyncer)
        m_walSyncer->markWritten();
    if (done && pragmaValue(m_db, "PRAGMA freelist_count") > 0) {
        queueReclaim();
        return;
    }
    // The log may still hold the deleted pages as they were written. Not
    // waited for: while the restore thread reads, the next reclaim does it.
    sqlite3_busy_timeout(m_db, 0);
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_busy_timeout(m_db, 200);
}

bool ItemJournal::readItems()
{
    m_items.clear();
    m_activeItem = 0;
    m_nextId = 1;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, selectItems, -1, &query, nullptr) != SQLITE_OK)
        return false;
    JournalChecks::ItemRows rows;
    m_skippedItems = 0;
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        Item item;
        if (rows.take(query, 0, &item))
            m_items.append(item);
        else
            ++m_skippedItems;
        // Ids are never reused, not even those of rows that are no items.
        m_nextId = sqlite3_column_int64(query, 0) + 1;
    }
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE)
        return false;
    m_droppedItems.clear();
    const QSet<qint64> incomplete = incompleteItems(m_db);
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (incomplete.contains(it->id)) {
            m_droppedItems.append(*it);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }

    if (sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE name = 'activeItem'", -1, &query, nullptr)
        != SQLITE_OK)
        return false;
    rc = sqlite3_step(query);
    if (rc == SQLITE_ROW)
        m_activeItem = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool ItemJournal::moveAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = m_path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(m_path, target))
        return false;
    // The write-ahead log goes along: it may hold the newest readings.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(m_path + suffix))
            QFile::rename(m_path + suffix, target + suffix);
    }
    qCWarning(lcJournal) << "moved the damaged journal to" << target;
    m_movedAsidePath = target;
    return true;
}

bool ItemJournal::startFresh()
{
    if (!m_db || m_readOnly)
        return false;
    delete m_walSyncer;
    m_walSyncer = nullptr;
    finalizeStatements();
    sqlite3_close(m_db);
    m_db = nullptr;
    m_backlog.clear();
    m_parts.clear();
    m_partsQueued = false;
    m_failing = false;
    m_migrationPending = false;
    m_reclaimQueued = false;
    m_drops.clear();
    m_dropQueued = false;
    if (moveAside() && openFile() == OpenState::Opened) {
        m_state = OpenState::MovedAside;
        return true;
    }
    close();
    m_state = OpenState::Unavailable;
    return false;
}

void ItemJournal::close()
{
    finishParts();
    m_partsQueued = false;
    delete m_walSyncer;
    m_walSyncer = nullptr;
    if (m_db) {
        finalizeStatements();
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_backlog.clear();
    m_failing = false;
    m_migrationPending = false;
    m_schemaBehind = false;
    m_readOnly = false;
    m_reclaimQueued = false;
    m_drops.clear();
    m_dropQueued = false;
}

ItemJournal::Contents ItemJournal::restore(const QString &path)
{
    Contents contents;
    // Only reads are made.
    sqlite3 *db = JournalFile::openForReading(path, true);
    if (!db) {
        contents.damaged = true;
        return contents;
    }
    sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    // One snapshot for items and readings while the window writes on.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Left out without a word: open tells of them and deletes them.
    const QSet<qint64> incomplete = incompleteItems(db);
    JournalChecks::ItemRows itemRows;
    const bool itemsWhole = JournalSalvage::readRows(db, salvageItems, [&](sqlite3_stmt *row) {
        Item item;
        if (!itemRows.take(row, 1, &item)) {
            ++contents.skippedItems;
            return;
        }
        if (incomplete.contains(item.id))
            return;
        contents.items.append(item);
        contents.readings.insert(item.id, {});
    });
    if (!itemsWhole || !readReadings(db, &contents, incomplete)) {
        qCWarning(lcJournal) << "damaged, reading it row by row:" << sqlite3_errmsg(db);
        contents.damaged = true;
        // Again from the start, past every page that cannot be read.
        contents.skippedReadings = 0;
        for (QVector<Reading> &readings : contents.readings)
            readings.clear();
        JournalSalvage::readRows(db, salvageReadings, [&contents, &incomplete](sqlite3_stmt *row) {
            qint64 id = 0;
            Reading reading;
            const auto found = JournalChecks::readingFromRow(row, 1, &id, &reading) ? contents.readings.find(id)
                                                                                      : contents.readings.end();
            if (found == contents.readings.end())
                contents.skippedReadings += incomplete.contains(id) ? 0 : 1;
            else
                found->append(reading);
        });
    }
    contents.segments = readSegments(db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return contents;
}

qint64 ItemJournal::addItem(const QString &name, int type)
{
    Change change;
    change.kind = Change::AddItem;
    change.id = m_nextId++;
    change.name = name;
    change.type = type;
    m_items.append({change.id, name, type});
    enqueue(change);
    return change.id;
}

void ItemJournal::renameItem(qint64 id, const QString &name)
{
    for (Item &item : m_items) {
        if (item.id == id)
            item.name = name;
    }
    Change change;
    change.kind = Change::RenameItem;
    change.id = id;
    change.name = name;
    enqueue(change);
}

void ItemJournal::removeItem(qint64 id)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [id](const Item &item) { return item.id == id; }),
                  m_items.end());
    Change change;
    change.kind = Change::RemoveItem;
    change.id = id;
    enqueueEnding(change);
}

void ItemJournal::setActiveItem(qint64 id)
{
    m_activeItem = id;
    Change change;
    change.kind = Change::SetActive;
    change.id = id;
    enqueue(change);
}

void ItemJournal::appendReading(qint64 id, const Reading &reading)
{
    appendReadings(id, {reading});
}

void ItemJournal::appendReadings(qint64 id, const QVector<Reading> &readings)
{
    Change change;
    change.kind = Change::AppendReadings;
    change.id = id;
    change.readings = readings;
    enqueue(change);
}

void ItemJournal::appendReadingsInParts(qint64 id, int count, const std::function<const Reading &(int)> &readingAt)
{
    if (!m_db || m_readOnly || count <= 0)
        return;
    Change mark;
    mark.kind = Change::MarkIncomplete;
    mark.id = id;
    m_backlog.append(mark);
    flush();
    m_parts.append({id, 0, count, readingAt});
    if (!writePart(m_parts.last()))
        queueParts();
    else
        m_parts.removeLast();
}

bool ItemJournal::writePart(Parts &parts)
{
    Change complete;
    complete.kind = Change::MarkComplete;
    complete.id = parts.id;
    if (!m_failing && !m_migrationPending) {
        const int part = std::min(partSize, parts.count - parts.done);
        const bool last = parts.done + part == parts.count;
        if (transaction([&] {
                return insertReadings(parts.id, parts.done, part, parts.readingAt) && (!last || write(complete));
            })) {
            parts.done += part;
            return last;
        }
    }
    Change rest;
    rest.kind = Change::AppendReadings;
    rest.id = parts.id;
    rest.readings.resize(parts.count - parts.done);
    Reading *out = rest.readings.data();
    for (int i = parts.done; i < parts.count; ++i)
        *out++ = parts.readingAt(i);
    m_backlog.append(std::move(rest));
    m_backlog.append(complete);
    return true;
}

void ItemJournal::queueParts()
{
    if (m_partsQueued || m_parts.isEmpty())
        return;
    m_partsQueued = true;
    QTimer::singleShot(0, this, &ItemJournal::partStep);
}

void ItemJournal::partStep()
{
    if (!m_partsQueued)
        return;
    m_partsQueued = false;
    if (m_parts.isEmpty())
        return;
    if (writePart(m_parts.first()))
        m_parts.removeFirst();
    queueParts();
}

void ItemJournal::finishParts()
{
    while (!m_parts.isEmpty())
        finishParts(m_parts.first().id);
}

void ItemJournal::finishParts(qint64 id)
{
    for (int i = 0; i < m_parts.size(); ++i) {
        if (m_parts.at(i).id == id) {
            while (!writePart(m_parts[i])) {}
            m_parts.remove(i);
            return;
        }
    }
}

bool ItemJournal::cancelParts(qint64 id)
{
    const int before = m_parts.size();
    m_parts.erase(std::remove_if(m_parts.begin(), m_parts.end(), [id](const Parts &parts) { return parts.id == id; }),
                  m_parts.end());
    return m_parts.size() != before;
}

void ItemJournal::dropIncompleteItems()
{
    m_drops.clear();
    const QHash<qint64, qint64> marks = incompleteMarks(m_db);
    if (marks.isEmpty())
        return;
    // Readings recorded meanwhile come after this one.
    sqlite3_stmt *query = nullptr;
    qint64 lastRow = 0;
    if (sqlite3_prepare_v2(m_db, "SELECT max(rowid) FROM readings", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW)
        lastRow = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        m_drops.append({it.key(), it.value(), lastRow});
    queueDrop();
}

void ItemJournal::queueDrop()
{
    if (m_dropQueued || m_drops.isEmpty())
        return;
    m_dropQueued = true;
    QTimer::singleShot(0, this, &ItemJournal::dropStep);
}

void ItemJournal::dropStep()
{
    if (!m_dropQueued)
        return;
    m_dropQueued = false;
    // Waits for the migration, or for the disk: the next write queues it again.
    if (!m_db || m_drops.isEmpty() || m_migrationPending || m_failing)
        return;
    Drop &drop = m_drops.first();
    const bool readingsGone = drop.nextRow > drop.lastRow;
    const bool done = transaction([&] {
        sqlite3_stmt *s = nullptr;
        if (readingsGone) {
            // The mark goes last: a kill before leaves the rest for the next start.
            Change unmark;
            unmark.kind = Change::MarkComplete;
            unmark.id = drop.id;
            s = statement(DeleteItem, "DELETE FROM items WHERE id = ?");
            sqlite3_bind_int64(s, 1, drop.id);
            return sqlite3_step(s) == SQLITE_DONE && deleteSegments(drop.id, 0) && write(unmark);
        }
        s = statement(DeleteReadingRows, "DELETE FROM readings WHERE rowid >= ? AND rowid < ? AND item = ?");
        sqlite3_bind_int64(s, 1, drop.nextRow);
        sqlite3_bind_int64(s, 2, drop.nextRow + partSize);
        sqlite3_bind_int64(s, 3, drop.id);
        return sqlite3_step(s) == SQLITE_DONE;
    });
    if (!done)
        return;
    if (readingsGone)
        m_drops.removeFirst();
    else
        drop.nextRow += partSize;
    if (m_drops.isEmpty())
        queueReclaim();
    else
        queueDrop();
}

void ItemJournal::clearReadings(qint64 id)
{
    Change change;
    change.kind = Change::ClearReadings;
    change.id = id;
    enqueueEnding(change);
}

void ItemJournal::setCounter(const QString &name, qint64 value)
{
    Change change;
    change.kind = Change::SetCounter;
    change.name = name;
    change.value = value;
    enqueue(change);
}

qint64 ItemJournal::counter(const QString &name, qint64 fallback) const
{
    if (!m_db)
        return fallback;
    sqlite3_stmt *query = nullptr;
    qint64 value = fallback;
    if (sqlite3_prepare_v2(m_db, "SELECT value FROM settings WHERE name = ?", -1, &query, nullptr) == SQLITE_OK) {
        sqlite3_bind_text16(query, 1, name.utf16(), name.size() * 2, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW && sqlite3_column_type(query, 0) == SQLITE_INTEGER)
            value = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    return value;
}

void ItemJournal::setSegment(qint64 id, const LimitHistory::Segment &segment)
{
    Change change;
    change.kind = Change::SetSegment;
    change.id = id;
    change.segment = segment;
    enqueue(change);
}

void ItemJournal::recordAlarm(const AlarmEvent &event)
{
    Change change;
    change.kind = Change::Alarm;
    change.alarm = event;
    enqueue(std::move(change));
}

void ItemJournal::enqueueEnding(const Change &change)
{
    // Its readings all go: the parts not yet written are not wanted, and the
    // mark goes in the same transaction.
    if (!cancelParts(change.id)) {
        enqueue(change);
        return;
    }
    Change complete;
    complete.kind = Change::MarkComplete;
    complete.id = change.id;
    beginBatch();
    enqueue(change);
    enqueue(complete);
    endBatch();
}

void ItemJournal::enqueue(Change change)
{
    if (!m_db || m_readOnly)
        return;
    // More readings or limits of an item still being written in parts come
    // after them.
    if (change.kind == Change::AppendReadings || change.kind == Change::SetSegment)
        finishParts(change.id);
    // While the disk refuses, readings of one item pile up in one change.
    if (change.kind == Change::AppendReadings && !m_backlog.isEmpty()
        && m_backlog.last().kind == Change::AppendReadings && m_backlog.last().id == change.id)
        m_backlog.last().readings += change.readings;
    else
        m_backlog.append(std::move(change));
    if (m_batchDepth == 0)
        flush();
}

void ItemJournal::endBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0 && !m_backlog.isEmpty())
        flush();
}

void ItemJournal::flush()
{
    // The file is being migrated by another connection.
    if (m_migrationPending)
        return;
    // A migration that failed (a full disk) is tried again with each change.
    if (m_schemaBehind) {
        QString reason;
        if (!runSchemaSteps(m_db, &reason, false)) {
            fail(reason);
            return;
        }
        m_schemaBehind = false;
    }
    const bool written = transaction([this] {
        for (const Change &change : qAsConst(m_backlog)) {
            if (!write(change))
                return false;
        }
        return true;
    });
    if (!written)
        return;
    const bool freed = std::any_of(m_backlog.cbegin(), m_backlog.cend(), [](const Change &change) {
        return change.kind == Change::RemoveItem || change.kind == Change::ClearReadings;
    });
    m_backlog.clear();
    if (m_failing) {
        m_failing = false;
        emit writeRecovered();
        queueDrop();
    }
    if (freed)
        queueReclaim();
}

bool ItemJournal::transaction(const std::function<bool()> &writes)
{
    const bool written = sqlite3_step(statement(Begin, "BEGIN IMMEDIATE")) == SQLITE_DONE && writes()
        && sqlite3_step(statement(Commit, "COMMIT")) == SQLITE_DONE;
    for (sqlite3_stmt *s : m_statements) {
        if (s)
            sqlite3_reset(s);
    }
    if (!written) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
        fail(reason);
        return false;
    }
    if (m_walSyncer)
        m_walSyncer->markWritten();
    return true;
}

void ItemJournal::fail(const QString &reason)
{
    if (m_failing)
        return;
    m_failing = true;
    qCWarning(lcJournal) << "cannot write:" << reason;
    emit writeFailed(reason);
}

bool ItemJournal::write(const Change &change)
{
    sqlite3_stmt *s = nullptr;
    switch (change.kind) {
    case Change::AddItem:
        s = statement(InsertItem, "INSERT INTO items(id, name, type) VALUES(?, ?, ?)");
        sqlite3_bind_int64(s, 1, change.id);
        sqlite3_bind_text16(s, 2, change.name.utf16(), change.name.size() * 2, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, change.type);
        break;
    case Change::RenameItem:
        s = statement(RenameItem, "UPDATE items SET name = ? WHERE id = ?");
        sqlite3_bind_text16(s, 1, change.name.utf16(), change.name.size() * 2, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, change.id);
        break;
    case Change::RemoveItem:
    case Change::ClearReadings:
        s = statement(DeleteReadings, "DELETE FROM readings WHERE item = ?");
        sqlite3_bind_int64(s, 1, change.id);
        if (sqlite3_step(s) != SQLITE_DONE)
            return false;
        sqlite3_reset(s);
        if (!deleteSegments(change.id, 0))
            return false;
        if (change.kind == Change::ClearReadings)
            return true;
        s = statement(DeleteItem, "DELETE FROM items WHERE id = ?");
        sqlite3_bind_int64(s, 1, change.id);
        break;
    case Change::SetActive:
        s = statement(SetActive, "INSERT OR REPLACE INTO settings(name, value) VALUES('activeItem', ?)");
        sqlite3_bind_int64(s, 1, change.id);
        break;
    case Change::SetCounter:
        s = statement(SetCounter, "INSERT OR REPLACE INTO settings(name, value) VALUES(?, ?)");
        sqlite3_bind_text16(s, 1, change.name.utf16(), change.name.size() * 2, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, change.value);
        break;
    case Change::Alarm:
        return writeAlarm(change.alarm);
    case Change::MarkIncomplete: {
        const QString mark = incompleteMark(change.id);
        s = statement(MarkIncomplete, "INSERT OR REPLACE INTO settings(name, value)"
                                      " VALUES(?, (SELECT coalesce(max(rowid), 0) + 1 FROM readings))");
        sqlite3_bind_text16(s, 1, mark.utf16(), mark.size() * 2, SQLITE_TRANSIENT);
        break;
    }
    case Change::MarkComplete: {
        const QString mark = incompleteMark(change.id);
        s = statement(DeleteSetting, "DELETE FROM settings WHERE name = ?");
        sqlite3_bind_text16(s, 1, mark.utf16(), mark.size() * 2, SQLITE_TRANSIENT);
        break;
    }
    case Change::SetSegment:
        if (!deleteSegments(change.id, change.segment.firstReading))
            return false;
        s = statement(InsertSegment, "INSERT INTO segments VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_bind_int64(s, 1, change.id);
        sqlite3_bind_int(s, 2, change.segment.firstReading);
        sqlite3_bind_int(s, 3, change.segment.hasLimits ? 1 : 0);
        sqlite3_bind_int64(s, 4, change.segment.expectedMsecs);
        for (int quantity = 0; quantity < QuantityCount; ++quantity) {
            sqlite3_bind_double(s, 5 + quantity, change.segment.limits.low[quantity]);
            sqlite3_bind_double(s, 9 + quantity, change.segment.limits.high[quantity]);
        }
        break;
    case Change::AppendReadings:
        return insertReadings(change.id, 0, change.readings.size(),
                              [&change](int i) -> const Reading & { return change.readings.at(i); });
    }
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

bool ItemJournal::insertReadings(qint64 id, int first, int count,
                                 const std::function<const Reading &(int)> &readingAt)
{
    sqlite3_stmt *s = statement(InsertReading, "INSERT INTO readings VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = first; i < first + count; ++i) {
        const Reading &reading = readingAt(i);
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, reading.msecs);
        for (int quantity = 0; quantity < QuantityCount; ++quantity) {
            sqlite3_bind_double(s, 3 + quantity, reading.values[quantity]);
            if (reading.codes[quantity] == JournalChecks::implicitCode)
                sqlite3_bind_null(s, 7 + quantity);
            else
                sqlite3_bind_int(s, 7 + quantity, reading.codes[quantity]);
        }
        sqlite3_bind_int(s, 11, reading.storeNo);
        sqlite3_bind_int(s, 12, reading.store ? 1 : 0);
        if (sqlite3_step(s) != SQLITE_DONE)
            return false;
        sqlite3_reset(s);
    }
    return true;
}

bool ItemJournal::deleteSegments(qint64 id, int fromReading)
{
    sqlite3_stmt *s = statement(DeleteSegmentsFrom, "DELETE FROM segments WHERE item = ? AND firstReading >= ?");
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int(s, 2, fromReading);
    const bool done = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
}

bool ItemJournal::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt *ItemJournal::statement(int which, const char *sql)
{
    if (!m_statements[which])
        sqlite3_prepare_v2(m_db, sql, -1, &m_statements[which], nullptr);
    return m_statements[which];
}

void ItemJournal::finalizeStatements()
{
    static_assert(sizeof m_statements / sizeof m_statements[0] == StatementCount, "one slot per statement");
    for (sqlite3_stmt *&s : m_statements) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

const char *ItemJournal::selectReadingsSql()
{
    return selectReadings;
}

QHash<qint64, QVector<LimitHistory::Segment>> ItemJournal::limitSegments(sqlite3 *db)
{
    return readSegments(db);
}

QSet<qint64> ItemJournal::incompleteItems(sqlite3 *db)
{
    const QHash<qint64, qint64> marks = incompleteMarks(db);
    return QSet<qint64>(marks.keyBegin(), marks.keyEnd());
}
