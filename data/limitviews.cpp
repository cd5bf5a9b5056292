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
    // Quantities across and the fields down, so that the dates fit the pane.
    QTableWidget *table = ui->twSummary;
    const int fields = texts.header.size() - 1;
    if (table->rowCount() != fields) {
        table->setRowCount(fields);
        table->setColumnCount(texts.rows.size());
        table->setVerticalHeaderLabels(texts.header.mid(1));
        QStringList quantities;
        for (const QStringList &quantity : texts.rows)
            quantities << quantity.at(0);
        table->setHorizontalHeaderLabels(quantities);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    for (int column = 0; column < texts.rows.size(); ++column) {
        const QStringList &quantity = texts.rows.at(column);
        for (int row = 0; row < fields; ++row) {
            QTableWidgetItem *cell = table->item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                table->setItem(row, column, cell);
            }
            cell->setText(quantity.at(row + 1));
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
    const auto charts = quantityCharts();
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        QVector<ChartLimitSegment> limits;
        for (const LimitHistory::Segment &segment : history)
            limits.append({segment.firstReading,
                           AlarmLimits::shownValue(segment.limits.low[quantity], quantity, tempUnit()),
                           AlarmLimits::shownValue(segment.limits.high[quantity], quantity, tempUnit())});
        charts[quantity]->setLimits(limits);
    }
}
