#include "app/widget.h"

#include "chart/chartpoint.h"
#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "data/dmmdata.h"
#include "device/idmm.h"
#include "device/imydmm.h"
#include "ui_widget.h"

void Widget::on_actionStart_triggered()
{
    if (storeItemActive())
        return;
    recording = true;
    // The limits in force when recording starts, not three readings later.
    if (myDmmInf)
        myDmmInf->readParam();
    ui->actionStart->setEnabled(false);
    ui->actionStop->setEnabled(true);
}

void Widget::on_actionStop_triggered()
{
    recording = false;
    ui->actionStart->setEnabled(dmmInf && dmmInf->isOpen());
    ui->actionStop->setEnabled(false);
}

void Widget::slotDmmDisplay(const DmmData *data)
{
    // The reading is ours from here on: kept by the active item or deleted.
    if (!myDmmInf) {
        delete data;
        return;
    }
    if (++displayCount % 3 == 0 && !settingsDialog)
        myDmmInf->readParam();

    DmmValue converted[QuantityCount];
    for (int quantity = 0; quantity < QuantityCount; ++quantity)
        converted[quantity] = displayValue(data, quantity);

    ui->lcdTemp->setText(converted[QuantityTemperature].text);
    ui->lcdTempUnit->setText(m_tempUnitText);
    ui->lcdHumi->setText(converted[QuantityHumidity].text);
    ui->lcdDewPoint->setText(converted[QuantityDewPoint].text);
    ui->lcdDPUnit->setText(m_tempUnitText);
    ui->lcdWetBulb->setText(converted[QuantityWetBulb].text);
    ui->lcdWBUnit->setText(m_tempUnitText);

    const bool recordable = recording && activeItem && activeItem->type() == ItemData::LiveItem;
    if (!recordable || (sampleRate != 0 && !sampleDue)) {
        delete data;
        return;
    }
    // One tick lets one reading through, however many ticks came meanwhile.
    sampleDue = false;
    if (!infinite && activeItem->readingCount() >= samplePoints) {
        delete data;
        return;
    }

    recordReading(const_cast<DmmData *>(data), converted, data->sampleTime());
}

void Widget::recordReading(DmmData *reading, const DmmValue *converted, const QDateTime &time)
{
    if (receivedLimits)
        activeItem->applyLimits(*receivedLimits);
    activeItem->append(reading);
    updateStatistics(activeItem, reading);
    // A limit segment begun with this reading reaches the charts; segments
    // are only ever added while recording.
    if (activeItem->limitHistory().segments().size() != ui->chartTemp->limits().size())
        updateChartLimits();
    dataModel->appendReading(reading);
    ui->tv->scrollToBottom();

    DMMChart *const charts[QuantityCount] = {ui->chartTemp, ui->chartHumi, ui->chartDewPoint, ui->chartWetBulb};
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const DmmValue &value = converted[quantity];
        charts[quantity]->addPoint(
            new ChartPoint(value.value, value.text, time, -1, -1, QVariant(displayText(value, quantity))), 0);
    }
    updateStatTable();
}
