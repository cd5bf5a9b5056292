#include "app/widget.h"
#include "data/datamodel.h"
#include "data/tvitemmodel.h"
#include "export/dlgexport.h"
#include "export/xlsreader.h"
#include "modaldriver.h"
#include "ui_widget.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QStandardItem>
#include <QtTest>

#include <memory>

namespace {

const QString python = QStringLiteral("/usr/bin/python3");

ModalDriver::Step choose(const char *radio)
{
    return [radio](QWidget *modal) {
        auto *dialog = qobject_cast<dlgExport *>(modal);
        QVERIFY(dialog);
        // The chooser opens on the spreadsheet whatever was chosen before.
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("rbTable"))->isChecked());
        dialog->findChild<QRadioButton *>(QLatin1String(radio))->setChecked(true);
        dialog->accept();
    };
}

ModalDriver::Step cancel()
{
    return [](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); };
}

ModalDriver::Step answerFile(const QString &path, QString *caption = nullptr)
{
    return [path, caption](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        if (caption)
            *caption = dialog->windowTitle();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalDriver::Step readMessage(QString *text)
{
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        *text = box->text();
        box->accept();
    };
}

} // namespace

class TestExportActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chooserKinds();
    void emptyTableTouchesNoFile_data();
    void emptyTableTouchesNoFile();
    void cancelledChooserExportsNothing();
    void chartPictures();
    void unwritablePicturesReported();
    void importNamesAndOutcomes_data();
    void importNamesAndOutcomes();
    void unreadableFileCreatesNoItem();
    void exportThenImportKeepsTable();
    void pdfExport();
    void tooManyRowsForSheet();

private:
    void runExport(const QList<ModalDriver::Step> &steps);
    void runImport(const QString &file, QString *message);
    QStringList itemNames() const;
    QStringList tableRow(int row) const;

    std::unique_ptr<Widget> w;
    QTemporaryDir dir;
    QString xlwtDir;
};

void TestExportActions::initTestCase()
{
    QVERIFY(dir.isValid());
    xlwtDir = dir.filePath(QStringLiteral("xlwt"));
    QProcess make;
    make.start(python, {qEnvironmentVariable("HB752_SOURCE_DIR") + QStringLiteral("/tests/export/make_xlwt_fixtures.py"),
                        xlwtDir});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        xlwtDir.clear();
}

void TestExportActions::init()
{
    w = std::make_unique<Widget>();
    QVERIFY2(w->myDmm(), "the virtual logger plug-in is expected in <test dir>/Lib");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestExportActions::cleanup()
{
    w.reset();
}

void TestExportActions::runExport(const QList<ModalDriver::Step> &steps)
{
    ModalDriver driver(steps);
    w->on_actionExport_triggered();
    QCOMPARE(driver.remaining(), 0);
    QCOMPARE(driver.unexpected(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestExportActions::runImport(const QString &file, QString *message)
{
    ModalDriver driver({answerFile(file), readMessage(message)});
    w->on_actionImport_triggered();
    QCOMPARE(driver.remaining(), 0);
    QCOMPARE(driver.unexpected(), 0);
    QVERIFY(w->ui->tvItems->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

QStringList TestExportActions::itemNames() const
{
    QStringList names;
    for (int row = 0; row < w->itemModel->rowCount(); ++row) {
        const QStandardItem *top = w->itemModel->item(row);
        for (int child = 0; child < top->rowCount(); ++child)
            names << top->child(child)->text();
    }
    return names;
}

QStringList TestExportActions::tableRow(int row) const
{
    QStringList cells;
    for (int c = 1; c < w->dataModel->columnCount(); ++c)
        cells << w->dataModel->index(row, c).data().toString();
    return cells;
}

void TestExportActions::chooserKinds()
{
    dlgExport chooser;
    QCOMPARE(chooser.exportKind(), 0);
    QVERIFY(chooser.findChild<QRadioButton *>(QStringLiteral("rbTable"))->isChecked());
    chooser.findChild<QRadioButton *>(QStringLiteral("rbPdf"))->setChecked(true);
    QCOMPARE(chooser.exportKind(), 2);
    chooser.findChild<QRadioButton *>(QStringLiteral("rbChart"))->setChecked(true);
    QCOMPARE(chooser.exportKind(), 1);
    chooser.findChild<QRadioButton *>(QStringLiteral("rbTable"))->setChecked(true);
    QCOMPARE(chooser.exportKind(), 0);
}

void TestExportActions::emptyTableTouchesNoFile_data()
{
    QTest::addColumn<QByteArray>("radio");
    QTest::newRow("table") << QByteArray("rbTable");
    QTest::newRow("pdf") << QByteArray("rbPdf");
}

void TestExportActions::emptyTableTouchesNoFile()
{
    QFETCH(QByteArray, radio);
    QCOMPARE(w->dataModel->rowCount(), 0);
    QString message;
    runExport({choose(radio.constData()), readMessage(&message)});
    QCOMPARE(message, QStringLiteral("The data are empty."));
}

void TestExportActions::cancelledChooserExportsNothing()
{
    runExport({cancel()});
}

void TestExportActions::chartPictures()
{
    w->ui->tabWidget->setCurrentIndex(2);
    QString caption;
    // An empty table still gives the four pictures of the empty charts.
    runExport({choose("rbChart"), answerFile(dir.filePath(QStringLiteral("a.b.jpg")), &caption)});
    QCOMPARE(caption, QStringLiteral("Export the chart to a picture."));
    for (const char *word : {"Temperature", "Tumidity", "DewPoint", "WetBulb"}) {
        const QString path = dir.filePath(QStringLiteral("a_%1.jpg").arg(QLatin1String(word)));
        QImage picture(path);
        QVERIFY2(!picture.isNull(), qPrintable(path));
        QVERIFY(picture.width() > 100);
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.b.jpg"))));
    QCOMPARE(w->ui->tabWidget->currentIndex(), 2);

    // Cancelling the picture dialog ends quietly.
    runExport({choose("rbChart"), cancel()});
}

void TestExportActions::unwritablePicturesReported()
{
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/run.jpg"));
    QString message;
    runExport({choose("rbChart"), answerFile(missing), readMessage(&message)});
    QVERIFY2(message.contains(QLatin1String("run_Temperature.jpg")), qPrintable(message));
    QVERIFY(message.contains(QLatin1String("run_WetBulb.jpg")));
}

void TestExportActions::importNamesAndOutcomes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("readings");
    QTest::newRow("fahrenheit") << "fahrenheit.xls" << "The data is imported successfully." << 2;
    QTest::newRow("five-column sheet") << "short_row.xls" << "The datas is imported failed." << 0;
    QTest::newRow("empty cells inside the range") << "empty_cells.xls" << "The data is imported successfully." << 4;
    QTest::newRow("header only gives an empty item") << "header_only.xls" << "The data is imported successfully." << 0;
}

void TestExportActions::importNamesAndOutcomes()
{
    if (xlwtDir.isEmpty())
        QSKIP("/usr/bin/python3 with xlwt is needed for the fixtures");
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(int, readings);

    // A top-level item and a live item named Import… both count.
    w->itemModel->item(0)->setText(QStringLiteral("Import store"));
    TvItemModel::itemAt(w->itemModel->item(0)->index())->setName(QStringLiteral("Import store"));
    QString shown;
    runImport(xlwtDir + QLatin1Char('/') + file, &shown);
    QCOMPARE(shown, message);
    QCOMPARE(itemNames().last(), QStringLiteral("Import2"));
    QCOMPARE(w->activeItem->name(), QStringLiteral("Import2"));
    QCOMPARE(w->activeItem->type(), ItemData::ImportItem);
    QCOMPARE(w->activeItem->readingCount(), readings);
    QCOMPARE(w->dataModel->rowCount(), readings);
    if (file == QLatin1String("fahrenheit.xls")) {
        // 86 ℉ is stored as 30 ℃; the table shows the device's unit.
        QCOMPARE(w->activeItem->reading(0).values[QuantityTemperature], 30.0);
        QCOMPARE(w->activeItem->reading(0).values[QuantityHumidity], 55.0);
        QCOMPARE(w->dataModel->index(0, 0).data().toInt(), 1);
        QCOMPARE(w->dataModel->index(0, 1).data().toString(), QStringLiteral("2024-03-01 12:30:05"));
        QCOMPARE(w->ui->twMath->item(1, 1)->text(), QStringLiteral("2"));
    }
}

void TestExportActions::unreadableFileCreatesNoItem()
{
    const QString path = dir.filePath(QStringLiteral("not-a-workbook.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("No.;Time\n1;2024-01-01 00:00:00\n");
    file.close();
    const QStringList before = itemNames();
    ItemData *active = w->activeItem;

    QString message;
    runImport(path, &message);
    QCOMPARE(message, QStringLiteral("The datas is imported failed."));
    QCOMPARE(itemNames(), before);
    QCOMPARE(w->activeItem, active);
}

void TestExportActions::exportThenImportKeepsTable()
{
    if (xlwtDir.isEmpty())
        QSKIP("/usr/bin/python3 with xlwt is needed for the fixtures");
    QString message;
    runImport(xlwtDir + QStringLiteral("/fahrenheit.xls"), &message);
    QCOMPARE(w->dataModel->rowCount(), 2);
    const QStringList first = tableRow(0);
    const QStringList second = tableRow(1);

    QString caption;
    const QString path = dir.filePath(QStringLiteral("roundtrip.xls"));
    runExport({choose("rbTable"), answerFile(path, &caption), readMessage(&message)});
    QCOMPARE(caption, QStringLiteral("Export the datas to a excel file."));
    QCOMPARE(message, QStringLiteral("The datas is exported successfully."));

    runImport(path, &message);
    QCOMPARE(message, QStringLiteral("The data is imported successfully."));
    QCOMPARE(w->activeItem->name(), QStringLiteral("Import2"));
    QCOMPARE(w->dataModel->rowCount(), 2);
    QCOMPARE(tableRow(0), first);
    QCOMPARE(tableRow(1), second);
    // The row numbers are the new item's own.
    QCOMPARE(w->dataModel->index(1, 0).data().toInt(), 2);
}

void TestExportActions::pdfExport()
{
    if (xlwtDir.isEmpty())
        QSKIP("/usr/bin/python3 with xlwt is needed for the fixtures");
    QString message;
    runImport(xlwtDir + QStringLiteral("/fahrenheit.xls"), &message);
    w->ui->tabWidget->setCurrentIndex(3);

    QString caption;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    runExport({choose("rbPdf"), answerFile(path, &caption), readMessage(&message)});
    QCOMPARE(caption, QStringLiteral("Export the data to a pdf file."));
    QCOMPARE(message, QStringLiteral("The data are exported successfully."));
    QVERIFY(QFile(path).size() > 1000);
    QCOMPARE(w->ui->tabWidget->currentIndex(), 3);
    // The closing page summarises the item; an imported one has no limits.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString lastPage = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'),
                                                                                      Qt::SkipEmptyParts).last();
        QVERIFY2(lastPage.contains(QLatin1String("Summary")) && lastPage.contains(QLatin1String("None"))
                     && lastPage.contains(QLatin1String("Mean Kinetic Temperature: ")),
                 qPrintable(lastPage));
    }

    // A file that cannot be written is a failure, not a success.
    runExport({choose("rbPdf"), answerFile(dir.filePath(QStringLiteral("gone/table.pdf"))), readMessage(&message)});
    QVERIFY2(message.startsWith(QLatin1String("The data are exported failed.")), qPrintable(message));
}

void TestExportActions::tooManyRowsForSheet()
{
    // 65,536 readings need 65,537 sheet rows with the header.
    for (int i = 0; i < 65536; ++i) {
        Reading reading;
        reading.setDisplayTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i));
        w->activeItem->append(reading);
    }
    w->dataModel->appendReadings();

    QString message;
    runExport({choose("rbTable"), readMessage(&message)});
    QVERIFY2(message.contains(QLatin1String("65536")), qPrintable(message));
    QVERIFY(message.contains(QLatin1String("65535")));
}

QTEST_MAIN(TestExportActions)
#include "tst_exportactions.moc"
