#include "app/widget.h"

void Widget::on_actionStart_triggered() {}
void Widget::on_actionStop_triggered() {}
void Widget::slotDmmDisplay(const DmmData *) {}
