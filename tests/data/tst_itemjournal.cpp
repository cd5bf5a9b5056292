#include "data/itemjournal.h"
#include "filesizelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

Reading makeReading(qint64 msecs, double base)
{
    Reading reading;
    reading.msecs = msecs;
    for (int quantity = 0; quantity < QuantityCount; ++quantity)
        reading.values[quantity] = base + quantity * 0.1;
    return reading;
}

// Bit for bit, except that every NaN is one NaN.
bool sameReading(const Reading &a, const Reading &b)
{
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const double x = a.values[quantity];
        const double y = b.values[quantity];
        if (std::isnan(x) != std::isnan(y))
            return false;
        if (!std::isnan(x) && std::memcmp(&x, &y, sizeof x) != 0)
            return false;
        if (a.codes[quantity] != b.codes[quantity])
            return false;
    }
    return a.msecs == b.msecs && a.storeNo == b.storeNo && a.store == b.store;
}

// PRAGMA user_version of the closed journal at `path`; `set` writes it first.
int schemaVersionOf(const QString &path, int set = -1)
{
    sqlite3 *db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QByteArray write = "PRAGMA user_version=" + QByteArray::number(set);
        sqlite3_stmt *query = nullptr;
        if ((set < 0 || sqlite3_exec(db, write.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            && sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW)
            version = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return version;
}

// A closed journal in `folder` with one live item holding `readings`; its id.
qint64 journalOfOneItem(const QString &folder, const QVector<Reading> &readings)
{
    ItemJournal journal;
    journal.open(folder);
    const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
    journal.appendReadings(id, readings);
    return id;
}

QStringList movedAsideFiles(const QString &folder)
{
    return QDir(folder).entryList({ItemJournal::fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

// A table column needs a registered type of its own.
struct ReadingRow
{
    Reading reading;
};

} // namespace

Q_DECLARE_METATYPE(ReadingRow)

class TestItemJournal : public QObject
{
    Q_OBJECT

private slots:
    void readingsComeBackIdentical_data();
    void readingsComeBackIdentical();
    void itemsComeBackInOrderWithTheActiveOne();
    void deletedItemLeavesNothingBehind();
    void limitSegmentsComeBack();
    void journalWithoutSegmentsHasNoLimits();
    void oldJournalIsMigratedOnce_data();
    void oldJournalIsMigratedOnce();
    void alarmLogKeptFromTheFirstJournalsOn();
    void damagedJournalIsMovedAsideAndReplaced_data();
    void damagedJournalIsMovedAsideAndReplaced();
    void damagedPagesFoundWhileRestoring();
    void secondCopyFindsItLocked();
    void folderThatCannotBeMadeLeavesNoJournal();
    void fullDiskKeepsBacklogAndRetries();
    void codesWrittenAsIntegersReadBack();
    void diskCostPerReading_data();
    void diskCostPerReading();
};

void TestItemJournal::readingsComeBackIdentical_data()
{
    QTest::addColumn<ReadingRow>("row");

    Reading plain = makeReading(1797465600123, 21.3);
    QTest::newRow("decimal fractions") << ReadingRow{plain};
    Reading awkward = makeReading(-1, 0.0);
    awkward.values[0] = -0.0;
    awkward.values[1] = std::numeric_limits<double>::denorm_min();
    awkward.values[2] = -273.15;
    awkward.values[3] = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("negative zero, denormal, absolute zero, NaN") << ReadingRow{awkward};
    QTest::newRow("no time (an imported row without one)") << ReadingRow{makeReading(Reading::NoTime, 12.5)};
    Reading integral = makeReading(0, 100.0);
    QTest::newRow("integral values") << ReadingRow{integral};
    // The last millisecond of year 9999, the latest time a reading can have.
    Reading record = makeReading(253402300799999, -40.0);
    record.store = true;
    record.storeNo = 65535;
    record.codes[0] = -7;
    record.codes[3] = std::numeric_limits<qint32>::max();
    QTest::newRow("downloaded record, extreme codes") << ReadingRow{record};
}

void TestItemJournal::readingsComeBackIdentical()
{
    QFETCH(ReadingRow, row);
    const Reading reading = row.reading;
    QTemporaryDir folder;
    qint64 id;
    {
        ItemJournal journal;
        QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
        id = journal.addItem(QStringLiteral("Measure1"), 1);
        journal.appendReading(id, makeReading(1, 1.0));
        journal.appendReadings(id, {reading, reading});
    }
    const ItemJournal::Contents contents = ItemJournal::restore(QDir(folder.path()).filePath(ItemJournal::fileName()));
    QVERIFY(!contents.damaged);
    const QVector<Reading> readings = contents.readings.value(id);
    QCOMPARE(readings.size(), 3);
    QVERIFY(sameReading(readings.at(0), makeReading(1, 1.0)));
    QVERIFY(sameReading(readings.at(1), reading));
    QVERIFY(sameReading(readings.at(2), reading));
}

void TestItemJournal::itemsComeBackInOrderWithTheActiveOne()
{
    QTemporaryDir folder;
    qint64 store, hall, cellar;
    {
        ItemJournal journal;
        journal.open(folder.path());
        store = journal.addItem(QStringLiteral("Store Data"), 3);
        hall = journal.addItem(QStringLiteral("Measure1"), 1);
        const qint64 gone = journal.addItem(QStringLiteral("Measure2"), 1);
        cellar = journal.addItem(QStringLiteral("Import1"), 2);
        journal.renameItem(hall, QStringLiteral("Hall ℃ 大厅"));
        journal.removeItem(gone);
        journal.setActiveItem(cellar);
        journal.setActiveItem(hall);
    }
    ItemJournal journal;
    QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
    const QVector<ItemJournal::Item> items = journal.items();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).id, store);
    QCOMPARE(items.at(0).type, 3);
    QCOMPARE(items.at(1).id, hall);
    QCOMPARE(items.at(1).name, QStringLiteral("Hall ℃ 大厅"));
    QCOMPARE(items.at(2).id, cellar);
    QCOMPARE(items.at(2).type, 2);
    QCOMPARE(journal.activeItem(), hall);
    // Ids are never reused, or a new item would inherit a deleted one's place.
    QVERIFY(journal.addItem(QStringLiteral("Measure3"), 1) > cellar);
}

void TestItemJournal::deletedItemLeavesNothingBehind()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    ItemJournal journal;
    journal.open(folder.path());
    const qint64 kept = journal.addItem(QStringLiteral("Measure1"), 1);
    const qint64 deleted = journal.addItem(QStringLiteral("Measure2"), 1);
    const qint64 store = journal.addItem(QStringLiteral("Store Data"), 3);
    journal.appendReadings(kept, {makeReading(1, 1.0), makeReading(2, 2.0)});
    journal.appendReadings(deleted, {makeReading(3, 3.0)});
    journal.appendReadings(store, {makeReading(4, 4.0)});
    journal.removeItem(deleted);
    // A new download empties "Store Data" first.
    journal.clearReadings(store);
    journal.appendReadings(store, {makeReading(5, 5.0)});

    const ItemJournal::Contents contents = ItemJournal::restore(path);
    QCOMPARE(contents.items.size(), 2);
    QVERIFY(!contents.readings.contains(deleted));
    QCOMPARE(contents.readings.value(kept).size(), 2);
    QCOMPARE(contents.readings.value(store).size(), 1);
    QCOMPARE(contents.readings.value(store).at(0).msecs, 5);
}

namespace {

LimitHistory::Segment segment(int firstReading, double high, qint64 expectedMsecs, bool hasLimits = true)
{
    LimitHistory::Segment s;
    s.firstReading = firstReading;
    s.hasLimits = hasLimits;
    s.expectedMsecs = expectedMsecs;
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        s.limits.low[quantity] = -high / 4 - quantity;
        s.limits.high[quantity] = high + quantity * 0.1;
    }
    return s;
}

bool sameSegments(const QVector<LimitHistory::Segment> &a, const QVector<LimitHistory::Segment> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.firstReading == y.firstReading && x.sameTerms(y) && (x.hasLimits || y.limits == x.limits);
    });
}

} // namespace

void TestItemJournal::limitSegmentsComeBack()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    ItemJournal journal;
    journal.open(folder.path());
    const qint64 live = journal.addItem(QStringLiteral("Measure1"), 1);
    const qint64 store = journal.addItem(QStringLiteral("Store Data"), 3);
    const qint64 gone = journal.addItem(QStringLiteral("Measure2"), 1);
    journal.setSegment(live, segment(0, 0, 500, false)); // recorded before a record came
    journal.setSegment(live, segment(2, 8.0, 500));
    journal.setSegment(live, segment(5, 6.5, 1000));
    journal.setSegment(live, segment(5, 7.5, 1000)); // a newer record before the next reading
    journal.setSegment(store, segment(0, 25.0, 60000));
    journal.setSegment(gone, segment(0, 25.0, 500));
    journal.removeItem(gone);

    ItemJournal::Contents contents = ItemJournal::restore(path);
    QVERIFY(sameSegments(contents.segments.value(live),
                         {segment(0, 0, 500, false), segment(2, 8.0, 500), segment(5, 7.5, 1000)}));
    QVERIFY(sameSegments(contents.segments.value(store), {segment(0, 25.0, 60000)}));
    QVERIFY(!contents.segments.contains(gone));

    // A limit segment begun after a crash lost readings: its later ones go.
    journal.setSegment(live, segment(3, 9.0, 500));
    // A new download empties "Store Data", limits too.
    journal.clearReadings(store);
    contents = ItemJournal::restore(path);
    QVERIFY(sameSegments(contents.segments.value(live),
                         {segment(0, 0, 500, false), segment(2, 8.0, 500), segment(3, 9.0, 500)}));
    QVERIFY(!contents.segments.contains(store));
}

void TestItemJournal::journalWithoutSegmentsHasNoLimits()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const qint64 id = journalOfOneItem(folder.path(), {makeReading(1, 1.0), makeReading(2, 2.0)});
    // As a journal of the version before limits were kept.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "DROP TABLE segments", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Step 2 added them.
    QCOMPARE(schemaVersionOf(path, 1), 1);

    // Read before and after its update: readings, no limits.
    ItemJournal::Contents contents = ItemJournal::restore(path);
    QVERIFY(!contents.damaged);
    QCOMPARE(contents.readings.value(id).size(), 2);
    QVERIFY(contents.segments.isEmpty());
    ItemJournal journal;
    QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
    QCOMPARE(schemaVersionOf(path), ItemJournal::schemaVersion());
    contents = ItemJournal::restore(path);
    QVERIFY(!contents.damaged);
    QCOMPARE(contents.readings.value(id).size(), 2);
    QVERIFY(contents.segments.isEmpty());
    // The updated journal keeps limits from now on.
    journal.setSegment(id, segment(2, 8.0, 1000));
    QVERIFY(sameSegments(ItemJournal::restore(path).segments.value(id), {segment(2, 8.0, 1000)}));
}

void TestItemJournal::oldJournalIsMigratedOnce_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::newRow("in open") << false;
    QTest::newRow("in a worker thread, changes waiting") << true;
}

void TestItemJournal::oldJournalIsMigratedOnce()
{
    QFETCH(bool, deferred);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    qint64 id;
    {
        ItemJournal journal;
        QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
        QVERIFY(!journal.migrationPending());
        id = journal.addItem(QStringLiteral("Measure1"), 1);
        journal.appendReading(id, makeReading(1, 1.0));
    }
    QCOMPARE(schemaVersionOf(path), ItemJournal::schemaVersion());
    // As the journals before schema versions were left.
    QCOMPARE(schemaVersionOf(path, 0), 0);

    const auto migration = deferred ? ItemJournal::Migration::Deferred : ItemJournal::Migration::Now;
    ItemJournal journal;
    QCOMPARE(journal.open(folder.path(), migration), ItemJournal::OpenState::Opened);
    QCOMPARE(journal.migrationPending(), deferred);
    QCOMPARE(journal.items().size(), 1);
    journal.appendReading(id, makeReading(2, 2.0));
    if (deferred) {
        // Nothing is written into the file while another connection migrates it.
        QCOMPARE(ItemJournal::restore(path).readings.value(id).size(), 1);
        bool migrated = false;
        QString reason;
        std::thread worker([&] { migrated = ItemJournal::migrate(path, &reason); });
        worker.join();
        QVERIFY2(migrated, qPrintable(reason));
        journal.migrationFinished();
        QVERIFY(!journal.migrationPending());
    }
    QCOMPARE(ItemJournal::restore(path).readings.value(id).size(), 2);
    QVERIFY(!journal.writeFailing());
    journal.close();
    QCOMPARE(schemaVersionOf(path), ItemJournal::schemaVersion());

    // Once: the next start finds nothing to migrate.
    QCOMPARE(journal.open(folder.path(), ItemJournal::Migration::Deferred), ItemJournal::OpenState::Opened);
    QVERIFY(!journal.migrationPending());
    QCOMPARE(ItemJournal::restore(path).readings.value(id).size(), 2);
}

void TestItemJournal::alarmLogKeptFromTheFirstJournalsOn()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    {
        ItemJournal journal;
        QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
        journal.addItem(QStringLiteral("Measure1"), 1);
    }
    // As version 1 left a journal: no alarm log.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "DROP TABLE alarms; PRAGMA user_version=1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    QVERIFY(ItemJournal::restoreAlarms(path).isEmpty());

    ItemJournal journal;
    QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
    AlarmEvent hot;
    hot.id = 1;
    hot.rule = AlarmRule::limitRule(QuantityTemperature, AlarmRule::High);
    hot.value = -0.0;
    hot.limit = -18.5;
    hot.raisedMsecs = 1797465600123;
    hot.item = QStringLiteral("Freezer ❄");
    journal.recordAlarm(hot);
    AlarmEvent lost;
    lost.id = 2;
    lost.rule = AlarmRule::ConnectionLostRule;
    lost.raisedMsecs = hot.raisedMsecs + 5000;
    journal.recordAlarm(lost);
    hot.state = AlarmState::Acknowledged;
    hot.acknowledgedBy = QStringLiteral("keeper");
    hot.acknowledgedMsecs = hot.raisedMsecs + 60000;
    hot.comment = QStringLiteral("door shut; 'quotes' \"too\"");
    journal.recordAlarm(hot);
    QVERIFY(!journal.writeFailing());

    // What another connection finds while the journal is still open is
    // what a killed program leaves behind.
    const QVector<AlarmEvent> kept = ItemJournal::restoreAlarms(path);
    QCOMPARE(kept.size(), 2);
    const AlarmEvent &first = kept.at(0);
    QCOMPARE(first.id, qint64(1));
    QCOMPARE(first.rule, hot.rule);
    QCOMPARE(first.state, AlarmState::Acknowledged);
    QCOMPARE(first.limit, -18.5);
    QVERIFY(std::signbit(first.value));
    QCOMPARE(first.raisedMsecs, hot.raisedMsecs);
    QCOMPARE(first.acknowledgedMsecs, hot.acknowledgedMsecs);
    QCOMPARE(first.acknowledgedBy, hot.acknowledgedBy);
    QCOMPARE(first.comment, hot.comment);
    QCOMPARE(first.item, hot.item);
    QCOMPARE(first.clearedMsecs, qint64(0));
    QCOMPARE(kept.at(1).rule, AlarmRule::ConnectionLostRule);
    QCOMPARE(kept.at(1).state, AlarmState::Raised);
}

void TestItemJournal::damagedJournalIsMovedAsideAndReplaced_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("text file") << QStringLiteral("not-a-database.sqlite");
    QTest::newRow("header cut short") << QStringLiteral("truncated-header.sqlite");
    QTest::newRow("database of another program") << QStringLiteral("foreign-schema.sqlite");
}

void TestItemJournal::damagedJournalIsMovedAsideAndReplaced()
{
    QFETCH(QString, fixture);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const QString source = qEnvironmentVariable("HB752_SOURCE_DIR") + QStringLiteral("/tests/data/fixtures/") + fixture;
    QVERIFY(QFile::copy(source, path));

    ItemJournal journal;
    QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::MovedAside);
    QVERIFY(journal.items().isEmpty());
    // Kept, byte for byte, for whoever wants to rescue it.
    QFile aside(journal.movedAsidePath());
    QFile original(source);
    QVERIFY(aside.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), original.readAll());
    QCOMPARE(movedAsideFiles(folder.path()).size(), 1);

    const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
    journal.appendReading(id, makeReading(1, 1.0));
    QVERIFY(!journal.writeFailing());
    QCOMPARE(ItemJournal::restore(path).readings.value(id).size(), 1);
}

void TestItemJournal::damagedPagesFoundWhileRestoring()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    qint64 id;
    {
        ItemJournal journal;
        journal.open(folder.path());
        id = journal.addItem(QStringLiteral("Measure1"), 1);
        QVector<Reading> readings;
        for (int i = 0; i < 5000; ++i)
            readings.append(makeReading(i, i * 0.5));
        journal.appendReadings(id, readings);
    }
    // Closing checkpointed the log into the file; spoil pages in its middle.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 16 * 4096);
    file.seek(8 * 4096);
    file.write(QByteArray(4 * 4096, '\x5a'));
    file.close();

    ItemJournal journal;
    QCOMPARE(journal.open(folder.path()), ItemJournal::OpenState::Opened);
    const ItemJournal::Contents contents = ItemJournal::restore(path);
    QVERIFY(contents.damaged);
    QVERIFY(journal.startFresh());
    QCOMPARE(journal.state(), ItemJournal::OpenState::MovedAside);
    QCOMPARE(movedAsideFiles(folder.path()).size(), 1);
    QVERIFY(!ItemJournal::restore(path).damaged);
}

void TestItemJournal::secondCopyFindsItLocked()
{
    QTemporaryDir folder;
    ItemJournal first;
    QCOMPARE(first.open(folder.path()), ItemJournal::OpenState::Opened);
    const qint64 id = first.addItem(QStringLiteral("Measure1"), 1);

    ItemJournal second;
    QCOMPARE(second.open(folder.path()), ItemJournal::OpenState::Locked);
    QVERIFY(!second.isOpen());
    second.addItem(QStringLiteral("intruder"), 1);
    second.appendReading(id, makeReading(9, 9.0));
    first.appendReading(id, makeReading(1, 1.0));

    const ItemJournal::Contents contents = ItemJournal::restore(first.path());
    QCOMPARE(contents.items.size(), 1);
    QCOMPARE(contents.readings.value(id).size(), 1);
    QCOMPARE(contents.readings.value(id).at(0).msecs, 1);
    QVERIFY(movedAsideFiles(folder.path()).isEmpty());

    first.close();
    QCOMPARE(second.open(folder.path()), ItemJournal::OpenState::Opened);
}

void TestItemJournal::folderThatCannotBeMadeLeavesNoJournal()
{
    QTemporaryDir folder;
    const QString blocker = QDir(folder.path()).filePath(QStringLiteral("plain-file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ItemJournal journal;
    QCOMPARE(journal.open(blocker + QStringLiteral("/HB752")), ItemJournal::OpenState::Unavailable);
    QVERIFY(!journal.isOpen());
    QSignalSpy failed(&journal, &ItemJournal::writeFailed);
    const qint64 first = journal.addItem(QStringLiteral("Measure1"), 1);
    journal.appendReading(first, makeReading(1, 1.0));
    QVERIFY(journal.addItem(QStringLiteral("Measure2"), 1) != first);
    QCOMPARE(failed.count(), 0);
}

void TestItemJournal::fullDiskKeepsBacklogAndRetries()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    ItemJournal journal;
    journal.open(folder.path());
    const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
    QSignalSpy failed(&journal, &ItemJournal::writeFailed);
    QSignalSpy recovered(&journal, &ItemJournal::writeRecovered);

    int appended = 0;
    bool stillFailing = false;
    int backlog = 0;
    {
        // A file size limit is a full disk to the writer.
        const FileSizeLimit limit(QFileInfo(path + QStringLiteral("-wal")).size() + 64 * 1024);
        QVERIFY(limit.isApplied());
        while (!journal.writeFailing() && appended < 100000)
            journal.appendReading(id, makeReading(appended, appended + 0.25)), ++appended;
        for (int i = 0; i < 50; ++i)
            journal.appendReading(id, makeReading(appended, appended + 0.25)), ++appended;
        stillFailing = journal.writeFailing();
        backlog = journal.backlogSize();
    }

    QVERIFY(stillFailing);
    QCOMPARE(failed.count(), 1);
    QVERIFY(backlog > 0);
    QCOMPARE(recovered.count(), 0);

    journal.appendReading(id, makeReading(appended, appended + 0.25));
    ++appended;
    QCOMPARE(recovered.count(), 1);
    QCOMPARE(journal.backlogSize(), 0);
    const QVector<Reading> readings = ItemJournal::restore(path).readings.value(id);
    QCOMPARE(readings.size(), appended);
    for (int i = 0; i < appended; ++i)
        QVERIFY2(sameReading(readings.at(i), makeReading(i, i + 0.25)), qPrintable(QString::number(i)));
}

// Journals before code 3 was kept as NULL hold every code as an integer.
void TestItemJournal::codesWrittenAsIntegersReadBack()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const qint64 id = journalOfOneItem(folder.path(), {});
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const QByteArray insert = "INSERT INTO readings VALUES(" + QByteArray::number(id)
        + ", 1797465600000, 21.5, 48.0, 10.2, 15.1, 3, 7, -1, 3, 0, 0)";
    QCOMPARE(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const ItemJournal::Contents contents = ItemJournal::restore(path);
    QCOMPARE(contents.skippedReadings, 0);
    QCOMPARE(contents.readings.value(id).size(), 1);
    const Reading reading = contents.readings.value(id).at(0);
    QCOMPARE(QVector<qint32>(reading.codes, reading.codes + QuantityCount), QVector<qint32>({3, 7, -1, 3}));
}

void TestItemJournal::diskCostPerReading_data()
{
    QTest::addColumn<bool>("numbered");
    QTest::newRow("recorded") << false;
    // An imported table's row numbers, kept as the readings' record numbers.
    QTest::newRow("imported") << true;
}

void TestItemJournal::diskCostPerReading()
{
    QFETCH(bool, numbered);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const int count = 50000;
    {
        ItemJournal journal;
        journal.open(folder.path());
        const qint64 id = journal.addItem(QStringLiteral("Measure1"), 1);
        QVector<Reading> burst;
        for (int i = 0; i < count; ++i) {
            Reading reading = makeReading(1797465600000 + i * 500LL, 20.0 + std::sin(i) * 3.3);
            reading.codes[0] = reading.codes[1] = reading.codes[2] = reading.codes[3] = 3;
            reading.storeNo = numbered ? i + 1 : 0;
            burst.append(reading);
            if (burst.size() == 100) {
                journal.appendReadings(id, burst);
                burst.clear();
            }
        }
    }
    const double perReading = double(QFileInfo(path).size()) / count;
    qInfo("%.1f bytes per reading", perReading);
    QVERIFY2(perReading <= 64.0, qPrintable(QString::number(perReading)));
}

QTEST_GUILESS_MAIN(TestItemJournal)
#include "tst_itemjournal.moc"
