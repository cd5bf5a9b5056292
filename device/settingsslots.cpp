#include "app/widget.h"

void Widget::on_actionSettings_triggered() {}
void Widget::slotUpdateParam(DmmParam *) {}
void Widget::slotWriteDmmParam(DmmParam *) {}
void Widget::updateDatetime(QDateTime) {}
void Widget::slotResponseResult(int, int) {}
void Widget::slotSingleShot() {}
