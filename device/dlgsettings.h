#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <cstddef>

struct DmmParam;
class QDoubleSpinBox;
class QLabel;

namespace Ui {
class DlgSettings;
}

// Shows the logger's parameter record, edits it in place for a write, and
// sets the logger's clock.
class DlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSettings(QWidget *parent = nullptr);
    ~DlgSettings() override;

    // Keeps param (owned by the device plug-in) and shows it.
    void setParam(DmmParam *param);
    // Write is held disabled between a write and its confirmation.
    void setWriteEnabled(bool enabled);

signals:
    void writeDmmParam(DmmParam *param);
    void updateDatetime(QDateTime time);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void on_cbAutoPower_toggled(bool checked);
    void on_pushButton_clicked();
    void on_cbAutoPower_stateChanged(int arg1);
    void on_btnUpdateDatetime_clicked();
    void on_cbbUnit_currentIndexChanged(int index);

private:
    // What one spin box edits and how it follows the unit.
    enum class FieldKind { Temperature, Humidity, TemperatureOffset, HumidityOffset };
    struct FieldRow
    {
        QDoubleSpinBox *spinBox;
        QLabel *rangeLabel;
        QLabel *unitLabel;
        FieldKind kind;
        int limitIndex;  // into minimums/maximums; -1: the form's fixed range
        std::size_t field;  // byte offset in the packed record: alarms are 16-bit, offsets 8-bit
        double loaded = 0;  // what the box showed when the record was loaded into it
    };

    void applyUnit(int unit);
    static double toDisplay(double canonical, FieldKind kind, int unit);
    static double fromDisplay(double shown, FieldKind kind, int unit);
    static bool isOffset(FieldKind kind) { return kind == FieldKind::TemperatureOffset || kind == FieldKind::HumidityOffset; }
    // In tenths; the fields sit at odd addresses, so they are copied, never dereferenced.
    double fieldValue(const FieldRow &row) const;
    void setFieldValue(const FieldRow &row, double canonical);

    Ui::DlgSettings *ui;
    DmmParam *record = nullptr;  // the plug-in's; null until the first setParam
    QList<double> minimums;
    QList<double> maximums;
    QList<FieldRow> rows;
};
