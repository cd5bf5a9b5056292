#pragma once

#include <QDialog>

namespace Ui {
class dlgExport;
}

// Asks which export to run.
class dlgExport : public QDialog
{
    Q_OBJECT

public:
    enum Kind { TableXls, ChartPictures, Pdf, TableXlsx, TableCsv };

    explicit dlgExport(QWidget *parent = nullptr);
    ~dlgExport() override;

    int exportKind() const { return kind; }

private slots:
    void on_rbTable_toggled(bool checked);
    void on_rbChart_toggled(bool checked);
    void on_rbPdf_toggled(bool checked);
    void on_rbXlsx_toggled(bool checked);
    void on_rbCsv_toggled(bool checked);

private:
    Ui::dlgExport *ui;
    int kind = TableXls;
};
