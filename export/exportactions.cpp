#include "app/widget.h"

#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "data/tvitemmodel.h"
#include "device/imydmm.h"
#include "export/dlgexport.h"
#include "export/importrows.h"
#include "export/pdfreport.h"
#include "export/summaryreport.h"
#include "export/xlsreader.h"
#include "export/xlswriter.h"
#include "ui_widget.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardItem>
#include <QTime>

namespace {

const QString xlsFilter = QStringLiteral("Excel File(*.xls)");

// The wait cursor goes on every way out of an operation.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// setBusy brackets an export when an instrument plug-in is loaded.
class BusyDevice
{
public:
    explicit BusyDevice(IMyDmm *dmm) : dmm(dmm)
    {
        if (dmm)
            dmm->setBusy(true);
    }
    ~BusyDevice()
    {
        if (dmm)
            dmm->setBusy(false);
    }
    BusyDevice(const BusyDevice &) = delete;
    BusyDevice &operator=(const BusyDevice &) = delete;

private:
    IMyDmm *dmm;
};

void inform(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}

} // namespace

void Widget::on_actionExport_triggered()
{
    dlgExport chooser;
    const bool accepted = chooser.exec() == QDialog::Accepted;
    WaitCursor wait;
    // Lets the chooser vanish from the screen before the work starts.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    if (!accepted)
        return;

    switch (chooser.exportKind()) {
    case 0:
        if (dataModel->rowCount() == 0) {
            inform(this, tr("The data are empty."));
            return;
        }
        {
            BusyDevice busy(myDmm());
            exportXls();
        }
        break;
    case 2:
        if (dataModel->rowCount() == 0) {
            inform(this, tr("The data are empty."));
            return;
        }
        cycleChartTabs();
        {
            BusyDevice busy(myDmm());
            exportPdf();
        }
        break;
    case 1:
        exportChartPictures();
        break;
    default:
        break;
    }
}

void Widget::on_actionImport_triggered()
{
    importXls();
}

void Widget::delay(int msec)
{
    // A deadline past midnight wraps to the early morning and ends the wait at once.
    const QTime deadline = QTime::currentTime().addMSecs(msec);
    while (QTime::currentTime() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

void Widget::cycleChartTabs()
{
    // Each chart is laid out at its on-screen size before it is drawn to a file.
    const int current = ui->tabWidget->currentIndex();
    for (int page = 0; page < ui->tabWidget->count(); ++page) {
        ui->tabWidget->setCurrentIndex(page);
        delay(10);
    }
    ui->tabWidget->setCurrentIndex(current);
}

void Widget::exportChartPictures()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export the chart to a picture."),
                                                          QStringLiteral("."), QStringLiteral("JPG File(*.jpg)"));
    if (fileName.isEmpty())
        return;
    cycleChartTabs();

    const QFileInfo chosen(fileName);
    const QList<QPair<DMMChart *, QString>> charts{
        {ui->chartTemp, QStringLiteral("Temperature")},
        {ui->chartHumi, QStringLiteral("Tumidity")},
        {ui->chartDewPoint, QStringLiteral("DewPoint")},
        {ui->chartWetBulb, QStringLiteral("WetBulb")},
    };
    QStringList failed;
    for (const auto &chart : charts) {
        const QString name = QStringLiteral("%1_%2").arg(chosen.baseName(), chart.second);
        const QString path = QStringLiteral("%1/%2.%3").arg(chosen.absolutePath(), name, chosen.suffix());
        if (!chart.first->savePicture(path))
            failed << QDir::toNativeSeparators(path);
    }
    if (!failed.isEmpty())
        inform(this, tr("These pictures could not be written:\n%1").arg(failed.join(QLatin1Char('\n'))));
}

void Widget::exportXls()
{
    if (dataModel->rowCount() > XlsWriter::maxDataRows) {
        inform(this, tr("The datas is exported failed: an .xls sheet holds at most %1 rows, "
                        "the header and %2 readings, and this item has %3 readings.")
                         .arg(XlsWriter::maxSheetRows).arg(XlsWriter::maxDataRows).arg(dataModel->rowCount()));
        return;
    }
    const QString fileName =
        QFileDialog::getSaveFileName(this, tr("Export the datas to a excel file."), QString(), xlsFilter);
    if (fileName.isEmpty())
        return;
    const XlsTextSheet summary = SummaryReport::xlsSheet(exportedSummary());
    if (XlsWriter::write(fileName, XlsWriter::readingColumns(), *dataModel, nullptr, {summary})
        == XlsWriter::Result::Ok)
        inform(this, tr("The datas is exported successfully."));
    else
        inform(this, tr("The datas is exported failed."));
}

void Widget::exportPdf()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export the data to a pdf file."), QString(),
                                                          QStringLiteral("PDF file(*.pdf)"));
    if (fileName.isEmpty())
        return;
    QString error;
    const PdfClosingPage summary = SummaryReport::pdfPage(exportedSummary());
    if (PdfReport::write(*dataModel, reportColumns, fileName, &error, &summary))
        inform(this, tr("The data are exported successfully."));
    else
        inform(this, tr("The data are exported failed.\n%1").arg(error));
}

SummaryTable::Texts Widget::exportedSummary() const
{
    return SummaryTable::texts(activeItem->limitHistory(), activeItem->excursionSummary(), tempUnit(),
                               SummaryTable::Language::English);
}

void Widget::importXls()
{
    const QString fileName =
        QFileDialog::getOpenFileName(this, tr("Import the datas from a excel file."), QString(), xlsFilter);
    if (fileName.isEmpty())
        return;

    ui->tvItems->setEnabled(false);
    XlsSheet sheet;
    {
        WaitCursor wait;
        sheet = XlsReader::readFirstSheet(fileName);
    }
    // A file that is not a workbook leaves no empty item behind.
    if (!sheet.ok || !myDmm()) {
        ui->tvItems->setEnabled(true);
        inform(this, tr("The datas is imported failed."));
        return;
    }

    int imports = 0;
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        const QStandardItem *top = itemModel->item(row);
        for (int child = -1; child < top->rowCount(); ++child) {
            const QStandardItem *entry = child < 0 ? top : top->child(child);
            const ItemData *item = TvItemModel::itemAt(entry->index());
            if (item && item->name().startsWith(QLatin1String("Import")))
                ++imports;
        }
    }
    newItem(QStringLiteral("Import%1").arg(imports + 1), ItemData::ImportItem);

    const ImportedRows imported = parseImportedRows(sheet.rows);
    IMyDmm *dmm = myDmm();
    for (const ImportedReading &values : imported.readings) {
        Reading reading;
        reading.storeNo = values.storeNo;
        reading.setDisplayTime(values.time);
        reading.setValue(QuantityTemperature, dmm->makeValue(values.temperature, QuantityTemperature, 0));
        reading.setValue(QuantityHumidity, dmm->makeValue(values.humidity, QuantityHumidity, 0));
        reading.setValue(QuantityDewPoint, dmm->makeValue(values.dewPoint, QuantityDewPoint, 0));
        reading.setValue(QuantityWetBulb, dmm->makeValue(values.wetBulb, QuantityWetBulb, 0));
        activeItem->append(reading);
        updateStatistics(activeItem, reading);
    }
    if (!imported.shortRow)
        updateStatTable();
    ui->tvItems->setEnabled(true);
    rebuildViews();
    inform(this, imported.shortRow ? tr("The datas is imported failed.") : tr("The data is imported successfully."));
}
