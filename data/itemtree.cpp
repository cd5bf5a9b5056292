#include "app/widget.h"

#include "chart/dmmchart.h"
#include "data/datamodel.h"
#include "data/tvitemmodel.h"
#include "device/idmm.h"
#include "ui_widget.h"

#include <QInputDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QStandardItem>

Q_LOGGING_CATEGORY(lcItemTree, "hb752.itemtree")

void Widget::newItem(QString name, ItemData::DataType type)
{
    if (name.isEmpty())
        return;
    stopRecording();
    auto *row = new QStandardItem(measureIcon, name);
    liveRootItem->appendRow(row);
    auto *item = new ItemData(name, type);
    row->setData(QVariant::fromValue(item), TvItemModel::ItemDataRole);
    journalItemAdded(item);

    const QModelIndex index = row->index();
    itemSetToActive(index);
    ui->tvItems->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Clear);
    slotCurrentRowChanged(index, QModelIndex());
}

void Widget::itemSetToActive(QModelIndex index)
{
    if (!index.isValid() || index == liveRootItem->index())
        return;
    ItemData *item = TvItemModel::itemAt(index);
    if (!item || item == activeItem)
        return;
    activeItem = item;

    for (int row = 0; row < itemModel->rowCount(); ++row) {
        QStandardItem *top = itemModel->item(row);
        top->setData(false, TvItemModel::ActiveRole);
        for (int child = 0; child < top->rowCount(); ++child)
            top->child(child)->setData(false, TvItemModel::ActiveRole);
    }
    itemModel->setData(index, true, TvItemModel::ActiveRole);

    stopRecording();
    if (item->type() == ItemData::StoreRoot)
        ui->actionStart->setEnabled(false);
    journalActiveItem();
    rebuildViews();
}

void Widget::stopRecording()
{
    recording = false;
    ui->actionStart->setEnabled(dmmInf && dmmInf->isOpen());
    ui->actionStop->setEnabled(false);
}

void Widget::updateStatistics(ItemData *item, const Reading &reading)
{
    if (item)
        item->addToStatistics(reading);
}

QList<QAction *> Widget::itemActions(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    if (index.parent().isValid())
        return {ui->actionItemSetToActive, ui->actionItemRename, ui->actionItemNew, ui->actionItemDelete};
    if (index.row() == 0)
        return {ui->actionItemSetToActive, ui->actionItemDownload};
    return {ui->actionItemNew};
}

void Widget::on_actionItemNew_triggered()
{
    // Counts every "Measure…" name, gaps and renamed items notwithstanding.
    int number = 1;
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        const QModelIndex top = itemModel->index(row, 0);
        const auto countName = [&number](const QModelIndex &index) {
            const ItemData *item = TvItemModel::itemAt(index);
            if (item && item->name().startsWith(QLatin1String("Measure")))
                ++number;
        };
        countName(top);
        for (int child = 0; child < itemModel->rowCount(top); ++child)
            countName(itemModel->index(child, 0, top));
    }
    const QString name = QInputDialog::getText(this, QString(), tr("Name:"), QLineEdit::Normal,
                                               QStringLiteral("Measure%1").arg(number))
                             .trimmed();
    if (!name.isEmpty())
        newItem(name, ItemData::LiveItem);
}

void Widget::on_actionItemDelete_triggered()
{
    const QModelIndex index = ui->tvItems->currentIndex();
    if (!index.isValid() || !index.parent().isValid())
        return;
    // The last item under "Live Data" stays.
    if (itemModel->rowCount(index.parent()) < 2)
        return;
    if (QMessageBox::question(this, QString(), tr("Are you sure delete this item?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    ItemData *item = TvItemModel::itemAt(index);
    const bool wasActive = item == activeItem;
    if (wasActive) {
        stopRecording();
        activeItem = nullptr;
        dataModel->clearReadings();
        for (DMMChart *chart : quantityCharts())
            chart->clearPoints();
    }
    // The sibling above becomes current, the one below for the first child;
    // left to itself the view would prefer the one below.
    const int row = index.row();
    ui->tvItems->selectionModel()->setCurrentIndex(index.sibling(row > 0 ? row - 1 : row + 1, 0),
                                                   QItemSelectionModel::Clear);
    // The row goes before the item so that no view can reach a deleted item.
    itemModel->removeRow(row, index.parent());
    journalItemRemoved(item);
    delete item;
    if (wasActive)
        itemSetToActive(ui->tvItems->currentIndex());
}

void Widget::on_actionItemRename_triggered()
{
    const QModelIndex index = ui->tvItems->currentIndex();
    if (!index.isValid() || !index.parent().isValid())
        return;
    const QString name = QInputDialog::getText(this, QString(), tr("New name:"), QLineEdit::Normal,
                                               index.data(Qt::DisplayRole).toString())
                             .trimmed();
    if (name.isEmpty())
        return;
    TvItemModel::itemAt(index)->setName(name);
    journalItemRenamed(TvItemModel::itemAt(index));
    ui->tvItems->update(index);
    stopRecording();
}

void Widget::on_actionItemSetToActive_triggered()
{
    itemSetToActive(ui->tvItems->currentIndex());
}

void Widget::on_tvItems_activated(const QModelIndex &index)
{
    itemSetToActive(index);
}

void Widget::slotItemModeleditDataChanged(const QModelIndex &index)
{
    if (index.row() != 0)
        qCDebug(lcItemTree).noquote() << "slotItemModeleditDataChanged " << index.data(Qt::DisplayRole).toString();
}

void Widget::slotCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid())
        return;
    ui->itemToolBar->clear();
    ui->itemToolBar->addActions(itemActions(current));
}
