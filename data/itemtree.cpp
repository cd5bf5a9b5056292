#include "app/widget.h"

void Widget::newItem(QString, ItemData::DataType) {}
void Widget::itemSetToActive(QModelIndex) {}
void Widget::updateStatistics(ItemData *, const DmmData *) {}
void Widget::stopRecording() {}
void Widget::on_actionItemNew_triggered() {}
void Widget::on_actionItemDelete_triggered() {}
void Widget::on_actionItemRename_triggered() {}
void Widget::on_actionItemSetToActive_triggered() {}
void Widget::on_tvItems_activated(const QModelIndex &) {}
void Widget::slotItemModeleditDataChanged(const QModelIndex &) {}
void Widget::slotCurrentRowChanged(const QModelIndex &, const QModelIndex &) {}
