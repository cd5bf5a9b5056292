#include "data/datamodel.h"
#include "data/dmmdata.h"
#include "fakemydmm.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

DmmData *makeReading(double temperature, double humidity, const QDateTime &sampleTime)
{
    auto *reading = new DmmData;
    reading->setSampleTime(sampleTime);
    const double values[] = {temperature, humidity, temperature - 5, temperature - 3};
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        DmmValue value;
        value.value = values[quantity];
        reading->setValue(quantity, value);
    }
    return reading;
}

}

class TestDataModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headersWithoutRows();
    void otherRolesAreInvalid();
    void cells_data();
    void cells();
    void unitChangeReachesEveryTemperatureCell();
    void appendAnnouncesOneRow();
    void setReadingsOnFilledModelKeepsViewsInStep();
    void clearReadingsOnEmptyModelIsSilent();

private:
    FakeMyDmm dmm;
    FakeDisplayUnit unit;
    std::vector<std::unique_ptr<DmmData>> readings;
    std::unique_ptr<DataModel> model;
};

void TestDataModel::init()
{
    unit = FakeDisplayUnit();
    unit.dmm = &dmm;
    model = std::make_unique<DataModel>(&unit);
    readings.clear();
    const QDateTime start(QDate(2024, 3, 5), QTime(8, 30, 0));
    QList<DmmData *> rows;
    for (int i = 0; i < 8; ++i) {
        readings.emplace_back(makeReading(20.0 + i, 40.0 + i, start.addSecs(i)));
        rows.append(readings.back().get());
    }
    // A record read back from the logger: its own number and logger time.
    readings.back()->setStore(true);
    readings.back()->setStoreNo(412);
    readings.back()->setStoreTime(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    model->setReadings(rows);
}

void TestDataModel::cleanup()
{
    model.reset();
    readings.clear();
}

void TestDataModel::headersWithoutRows()
{
    DataModel empty(&unit);
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.columnCount(), 6);
    const QStringList expected = {"NO.", "Time", "Temperature", "Humidity", "Dew Point", "Wet Bulb"};
    for (int section = 0; section < 6; ++section)
        QCOMPARE(empty.headerData(section, Qt::Horizontal).toString(), expected.at(section));
}

void TestDataModel::otherRolesAreInvalid()
{
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QVERIFY(!model->headerData(6, Qt::Horizontal, Qt::DisplayRole).isValid());
    const QModelIndex cell = model->index(0, 2);
    QVERIFY(!model->data(cell, Qt::EditRole).isValid());
    QVERIFY(!model->data(cell, Qt::ToolTipRole).isValid());
    QCOMPARE(model->data(cell, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!model->data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model->index(8, 0).isValid());
}

void TestDataModel::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("live number is row + 1") << 6 << 0 << QVariant(7);
    QTest::newRow("stored record keeps its number") << 7 << 0 << QVariant(412);
    QTest::newRow("live time is the sample time") << 0 << 1 << QVariant("2024-03-05 08:30:00");
    QTest::newRow("stored time is the logger time") << 7 << 1 << QVariant("2023-12-31 23:59:58");
    QTest::newRow("temperature with sign") << 0 << 2 << QVariant("20.0 \u2103");
    QTest::newRow("humidity in %RH") << 1 << 3 << QVariant("41.0 %RH");
    QTest::newRow("dew point with sign") << 0 << 4 << QVariant("15.0 \u2103");
    QTest::newRow("wet bulb with sign") << 0 << 5 << QVariant("17.0 \u2103");
}

void TestDataModel::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, expected);
    const QVariant actual = model->data(model->index(row, column));
    QCOMPARE(actual.toString(), expected.toString());
    if (column == 0)
        QCOMPARE(actual.userType(), int(QMetaType::Int));
}

void TestDataModel::unitChangeReachesEveryTemperatureCell()
{
    unit.unit = 1;
    unit.unitText = QStringLiteral("\u2109");
    QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("68.0 \u2109"));
    QCOMPARE(model->data(model->index(0, 3)).toString(), QStringLiteral("40.0 %RH"));
    QCOMPARE(model->data(model->index(0, 4)).toString(), QStringLiteral("59.0 \u2109"));
    QCOMPARE(model->data(model->index(0, 5)).toString(), QStringLiteral("62.6 \u2109"));

    // Nothing is cached: every request asks the plug-in.
    const long long before = dmm.conversions;
    model->data(model->index(0, 2));
    model->data(model->index(0, 2));
    QCOMPARE(dmm.conversions, before + 2);
}

void TestDataModel::appendAnnouncesOneRow()
{
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    DmmData extra;
    QCOMPARE(model->appendReading(&extra), 9);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 8);
    QCOMPARE(inserted.at(0).at(2).toInt(), 8);
    QCOMPARE(model->data(model->index(8, 0)).toInt(), 9);
    model->clearReadings();
}

void TestDataModel::setReadingsOnFilledModelKeepsViewsInStep()
{
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    const QList<DmmData *> two = {readings[0].get(), readings[1].get()};
    QCOMPARE(model->setReadings(two), 2);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 1);

    QCOMPARE(model->setReadings({}), 2);
    QCOMPARE(inserted.count(), 1);
}

void TestDataModel::clearReadingsOnEmptyModelIsSilent()
{
    model->clearReadings();
    QCOMPARE(model->rowCount(), 0);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    model->clearReadings();
    QCOMPARE(removed.count(), 0);
}

QTEST_GUILESS_MAIN(TestDataModel)
#include "tst_datamodel.moc"
