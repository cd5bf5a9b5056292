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
        kind = TableXls;
}

void dlgExport::on_rbChart_toggled(bool checked)
{
    if (checked)
        kind = ChartPictures;
}

void dlgExport::on_rbPdf_toggled(bool checked)
{
    if (checked)
        kind = Pdf;
}

void dlgExport::on_rbXlsx_toggled(bool checked)
{
    if (checked)
        kind = TableXlsx;
}

void dlgExport::on_rbCsv_toggled(bool checked)
{
    if (checked)
        kind = TableCsv;
}
