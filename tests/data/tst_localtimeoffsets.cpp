// The cached local-time offsets against Qt's own conversions, in a zone with
// summer time, across both changes of a year.
#include "data/localtimeoffsets.h"

#include <QtTest>

#include <ctime>

class TestLocalTimeOffsets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void instantsShowAsTheLibraryShowsThem_data();
    void instantsShowAsTheLibraryShowsThem();
    void wallClockBackToTheInstant();
};

void TestLocalTimeOffsets::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin")))
        QSKIP("the tzdata zone Europe/Berlin is needed");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QVERIFY(QTimeZone::systemTimeZone().hasTransitions());
}

void TestLocalTimeOffsets::instantsShowAsTheLibraryShowsThem_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::newRow("into summer time") << QDateTime(QDate(2024, 3, 30), QTime(12, 0), Qt::UTC);
    QTest::newRow("out of summer time") << QDateTime(QDate(2024, 10, 26), QTime(12, 0), Qt::UTC);
    QTest::newRow("before 1970") << QDateTime(QDate(1965, 6, 1), QTime(0, 0), Qt::UTC);
}

void TestLocalTimeOffsets::instantsShowAsTheLibraryShowsThem()
{
    QFETCH(QDateTime, from);
    LocalTimeOffsets offsets;
    // Two days in steps of 7 minutes 13.007 seconds, forwards and then back, so
    // the cache is left in both directions and before 1970 the milliseconds
    // fall on both sides of a second.
    QList<qint64> instants;
    for (qint64 ms = from.toMSecsSinceEpoch(); ms < from.toMSecsSinceEpoch() + 2 * 86400000LL; ms += 433007)
        instants << ms;
    for (int i = instants.size() - 1; i >= 0; --i)
        instants << instants.at(i);
    for (qint64 ms : qAsConst(instants)) {
        const QDateTime library = QDateTime::fromMSecsSinceEpoch(ms);
        QDate date;
        QTime time;
        offsets.toLocal(ms, &date, &time);
        QCOMPARE(date, library.date());
        QCOMPARE(time, library.time());
    }
}

void TestLocalTimeOffsets::wallClockBackToTheInstant()
{
    LocalTimeOffsets offsets;
    const QDateTime start(QDate(2024, 3, 30), QTime(0, 0));
    for (int minutes = 0; minutes < 2 * 24 * 60; minutes += 17) {
        const QDateTime wall = start.addSecs(minutes * 60);
        const QDateTime back = offsets.fromLocal(wall.date(), wall.time());
        QCOMPARE(back, wall);
        QCOMPARE(back.time(), wall.time());
    }
    // 02:30 on 31 March does not exist in Berlin: the library decides, as without the cache.
    const QDate change(2024, 3, 31);
    const QDateTime library(change, QTime(2, 30));
    QCOMPARE(offsets.fromLocal(change, QTime(2, 30)).isValid(), library.isValid());
}

QTEST_GUILESS_MAIN(TestLocalTimeOffsets)
#include "tst_localtimeoffsets.moc"
