#include "app/widget.h"

void Widget::saveSettings() {}
void Widget::restoreSettings() {}
