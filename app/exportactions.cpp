#include "app/widget.h"

#include "app/alarmmonitor.h"
#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "data/displayunit.h"
#include "data/itemstore.h"
#include "device/imydmm.h"
#include "export/dlgexport.h"
#include "export/itemexport.h"
#include "export/tableimport.h"
#include "export/taskprogress.h"
#include "export/xlswriter.h"
#include "export/xlsxwriter.h"
#include "ui_widget.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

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

// A typed name not ending in the chosen type's suffix gets it, also one with
// a dot of its own ("data.2026"), which the dialog's default suffix leaves
// alone and Import's filter would then hide. Added before the dialog accepts,
// so that its question about replacing a file asks about the real name.
QString withSuffix(const QString &name, const QString &suffix)
{
    const QString ending = QLatin1Char('.') + suffix;
    return name.endsWith(ending, Qt::CaseInsensitive) ? name : name + ending;
}

class SaveFileDialog : public QFileDialog
{
public:
    SaveFileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                   const QString &suffix)
        : QFileDialog(parent, caption, dir, filter), suffix(suffix)
    {
        setAcceptMode(QFileDialog::AcceptSave);
    }

    void accept() override
    {
        const QString name = selectedFiles().value(0);
        if (!name.isEmpty() && !QFileInfo(name).isDir())
            selectFile(withSuffix(name, suffix));
        QFileDialog::accept();
    }

private:
    const QString suffix;
};

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                        const QString &suffix)
{
    SaveFileDialog dialog(parent, caption, dir, filter, suffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return withSuffix(dialog.selectedFiles().value(0), suffix);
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
    case dlgExport::TableXls:
    case dlgExport::TableXlsx:
    case dlgExport::TableCsv:
        if (dataModel->rowCount() == 0) {
            inform(this, tr("The data are empty."));
            return;
        }
        {
            BusyDevice busy(m_unit->myDmm());
            if (chooser.exportKind() == dlgExport::TableXls)
                exportXls();
            else if (chooser.exportKind() == dlgExport::TableXlsx)
                exportXlsx();
            else
                exportCsv();
        }
        break;
    case dlgExport::Pdf:
        if (dataModel->rowCount() == 0) {
            inform(this, tr("The data are empty."));
            return;
        }
        cycleChartTabs();
        {
            BusyDevice busy(m_unit->myDmm());
            exportPdf();
        }
        break;
    case dlgExport::ChartPictures:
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
    // The event loop sleeps until the deadline or an event, rather than
    // polling the clock; a deadline past midnight is no earlier than now.
    QEventLoop loop;
    QTimer::singleShot(msec, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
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
    const QString fileName = askSaveFileName(this, tr("Export the chart to a picture."), QStringLiteral("."),
                                             QStringLiteral("JPG File(*.jpg)"), QStringLiteral("jpg"));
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
    const int readings = m_store->activeItem()->readingCount();
    if (readings > XlsWriter::maxDataRows) {
        inform(this, tr("The datas is exported failed: an .xls sheet holds at most %1 rows, "
                        "the header and %2 readings, and this item has %3 readings.")
                         .arg(XlsWriter::maxSheetRows).arg(XlsWriter::maxDataRows).arg(readings));
        return;
    }
    const QString fileName =
        askSaveFileName(this, tr("Export the datas to a excel file."), QString(), xlsFilter, QStringLiteral("xls"));
    if (!fileName.isEmpty())
        reportTableExport(exportWithProgress(ItemExport::Format::Xls, fileName, nullptr));
}

void Widget::exportXlsx()
{
    const int readings = m_store->activeItem()->readingCount();
    if (readings > XlsxWriter::maxDataRows) {
        inform(this, tr("The datas is exported failed: an .xlsx sheet holds at most %1 rows, "
                        "the header and %2 readings, and this item has %3 readings.")
                         .arg(XlsxWriter::maxSheetRows).arg(XlsxWriter::maxDataRows).arg(readings));
        return;
    }
    const QString fileName = askSaveFileName(this, tr("Export the datas to a excel file."), QString(),
                                             QStringLiteral("Excel Workbook(*.xlsx)"), QStringLiteral("xlsx"));
    if (!fileName.isEmpty())
        reportTableExport(exportWithProgress(ItemExport::Format::Xlsx, fileName, nullptr));
}

void Widget::exportCsv()
{
    const QString fileName = askSaveFileName(this, tr("Export the datas to a CSV file."), QString(),
                                             QStringLiteral("CSV File(*.csv)"), QStringLiteral("csv"));
    if (!fileName.isEmpty())
        reportTableExport(exportWithProgress(ItemExport::Format::Csv, fileName, nullptr));
}

TableExport::Result Widget::exportWithProgress(ItemExport::Format format, const QString &fileName, QString *error)
{
    // The dialog closes before the result is told.
    TaskProgress progress(this, tr("Exporting the readings..."), m_store->activeItem()->readingCount(),
                          TaskProgress::rowThreshold);
    return ItemExport::write(format, fileName, *m_store->activeItem(), *m_unit, alarmMonitor->log()->events(),
                             progress, error);
}

void Widget::reportTableExport(TableExport::Result result)
{
    // A cancel was the user's own choice: nothing to report.
    if (result == TableExport::Result::Ok)
        inform(this, tr("The datas is exported successfully."));
    else if (result != TableExport::Result::Cancelled)
        inform(this, tr("The datas is exported failed."));
}

void Widget::exportPdf()
{
    const QString fileName = askSaveFileName(this, tr("Export the data to a pdf file."), QString(),
                                             QStringLiteral("PDF file(*.pdf)"), QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    QString error;
    const TableExport::Result result = exportWithProgress(ItemExport::Format::Pdf, fileName, &error);
    if (result == TableExport::Result::Ok)
        inform(this, tr("The data are exported successfully."));
    else if (result != TableExport::Result::Cancelled)
        inform(this, tr("The data are exported failed.\n%1").arg(error));
}

void Widget::importXls()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Import the datas from a excel file."), QString(),
                                                          importFileFilter());
    if (fileName.isEmpty())
        return;

    // Without a plug-in no readings can be made; nothing is read.
    if (!m_unit->myDmm()) {
        inform(this, tr("The datas is imported failed.") + QLatin1Char('\n')
                         + tr("No device plug-in is loaded, and the readings are made by one."));
        return;
    }

    ui->tvItems->setEnabled(false);
    TableImport imported;
    {
        WaitCursor wait;
        TaskProgress progress(this, tr("Importing the readings..."), QFileInfo(fileName).size(),
                              TaskProgress::rowThreshold * importBytesPerRow(fileName));
        imported = importTable(fileName, m_unit->myDmm(), progress);
    }
    // A cancelled import leaves the window as it was.
    if (imported.outcome == TableImport::Cancelled) {
        ui->tvItems->setEnabled(true);
        return;
    }
    // A file refused before its rows leaves no empty item behind.
    if (imported.outcome == TableImport::Refused) {
        ui->tvItems->setEnabled(true);
        inform(this, importMessage(imported));
        return;
    }

    ItemData *item = m_store->addItem(m_store->nextName(QStringLiteral("Import")), ItemData::ImportItem);
    m_store->append(item, imported.readings);
    // The file's copy goes before the item is shown: the views' own numbers
    // are then never held beside two copies of the readings.
    imported.readings = std::vector<Reading>();
    m_store->setActive(item);
    ui->tvItems->setEnabled(true);
    inform(this, importMessage(imported));
}
