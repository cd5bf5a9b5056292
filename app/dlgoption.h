#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace Ui {
class DlgOption;
}

// The Options dialog. The main window fills and reads the fields itself.
class DlgOption : public QDialog
{
    Q_OBJECT
public:
    explicit DlgOption(QWidget *parent = nullptr);
    ~DlgOption() override;

    QComboBox *cbbLanguage() const;
    QSpinBox *spinSampleRate() const;
    QSpinBox *spinSamplePoints() const;
    QCheckBox *cbInfinite() const;
    QCheckBox *cbSkipRepeat() const;

private slots:
    void on_cbInfinite_toggled(bool checked);

private:
    Ui::DlgOption *ui;
};
