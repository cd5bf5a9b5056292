#include "data/alarmlimits.h"
#include "data/itemstore.h"
#include "data/journalreader.h"
#include "data/storejournal.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The one number that `query` gives on the journal at `path`, or -1.
qint64 number(const QString &path, const char *query)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

} // namespace

// The item store and the journal that observes it, with no window at all.
class TestItemStore : public QObject
{
    Q_OBJECT

private slots:
    void nextNameCountsEveryMatchingName_data();
    void nextNameCountsEveryMatchingName();
    void removingTheActiveItemActivatesItsNeighbour_data();
    void removingTheActiveItemActivatesItsNeighbour();
    void appendCountsStatisticsAndLimitsOnce();
    void changesOfOnePassAreOneTransaction_data();
    void changesOfOnePassAreOneTransaction();
    void importCutShortByAKillIsRemovedAtTheNextStart();
    void bigImportIsWrittenAPartPerPass();
    void oldJournalIsMigratedAndRestored();
    void bigRestoreComesInSlicesUntilAChangeTakesTheRest();

private:
    static Reading reading(int i)
    {
        Reading r;
        r.msecs = 1797465600000 + i * 1000LL;
        for (int q = 0; q < QuantityCount; ++q)
            r.values[q] = 20.0 + i + q;
        return r;
    }
    // Within what a journal takes back, however many.
    static Reading plausible(int i)
    {
        Reading r = reading(i % 50);
        r.msecs = 1797465600000 + i * 1000LL;
        return r;
    }
};

void TestItemStore::nextNameCountsEveryMatchingName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("next");
    QTest::newRow("none") << QStringList{} << "Measure1";
    QTest::newRow("Measure1") << QStringList{"Measure1"} << "Measure2";
    // A renamed item leaves a gap; the count repeats a name that exists.
    QTest::newRow("Hall, Measure2") << QStringList{"Hall", "Measure2"} << "Measure2";
    QTest::newRow("case-sensitive") << QStringList{"measure7", "MeasureX"} << "Measure2";
}

void TestItemStore::nextNameCountsEveryMatchingName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, next);
    ItemStore store;
    for (const QString &name : names)
        store.addItem(name, ItemData::LiveItem);
    QCOMPARE(store.nextName(QStringLiteral("Measure")), next);
}

void TestItemStore::removingTheActiveItemActivatesItsNeighbour_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("active");
    QTest::newRow("first: the one below") << 0 << "B";
    QTest::newRow("middle: the one above") << 1 << "A";
    QTest::newRow("last: the one above") << 2 << "B";
}

void TestItemStore::removingTheActiveItemActivatesItsNeighbour()
{
    QFETCH(int, removed);
    QFETCH(QString, active);
    ItemStore store;
    for (const char *name : {"A", "B", "C"})
        store.addItem(QString::fromLatin1(name), ItemData::LiveItem);
    ItemData *gone = store.liveItems().at(removed);
    store.setActive(gone);
    QSignalSpy activeChanged(&store, &ItemStore::activeItemChanged);
    QSignalSpy removing(&store, &ItemStore::itemAboutToBeRemoved);
    // Observers see the new active item while the old one still exists.
    connect(&store, &ItemStore::activeItemChanged, this, [&] { QCOMPARE(removing.count(), 0); });
    store.removeItem(gone);
    QCOMPARE(activeChanged.count(), 1);
    QCOMPARE(removing.count(), 1);
    QCOMPARE(store.activeItem()->name(), active);
    QCOMPARE(store.liveItems().size(), 2);
    // The roots are no live items and stay.
    store.removeItem(store.storeItem());
    QVERIFY(store.contains(store.storeItem()));
}

void TestItemStore::appendCountsStatisticsAndLimitsOnce()
{
    ItemStore store;
    ItemData *item = store.addItem(QStringLiteral("Measure1"), ItemData::LiveItem);
    QSignalSpy appended(&store, &ItemStore::readingsAppended);
    QSignalSpy limitsChanged(&store, &ItemStore::limitsChanged);
    AlarmLimits limits;
    limits.high[QuantityTemperature] = 21.5;
    const RecordingTerms terms{&limits, 1000};

    store.append(item, std::vector<Reading>{reading(0), reading(1)}, &terms);
    store.append(item, reading(2), &terms);
    QCOMPARE(limitsChanged.count(), 1);
    QCOMPARE(appended.count(), 2);
    QCOMPARE(appended.at(1), (QVariantList{QVariant::fromValue(item), 2, 1}));
    QCOMPARE(item->readingCount(), 3);
    QCOMPARE(item->stat(QuantityTemperature)->count, 3);
    QCOMPARE(item->stat(QuantityTemperature)->max, 22.0);
    // Only 22.0 lies above the limit.
    QCOMPARE(item->excursionSummary().excursions(QuantityTemperature).count(), 1);

    limits.high[QuantityTemperature] = 30.0;
    store.append(item, reading(3), &terms);
    QCOMPARE(limitsChanged.count(), 2);
    QCOMPARE(item->limitHistory().segments().size(), 2);
    QCOMPARE(item->limitHistory().segments().at(1).firstReading, 3);
    store.append(item, nullptr, 0);
    QCOMPARE(appended.count(), 3);
    // Another interval alone begins a segment too.
    const RecordingTerms slower{&limits, 2000};
    store.append(item, reading(4), &slower);
    QCOMPARE(limitsChanged.count(), 3);
    QCOMPARE(item->limitHistory().expectedMsecsAt(4), 2000LL);
}

void TestItemStore::changesOfOnePassAreOneTransaction_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one transaction") << 1000;
    QTest::newRow("in parts, straight from the item") << 2 * ItemJournal::partSize + 3;
}

void TestItemStore::changesOfOnePassAreOneTransaction()
{
    QFETCH(int, count);
    QTemporaryDir folder;
    ItemStore store;
    store.setActive(store.addItem(QStringLiteral("Measure1"), ItemData::LiveItem));
    StoreJournal journal(&store);
    journal.open(folder.path());
    QVERIFY(journal.journal().isOpen());
    const QString path = journal.journal().path();

    // An import: the item and its readings within one pass.
    ItemData *imported = store.addItem(store.nextName(QStringLiteral("Import")), ItemData::ImportItem);
    std::vector<Reading> readings;
    for (int i = 0; i < count; ++i)
        readings.push_back(plausible(i));
    store.append(imported, readings);
    // Nothing of it is on disk before the pass ends, so a kill now leaves no empty item.
    ItemJournal::Contents contents = ItemJournal::restore(path);
    QCOMPARE(contents.items.size(), 2);
    QCoreApplication::processEvents();
    // Parts go on in later passes; whole once nothing marks it as cut short.
    QTRY_COMPARE(number(path, "SELECT count(*) FROM settings WHERE name GLOB 'incomplete:*'"), 0);
    contents = ItemJournal::restore(path);
    QCOMPARE(contents.items.size(), 3);
    QCOMPARE(contents.items.last().name, QStringLiteral("Import1"));
    const QVector<Reading> kept = contents.readings.value(journal.idOf(imported));
    QCOMPARE(kept.size(), count);
    for (int i : {0, ItemJournal::partSize - 1, ItemJournal::partSize, count - 1}) {
        if (i < count)
            QCOMPARE(kept.value(i).msecs, plausible(i).msecs);
    }
}

// A kill while an import's parts are written leaves some parts in the file;
// the next start must not show that item as if it were whole.
void TestItemStore::importCutShortByAKillIsRemovedAtTheNextStart()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const int count = 3 * ItemJournal::partSize + 7;
    qint64 imported = 0;
    {
        ItemJournal journal;
        journal.open(folder.path());
        journal.addItem(QStringLiteral("Store Data"), ItemData::StoreRoot);
        const qint64 hall = journal.addItem(QStringLiteral("Hall"), ItemData::LiveItem);
        journal.appendReadings(hall, {plausible(0), plausible(1)});
        imported = journal.addItem(QStringLiteral("Import1"), ItemData::ImportItem);
        journal.setActiveItem(imported);
    }
    std::vector<Reading> readings;
    for (int i = 0; i < count; ++i)
        readings.push_back(plausible(i));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ItemJournal journal;
        journal.open(folder.path());
        // Killed in the middle of the third part, written in a later pass.
        journal.appendReadingsInParts(imported, count, [&readings](int i) -> const Reading & {
            if (i == 2 * ItemJournal::partSize + 10)
                ::kill(::getpid(), SIGKILL);
            return readings[size_t(i)];
        });
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QByteArray countImported = "SELECT count(*) FROM readings WHERE item = " + QByteArray::number(imported);
    QCOMPARE(number(path, countImported.constData()), qint64(2 * ItemJournal::partSize));

    // A reader beside a running window does not list it either.
    JournalReader reader;
    QCOMPARE(reader.open(path), JournalReader::Status::Ok);
    QVector<JournalReader::ItemInfo> listed;
    QVERIFY(reader.items(&listed));
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.last().name, QStringLiteral("Hall"));

    qRegisterMetaType<StoreJournal::Problem>();
    ItemStore store;
    StoreJournal journal(&store);
    QSignalSpy problems(&journal, &StoreJournal::problem);
    QSignalSpy restored(&journal, &StoreJournal::restored);
    journal.open(folder.path());
    QCOMPARE(problems.count(), 1);
    QCOMPARE(problems.at(0).at(0).value<StoreJournal::Problem>(), StoreJournal::Problem::CutShort);
    QCOMPARE(problems.at(0).at(1).toString(), QStringLiteral("Import1"));
    QCOMPARE(store.liveItems().size(), 1);
    QCOMPARE(store.activeItem()->name(), QStringLiteral("Hall"));
    QVERIFY(restored.wait());
    QCOMPARE(store.activeItem()->readingCount(), 2);
    // Not counted as rows that cannot be readings: it was told already.
    QCOMPARE(problems.count(), 1);
    // Gone from the file a part per pass, its mark last; what the window
    // writes meanwhile stays.
    store.append(store.activeItem(), plausible(2));
    QTRY_COMPARE(number(path, "SELECT count(*) FROM settings WHERE name GLOB 'incomplete:*'"), 0);
    QCOMPARE(number(path, countImported.constData()), 0);
    QCOMPARE(number(path, "SELECT count(*) FROM items"), 2);
    QTRY_COMPARE(number(path, "SELECT count(*) FROM readings"), 3);
}

void TestItemStore::bigImportIsWrittenAPartPerPass()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    const int count = 4 * ItemJournal::partSize + 5;
    std::vector<Reading> readings;
    for (int i = 0; i < count; ++i)
        readings.push_back(plausible(i));
    const char *marks = "SELECT count(*) FROM settings WHERE name GLOB 'incomplete:*'";
    {
        ItemStore store;
        StoreJournal journal(&store);
        journal.open(folder.path());
        ItemData *hall = store.addItem(QStringLiteral("Hall"), ItemData::LiveItem);
        ItemData *big = store.addItem(QStringLiteral("Import1"), ItemData::ImportItem);
        ItemData *gone = store.addItem(QStringLiteral("Import2"), ItemData::ImportItem);
        store.append(big, readings);
        store.append(gone, readings);
        // The window's other events come between the parts: a timer ticking
        // every millisecond sees them written one by one.
        QSet<qint64> partsSeen;
        QEventLoop loop;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            partsSeen.insert(number(path, "SELECT count(*) FROM readings r JOIN items i ON r.item = i.id"
                                          " WHERE i.name = 'Import1'"));
            if (partsSeen.size() == 2)
                loop.quit();
        });
        tick.start(1);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        QCOMPARE(partsSeen.size(), 2);
        for (qint64 written : qAsConst(partsSeen))
            QVERIFY(written > 0 && written < count);
        QCOMPARE(number(path, marks), 2);
        // Meanwhile a rename is written in its own pass; a removed item's
        // parts stop and its mark goes with what was written of it.
        store.rename(big, QStringLiteral("Cellar"));
        store.removeItem(gone);
        QTRY_COMPARE(number(path, "SELECT count(*) FROM items WHERE name = 'Cellar'"), 1);
        QCOMPARE(number(path, "SELECT count(*) FROM items WHERE name = 'Import2'"), 0);
        QCOMPARE(number(path, "SELECT count(*) FROM readings WHERE item NOT IN (SELECT id FROM items)"), 0);
        // Readings appended to the item still being written come after its
        // parts; quitting writes the rest.
        store.append(big, plausible(count));
        store.append(hall, plausible(0));
        journal.flush();
        QCOMPARE(number(path, marks), 0);
        QCOMPARE(number(path, "SELECT count(*) FROM readings WHERE item NOT IN (SELECT id FROM items)"), 0);
    }
    ItemStore store;
    StoreJournal journal(&store);
    QSignalSpy restored(&journal, &StoreJournal::restored);
    journal.open(folder.path());
    QVERIFY(restored.wait());
    journal.finishRestore();
    QCOMPARE(store.liveItems().size(), 2);
    const ItemData *big = store.liveItems().last();
    QCOMPARE(big->name(), QStringLiteral("Cellar"));
    QCOMPARE(big->readingCount(), count + 1);
    for (int i : {0, ItemJournal::partSize, count - 1, count})
        QCOMPARE(big->reading(i).msecs, plausible(i).msecs);
    QCOMPARE(store.liveItems().first()->readingCount(), 1);
}

void TestItemStore::oldJournalIsMigratedAndRestored()
{
    QTemporaryDir folder;
    {
        ItemStore store;
        StoreJournal journal(&store);
        journal.open(folder.path());
        ItemData *hall = store.addItem(QStringLiteral("Hall"), ItemData::LiveItem);
        store.setActive(hall);
        for (int i = 0; i < 5; ++i)
            store.append(hall, reading(i));
        store.append(store.storeItem(), reading(99));
    }
    // As the journals before schema versions were left.
    const QString path = QDir(folder.path()).filePath(ItemJournal::fileName());
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "PRAGMA user_version=0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    {
        ItemStore store;
        store.setActive(store.addItem(QStringLiteral("Measure1"), ItemData::LiveItem));
        StoreJournal journal(&store);
        QSignalSpy restored(&journal, &StoreJournal::restored);
        journal.open(folder.path());
        // The items at once, in place of the fresh start's; readings from the worker.
        QCOMPARE(store.liveItems().size(), 1);
        QCOMPARE(store.activeItem()->name(), QStringLiteral("Hall"));
        QVERIFY(journal.journal().migrationPending());
        // A change meanwhile waits for the migration, and lands after it.
        store.rename(store.activeItem(), QStringLiteral("Hall 2"));
        QVERIFY(restored.wait());
        QVERIFY(!journal.journal().migrationPending());
        QCOMPARE(store.activeItem()->readingCount(), 5);
        QCOMPARE(store.activeItem()->stat(QuantityTemperature)->count, 5);
        QCOMPARE(store.storeItem()->readingCount(), 1);
        QCoreApplication::processEvents();
        const ItemJournal::Contents contents = ItemJournal::restore(path);
        QCOMPARE(contents.items.at(1).name, QStringLiteral("Hall 2"));
        QCOMPARE(contents.readings.value(journal.idOf(store.activeItem())).size(), 5);
    }

    // Once: the next start finds the journal up to date.
    ItemJournal again;
    QCOMPARE(again.open(folder.path(), ItemJournal::Migration::Deferred), ItemJournal::OpenState::Opened);
    QVERIFY(!again.migrationPending());
}

// A big journal's readings go in a slice per pass of the event loop, so the
// window answers meanwhile; a change to an item takes the rest in first.
void TestItemStore::bigRestoreComesInSlicesUntilAChangeTakesTheRest()
{
    QTemporaryDir folder;
    const int count = 2 * StoreJournal::restoreSlice + 5;
    {
        ItemJournal journal;
        journal.open(folder.path());
        journal.addItem(QStringLiteral("Store Data"), ItemData::StoreRoot);
        const qint64 id = journal.addItem(QStringLiteral("Hall"), ItemData::LiveItem);
        journal.addItem(QStringLiteral("Cellar"), ItemData::LiveItem);
        journal.setActiveItem(id);
        QVector<Reading> readings;
        for (int i = 0; i < count; ++i)
            readings.append(plausible(i));
        journal.appendReadings(id, readings);
    }

    ItemStore store;
    StoreJournal journal(&store);
    QSignalSpy appended(&store, &ItemStore::readingsAppended);
    QSignalSpy restored(&journal, &StoreJournal::restored);
    journal.open(folder.path());
    ItemData *hall = store.activeItem();
    QCOMPARE(hall->name(), QStringLiteral("Hall"));
    QVERIFY(appended.wait(20000));
    QCOMPARE(appended.count(), 1);
    QCOMPARE(hall->readingCount(), StoreJournal::restoreSlice);
    QVERIFY(journal.isRestoring());
    QCOMPARE(restored.count(), 0);

    // A new reading lands after every restored one.
    store.append(hall, plausible(count));
    QVERIFY(!journal.isRestoring());
    QCOMPARE(restored.count(), 1);
    QCOMPARE(hall->readingCount(), count + 1);
    QCOMPARE(hall->stat(QuantityTemperature)->count, count + 1);
    for (int i : {0, StoreJournal::restoreSlice - 1, StoreJournal::restoreSlice, count - 1, count})
        QCOMPARE(hall->reading(i).msecs, plausible(i).msecs);
    // The slice that was queued finds nothing left.
    QTest::qWait(20);
    QCOMPARE(restored.count(), 1);
    QCOMPARE(hall->readingCount(), count + 1);
}

QTEST_GUILESS_MAIN(TestItemStore)
#include "tst_itemstore.moc"
