#include "app/widget.h"

void Widget::on_actionItemDownload_triggered() {}
void Widget::slotStoreNum(int, int) {}
void Widget::slotDisplayStore(const DmmData *) {}
void Widget::slotUpdateStoreCount(int) {}
void Widget::slotDownLoadProgressFinished(int) {}
void Widget::slotDownloadProgressCanceled() {}
