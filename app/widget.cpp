#include "app/widget.h"

#include "ui_widget.h"

Widget::Widget(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Widget)
{
    ui->setupUi(this);
}

Widget::~Widget()
{
    delete ui;
}

void Widget::showEvent(QShowEvent *event) { QMainWindow::showEvent(event); }
void Widget::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
bool Widget::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }
void Widget::timerEvent(QTimerEvent *) {}
void Widget::initObj() {}
void Widget::initWidget() {}
void Widget::initSelf() {}
void Widget::on_actionManual_triggered() {}
void Widget::slotAction() {}
