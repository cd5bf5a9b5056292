#include "app/widget.h"

#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "ui_widget.h"

#include <array>

void Widget::rebuildViews()
{
    if (!activeItem)
        return;
    dataModel->setItem(activeItem);
    ui->tv->scrollToBottom();

    // The charts' own buffers are filled anew: a big item's room is reused
    // by the next, and fresh memory is dear to touch.
    const auto charts = quantityCharts();
    std::array<QVector<double>, QuantityCount> numbers;
    for (int quantity = 0; quantity < QuantityCount; ++quantity)
        numbers[quantity] = charts[quantity]->takeValues(0);
    displayNumbers(*activeItem, numbers);
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        chartSources[quantity].setItem(activeItem);
        charts[quantity]->setValues(std::move(numbers[quantity]), 0);
    }
    updateChartLimits();
    updateStatTable();
}

void Widget::updateStatTable()
{
    if (!activeItem)
        return;
    // Statistics are kept in Celsius; only this table shows them in Fahrenheit.
    const bool fahrenheit = tempUnit() == 1;
    for (int quantity = 0; quantity < QuantityCount; ++quantity) {
        const ItemStat *stat = activeItem->stat(quantity);
        const bool convert = fahrenheit && quantity != QuantityHumidity;
        const auto text = [convert](double v) {
            return QStringLiteral("%1").arg(convert ? v * 1.8 + 32 : v, 0, 'f', 1);
        };
        const int row = quantity + 1;
        ui->twMath->item(row, 1)->setText(QStringLiteral("%1").arg(stat->count));
        ui->twMath->item(row, 2)->setText(text(stat->min));
        ui->twMath->item(row, 3)->setText(text(stat->max));
        ui->twMath->item(row, 4)->setText(text(stat->avg));
    }
    updateSummaryTable();
}
