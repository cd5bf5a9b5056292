#pragma once

#include <QDialog>

namespace Ui {
class dlgExport;
}

// Asks which export to run: 0 spreadsheet, 1 chart pictures, 2 PDF table.
class dlgExport : public QDialog
{
    Q_OBJECT

public:
    explicit dlgExport(QWidget *parent = nullptr);
    ~dlgExport() override;

    int exportKind() const { return kind; }

private slots:
    void on_rbTable_toggled(bool checked);
    void on_rbChart_toggled(bool checked);
    void on_rbPdf_toggled(bool checked);

private:
    Ui::dlgExport *ui;
    int kind = 0;
};
