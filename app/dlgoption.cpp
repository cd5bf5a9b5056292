#include "app/dlgoption.h"

#include "ui_dlgoption.h"

DlgOption::DlgOption(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgOption)
{
    ui->setupUi(this);
    ui->cbbLanguage->addItem(tr("Chinese"), QStringLiteral("zh-CN"));
    ui->cbbLanguage->addItem(tr("English"), QStringLiteral("en-US"));
    // Kept and carried through, but it governs nothing yet.
    ui->cbSkipRepeat->hide();
}

DlgOption::~DlgOption()
{
    delete ui;
}

QComboBox *DlgOption::cbbLanguage() const { return ui->cbbLanguage; }
QSpinBox *DlgOption::spinSampleRate() const { return ui->spinSampleRate; }
QSpinBox *DlgOption::spinSamplePoints() const { return ui->spinSamplePoints; }
QCheckBox *DlgOption::cbInfinite() const { return ui->cbInfinite; }
QCheckBox *DlgOption::cbSkipRepeat() const { return ui->cbSkipRepeat; }

void DlgOption::on_cbInfinite_toggled(bool checked)
{
    ui->spinSamplePoints->setEnabled(!checked);
}
