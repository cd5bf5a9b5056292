#include "app/widget.h"

void Widget::delay(int) {}
void Widget::on_actionExport_triggered() {}
void Widget::on_actionImport_triggered() {}
void Widget::exportXls() {}
void Widget::exportPdf() {}
void Widget::importXls() {}
