#include "app/widget.h"

void Widget::rebuildViews() {}
void Widget::updateStatTable() {}
