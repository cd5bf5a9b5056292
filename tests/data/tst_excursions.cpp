#include "data/alarmlimits.h"
#include "data/excursionsummary.h"
#include "data/reading.h"
#include "data/summarytable.h"
#include "device/dmmparam.h"

#include <QtTest>

#include <cmath>

namespace {

// A reading `seconds` after a fixed start with all four values `value`.
Reading readingAt(qint64 seconds, double value)
{
    Reading reading;
    reading.msecs = 1700000000000 + seconds * 1000;
    for (double &v : reading.values)
        v = value;
    return reading;
}

qint64 startMsecs(qint64 seconds)
{
    return readingAt(seconds, 0).msecs;
}

// A fridge: 2.0 to 8.0 for every quantity.
AlarmLimits fridgeLimits()
{
    AlarmLimits limits;
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        limits.low[quantity] = 2.0;
        limits.high[quantity] = 8.0;
    }
    return limits;
}

using Series = QVector<QPair<qint64, double>>; // seconds, value

} // namespace

class TestExcursions : public QObject
{
    Q_OBJECT

private slots:
    void summary_data();
    void summary();
    void mkt_data();
    void mkt();
    void limitsFromParamRecord();
    void limitHistorySegments();
    void tableInShownUnit_data();
    void tableInShownUnit();
    void tableWithoutLimits();
};

void TestExcursions::summary_data()
{
    QTest::addColumn<Series>("series");
    QTest::addColumn<bool>("withLimits");
    QTest::addColumn<qint64>("secondsAbove");
    QTest::addColumn<qint64>("secondsBelow");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("longestSeconds");
    QTest::addColumn<qint64>("longestFrom");
    QTest::addColumn<bool>("open");
    QTest::addColumn<qint64>("openFrom");

    const Series oneAbove{{0, 5}, {60, 9}, {120, 9.5}, {180, 6}};
    QTest::newRow("no limits") << oneAbove << false << 0LL << 0LL << 0 << 0LL << 0LL << false << 0LL;
    QTest::newRow("all inside, on the limits too")
        << Series{{0, 5}, {60, 8.0}, {120, 2.0}, {180, 7}} << true << 0LL << 0LL << 0 << 0LL << 0LL << false << 0LL;
    QTest::newRow("one excursion above") << oneAbove << true << 120LL << 0LL << 1 << 120LL << 60LL << false << 0LL;
    // Above, straight to below, above again: three excursions; the two
    // of equal length keep the earlier as the longest.
    QTest::newRow("alternating excursions") << Series{{0, 5}, {60, 9}, {120, 1}, {180, 9}, {240, 5}} << true
                                            << 120LL << 60LL << 3 << 60LL << 60LL << false << 0LL;
    QTest::newRow("unequal spacing") << Series{{0, 5}, {10, 9}, {20, 5}, {100, 1}, {400, 5}} << true << 10LL
                                     << 300LL << 2 << 300LL << 100LL << false << 0LL;
    QTest::newRow("open at the last reading")
        << Series{{0, 5}, {60, 9}, {90, 9}, {150, 9}} << true << 90LL << 0LL << 1 << 90LL << 60LL << true << 60LL;
    QTest::newRow("a single reading above") << Series{{0, 9}} << true << 0LL << 0LL << 1 << 0LL << 0LL << true << 0LL;
    // A logger clock set back: the step backwards counts nothing.
    QTest::newRow("time going backwards")
        << Series{{100, 9}, {40, 9}, {160, 5}} << true << 120LL << 0LL << 1 << 120LL << 100LL << false << 0LL;
}

void TestExcursions::summary()
{
    QFETCH(Series, series);
    QFETCH(bool, withLimits);
    QFETCH(qint64, secondsAbove);
    QFETCH(qint64, secondsBelow);
    QFETCH(int, count);
    QFETCH(qint64, longestSeconds);
    QFETCH(qint64, longestFrom);
    QFETCH(bool, open);
    QFETCH(qint64, openFrom);

    const AlarmLimits limits = fridgeLimits();
    ExcursionSummary summary;
    for (const auto &point : series)
        summary.add(readingAt(point.first, point.second), withLimits ? &limits : nullptr);

    QCOMPARE(summary.hasLimits(), withLimits);
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const QuantityExcursions &q = summary.excursions(quantity);
        QCOMPARE(q.msecsAbove, secondsAbove * 1000);
        QCOMPARE(q.msecsBelow, secondsBelow * 1000);
        QCOMPARE(q.count, count);
        if (count > 0) {
            QCOMPARE(q.longestMsecs, longestSeconds * 1000);
            QCOMPARE(q.longestStart, startMsecs(longestFrom));
        }
        QCOMPARE(q.isOpen(), open);
        if (open)
            QCOMPARE(q.currentStart, startMsecs(openFrom));
    }
}

void TestExcursions::mkt_data()
{
    QTest::addColumn<QVector<double>>("celsius");
    QTest::addColumn<double>("expected");

    QTest::newRow("constant series") << QVector<double>(1000, 25.0) << 25.0;
    // 10000 / -ln((e^(-10000/293.15) + e^(-10000/303.15)) / 2) = 299.41 K.
    QTest::newRow("20 and 30 ℃") << QVector<double>{20.0, 30.0} << 26.26;
    QTest::newRow("-10 and 40 ℃, weighted to the warm side") << QVector<double>{-10.0, 40.0} << 33.37;
    // An import of nonsense below absolute zero is left out, not a crash.
    QTest::newRow("below absolute zero ignored") << QVector<double>{20.0, -300.0, 30.0} << 26.26;
}

void TestExcursions::mkt()
{
    QFETCH(QVector<double>, celsius);
    QFETCH(double, expected);

    ExcursionSummary summary;
    qint64 seconds = 0;
    for (double value : celsius)
        summary.add(readingAt(seconds += 60, value), nullptr);
    QVERIFY2(std::abs(summary.mktCelsius() - expected) < 0.01, qPrintable(QString::number(summary.mktCelsius())));

    QVERIFY(std::isnan(ExcursionSummary().mktCelsius()));
}

void TestExcursions::limitsFromParamRecord()
{
    DmmParam param;
    param.highTemp = 80;
    param.lowTemp = -25;
    param.highHumi = 650;
    param.lowHumi = 300;
    param.highDP = 123;
    param.lowDP = -782;
    param.highWB = 700;
    param.lowWB = -216;
    const AlarmLimits limits = AlarmLimits::fromParam(param);
    QCOMPARE(limits.high[QuantityTemperature], 8.0);
    QCOMPARE(limits.low[QuantityTemperature], -2.5);
    QCOMPARE(limits.high[QuantityHumidity], 65.0);
    QCOMPARE(limits.low[QuantityHumidity], 30.0);
    QCOMPARE(limits.high[QuantityDewPoint], 12.3);
    QCOMPARE(limits.low[QuantityDewPoint], -78.2);
    QCOMPARE(limits.high[QuantityWetBulb], 70.0);
    QCOMPARE(limits.low[QuantityWetBulb], -21.6);
}

void TestExcursions::limitHistorySegments()
{
    AlarmLimits first = fridgeLimits();
    AlarmLimits second = first;
    second.high[QuantityTemperature] = 6.0;

    LimitHistory history;
    QVERIFY(!history.limitsAt(0));
    history.setFrom(2, first);   // recorded two readings before a record came
    history.setFrom(3, first);   // the same record again continues the segment
    history.setFrom(5, second);  // changed while recording
    history.setFrom(7, first);
    history.setFrom(7, second);  // a newer record before the next reading wins
    QCOMPARE(history.segments().size(), 3);
    QVERIFY(!history.limitsAt(1));
    QCOMPARE(*history.limitsAt(2), first);
    QCOMPARE(*history.limitsAt(4), first);
    QCOMPARE(*history.limitsAt(5), second);
    QCOMPARE(*history.limitsAt(100), second);

    // The summary counts each reading against the limits in force for it.
    ExcursionSummary summary;
    const double values[] = {7.0, 7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
    for (int i = 0; i < 7; ++i)
        summary.add(readingAt(i * 60, values[i]), history.limitsAt(i));
    QCOMPARE(summary.excursions(QuantityTemperature).msecsAbove, 60000LL); // readings 5 and 6; 6 is the newest
    QCOMPARE(summary.excursions(QuantityHumidity).count, 0);
}

void TestExcursions::tableInShownUnit_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<QString>("lowTemperature");
    QTest::addColumn<QString>("highTemperature");
    QTest::addColumn<QString>("lowHumidity");
    QTest::addColumn<QString>("mkt");

    QTest::newRow("℃") << 0 << "2.0 ℃" << "8.0 ℃" << "2.0 %RH" << "6.6 ℃";
    QTest::newRow("℉ display, humidity unchanged") << 1 << "35.6 ℉" << "46.4 ℉" << "2.0 %RH" << "43.8 ℉";
}

void TestExcursions::tableInShownUnit()
{
    QFETCH(int, tempUnit);
    QFETCH(QString, lowTemperature);
    QFETCH(QString, highTemperature);
    QFETCH(QString, lowHumidity);
    QFETCH(QString, mkt);

    LimitHistory history;
    history.setFrom(0, fridgeLimits());
    ExcursionSummary summary;
    summary.add(readingAt(0, 5.0), history.limitsAt(0));
    summary.add(readingAt(3600, 9.0), history.limitsAt(1));
    summary.add(readingAt(3600 + 3725, 5.0), history.limitsAt(2));

    const auto texts = SummaryTable::texts(history, summary, tempUnit, SummaryTable::Language::English);
    QCOMPARE(texts.header.size(), 9);
    QCOMPARE(texts.rows.size(), QuantityCount);
    const QStringList &temperature = texts.rows.at(QuantityTemperature);
    QCOMPARE(temperature.size(), texts.header.size());
    QCOMPARE(temperature.at(0), QStringLiteral("Temperature"));
    QCOMPARE(temperature.at(1), lowTemperature);
    QCOMPARE(temperature.at(2), highTemperature);
    QCOMPARE(temperature.at(3), QStringLiteral("0:00:00"));
    QCOMPARE(temperature.at(4), QStringLiteral("1:02:05"));
    QCOMPARE(temperature.at(5), QStringLiteral("1"));
    QCOMPARE(temperature.at(6), QStringLiteral("1:02:05"));
    QCOMPARE(temperature.at(7), QDateTime::fromMSecsSinceEpoch(startMsecs(3600)).toString("yyyy-MM-dd hh:mm:ss"));
    QCOMPARE(temperature.at(8), QString());
    QCOMPARE(texts.rows.at(QuantityHumidity).at(1), lowHumidity);
    QCOMPARE(texts.mkt, mkt);
    QVERIFY(texts.note.isEmpty());
}

void TestExcursions::tableWithoutLimits()
{
    ExcursionSummary summary;
    summary.add(readingAt(0, 20.0), nullptr);
    const auto texts = SummaryTable::texts(LimitHistory(), summary, 0, SummaryTable::Language::English);
    for (const QStringList &row : texts.rows) {
        QCOMPARE(row.size(), texts.header.size());
        QCOMPARE(row.at(1), QStringLiteral("None"));
        QVERIFY(row.at(5).isEmpty());
    }
    // MKT needs no limits.
    QCOMPARE(texts.mkt, QStringLiteral("20.0 ℃"));
}

QTEST_GUILESS_MAIN(TestExcursions)
#include "tst_excursions.moc"
