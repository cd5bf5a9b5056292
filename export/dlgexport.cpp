#include "dlgexport.h"

#include "ui_dlgexport.h"

dlgExport::dlgExport(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::dlgExport)
{
    ui->setupUi(this);
}

dlgExport::~dlgExport()
{
    delete ui;
}

void dlgExport::on_rbTable_toggled(bool checked)
{
    if (checked)
        kind = 0;
}

void dlgExport::on_rbChart_toggled(bool checked)
{
    if (checked)
        kind = 1;
}

void dlgExport::on_rbPdf_toggled(bool checked)
{
    if (checked)
        kind = 2;
}
