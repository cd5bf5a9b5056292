#include "app/widget.h"

#include "chart/dmmchart.h"
#include "data/summarytable.h"
#include "ui_widget.h"

#include <QHeaderView>

void Widget::updateSummaryTable()
{
    if (!activeItem)
        return;
    const SummaryTable::Texts texts =
        SummaryTable::texts(activeItem->limitHistory(), activeItem->excursionSummary(), tempUnit(),
                            SummaryTable::Language::Translated);
    QTableWidget *table = ui->twSummary;
    if (table->columnCount() != texts.header.size()) {
        table->setColumnCount(texts.header.size());
        table->setRowCount(texts.rows.size());
        table->setHorizontalHeaderLabels(texts.header);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    for (int row = 0; row < texts.rows.size(); ++row) {
        for (int column = 0; column < texts.header.size(); ++column) {
            QTableWidgetItem *cell = table->item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                table->setItem(row, column, cell);
            }
            cell->setText(texts.rows.at(row).at(column));
        }
    }
    ui->lblMkt->setText(QStringLiteral("%1: %2").arg(texts.mktCaption, texts.mkt));
    ui->lblSummaryNote->setText(texts.note);
}

void Widget::updateChartLimits()
{
    if (!activeItem)
        return;
    const QVector<LimitHistory::Segment> &history = activeItem->limitHistory().segments();
    DMMChart *const charts[QuantityCount] = {ui->chartTemp, ui->chartHumi, ui->chartDewPoint, ui->chartWetBulb};
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        QVector<ChartLimitSegment> limits;
        for (const LimitHistory::Segment &segment : history)
            limits.append({segment.firstReading,
                           AlarmLimits::shownValue(segment.limits.low[quantity], quantity, tempUnit()),
                           AlarmLimits::shownValue(segment.limits.high[quantity], quantity, tempUnit())});
        charts[quantity]->setLimits(limits);
    }
}
