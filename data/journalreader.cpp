#include "journalreader.h"

#include "itemjournal.h"
#include "journalchecks.h"
#include "reading.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

JournalReader::~JournalReader()
{
    sqlite3_close(m_db);
}

JournalReader::Status JournalReader::open(const QString &path)
{
    sqlite3_close(m_db);
    m_db = nullptr;
    if (!QFile::exists(path))
        return Status::Missing;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        fail();
        return Status::Damaged;
    }
    // A writer holds the log's lock only for a moment at a commit.
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &query, nullptr) != SQLITE_OK
        || sqlite3_step(query) != SQLITE_ROW) {
        fail();
        sqlite3_finalize(query);
        return Status::Damaged;
    }
    const int version = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    // Tables of a later version may mean other things by the same columns.
    if (version > ItemJournal::schemaVersion()) {
        m_error = QStringLiteral("schema version %1 of a newer program; this one reads up to %2")
                      .arg(version)
                      .arg(ItemJournal::schemaVersion());
        return Status::Damaged;
    }
    if (sqlite3_prepare_v2(m_db, ItemJournal::selectReadingsSql(), -1, &query, nullptr) != SQLITE_OK) {
        fail();
        return Status::Damaged;
    }
    sqlite3_finalize(query);
    return Status::Ok;
}

bool JournalReader::fail()
{
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    return false;
}

bool JournalReader::items(QVector<ItemInfo> *items)
{
    items->clear();
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT id, name, type FROM items ORDER BY id", -1, &query, nullptr) != SQLITE_OK)
        return fail();
    QHash<qint64, int> rows;
    // Rows that cannot be an item are left out, as the window's restore
    // leaves them, and so are items whose readings were not all written.
    JournalChecks::ItemRows checks;
    const QSet<qint64> incomplete = ItemJournal::incompleteItems(m_db);
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        ItemJournal::Item row;
        if (!checks.take(query, 0, &row) || incomplete.contains(row.id))
            continue;
        ItemInfo item;
        item.id = row.id;
        item.name = row.name;
        item.type = row.type;
        item.firstMsecs = item.lastMsecs = Reading::NoTime;
        rows.insert(item.id, items->size());
        items->append(item);
    }
    sqlite3_finalize(query);
    if (rc != SQLITE_DONE)
        return fail();

    // NULLIF leaves readings without a time out of the first and last.
    if (sqlite3_prepare_v2(m_db,
                           "SELECT item, count(*), min(nullif(msecs, ?1)), max(nullif(msecs, ?1))"
                           " FROM readings GROUP BY item",
                           -1, &query, nullptr)
        != SQLITE_OK)
        return fail();
    sqlite3_bind_int64(query, 1, Reading::NoTime);
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        const auto row = rows.constFind(sqlite3_column_int64(query, 0));
        if (row == rows.cend())
            continue;
        ItemInfo &item = (*items)[*row];
        item.count = sqlite3_column_int64(query, 1);
        if (sqlite3_column_type(query, 2) != SQLITE_NULL) {
            item.firstMsecs = sqlite3_column_int64(query, 2);
            item.lastMsecs = sqlite3_column_int64(query, 3);
        }
    }
    sqlite3_finalize(query);
    return rc == SQLITE_DONE || fail();
}

bool JournalReader::readings(qint64 id, const std::function<void(const Reading &)> &take)
{
    // Rowid order is the order the readings arrived in.
    const QByteArray sql = QByteArray(ItemJournal::selectReadingsSql()) + " WHERE item = ? ORDER BY rowid";
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &query, nullptr) != SQLITE_OK)
        return fail();
    sqlite3_bind_int64(query, 1, id);
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        qint64 item = 0;
        Reading reading;
        // What cannot be a reading is left out, as the window's restore leaves it.
        if (JournalChecks::readingFromRow(query, 0, &item, &reading))
            take(reading);
    }
    sqlite3_finalize(query);
    return rc == SQLITE_DONE || fail();
}

QVector<LimitHistory::Segment> JournalReader::limitSegments(qint64 id)
{
    return ItemJournal::limitSegments(m_db).value(id);
}
