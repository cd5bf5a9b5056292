#include "app/widget.h"

void Widget::slotDmmOpened() {}
void Widget::slotDmmClosed() {}
void Widget::slotUSBRefreshed() {}
void Widget::slotMessage(QString) {}
bool Widget::loggerAttached() const { return false; }
void Widget::initConnec() {}
