// The .xlsx and CSV exports read by independent readers (openpyxl, Python's
// csv module, pandas), and the CSV reader with the variants other programs
// write.
#include "data/datamodel.h"
#include "data/itemdata.h"
#include "data/reading.h"
#include "export/csvreader.h"
#include "export/csvwriter.h"
#include "export/tableimport.h"
#include "export/xlsxwriter.h"
#include "fakemydmm.h"
#include "importbytes.h"
#include "stopat.h"
#include "summarysheetcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// An absolute path, so the interpreter found first on PATH plays no part. initTestCase and runDump
// start the same one, so what was checked at the start holds for the later dumps too.
const QString python = QStringLiteral("/usr/bin/python3");
const QString celsius(QChar(0x2103));
const QString fahrenheit(QChar(0x2109));

// The scripts and fixtures are found through the environment. With HB752_SOURCE_DIR unset the
// result is "/tests/export" at the file system's root, and the scripts fail to start there rather
// than being looked for elsewhere.
QString sourceDir()
{
    return qEnvironmentVariable("HB752_SOURCE_DIR") + QStringLiteral("/tests/export");
}

// Runs one of the Python readers on a file and takes the JSON object it prints. A reader that
// can't start, exits with an error or takes over two minutes gives an empty object, so callers
// check isEmpty() before looking at values; a missing key would otherwise read as 0 or an empty
// text.
QJsonObject runDump(const QString &script, const QString &path)
{
    QProcess dump;
    dump.start(python, {sourceDir() + QLatin1Char('/') + script, path});
    if (!dump.waitForFinished(120000) || dump.exitCode() != 0) {
        // Standard error is read apart from standard output, so a warning printed by a Python
        // library can't spoil the JSON.
        qWarning().noquote() << dump.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
}

// A file that can't be opened gives the same empty array as an empty one. Comparing with a text
// that isn't empty therefore fails for a missing file as well.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reading table over readings of its own, in ℃ or ℉.
class Table
{
public:
    explicit Table(int unit = 0)
        : item(QStringLiteral("Measure1"), ItemData::LiveItem)
        , model(&displayUnit)
    {
        // The unit is that of the display alone. Unit 1 leaves the readings in ℃ and changes what
        // the model and the writers show.
        displayUnit.setDevice(&dmm);
        displayUnit.setUnit(tempUnitFromCode(unit));
        model.setItem(&item);
    }

    // Takes temperature, humidity, dew point and wet bulb in the order of the quantity indexes.
    // The three temperatures are in ℃ whatever unit the table shows, since the tests expect 21.5
    // to come out as 70.7 in ℉.
    void add(const QDateTime &time, double t, double h, double d, double w)
    {
        Reading reading;
        reading.setDisplayTime(time);
        // The loop below runs to QuantityCount over these four values, so a fifth quantity would
        // need a fifth value here.
        const double values[] = {t, h, d, w};
        for (int q = 0; q < QuantityCount; ++q)
            reading.setValue(q, dmm.makeValue(values[q], q, 0));
        // The item holds the readings and the model is told of them afterwards. Without the second
        // call the model's rows would lag behind the item the writers read, and tests comparing
        // the two would look at missing cells.
        item.append(reading);
        model.appendReadings();
    }

    // Members are constructed in this order and destroyed in reverse. The model holds pointers to
    // displayUnit and item, and displayUnit one to dmm, so each must be declared before what
    // points to it.
    FakeMyDmm dmm;
    DisplayUnit displayUnit;
    ItemData item;
    DataModel model;
};

// A file is read in blocks; rows, quotes, line ends and characters split
// at every place read alike. The buffer holds at least 16 bytes.
const int blockSizes[] = {16, 17, 19, 23, 29, 31, 37, 64, 1 << 20};

// Two seconds before the end of a leap day, so that adding 3 seconds gives 2024-03-01 00:00:01,
// and the exports have to cross both midnight and 29 February.
const QDateTime firstTime(QDate(2024, 2, 29), QTime(23, 59, 58));


// The three readings many tests share, and whose texts and times they spell out; changing one
// means changing those expectations. They cover an ordinary reading, values below zero with a
// three-digit humidity, and values at or near zero beside -40, which is the same in ℃ and ℉.
void fillThree(Table &table)
{
    table.add(firstTime, 21.5, 45.2, 9.2, 14.4);
    table.add(firstTime.addSecs(3), -18.5, 100, -25.0, -19.0);
    table.add(firstTime.addSecs(61), 0, 0.1, -40.0, 0.05);
}

} // namespace

// Qt Test runs the private slots in the order declared, each once for every row its _data slot
// adds. initTestCase comes first and settles whether the tables of other programs exist; the tests
// that need them skip when otherTables is empty. The export tests each build a Table, write it,
// and compare the file with expected texts, with the model's cells or with what Python reads.
class TestTableFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void xlsxReadByOpenpyxl_data();
    void xlsxReadByOpenpyxl();
    void xlsxSummarySheet();
    void xlsxTimeCells_data();
    void xlsxTimeCells();
    void xlsxTooManyRowsWritesNothing();
    void csvExactText();
    void csvRowsAreTheTablesTexts();
    void csvReadByPythonAndPandas();
    void cancelledOrFailedExportKeepsOldFile_data();
    void cancelledOrFailedExportKeepsOldFile();
    void itemEmptiedDuringExportLeavesLaterRowsEmpty_data();
    void itemEmptiedDuringExportLeavesLaterRowsEmpty();

    void csvVariants_data();
    void csvVariants();
    void csvNumbersAsQtReadsThem_data();
    void csvNumbersAsQtReadsThem();
    void csvNotATable_data();
    void csvNotATable();
    void csvMalformedRowKeepsRowsBefore_data();
    void csvMalformedRowKeepsRowsBefore();
    void csvExportReadsBack();
    void csvRowsAtMost_data();
    void csvRowsAtMost();

    void otherProgramsReadBack_data();
    void otherProgramsReadBack();
    void hostileWorkbooksRefused_data();
    void hostileWorkbooksRefused();
    void fuzzFindingsReadWithoutHarm_data();
    void fuzzFindingsReadWithoutHarm();

private:
    // Shared by the whole run and removed with its contents at the end, the tables under
    // otherTables included. Tests use file names of their own in it, so that one doesn't read what
    // another wrote.
    QTemporaryDir dir;
    // Tables of openpyxl and pandas; empty when python3 lacks them.
    QString otherTables;
};

void TestTableFiles::initTestCase()
{
    // A failure here stops the run before the first test, as nearly all of them write into this
    // folder.
    QVERIFY(dir.isValid());
    otherTables = dir.filePath(QStringLiteral("other"));
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(python, {sourceDir() + QStringLiteral("/make_other_tables.py"), otherTables});
    // Not a failure of the run: without the Python packages just the tests that need these tables
    // are skipped. The script's output goes to the log to tell why.
    if (!make.waitForFinished(120000) || make.exitCode() != 0) {
        qWarning().noquote() << make.readAll();
        // The path is set before the script runs, so it has to be cleared again; an empty path is
        // what the later tests take as "no tables".
        otherTables.clear();
    }
}

void TestTableFiles::xlsxReadByOpenpyxl_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("sign");
    // The first reading's four quantities as displayed, rounded to one decimal: 9.2 ℃ is 48.56 ℉
    // and shown as 48.6, 14.4 ℃ is 57.92 ℉ and shown as 57.9.
    QTest::addColumn<QVariantList>("firstValues");
    QTest::newRow("celsius") << 0 << celsius << QVariantList{21.5, 45.2, 9.2, 14.4};
    // The numbers are in the unit the table shows.
    QTest::newRow("fahrenheit") << 1 << fahrenheit << QVariantList{70.7, 45.2, 48.6, 57.9};
}

void TestTableFiles::xlsxReadByOpenpyxl()
{
    QFETCH(int, unit);
    QFETCH(QString, sign);
    QFETCH(QVariantList, firstValues);
    Table table(unit);
    fillThree(table);
    // The unit is part of the name, so the two data rows write separate files.
    const QString path = dir.filePath(QStringLiteral("readings-%1.xlsx").arg(unit));
    QString error;
    QCOMPARE(XlsxWriter::write(path, table.item, table.displayUnit, TaskObserver::quiet(), &error),
             TableExport::Result::Ok);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QJsonObject book = runDump(QStringLiteral("dump_xlsx.py"), path);
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
    QCOMPARE(book.value("sheets").toInt(), 1);
    // The title row and three readings.
    QCOMPARE(book.value("rows").toInt(), 4);
    QCOMPARE(book.value("columns").toInt(), 6);
    // A2 as the first cell that scrolls keeps the title row in view.
    QCOMPARE(book.value("freeze").toString(), QStringLiteral("A2"));

    // A list of rows, each a list of cells, each cell a triple of kind, value and number format.
    // Row 0 holds the titles.
    const QJsonArray cells = book.value("cells").toArray();
    const QStringList titles{"No.", "Time", "Temperature (" + sign + ")", "Humidity (%RH)", "Dew Point (" + sign + ")",
                             "Wet Bulb (" + sign + ")"};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(cells.at(0).toArray().at(c).toArray().at(1).toString(), titles.at(c));

    const QStringList times{"2024-02-29 23:59:58", "2024-03-01 00:00:01", "2024-03-01 00:00:59"};
    // r counts sheet rows from the first below the titles. It is thus also the number expected in
    // the first column, while the model's row is r - 1.
    for (int r = 1; r <= 3; ++r) {
        const QJsonArray row = cells.at(r).toArray();
        QCOMPARE(row.at(0).toArray().at(0).toString(), QStringLiteral("n"));
        QCOMPARE(row.at(0).toArray().at(1).toInt(), r);
        QCOMPARE(row.at(1).toArray().at(0).toString(), QStringLiteral("d"));
        QCOMPARE(row.at(1).toArray().at(1).toString(), times.at(r - 1));
        QCOMPARE(row.at(1).toArray().at(2).toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
        for (int c = 2; c < 6; ++c) {
            const QJsonArray cell = row.at(c).toArray();
            QCOMPARE(cell.at(0).toString(), QStringLiteral("n"));
            // Column 3 is the humidity, which keeps %RH in either unit of temperature.
            const QString unitText = c == 3 ? QStringLiteral("%RH") : sign;
            // The unit stands quoted inside the number format, as in 0.0" ℃". The cell stays a
            // number to calculate with and still shows its unit.
            QCOMPARE(cell.at(2).toString(), QStringLiteral("0.0\" %1\"").arg(unitText));
            // The number is what the table shows, unit apart.
            const QString shown = table.model.index(r - 1, c).data().toString();
            // Formatted again to one decimal, a cell of 100 gives "100.0 %RH", the text of the
            // model's cell.
            QCOMPARE(QString::number(cell.at(1).toDouble(), 'f', 1) + QLatin1Char(' ') + unitText, shown);
        }
    }
    const QJsonArray first = cells.at(1).toArray();
    // The cell holds the rounded number itself, not a finer one hidden by its format: 48.56 in
    // place of 48.6 would fail here, as QCOMPARE forgives only tiny relative differences in
    // doubles.
    for (int c = 2; c < 6; ++c)
        QCOMPARE(first.at(c).toArray().at(1).toDouble(), firstValues.at(c - 2).toDouble());

    // Fitted: the time column is wider than the number column.
    const QJsonObject widths = book.value("widths").toObject();
    // A time such as "2024-02-29 23:59:58" has 19 characters, and a narrower column could not show
    // it whole.
    QVERIFY(widths.value("B").toDouble() >= 19);
    QVERIFY(widths.value("A").toDouble() < widths.value("B").toDouble());
}

void TestTableFiles::xlsxSummarySheet()
{
    Table table;
    fillThree(table);
    const QString path = dir.filePath(QStringLiteral("summary.xlsx"));
    QString error;
    // The same call as for a plain export, with a list of further sheets as the last argument.
    QCOMPARE(XlsxWriter::write(path, table.item, table.displayUnit, TaskObserver::quiet(), &error,
                               {SummarySheetCheck::sample()}),
             TableExport::Result::Ok);

    // The readings stay the first sheet, which the import reads.
    const QJsonObject readings = runDump(QStringLiteral("dump_xlsx.py"), path);
    QCOMPARE(readings.value("rows").toInt(), 4);
    // The same file is read a second time by the check's own reader, which looks at the sheet
    // names and the summary's cells. On failure its reason replaces the text in error.
    const QJsonObject summary = SummarySheetCheck::read(path, &error);
    QVERIFY2(!summary.isEmpty(), qPrintable(error));
    QCOMPARE(summary.value("sheets").toArray(), (QJsonArray{"Sheet1", "Summary"}));
    // An empty text means that the cells match the sample; otherwise it says where they differ,
    // and becomes the failure message.
    const QString difference =
        SummarySheetCheck::difference(summary.value("cells").toArray(), SummarySheetCheck::sample());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTableFiles::xlsxTimeCells_data()
{
    QTest::addColumn<QDateTime>("time");
    // The kind of cell the dump reports: "d" for a date, "s" for text, "e" for the cell of a
    // reading without a time.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    // The 1900 date system has no day for it: the time is kept as text.
    QTest::newRow("before March 1900") << QDateTime(QDate(1899, 6, 1), QTime(1, 2, 3)) << "s" << "1899-06-01 01:02:03";
    // The earliest date that can be a date cell. The 1900 system counts a 29 February 1900 that
    // the calendar doesn't have, so its day numbers agree with the calendar from 1 March on.
    QTest::newRow("first day after 29 February 1900")
        << QDateTime(QDate(1900, 3, 1), QTime(0, 0, 1)) << "d" << "1900-03-01 00:00:01";
    // The table shows whole seconds; a serial with the milliseconds would round up.
    QTest::newRow("milliseconds dropped")
        << QDateTime(QDate(2024, 3, 30), QTime(12, 0, 0, 999)) << "d" << "2024-03-30 12:00:00";
    QTest::newRow("no time") << QDateTime() << "e" << "";
}

void TestTableFiles::xlsxTimeCells()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    Table table;
    table.add(time, 21.5, 45.2, 9.2, 14.4);
    const QString path = dir.filePath(QStringLiteral("time.xlsx"));
    QCOMPARE(XlsxWriter::write(path, table.item, table.displayUnit), TableExport::Result::Ok);
    const QJsonObject book = runDump(QStringLiteral("dump_xlsx.py"), path);
    QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
    // Row 1 is the reading below the titles and column 1 its time.
    const QJsonArray cell = book.value("cells").toArray().at(1).toArray().at(1).toArray();
    QCOMPARE(cell.at(0).toString(), kind);
    QCOMPARE(cell.at(1).toString(), shown);
}

// Uses one reading more than a sheet has room for: the loop runs up to and including maxDataRows.
// Empty readings will do, since the refusal depends on their number.
void TestTableFiles::xlsxTooManyRowsWritesNothing()
{
    const QString path = dir.filePath(QStringLiteral("too-many.xlsx"));
    Table table;
    for (int i = 0; i <= XlsxWriter::maxDataRows; ++i)
        table.item.append(Reading());
    // Told once after the loop rather than per reading, which matters with about a million of
    // them.
    table.model.appendReadings();
    QString error;
    QCOMPARE(XlsxWriter::write(path, table.item, table.displayUnit, TaskObserver::quiet(), &error),
             TableExport::Result::TooManyRows);
    // The message names the rows of a whole sheet, the title row included.
    QVERIFY(error.contains(QLatin1String("1048576")));
    QVERIFY(!QFile::exists(path));
    // The folder is listed with hidden files, to find also a partial file whose name is built from
    // the target's.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("too-many")), QStringList());
}

void TestTableFiles::csvExactText()
{
    // A reading whose time could not be read shows an empty time.
    Table table(1);
    table.add(firstTime, 21.5, 45.2, 9.2, 14.4);
    table.add(QDateTime(), -18.5, 100, -25.0, -19.0);
    table.add(firstTime.addSecs(61), 0, 0.1, -40.0, 0.05);
    const QString path = dir.filePath(QStringLiteral("exact.csv"));
    QCOMPARE(CsvWriter::write(path, table.item, table.displayUnit), TableExport::Result::Ok);
    // Compared byte for byte: no byte-order mark in front, CRLF after each row including the last,
    // and one decimal throughout. The missing time leaves two commas together. In ℉, -18.5 becomes
    // -33.3 + 32 = -1.3, and 0.05 becomes 32.09, written as 32.1.
    const QByteArray expected = QStringLiteral(
        "No.,Time,Temperature (℉),Humidity (%RH),Dew Point (℉),Wet Bulb (℉)\r\n"
        "1,2024-02-29 23:59:58,70.7,45.2,48.6,57.9\r\n"
        "2,,-1.3,100.0,-13.0,-2.2\r\n"
        "3,2024-03-01 00:00:59,32.0,0.1,-40.0,32.1\r\n").toUtf8();
    QCOMPARE(fileBytes(path), expected);
}

// The writer reads the item's records, not the table's cells: every field
// must still be what the table shows, over more distinct values and codes
// than its memo of value texts has room for, with downloaded records' numbers.
void TestTableFiles::csvRowsAreTheTablesTexts()
{
    Table table(1);
    // 20000 steps of 1.733 seconds last about 9 hours 38 minutes, so the times pass midnight and
    // carry changing milliseconds. In zones that put the clocks forward in that night they pass
    // that change as well.
    const qint64 start = QDateTime(QDate(2024, 3, 30), QTime(22, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < 20000; ++i) {
        Reading reading;
        reading.msecs = start + i * 1733LL;
        // Hundredths from -40.00 to 79.99 in a scattered order: i = 1 gives 39.19 and i = 2 gives
        // -1.62. 7919 shares no factor with 12000, so the first 12000 readings all have different
        // temperatures.
        const double t = -40.0 + (qint64(i) * 7919 % 12000) * 0.01;
        const double values[] = {t, (i % 1001) * 0.1, t - 6.05, t / 3};
        for (int q = 0; q < QuantityCount; ++q) {
            // Set directly instead of through Table::add, so the values keep more decimals than
            // are shown and the codes vary.
            reading.values[q] = values[q];
            // Codes 0, 1 and 2 in turn, shifted by the quantity, so neighbouring cells of a row
            // differ in code and a mix-up of columns shows.
            reading.codes[q] = (i + q) % 3;
        }
        reading.store = i % 7 == 0;
        // Differs from the row's position, for instance 15 in the sixth row. If the writer and the
        // model chose different numbers for the first column, the comparison below would tell.
        reading.storeNo = i * 3;
        table.item.append(reading);
    }
    table.model.appendReadings();
    const QString path = dir.filePath(QStringLiteral("texts.csv"));
    QCOMPARE(CsvWriter::write(path, table.item, table.displayUnit), TableExport::Result::Ok);

    const QList<QByteArray> lines = fileBytes(path).split('\n');
    // The titles, the rows, and the empty piece that split() leaves after the last line end.
    QCOMPARE(lines.size(), 1 + table.model.rowCount() + 1);
    for (int r = 0; r < table.model.rowCount(); ++r) {
        // Splitting at LF leaves the CR at the end of each line, which chopped(1) takes off.
        // Splitting at commas is enough because these fields need no quotes; a comma within a
        // value would change the number of fields.
        const QStringList fields = QString::fromUtf8(lines.at(r + 1).chopped(1)).split(QLatin1Char(','));
        QCOMPARE(fields.size(), int(DataModel::ColumnCount));
        QCOMPARE(fields.at(0), table.model.index(r, DataModel::ColumnNo).data().toString());
        QCOMPARE(fields.at(1), table.model.index(r, DataModel::ColumnTime).data().toString());
        for (int c = DataModel::ColumnTemperature; c < DataModel::ColumnCount; ++c) {
            const QString unit = c == DataModel::ColumnHumidity ? QStringLiteral("%RH") : fahrenheit;
            // The CSV names the unit in the title only, while the model's cell has it after the
            // number.
            QCOMPARE(fields.at(c) + QLatin1Char(' ') + unit, table.model.index(r, c).data().toString());
        }
    }
}

void TestTableFiles::csvReadByPythonAndPandas()
{
    Table table;
    fillThree(table);
    const QString path = dir.filePath(QStringLiteral("readers.csv"));
    QCOMPARE(CsvWriter::write(path, table.item, table.displayUnit), TableExport::Result::Ok);

    const QJsonObject seen = runDump(QStringLiteral("dump_csv.py"), path);
    QVERIFY2(!seen.isEmpty(), "Python could not read the CSV");
    const QJsonArray rows = seen.value("csv").toArray();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).toArray().at(2).toString(), QStringLiteral("Temperature (℃)"));
    // The csv module gives texts, with the titles as row 0, so row 2 is the second reading.
    QCOMPARE(rows.at(2).toArray().at(2).toString(), QStringLiteral("-18.5"));

    // The file has passed the csv module by now, so a machine without pandas skips only the rest.
    if (seen.value("pandas").isNull())
        QSKIP("python3-pandas is not installed; the csv module has read the file");
    const QJsonObject pandas = seen.value("pandas").toObject();
    QCOMPARE(pandas.value("columns").toArray().at(5).toString(), QStringLiteral("Wet Bulb (℃)"));
    // Numbers are numbers: integer row numbers, float values.
    const QJsonArray dtypes = pandas.value("dtypes").toArray();
    QCOMPARE(dtypes.at(0).toString(), QStringLiteral("int64"));
    // One field that isn't a number would turn the whole column into another type, so the type
    // stands for all its rows.
    for (int c = 2; c < 6; ++c)
        QCOMPARE(dtypes.at(c).toString(), QStringLiteral("float64"));
    // pandas takes the titles out of the rows, so row 1 is the second reading. The times come in a
    // list of their own, which makes index 2 the humidity.
    QCOMPARE(pandas.value("values").toArray().at(1).toArray().at(2).toDouble(), 100.0);
    QCOMPARE(pandas.value("times").toArray().at(1).toString(), QStringLiteral("2024-03-01 00:00:01"));
}

void TestTableFiles::cancelledOrFailedExportKeepsOldFile_data()
{
    QTest::addColumn<QString>("suffix");
    // True: an old file exists and the export is stopped midway. False: the target's folder
    // doesn't exist, so the export can't even begin.
    QTest::addColumn<bool>("cancel");
    QTest::newRow("xlsx cancelled") << "xlsx" << true;
    QTest::newRow("csv cancelled") << "csv" << true;
    QTest::newRow("xlsx into a missing folder") << "xlsx" << false;
    QTest::newRow("csv into a missing folder") << "csv" << false;
}

void TestTableFiles::cancelledOrFailedExportKeepsOldFile()
{
    QFETCH(QString, suffix);
    QFETCH(bool, cancel);
    Table table;
    // Enough for three reports of progress, so that a stop at the second comes with rows written
    // and rows still to go.
    for (int i = 0; i < 3 * TableExport::progressEvery; ++i)
        table.add(firstTime.addSecs(i), 20, 50, 10, 15);

    // A folder of its own, as the listing below must show the old file and nothing else.
    QTemporaryDir target;
    const QString path = cancel ? target.filePath(QStringLiteral("old.") + suffix)
                                : target.filePath(QStringLiteral("missing/old.") + suffix);
    if (cancel) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // Lets the first report pass and cancels at the second, recording the row counts it was told.
    StopAt progress(2);
    QString error;
    const TableExport::Result result = suffix == QLatin1String("xlsx")
        ? XlsxWriter::write(path, table.item, table.displayUnit, progress, &error)
        : CsvWriter::write(path, table.item, table.displayUnit, progress, &error);
    const QList<qint64> &told = progress.told;
    if (cancel) {
        QCOMPARE(result, TableExport::Result::Cancelled);
        QCOMPARE(progress.stageTotal, qint64(3 * TableExport::progressEvery));
        // Progress is told as the rows done so far, not as the rows since the last report, and
        // nothing is told after the cancel.
        QCOMPARE(told, (QList<qint64>{TableExport::progressEvery, 2 * TableExport::progressEvery}));
        QCOMPARE(fileBytes(path), QByteArray("old contents"));
        // No partial file is left beside it.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.") + suffix});
    } else {
        QCOMPARE(result, TableExport::Result::WriteFailed);
        QVERIFY(!error.isEmpty());
        // The export fails before the first rows are counted, so an unusable target is found out
        // early.
        QVERIFY(told.isEmpty());
    }
}

void TestTableFiles::itemEmptiedDuringExportLeavesLaterRowsEmpty_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xlsx") << "xlsx";
    QTest::newRow("csv") << "csv";
}

// The progress dialog lets events through, and an item can be emptied behind
// the table's back meanwhile: its rows go on empty, as the table shows them.
void TestTableFiles::itemEmptiedDuringExportLeavesLaterRowsEmpty()
{
    QFETCH(QString, suffix);
    Table table;
    // Two blocks of rows: the first is written from readings, the second after the item has lost
    // them.
    for (int i = 0; i < 2 * TableExport::progressEvery; ++i)
        table.add(firstTime.addSecs(i), 20, 50, 10, 15);
    // Told of the first rows, the item is emptied.
    class Emptying : public TaskObserver
    {
    public:
        explicit Emptying(ItemData &item) : item(item) {}
        bool advance(qint64) override
        {
            // Clears the very item being exported, from within the writer's loop. The writer must
            // therefore not keep a reference to a record, nor trust a count taken earlier, across
            // this call. Returning true lets the export go on.
            item.clear();
            return true;
        }
        ItemData &item;
    } progress(table.item);
    const QString path = dir.filePath(QStringLiteral("emptied.") + suffix);
    const TableExport::Result result = suffix == QLatin1String("xlsx")
        ? XlsxWriter::write(path, table.item, table.displayUnit, progress)
        : CsvWriter::write(path, table.item, table.displayUnit, progress);
    QCOMPARE(result, TableExport::Result::Ok);

    // The rows written before the first report, which are the ones that still have values.
    const int written = TableExport::progressEvery;
    if (suffix == QLatin1String("csv")) {
        const QList<QByteArray> lines = fileBytes(path).split('\n');
        QCOMPARE(lines.size(), 1 + 2 * written + 1);
        // The last row with values. The time is spelled out for progressEvery of 4096: 4095
        // seconds after 23:59:58 is 01:08:13 the next day. Another block size needs another time
        // here.
        QCOMPARE(lines.at(written), QByteArray::number(written) + ",2024-03-01 01:08:13,20.0,50.0,10.0,15.0\r");
        // Even the row number is missing: five commas part six empty fields. The number of lines
        // stays what it was at the start.
        QCOMPARE(lines.at(written + 1), QByteArray(",,,,,\r"));
        QCOMPARE(lines.at(2 * written), QByteArray(",,,,,\r"));
    } else {
        const QJsonObject book = runDump(QStringLiteral("dump_xlsx.py"), path);
        QVERIFY2(!book.isEmpty(), "openpyxl could not read the workbook");
        // Rows without values don't count in what openpyxl reports, so only the titles and the
        // first block remain.
        QCOMPARE(book.value("rows").toInt(), 1 + written);
    }
}

void TestTableFiles::csvVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // In ℃ and %RH, as the reading is made of them.
    QTest::addColumn<double>("temperature");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<double>("wetBulb");

    // The signs are written as UTF-8 bytes, since the reader is tested on bytes.
    const QByteArray ours = "No.,Time,Temperature (\xE2\x84\x83),Humidity (%RH),Dew Point (\xE2\x84\x83),Wet Bulb (\xE2\x84\x83)\r\n"
                            "1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\r\n";
    // About 14.389 and not 14.4: the file has the rounded 57.9 ℉, and the reading is made from
    // that.
    const double wetBulbOf57_9F = (57.9 - 32) / 1.8;
    QTest::newRow("this program's CSV") << ours << 21.5 << 45.2 << 14.4;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + ours << 21.5 << 45.2 << 14.4;
    QTest::newRow("LF line ends") << QByteArray(ours).replace("\r\n", "\n") << 21.5 << 45.2 << 14.4;
    // The comma can be a decimal sign here because the semicolon parts the fields; 86,0 ℉ is 54 /
    // 1.8 = 30 ℃. The literals are split before F, which would otherwise be taken as one more hex
    // digit of the escape.
    QTest::newRow("semicolons and decimal commas")
        << QByteArray("No.;Time;Temperature (\xC2\xB0""F);Humidity (%);Dew Point (\xC2\xB0""F);Wet Bulb (\xC2\xB0""F)\r\n"
                      "1;2024-03-01 12:30:05;86,0;45,2;48,6;57,9\r\n")
        << 30.0 << 45.2 << wetBulbOf57_9F;
    // The rows end in a bare CR, while the LF belongs to the title "Dew Point". The spaces around
    // 45.2 and the extra seventh column must not disturb the reading.
    QTest::newRow("quoted fields, doubled quotes, a line end inside")
        << QByteArray("\"No.\",\"Time\",\"Temperature\",\"Humidity\",\"Dew\nPoint\",\"Wet Bulb\",\"Note \"\"A\"\"\"\r"
                      "\"1\",\"2024-03-01 12:30:05\",\"21.5\",\" 45.2 \",\"9.2\",\"14.4\",\"\"\"x\"\"\"\r")
        << 21.5 << 45.2 << 14.4;
    QTest::newRow("units in the cells, none in the header")
        << QByteArray("No.,Time,Temperature,Humidity,Dew Point,Wet Bulb\n1,2024-03-01 12:30:05,"
                      "86.0 \xE2\x84\x89,45.2 %RH,48.6 \xE2\x84\x89,57.9 \xE2\x84\x89\n")
        << 30.0 << 45.2 << wetBulbOf57_9F;
    QTest::newRow("bare letters in the header")
        << QByteArray("No.,Time,Temperature [f],Humidity [%rh],Dew Point [F],Wet Bulb [F]\n"
                      "1,2024-03-01 12:30:05,86.0,45.2,48.6,57.9\n")
        << 30.0 << 45.2 << wetBulbOf57_9F;
    // Only the temperature has a unit of its own, so it stays 21.5 ℃, while the wet bulb still
    // follows its title's ℉.
    QTest::newRow("a unit in the cell over the header's")
        << QByteArray("No.,Time,Temperature (\xE2\x84\x89),Humidity,Dew Point (\xE2\x84\x89),Wet Bulb (\xE2\x84\x89)\n"
                      "1,2024-03-01 12:30:05,21.5 \xC2\xB0""C,45.2,48.6,57.9\n")
        << 21.5 << 45.2 << wetBulbOf57_9F;
}

void TestTableFiles::csvVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, temperature);
    QFETCH(double, humidity);
    QFETCH(double, wetBulb);
    // The same bytes are read anew with every block size, so that splits fall at different places.
    for (int blockSize : blockSizes) {
        const TableImport table = importCsvBytes(bytes, blockSize);
        QVERIFY2(table.outcome == TableImport::Imported, qPrintable(importMessage(table)));
        QCOMPARE(table.readings.size(), size_t(1));
        const Reading &reading = table.readings.at(0);
        QCOMPARE(reading.storeNo, 1);
        QCOMPARE(reading.displayTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5)));
        // Converting from ℉ may differ in the last bits from the expectation's arithmetic, hence a
        // tolerance for the temperatures.
        QVERIFY2(qAbs(reading.values[0] - temperature) < 1e-9, qPrintable(QString::number(reading.values[0])));
        QCOMPARE(reading.values[1], humidity);
        QVERIFY2(qAbs(reading.values[3] - wetBulb) < 1e-9, qPrintable(QString::number(reading.values[3])));
    }
}

// Numbers are read from the bytes by hand where that is exact; every field
// gives the double Qt's conversion gives, sign of zero included, a decimal
// comma as a point.
void TestTableFiles::csvNumbersAsQtReadsThem_data()
{
    QTest::addColumn<QByteArray>("field");
    // Signs, missing digits before or after the point, leading zeros, exponents, and more digits
    // than a double can hold.
    for (const char *field : {"21.5", "0.1", "-0.0", "-0", "+.5", "5.", "007.50", "-4.05", "99.99999999999999",
                              "0.1234567890123456789012345", "0.0000000000000000000001", "1e2", "-1.5E-3", "12,5",
                              "+42", "-9"})
        QTest::newRow(field) << QByteArray(field);
}

void TestTableFiles::csvNumbersAsQtReadsThem()
{
    QFETCH(QByteArray, field);
    // Unquoted, 12,5 would be taken for two fields in a file parted by commas.
    const QByteArray quoted = field.contains(',') ? '"' + field + '"' : field;
    // The same number stands in the first column and in all four quantities. The titles name no
    // unit, so the values are expected back without conversion.
    const QByteArray bytes = "No.,Time,Temperature,Humidity,Dew Point,Wet Bulb\n" + quoted + ",2024-03-01 12:30:05,"
        + quoted + ',' + quoted + ',' + quoted + ',' + quoted + '\n';
    const TableImport table = importCsvBytes(bytes);
    QCOMPARE(table.readings.size(), size_t(1));
    const Reading &reading = table.readings.at(0);
    const double expected = QString::fromLatin1(field).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // Bit for bit: QCOMPARE on doubles would forgive the last digits.
    auto bits = [](double value) {
        // Copying the bytes is the defined way to see a double's bits. It also tells -0.0 from
        // 0.0, which compare equal as numbers.
        quint64 b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    for (double value : reading.values)
        QCOMPARE(bits(value), bits(expected));
    // The row number is a whole number, with halves rounded away from zero: 21.5 gives 22, and
    // 12,5 gives 13.
    QCOMPARE(reading.storeNo, int(std::lround(expected)));
}

void TestTableFiles::csvNotATable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n");
    QTest::newRow("plain text, one column") << QByteArray("Dear reader\nthis is a letter.\n");
    // The length is passed because the array would otherwise end at the first NUL, and the test
    // would lose what it is about.
    QTest::newRow("binary with NUL bytes") << QByteArray("PK\x03\x04\0\0,;\n", 10);
    QTest::newRow("NUL after eight ASCII bytes") << QByteArray("No.,Time,Temperature\n1,2\0,3\n", 27);
    QTest::newRow("not UTF-8") << QByteArray("No.,Time,Temp\xE9rature\n1,2,3\n");
    QTest::newRow("header with a quote never closed") << QByteArray("\"No.,Time\n1,2\n");
    // The bad byte comes after 5000 good rows, and still the whole file is refused without
    // readings. Bytes that aren't UTF-8 say that the file is of another kind, unlike a malformed
    // row, which keeps the rows before it.
    QTest::newRow("not UTF-8 after more rows than a chunk")
        << QByteArray("No.,Time,Temperature,Humidity,Dew Point,Wet Bulb\n")
            + QByteArray("1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n").repeated(5000) + "3,\xE9,1,2,3,4\n";
}

void TestTableFiles::csvNotATable()
{
    QFETCH(QByteArray, bytes);
    for (int blockSize : blockSizes) {
        const TableImport table = importCsvBytes(bytes, blockSize);
        QCOMPARE(table.outcome, TableImport::Refused);
        QVERIFY(!table.reason.isEmpty());
        QVERIFY(table.readings.empty());
    }
}

void TestTableFiles::csvMalformedRowKeepsRowsBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The titles count as row 1 and the good reading as row 2, so the broken row is row 3 in the
    // reasons.
    const QByteArray header = "No.,Time,Temperature,Humidity,Dew Point,Wet Bulb\n";
    const QByteArray good = "1,2024-03-01 12:30:05,21.5,45.2,9.2,14.4\n";
    // The open quote takes in everything to the end of the file, the good row behind it included.
    QTest::newRow("quote never closed") << header + good + "2,\"2024-03-01,1,2,3,4\n" + good
                                        << "Row 3 has a quote that is not closed";
    QTest::newRow("text after a closing quote") << header + good + "2,\"x\"y,1,2,3,4\n" + good
                                                << "Row 3 has a quote that is not closed";
    QTest::newRow("five fields") << header + good + "2,2024-03-01 12:30:06,1,2,3\n" + good << "Row 3 has 5 cells";
}

void TestTableFiles::csvMalformedRowKeepsRowsBefore()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    for (int blockSize : blockSizes) {
        const TableImport table = importCsvBytes(bytes, blockSize);
        // Stopped, not Refused: the rows before the fault are kept. The good row behind it is not
        // read, so just one reading is expected.
        QCOMPARE(table.outcome, TableImport::Stopped);
        QVERIFY2(table.reason.startsWith(reason), qPrintable(table.reason));
        QCOMPARE(table.readings.size(), size_t(1));
        QCOMPARE(table.readings.at(0).values[0], 21.5);
    }
}

void TestTableFiles::csvExportReadsBack()
{
    Table table(1);
    fillThree(table);
    const QString path = dir.filePath(QStringLiteral("back.csv"));
    QCOMPARE(CsvWriter::write(path, table.item, table.displayUnit), TableExport::Result::Ok);
    // Read back through the general import, which gets only the path, as for a file the user
    // picks.
    const TableImport imported = importTable(path, &table.dmm);
    QCOMPARE(imported.outcome, TableImport::Imported);
    QCOMPARE(imported.readings.size(), size_t(3));
    for (int r = 0; r < 3; ++r) {
        const Reading &original = table.item.reading(r);
        for (int q = 0; q < QuantityCount; ++q) {
            // 9.2 ℃, for example, is written as 48.6 ℉ and comes back as about 9.222.
            const double back = imported.readings.at(size_t(r)).values[q];
            // One decimal in ℉ is within 0.06 ℃ of the reading.
            QVERIFY2(qAbs(back - original.values[q]) < 0.06, qPrintable(QString::number(back)));
        }
    }
    QCOMPARE(imported.readings.at(0).msecs, firstTime.toMSecsSinceEpoch());
}

void TestTableFiles::csvRowsAtMost_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    const QByteArray header = "No.,Time,Temperature,Humidity,Dew Point,Wet Bulb";
    const QByteArray row = "1,2024-02-29 23:59:58,21.5,45.2,9.2,14.4";
    QTest::newRow("CRLF, as written here") << header + "\r\n" + row + "\r\n" + row + "\r\n" << 2;
    // A last line without a line end is still a row.
    QTest::newRow("LF, last line unended") << header + "\n" + row + "\n" + row << 2;
    QTest::newRow("CR") << header + "\r" + row + "\r" + row + "\r" << 2;
    // Four lines with the titles, less one for them, give 3, though only one is a reading. The
    // count is an upper bound, and a larger one does no harm.
    QTest::newRow("blank lines count as rows") << header + "\n\n" + row + "\n\n" << 3;
    QTest::newRow("header alone") << header << 0;
    // No title line to take off, so the count must stop at 0 and not become -1.
    QTest::newRow("empty file") << QByteArray() << 0;
}

// The import reserves room for this many readings: never fewer than the
// rows a file of one kind of line end holds. The reading goes on where it was,
// in a file as in a buffer.
void TestTableFiles::csvRowsAtMost()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    // The buffer works on content itself and doesn't copy it, so content must stay unchanged while
    // it is in use.
    QBuffer buffer(&content);
    QTemporaryFile file;
    QVERIFY(file.open() && file.write(content) == content.size() && file.flush());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    for (QIODevice *device : {static_cast<QIODevice *>(&buffer), static_cast<QIODevice *>(&file)}) {
        // Starting from the middle shows two things: the count covers the whole device and not
        // just what follows the position, and the position is put back afterwards.
        device->seek(content.size() / 2);
        QCOMPARE(CsvReader::rowsAtMost(device), qint64(rows));
        QCOMPARE(device->pos(), qint64(content.size() / 2));
    }
}

// Tables written by other programs, and this program's ℉ .xlsx converted by
// gnumeric, come back as the readings they were made of.
void TestTableFiles::otherProgramsReadBack_data()
{
    QTest::addColumn<QString>("file");
    // The times were written as UTC (epoch seconds) rather than local.
    QTest::addColumn<bool>("utc");
    // These files are kept with the sources, so their rows run without Python. The others are made
    // by initTestCase and given by bare name.
    const QString ssconvert = sourceDir() + QStringLiteral("/fixtures/ssconvert/");
    for (const char *kind : {"xlsx", "csv", "xls", "ods"}) {
        const QString name = kind == QLatin1String("xlsx") ? QStringLiteral("own_fahrenheit.xlsx")
                                                            : QStringLiteral("own_fahrenheit_ssconvert.") + kind;
        QTest::newRow(qPrintable(name)) << ssconvert + name << false;
    }
    for (const char *name : {"openpyxl_fahrenheit.xlsx", "openpyxl_inline.xlsx", "pandas.xlsx", "pandas_index.csv"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("pandas_epoch.csv") << "pandas_epoch.csv" << true;
}

void TestTableFiles::otherProgramsReadBack()
{
    QFETCH(QString, file);
    QFETCH(bool, utc);
    // A path with a slash is a kept fixture. A bare name belongs to the folder of made tables, and
    // is skipped when that is missing.
    if (!file.contains(QLatin1Char('/'))) {
        if (otherTables.isEmpty())
            QSKIP("/usr/bin/python3 with openpyxl and pandas is needed");
        file = otherTables + QLatin1Char('/') + file;
    }
    // Never exported here; it supplies the ℃ readings that the files were made from.
    Table original;
    fillThree(original);
    const TableImport imported = importTable(file, &original.dmm);
    QVERIFY2(imported.outcome == TableImport::Imported, qPrintable(importMessage(imported)));
    QCOMPARE(imported.readings.size(), size_t(3));
    for (int r = 0; r < 3; ++r) {
        const Reading &back = imported.readings.at(size_t(r));
        const QDateTime wall = original.item.reading(r).displayTime();
        // Epoch seconds fix a moment, so the same date and clock time is taken as UTC: 2024-02-29
        // 23:59:58 is 1709251198 seconds. The other files hold a bare clock time, which is read as
        // local.
        QCOMPARE(back.msecs, utc ? QDateTime(wall.date(), wall.time(), Qt::UTC).toMSecsSinceEpoch()
                                 : wall.toMSecsSinceEpoch());
        for (int q = 0; q < QuantityCount; ++q) {
            // One decimal in ℉ is within 0.06 ℃ of the reading.
            const double expected = original.item.reading(r).values[q];
            QVERIFY2(qAbs(back.values[q] - expected) < 0.06,
                     qPrintable(QStringLiteral("row %1, quantity %2: %3").arg(r).arg(q).arg(back.values[q])));
        }
    }
}

// Workbooks made to exhaust memory or to mislead the reader are refused
// with a reason, and leave no readings.
void TestTableFiles::hostileWorkbooksRefused_data()
{
    QTest::addColumn<QString>("file");
    // Part of the reason expected. It shows that the file was refused for the fault it was made
    // with, and not for some other one met earlier.
    QTest::addColumn<QString>("reason");
    QTest::newRow("compression bomb") << "bomb.xlsx" << "unpacks to more than it declares";
    QTest::newRow("longer than declared") << "lying_size.xlsx" << "does not match its declared size";
    QTest::newRow("entities declared") << "dtd.xlsx" << "declares a document type";
    QTest::newRow("entities declared in an .ods") << "dtd.ods" << "declares a document type";
    QTest::newRow("column past a sheet's last") << "far_column.xlsx" << "past the last column";
    QTest::newRow("row past a sheet's last") << "far_row.xlsx" << "at most 1048576 rows";
    QTest::newRow("a row repeated past a sheet's last") << "repeated.ods" << "at most 1048576 rows";
    QTest::newRow("text named .xlsx") << "not_zip.xlsx" << "no ZIP archive";
}

void TestTableFiles::hostileWorkbooksRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // These workbooks come from the same script as the other tables, so they are missing together.
    if (otherTables.isEmpty())
        QSKIP("/usr/bin/python3 with openpyxl and pandas is needed");
    FakeMyDmm dmm;
    const TableImport imported = importTable(otherTables + QLatin1Char('/') + file, &dmm);
    QCOMPARE(imported.outcome, TableImport::Refused);
    QVERIFY2(imported.reason.contains(reason), qPrintable(imported.reason));
    QVERIFY(imported.readings.empty());
}

// Inputs found by fuzzing the import (tools/fuzz-import.sh), each named for
// its fault: read to an outcome, under the sanitizers without a finding.
void TestTableFiles::fuzzFindingsReadWithoutHarm_data()
{
    QTest::addColumn<QString>("file");
    const QDir fixtures(sourceDir() + QStringLiteral("/fixtures"));
    // The rows come from the folder's contents: a new file named fuzz_* there becomes a test
    // without a change here.
    for (const QString &file : fixtures.entryList({QStringLiteral("fuzz_*")}, QDir::Files))
        QTest::newRow(qPrintable(file)) << fixtures.filePath(file);
}

void TestTableFiles::fuzzFindingsReadWithoutHarm()
{
    QFETCH(QString, file);
    FakeMyDmm dmm;
    const TableImport imported = importTable(file, &dmm);
    // Whether such a file is imported, stopped or refused is left open. Only Cancelled would be
    // wrong, as nobody cancels here.
    QVERIFY(imported.outcome != TableImport::Cancelled);
    QVERIFY(!importMessage(imported).isEmpty());
}

// Runs with a QCoreApplication and so needs no display; processes, files and the model work
// without one.
QTEST_GUILESS_MAIN(TestTableFiles)
#include "tst_tablefiles.moc"
