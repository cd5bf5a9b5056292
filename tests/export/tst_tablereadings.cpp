// Tables of other programs read by column names, their times, numbers and
// units, and the files refused: each case a small CSV, read as the import
// reads it. The zone is Europe/Berlin, so summer time changes can be tried.
#include "export/csvreader.h"
#include "export/tableimport.h"
#include "export/tablereadings.h"
#include "fakemydmm.h"
#include "importbytes.h"

#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <ctime>

namespace {

const QByteArray ours = "No.,Time,Temperature (\xE2\x84\x83),Humidity (%RH),Dew Point (\xE2\x84\x83),Wet Bulb (\xE2\x84\x83)\r\n";
const QByteArray plainHeader = "No.,Time,Temperature,Humidity,Dew Point,Wet Bulb\n";


qint64 at(const char *isoWithOffset)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(isoWithOffset), Qt::ISODateWithMs);
    Q_ASSERT(time.isValid());
    return time.toMSecsSinceEpoch();
}

using Values = QVector<double>;
const double none = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestTableReadings : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void repeatedHourKeepsRowOrder();
    void rowLongerThanBoundStops();
    void notRegularFilesRefused();
    void cellNumbers_data();
    void cellNumbers();
};

void TestTableReadings::tables_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("readings");
    // The first reading's instant and values (℃, %RH; NaN = no value).
    QTest::addColumn<qint64>("time");
    QTest::addColumn<Values>("values");
    // A line the message holds (after its first line).
    QTest::addColumn<QString>("says");

    const int imported = TableImport::Imported;
    const int refused = TableImport::Refused;
    const int stopped = TableImport::Stopped;
    const qint64 t = at("2024-03-01T12:30:05+01:00");
    const Values v{21.5, 45.2, 9.2, 14.4};
    const QByteArray row = "1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n";

    // Layouts.
    QTest::newRow("this program's own") << ours + row << imported << 1 << t << v << "";
    QTest::newRow("pandas index column")
        << QByteArray(",No.,Time,Temperature (\xE2\x84\x83),Humidity (%RH),Dew Point (\xE2\x84\x83),Wet Bulb (\xE2\x84\x83)\n"
                      "0,1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n")
        << imported << 1 << t << v << "";
    QTest::newRow("columns in another order")
        << QByteArray("Time,Wet Bulb,Humidity,Temperature,No.,Dew Point\n2024-03-01 12:30:05,14.4,45.2,21.5,1,9.2\n")
        << imported << 1 << t << v << "";
    QTest::newRow("an extra column in the middle")
        << QByteArray("No.,Time,Location,Temperature,Humidity,Dew Point,Wet Bulb\n1,2024-03-01 12:30:05,Lab,21.5,45.2,9.2,14.4\n")
        << imported << 1 << t << v << "";
    QTest::newRow("title line and a blank row above the header")
        << QByteArray("Logger export\n\n") + plainHeader + row << imported << 1 << t << v << "";
    QTest::newRow("names in any case and spacing, units in brackets")
        << QByteArray("TIMESTAMP,temp [\xC2\xB0""C],RH,dew_point,WetBulb\n2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n")
        << imported << 1 << t << v << "";
    QTest::newRow("Chinese names, full-width brackets")
        << QByteArray("\xE6\x97\xB6\xE9\x97\xB4,\xE6\xB8\xA9\xE5\xBA\xA6\xEF\xBC\x88\xE2\x84\x83\xEF\xBC\x89,"
                      "\xE6\xB9\xBF\xE5\xBA\xA6,\xE9\x9C\xB2\xE7\x82\xB9,\xE6\xB9\xBF\xE7\x90\x83\xE6\xB8\xA9\xE5\xBA\xA6\n"
                      "2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n")
        << imported << 1 << t << v << "";
    QTest::newRow("only time and temperature")
        << QByteArray("Date Time,Temperature\n2024-03-01 12:30:05,21.5\n") << imported << 1 << t
        << Values{21.5, none, none, none} << "";
    QTest::newRow("no header: by position, first row skipped")
        << QByteArray("1,2024-03-01 12:30:04,1,2,3,4\n") + row << imported << 1 << t << v << "";
    QTest::newRow("header only") << ours << imported << 0 << qint64(0) << Values{} << "";

    // Numbers and units.
    QTest::newRow("quoted decimal commas, comma separated")
        << plainHeader + "1,2024-03-01 12:30:05,\"21,5\",\"45,2\",\"9,2\",\"14,4\"\n" << imported << 1 << t << v << "";
    QTest::newRow("semicolons and decimal commas")
        << QByteArray("No.;Time;Temperature;Humidity;Dew Point;Wet Bulb\n1;2024-03-01 12:30:05;21,5;45,2;9,2;14,4\n")
        << imported << 1 << t << v << "";
    QTest::newRow("empty, NaN, - and n/a are no values")
        << plainHeader + "1,2024-03-01 12:30:05,,NaN,-,n/a\n" << imported << 1 << t
        << Values{none, none, none, none} << "";
    QTest::newRow("fahrenheit in the title")
        << QByteArray("No.,Time,Temperature (\xE2\x84\x89),Humidity (%),Dew Point (\xC2\xB0""F),Wet Bulb (F)\n"
                      "1,2024-03-01 12:30:05,86,45.2,50,68\n")
        << imported << 1 << t << Values{30, 45.2, 10, 20} << "";
    QTest::newRow("fahrenheit in the temperature cell carries to plain dew point and wet bulb")
        << plainHeader + "1,2024-03-01 12:30:05,86.0 \xE2\x84\x89,45.2 %RH,50,68\n" << imported << 1 << t
        << Values{30, 45.2, 10, 20} << "";
    QTest::newRow("unit after the name")
        << QByteArray("Time,Temperature \xC2\xB0""F,RH %\n2024-03-01 12:30:05,86,45.2\n") << imported << 1 << t
        << Values{30, 45.2, none, none} << "";
    QTest::newRow("unknown unit refused")
        << QByteArray("Time,Temperature (K)\n2024-03-01 12:30:05,294.65\n") << refused << 0 << qint64(0) << Values{}
        << "\"Temperature (K)\" gives its unit as \"K\"";
    QTest::newRow("no time column refused")
        << QByteArray("No.,Temperature,Humidity\n1,21.5,45.2\n") << refused << 0 << qint64(0) << Values{}
        << "none of them is a time column";
    QTest::newRow("no temperature column refused")
        << QByteArray("Time,Humidity\n2024-03-01 12:30:05,45.2\n") << refused << 0 << qint64(0) << Values{}
        << "none of them is a temperature column";
    QTest::newRow("inf stops at its row and column")
        << plainHeader + row + "2,2024-03-01 12:30:06,inf,45.2,9.2,14.4\n" << stopped << 1 << t << v
        << "Row 3, column \"Temperature\": \"inf\" is no temperature";
    QTest::newRow("1e308 is out of range")
        << plainHeader + row + "2,2024-03-01 12:30:06,1e308,45.2,9.2,14.4\n" << stopped << 1 << t << v
        << "Row 3, column \"Temperature\": 1e308 is outside";
    QTest::newRow("humidity above 100 % with a margin")
        << plainHeader + row + "2,2024-03-01 12:30:06,21.5,145.2,9.2,14.4\n" << stopped << 1 << t << v
        << "column \"Humidity\": 145.2 is outside";
    QTest::newRow("hexadecimal is no number")
        << plainHeader + row + "2,2024-03-01 12:30:06,21.5,45.2,0x1p3,14.4\n" << stopped << 1 << t << v
        << "column \"Dew Point\": \"0x1p3\" is no temperature";
    QTest::newRow("a bad value in the first row refuses the file")
        << plainHeader + "1,2024-03-01 12:30:05,nan%RH,45.2,9.2,14.4\n" << refused << 0 << qint64(0) << Values{}
        << "Row 2, column \"Temperature\"";
    QTest::newRow("short row keeps the rows before")
        << plainHeader + row + "2,2024-03-01 12:30:06,1,2,3\n" << stopped << 1 << t << v << "Row 3 has 5 cells";

    // Times.
    QTest::newRow("ISO with T") << plainHeader + "1,2024-03-01T12:30:05,21.5,45.2,9.2,14.4\n" << imported << 1 << t
                                << v << "";
    QTest::newRow("ISO with an offset, to local time")
        << plainHeader + "1,2024-03-01T13:30:05+02:00,21.5,45.2,9.2,14.4\n" << imported << 1 << t << v << "";
    QTest::newRow("ISO in UTC") << plainHeader + "1,2024-03-01T11:30:05Z,21.5,45.2,9.2,14.4\n" << imported << 1 << t
                                << v << "";
    QTest::newRow("fractional seconds")
        << plainHeader + "1,2024-03-01 12:30:05.250,21.5,45.2,9.2,14.4\n" << imported << 1
        << at("2024-03-01T12:30:05.250+01:00") << v << "";
    QTest::newRow("yyyy/MM/dd of ssconvert") << plainHeader + "1,2024/03/01 12:30:05,21.5,45.2,9.2,14.4\n" << imported
                                             << 1 << t << v << "";
    QTest::newRow("dd.MM.yyyy") << plainHeader + "1,01.03.2024 12:30:05,21.5,45.2,9.2,14.4\n" << imported << 1 << t
                                << v << "";
    QTest::newRow("epoch seconds by size") << plainHeader + "1,1709292605,21.5,45.2,9.2,14.4\n" << imported << 1 << t
                                           << v << "";
    QTest::newRow("epoch milliseconds by name")
        << QByteArray("Epoch (ms),Temperature\n1709292605000,21.5\n") << imported << 1 << t
        << Values{21.5, none, none, none} << "";
    QTest::newRow("spreadsheet serial") << plainHeader + "1,45352.52089120370,21.5,45.2,9.2,14.4\n" << imported << 1
                                        << t << v << "";
    QTest::newRow("day first, decided by a day above 12")
        << plainHeader + "1,01/03/2024 12:30:05,21.5,45.2,9.2,14.4\n2,13/03/2024 12:30:05,21.5,45.2,9.2,14.4\n"
        << imported << 2 << t << v << "";
    QTest::newRow("month first, decided by a day above 12")
        << plainHeader + "1,03/01/2024 12:30:05,21.5,45.2,9.2,14.4\n2,03/13/2024 12:30:05,21.5,45.2,9.2,14.4\n"
        << imported << 2 << t << v << "";
    QTest::newRow("day and month undecided refused")
        << plainHeader + "1,01/03/2024 12:30:05,21.5,45.2,9.2,14.4\n" << refused << 0 << qint64(0) << Values{}
        << "could be day/month or month/day";
    QTest::newRow("unreadable and empty times left out, counted")
        << plainHeader + "1,yesterday,1,2,3,4\n2,,1,2,3,4\n" + row << imported << 1 << t << v
        << "2 row(s) left out: their time could not be read (the first in row 2).";
    QTest::newRow("impossible times left out, counted")
        << plainHeader + "1,0000-01-01 00:00:00,1,2,3,4\n2,2023-02-29 00:00:00,1,2,3,4\n3,2024-03-01 24:00:00,1,2,3,4\n"
               + row
        << imported << 1 << t << v << "3 row(s) left out: their time does not exist (the first in row 2).";
    QTest::newRow("rows out of order sorted, and said")
        << plainHeader + "2,2024-03-01 12:30:06,1,2,3,4\n" + row << imported << 2 << t << v
        << "imported sorted by time";
    QTest::newRow("the spring gap left out, said")
        << plainHeader + "1,2026-03-29 02:30:00,1,2,3,4\n" + row << imported << 1 << t << v
        << "hour skipped when summer time begins (the first at 2026-03-29 02:30:00)";
}

void TestTableReadings::tables()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(int, readings);
    QFETCH(qint64, time);
    QFETCH(Values, values);
    QFETCH(QString, says);

    // Rows split at any block boundary read alike.
    for (int blockSize : {16, 37, 1 << 20}) {
        const TableImport result = importCsvBytes(bytes, blockSize);
        const QString message = importMessage(result);
        QVERIFY2(result.outcome == outcome, qPrintable(message));
        QCOMPARE(result.readings.size(), size_t(readings));
        const QStringList lines = message.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), outcome == TableImport::Imported ? QStringLiteral("The data is imported successfully.")
                                                                       : QStringLiteral("The datas is imported failed."));
        if (says.isEmpty())
            QCOMPARE(lines.size(), 1);
        else
            QVERIFY2(message.contains(says), qPrintable(message));
        if (readings == 0)
            continue;
        const Reading &first = result.readings.front();
        QCOMPARE(first.msecs, time);
        for (int q = 0; q < QuantityCount; ++q) {
            if (std::isnan(values[q]))
                QVERIFY2(std::isnan(first.values[q]), qPrintable(QString::number(first.values[q])));
            else
                QVERIFY2(std::fabs(first.values[q] - values[q]) < 1e-9, qPrintable(QString::number(first.values[q])));
        }
    }
}

// The autumn change: 02:00-02:50 twice, written without an offset. Each
// repeated time is the one that keeps the rows in order.
void TestTableReadings::repeatedHourKeepsRowOrder()
{
    QByteArray bytes = plainHeader;
    QDateTime utc(QDate(2026, 10, 24), QTime(23, 30), Qt::UTC); // 01:30 CEST
    const int rows = 16;
    for (int r = 0; r < rows; ++r) {
        const QDateTime local = utc.addSecs(600 * r).toLocalTime();
        bytes += QByteArray::number(r + 1) + ',' + local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1()
            + ",20,50,9,14\n";
    }
    QVERIFY(bytes.contains("2026-10-25 02:00:00,20"));
    QCOMPARE(bytes.count("2026-10-25 02:10:00"), 2);
    const TableImport result = importCsvBytes(bytes);
    QCOMPARE(result.outcome, TableImport::Imported);
    QCOMPARE(result.notes, QStringList());
    QCOMPARE(result.readings.size(), size_t(rows));
    for (int r = 0; r < rows; ++r)
        QCOMPARE(result.readings.at(size_t(r)).msecs, utc.addSecs(600 * r).toMSecsSinceEpoch());
}

// A row past 1 MB is refused with its number, not read into a buffer
// that grows without end.
void TestTableReadings::rowLongerThanBoundStops()
{
    const QByteArray row = "1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n";
    const QByteArray huge = "2,2024-03-01 12:30:06," + QByteArray(2 << 20, '7') + ",45.2,9.2,14.4\n";
    for (const QByteArray &bytes : {plainHeader + row + huge + row, huge}) {
        const TableImport result = importCsvBytes(bytes, 1 << 16);
        QVERIFY(importMessage(result).contains(QLatin1String("is longer than 1 MB")));
        QCOMPARE(result.readings.size(), size_t(bytes.startsWith("No.") ? 1 : 0));
    }
}

void TestTableReadings::notRegularFilesRefused()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("x.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FakeMyDmm dmm;
    for (const QString &path : {fifo, dir.path(), dir.filePath(QStringLiteral("missing.csv"))}) {
        const TableImport result = importTable(path, &dmm);
        QCOMPARE(result.outcome, TableImport::Refused);
        QVERIFY(result.reason.contains(path));
    }
}

// Value cells are read inline as an integer over a power of ten while that
// is exact; past its limits, and for anything else, as before: the same
// double as Qt's conversion, to the bit.
void TestTableReadings::cellNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");

    const int value = CellNumber::Value;
    QTest::newRow("tenths") << QByteArray("-12.3") << value;
    QTest::newRow("negative zero keeps its sign") << QByteArray("-0") << value;
    QTest::newRow("sign and point alone") << QByteArray("+.5") << value;
    QTest::newRow("point last") << QByteArray("5.") << value;
    QTest::newRow("15 significant digits") << QByteArray("123456789.012345") << value;
    QTest::newRow("18 significant digits") << QByteArray("89146200212.0104399") << value;
    QTest::newRow("leading zeros are not significant") << QByteArray("0000000000000000000000012.5") << value;
    QTest::newRow("22 decimals") << QByteArray("0.0000000000000000000001") << value;
    QTest::newRow("23 decimals") << QByteArray("0.00000000000000000000001") << value;
    QTest::newRow("63 characters") << QByteArray(60, '0') + "1.5" << value;
    QTest::newRow("64 characters") << QByteArray(61, '0') + "1.5" << int(CellNumber::NotANumber);
    QTest::newRow("spaces around") << QByteArray(" 21.5\t") << value;
    QTest::newRow("two points") << QByteArray("1.2.3") << int(CellNumber::NotANumber);
    QTest::newRow("point alone") << QByteArray(".") << int(CellNumber::NotANumber);
    QTest::newRow("dash") << QByteArray("-") << int(CellNumber::NoValue);
}

void TestTableReadings::cellNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    const CellNumber read = readCellNumber(text.constData(), text.size());
    QCOMPARE(int(read.kind), kind);
    if (kind != CellNumber::Value)
        return;
    const double expected = text.trimmed().toDouble();
    QVERIFY2(std::memcmp(&read.number, &expected, sizeof expected) == 0,
             qPrintable(QString::number(read.number, 'g', 17) + " != " + QString::number(expected, 'g', 17)));
}

int main(int argc, char *argv[])
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    TestTableReadings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tablereadings.moc"
