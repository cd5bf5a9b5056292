#include "export/importrows.h"

#include <QtTest>

using Row = QVector<QVariant>;
using Rows = QVector<Row>;

const QString celsius(QChar(0x2103));
const QString fahrenheit(QChar(0x2109));

class TestImportRows : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void stopsAtShortRow_data();
    void stopsAtShortRow();
};

void TestImportRows::values_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<int>("storeNo");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QVector<double>>("values");

    const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 9));
    QTest::newRow("celsius, date-time cell")
        << Row{3, t, "21.5 " + celsius, "40.2 %RH", "7.6 " + celsius, "-3.9 " + celsius}
        << 3 << t << QVector<double>{21.5, 40.2, 7.6, -3.9};
    QTest::newRow("fahrenheit converted, humidity not")
        << Row{1.0, t, "86.0 " + fahrenheit, "86.0 %RH", "50.0 " + fahrenheit, "-4.0 " + fahrenheit}
        << 1 << t << QVector<double>{30.0, 86.0, 10.0, -20.0};
    QTest::newRow("time as text")
        << Row{2, "2023-12-31 23:59:59", "1 " + celsius, "2 %RH", "3 " + celsius, "4 " + celsius}
        << 2 << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << QVector<double>{1, 2, 3, 4};
    QTest::newRow("unreadable time and numbers give invalid and 0")
        << Row{"x", "yesterday", "warm" + celsius, "n/a%RH", "--" + celsius, "?" + celsius}
        << 0 << QDateTime() << QVector<double>{0, 0, 0, 0};
    QTest::newRow("unit of dew point and wet bulb not examined")
        << Row{5, t, "68.0 " + fahrenheit, "50 %RH", "50.0 " + celsius, "50.0 " + fahrenheit}
        << 5 << t << QVector<double>{20.0, 50.0, 10.0, 10.0};
    QTest::newRow("fahrenheit dew point under a celsius temperature stays")
        << Row{5, t, "20.0 " + celsius, "50 %RH", "50.0 " + fahrenheit, "50.0 " + fahrenheit}
        << 5 << t << QVector<double>{20.0, 50.0, 50.0, 50.0};
    // A sheet edited in a spreadsheet program holds plain numbers: no
    // character of them is a unit.
    QTest::newRow("number cells taken whole")
        << Row{4.0, t, 25.5, 45.2, 9.3, -13.8} << 4 << t << QVector<double>{25.5, 45.2, 9.3, -13.8};
    QTest::newRow("integer number cells") << Row{4, t, 25, 45, 9, 13} << 4 << t << QVector<double>{25, 45, 9, 13};
    QTest::newRow("texts without unit taken whole")
        << Row{6, t, "25.5", " 45.2 ", "9.3", "13.8"} << 6 << t << QVector<double>{25.5, 45.2, 9.3, 13.8};
    QTest::newRow("number cell mixed with unit texts")
        << Row{4.0, t, "20 " + celsius, "50 %RH", "9.3 " + celsius, 13.8}
        << 4 << t << QVector<double>{20.0, 50.0, 9.3, 13.8};
    QTest::newRow("units without space")
        << Row{7, t, "21.5" + celsius, "40.2%RH", "7.6" + celsius, "-3.9" + celsius}
        << 7 << t << QVector<double>{21.5, 40.2, 7.6, -3.9};
    QTest::newRow("degree sign and letter, as other programs write")
        << Row{8, t, "21.5 \u00B0C", "40.2 %RH", "7.6\u00B0C", "-3.9 \u00B0C"}
        << 8 << t << QVector<double>{21.5, 40.2, 7.6, -3.9};
    QTest::newRow("degree sign and F converted")
        << Row{9, t, "86.0 \u00B0F", "55 %RH", "50.0\u00B0F", "-4.0 \u00B0F"}
        << 9 << t << QVector<double>{30.0, 55.0, 10.0, -20.0};
    QTest::newRow("fahrenheit temperature converts number cells")
        << Row{9, t, "86.0 " + fahrenheit, 55, 50.0, -4} << 9 << t << QVector<double>{30.0, 55.0, 10.0, -20.0};
    QTest::newRow("a number temperature is celsius")
        << Row{9, t, 86.0, 55, "50.0 " + fahrenheit, "-4.0 " + fahrenheit}
        << 9 << t << QVector<double>{86.0, 55.0, 50.0, -4.0};
    QTest::newRow("other endings are not cut off")
        << Row{10, t, "25.5 K", "45.2 %", "9.3 C", "13.8 RH"}
        << 10 << t << QVector<double>{0, 0, 0, 0};
}

void TestImportRows::values()
{
    QFETCH(Row, row);
    QFETCH(int, storeNo);
    QFETCH(QDateTime, time);
    QFETCH(QVector<double>, values);

    // The first row is the header and skipped, whatever it holds.
    const ImportedRows result = parseImportedRows(Rows{row, row});
    QVERIFY(!result.shortRow);
    QCOMPARE(result.readings.size(), 1);
    const ImportedReading &r = result.readings.first();
    QCOMPARE(r.storeNo, storeNo);
    QCOMPARE(r.time, time);
    QCOMPARE(r.temperature, values[0]);
    QCOMPARE(r.humidity, values[1]);
    QCOMPARE(r.dewPoint, values[2]);
    QCOMPARE(r.wetBulb, values[3]);
}

void TestImportRows::stopsAtShortRow_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("readings");
    QTest::addColumn<bool>("shortRow");

    const Row header{"No.", "Time", "Temperature", "Humidity", "Dew Point", "Wet Bulb"};
    const Row good{1, "2024-01-01 00:00:00", "1 " + celsius, "2 %RH", "3 " + celsius, "4 " + celsius};
    Row trailingEmpty = good;
    trailingEmpty[5] = QVariant();
    Row emptyText = good;
    emptyText[5] = QString();

    QTest::newRow("no rows") << Rows{} << 0 << false;
    QTest::newRow("header only") << Rows{header} << 0 << false;
    QTest::newRow("five-column range") << Rows{header, good.mid(0, 5), good} << 0 << true;
    QTest::newRow("five cells after two readings")
        << Rows{header, good, good, good.mid(0, 5), good} << 2 << true;
    QTest::newRow("empty cell inside the range reads as a value")
        << Rows{header, good, good, trailingEmpty, good} << 4 << false;
    QTest::newRow("empty text reads as a value") << Rows{header, good, emptyText} << 2 << false;
    QTest::newRow("wider range is fine") << Rows{header, good + Row{"extra"}} << 1 << false;
}

void TestImportRows::stopsAtShortRow()
{
    QFETCH(Rows, rows);
    QFETCH(int, readings);
    QFETCH(bool, shortRow);

    const ImportedRows result = parseImportedRows(rows);
    QCOMPARE(result.readings.size(), readings);
    QCOMPARE(result.shortRow, shortRow);
}

QTEST_APPLESS_MAIN(TestImportRows)
#include "tst_importrows.moc"
