/*
 * Drives a DlgSettings dialog from outside: a test loads a DmmParam record with setParam, finds
 * widgets by object name, sets or clicks them, then checks the widgets, the record and the emitted
 * signals. The record holds tenths of a degree Celsius or of a percent whatever its unit, so the
 * Fahrenheit cases test the conversion both ways. A click on pushButton changes the loaded record
 * in place and emits a pointer to that same record. Renaming a widget in the dialog therefore
 * breaks these tests at run time, not at compile time.
 */
#include "device/dlgsettings.h"
#include "device/dmmparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QtTest>

#include <cstring>
#include <functional>

// Lets a whole DmmParam serve as a column in the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(DmmParam)

namespace {

// The unit is set before fill runs, so fill can rely on it or replace it. An empty fill is
// skipped, because calling an empty std::function would throw.
DmmParam makeParam(quint8 unit, const std::function<void(DmmParam &)> &fill = {})
{
    DmmParam param;
    param.unit = unit;
    if (fill)
        fill(param);
    return param;
}

// Dumps the whole object as spaced hex, so comparing two records covers every field at once and a
// failed comparison prints the bytes that differ.
QByteArray bytes(const DmmParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(&param), sizeof param).toHex(' ');
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows for each one from the slot with the
// same name plus _data, so the two must be renamed together. Each test builds its own dialog,
// which keeps state from leaking between rows.
class TestDlgSettings : public QObject
{
    Q_OBJECT

private:
    // Stops the whole run when the widget is missing, so callers use the result without a null
    // check. QVERIFY would not compile here, since on failure it returns without a value.
    template <typename T>
    static T *child(DlgSettings &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    static QLabel *label(DlgSettings &dialog, const QString &name)
    {
        QLabel *found = dialog.findChild<QLabel *>(name);
        if (!found)
            qFatal("no label %s", qPrintable(name));
        return found;
    }

private slots:
    // Runs before the other slots. QSignalSpy can only record a DmmParam pointer argument if the
    // meta-type system knows that type.
    void initTestCase() { qRegisterMetaType<DmmParam *>(); }
    void showsRecord_data();
    void showsRecord();
    void writesRecord_data();
    void writesRecord();
    void untouchedFieldsWriteBackUnchanged_data();
    void untouchedFieldsWriteBackUnchanged();
    void autoPower_data();
    void autoPower();
    void unitSwitchReloadsWithoutWriting();
    void nothingWrittenBeforeARecord();
    void clockFollowsPcUntilUnchecked();
};

// field: the spin box name without "sb"; its labels are lbl<field>Range and lbl<field>Unit.
void TestDlgSettings::showsRecord_data()
{
    QTest::addColumn<DmmParam>("param");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("unitSign");

    // The stored 250 means 25.0 ℃. The next row loads the same 250 with unit 1 and expects 25.0 *
    // 1.8 + 32 = 77.0.
    QTest::newRow("Celsius alarm") << makeParam(0, [](DmmParam &p) { p.highTemp = 250; })
                                   << "HighTemp" << 25.0 << "(-20-70)" << "℃";
    QTest::newRow("Fahrenheit alarm") << makeParam(1, [](DmmParam &p) { p.highTemp = 250; })
                                      << "HighTemp" << 77.0 << "(-4-158)" << "℉";
    // The range label converts the Celsius floor without rounding to one decimal: -78.2 * 1.8 + 32
    // = -108.76.
    QTest::newRow("Fahrenheit dew point") << makeParam(1, [](DmmParam &p) { p.lowDP = -100; })
                                          << "LowDP" << 14.0 << "(-108.76-158)" << "℉";
    QTest::newRow("Fahrenheit wet bulb") << makeParam(1, [](DmmParam &p) { p.highWB = 0; })
                                         << "HighWB" << 32.0 << "(-6.88-158)" << "℉";
    QTest::newRow("humidity alarm keeps its unit") << makeParam(1, [](DmmParam &p) { p.highHumi = 555; })
                                                   << "HighHumi" << 55.5 << "(0-99.9)" << "%RH";
    QTest::newRow("Celsius offset in byte range") << makeParam(0, [](DmmParam &p) { p.offsetDP = -128; })
                                                  << "OffsetDP" << -12.8 << "(-12.8-12.7)" << "℃";
    // An offset is scaled but not shifted by 32: 0.5 * 1.8 = 0.9, where the alarm formula would
    // give 32.9. The limits scale the same way, -12.8 to -23.04 and 12.7 to 22.86, and are shown
    // to one decimal.
    QTest::newRow("Fahrenheit offset is a difference") << makeParam(1, [](DmmParam &p) { p.offsetTemp = 5; })
                                                       << "OffsetTemp" << 0.9 << "(-23-22.9)" << "℉";
    QTest::newRow("Fahrenheit offset at the byte's top") << makeParam(1, [](DmmParam &p) { p.offsetWB = 127; })
                                                         << "OffsetWB" << 22.9 << "(-23-22.9)" << "℉";
    QTest::newRow("humidity offset never converted") << makeParam(1, [](DmmParam &p) { p.offsetHumi = 5; })
                                                     << "OffsetHumi" << 0.5 << "(-12.8-12.7)" << "%RH";
}

void TestDlgSettings::showsRecord()
{
    QFETCH(DmmParam, param);
    QFETCH(QString, field);
    QFETCH(double, shown);
    QFETCH(QString, range);
    QFETCH(QString, unitSign);

    DlgSettings dialog;
    dialog.setParam(&param);
    auto *box = dialog.findChild<QDoubleSpinBox *>("sb" + field);
    QVERIFY(box);
    QCOMPARE(box->value(), shown);
    QCOMPARE(label(dialog, "lbl" + field + "Range")->text(), range);
    QCOMPARE(label(dialog, "lbl" + field + "Unit")->text(), unitSign);
    // The combo box index doubles as the stored unit: 0 is Celsius and 1 is Fahrenheit. Reordering
    // its entries would change what a record means.
    QCOMPARE(child<QComboBox>(dialog, "cbbUnit")->currentIndex(), int(param.unit));
}

void TestDlgSettings::writesRecord_data()
{
    QTest::addColumn<quint8>("unit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("typed");
    QTest::addColumn<DmmParam>("expected");
    QTest::addColumn<double>("shownAfterReadBack");

    QTest::newRow("-4.0 F alarm") << quint8(1) << "LowTemp" << -4.0
                                  << makeParam(1, [](DmmParam &p) { p.lowTemp = -200; }) << -4.0;
    // Conversion to tenths drops the remainder: (50.5 - 32) / 1.8 = 10.277, stored as 102. Read
    // back, 10.2 * 1.8 + 32 = 50.36, which shows as 50.4 and not as the typed 50.5.
    QTest::newRow("50.5 F alarm truncates") << quint8(1) << "HighTemp" << 50.5
                                            << makeParam(1, [](DmmParam &p) { p.highTemp = 102; }) << 50.4;
    QTest::newRow("Celsius dew point floor") << quint8(0) << "LowDP" << -78.2
                                             << makeParam(0, [](DmmParam &p) { p.lowDP = -782; }) << -78.2;
    QTest::newRow("1.0 F offset is 0.55 C") << quint8(1) << "OffsetTemp" << 1.0
                                            << makeParam(1, [](DmmParam &p) { p.offsetTemp = 5; }) << 0.9;
    // 99.0 / 1.8 is 55.0, or 550 tenths, which does not fit the signed byte. Held at the box's top
    // of 22.9 it becomes 12.72 and is stored as 127.
    QTest::newRow("F offset above range stays positive") << quint8(1) << "OffsetTemp" << 99.0
                                                         << makeParam(1, [](DmmParam &p) { p.offsetTemp = 127; }) << 22.9;
    // At the bottom limit, -23 / 1.8 = -12.78, and truncation toward zero gives -127, not -128.
    // That reads back as -22.86, shown as -22.9.
    QTest::newRow("F offset below range stays negative") << quint8(1) << "OffsetWB" << -99.0
                                                         << makeParam(1, [](DmmParam &p) { p.offsetWB = -127; }) << -22.9;
    QTest::newRow("C offset at the top") << quint8(0) << "OffsetDP" << 12.7
                                           << makeParam(0, [](DmmParam &p) { p.offsetDP = 127; }) << 12.7;
    QTest::newRow("C offset below range") << quint8(0) << "OffsetDP" << -60.0
                                          << makeParam(0, [](DmmParam &p) { p.offsetDP = -128; }) << -12.8;
    QTest::newRow("humidity offset in F untouched") << quint8(1) << "OffsetHumi" << 3.3
                                                    << makeParam(1, [](DmmParam &p) { p.offsetHumi = 33; }) << 3.3;
}

void TestDlgSettings::writesRecord()
{
    QFETCH(quint8, unit);
    QFETCH(QString, field);
    QFETCH(double, typed);
    QFETCH(DmmParam, expected);
    QFETCH(double, shownAfterReadBack);

    DmmParam record = makeParam(unit);
    DlgSettings dialog;
    QSignalSpy written(&dialog, &DlgSettings::writeDmmParam);
    dialog.setParam(&record);
    auto *box = dialog.findChild<QDoubleSpinBox *>("sb" + field);
    QVERIFY(box);
    box->setValue(typed);
    child<QPushButton>(dialog, "pushButton")->click();

    QCOMPARE(written.count(), 1);
    // The signal must carry the address given to setParam, not that of a copy.
    QCOMPARE(written.at(0).at(0).value<DmmParam *>(), &record);
    // Comparing all bytes also proves that writing one edited box left the other fields alone.
    QCOMPARE(bytes(record), bytes(expected));

    // Loading the written record again shows what the user would see next, including any loss from
    // truncation.
    dialog.setParam(&record);
    QCOMPARE(box->value(), shownAfterReadBack);
}

void TestDlgSettings::untouchedFieldsWriteBackUnchanged_data()
{
    QTest::addColumn<quint8>("unit");
    QTest::newRow("Celsius") << quint8(0);
    QTest::newRow("Fahrenheit") << quint8(1);
}

// Every value each field can hold within its box's range, twelve fields per
// Write: a box nobody touched must give back its field, not the rounded
// display converted back.
void TestDlgSettings::untouchedFieldsWriteBackUnchanged()
{
    QFETCH(quint8, unit);

    // One record field with the inclusive limits of its stored values, in tenths. The two
    // functions hide the differing member types behind int.
    struct Field
    {
        const char *name;
        int low;
        int high;
        std::function<void(DmmParam &, int)> set;
        std::function<int(const DmmParam &)> get;
    };
    // Packed fields are read and written by name, never through a pointer.
#define FIELD(member, low, high) \
    Field { #member, low, high, [](DmmParam &p, int v) { p.member = decltype(p.member)(v); }, \
            [](const DmmParam &p) { return int(p.member); } }
    const QList<Field> fields = {
        FIELD(highTemp, -200, 700), FIELD(lowTemp, -200, 700),   FIELD(highHumi, 0, 999),
        FIELD(lowHumi, 0, 990),     FIELD(highDP, -782, 700),    FIELD(lowDP, -782, 700),
        FIELD(highWB, -216, 700),   FIELD(lowWB, -216, 700),     FIELD(offsetTemp, -128, 127),
        FIELD(offsetHumi, -128, 127), FIELD(offsetDP, -128, 127), FIELD(offsetWB, -128, 127),
    };
#undef FIELD

    DlgSettings dialog;
    auto *write = child<QPushButton>(dialog, "pushButton");
    int steps = 0;
    // The widest range sets the number of passes: the dew point fields span 700 - (-782) = 1482
    // steps.
    for (const Field &field : fields)
        steps = qMax(steps, field.high - field.low);
    for (int step = 0; step <= steps; ++step) {
        DmmParam record = makeParam(unit);
        // Fields with a shorter range stay at their high value once they reach it, so the offsets
        // hold 127 from step 255 onward.
        for (const Field &field : fields)
            field.set(record, qMin(field.low + step, field.high));
        // The click changes record itself, so the comparison needs a copy taken beforehand.
        const DmmParam loaded = record;
        dialog.setParam(&record);
        write->click();
        for (const Field &field : fields) {
            if (field.get(record) != field.get(loaded))
                QFAIL(qPrintable(QStringLiteral("%1 %2 was written back as %3")
                                     .arg(QLatin1String(field.name)).arg(field.get(loaded)).arg(field.get(record))));
        }
        // The loop above names the field that changed; this catches a change in anything outside
        // the table, such as the unit.
        QCOMPARE(bytes(record), bytes(loaded));
    }
}

void TestDlgSettings::autoPower_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<double>("shown");

    // Stored 0 means off, yet the disabled box still shows 5.0. The write must therefore follow
    // the check box, or 5 would be stored instead of 0.
    QTest::newRow("off") << 0 << false << 5.0;
    QTest::newRow("30 minutes") << 30 << true << 30.0;
}

void TestDlgSettings::autoPower()
{
    QFETCH(int, minutes);
    QFETCH(bool, checked);
    QFETCH(double, shown);

    DmmParam record = makeParam(0, [&](DmmParam &p) { p.autoPower = qint8(minutes); p.storageInterval = 60; });
    DlgSettings dialog;
    dialog.setParam(&record);
    auto *check = child<QCheckBox>(dialog, "cbAutoPower");
    auto *box = child<QDoubleSpinBox>(dialog, "sbAutoPower");
    QCOMPARE(check->isChecked(), checked);
    QCOMPARE(box->isEnabled(), checked);
    QCOMPARE(box->value(), shown);
    QCOMPARE(child<QDoubleSpinBox>(dialog, "sbStorageInterval")->value(), 60.0);

    // Unchecking and checking again brings back the stored minutes.
    check->setChecked(!checked);
    // In the off row the order is reversed: the box is enabled for a moment, then must return to
    // disabled and 5.0, and the later write must still store 0.
    check->setChecked(checked);
    QCOMPARE(box->value(), shown);
    QCOMPARE(box->isEnabled(), checked);

    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(int(record.autoPower), minutes);
    QCOMPARE(int(record.storageInterval), 60);
}

void TestDlgSettings::unitSwitchReloadsWithoutWriting()
{
    DmmParam record = makeParam(0, [](DmmParam &p) { p.highTemp = 250; p.offsetTemp = 5; p.highHumi = 400; });
    DlgSettings dialog;
    QSignalSpy written(&dialog, &DlgSettings::writeDmmParam);
    dialog.setParam(&record);
    auto *highTemp = child<QDoubleSpinBox>(dialog, "sbHighTemp");
    highTemp->setValue(30.0);  // an edit that the switch discards

    child<QComboBox>(dialog, "cbbUnit")->setCurrentIndex(1);
    // 77.0 comes from the stored 250. Had the edit to 30.0 survived the switch, the box would show
    // 86.0.
    QCOMPARE(highTemp->value(), 77.0);
    QCOMPARE(child<QDoubleSpinBox>(dialog, "sbOffsetTemp")->value(), 0.9);
    QCOMPARE(child<QDoubleSpinBox>(dialog, "sbHighHumi")->value(), 40.0);
    QCOMPARE(label(dialog, "lblHighTempUnit")->text(), QStringLiteral("℉"));
    QCOMPARE(written.count(), 0);
    // The chosen unit stays in the dialog until pushButton is clicked, so the record keeps 0 here.
    QCOMPARE(int(record.unit), 0);
    QCOMPARE(int(record.highTemp), 250);
}

// Without a setParam call the dialog has no record to fill, so the click must emit nothing, while
// the unit labels and the auto power check box still respond.
void TestDlgSettings::nothingWrittenBeforeARecord()
{
    DlgSettings dialog;
    QSignalSpy written(&dialog, &DlgSettings::writeDmmParam);
    child<QComboBox>(dialog, "cbbUnit")->setCurrentIndex(1);
    child<QCheckBox>(dialog, "cbAutoPower")->setChecked(true);
    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(written.count(), 0);
    QCOMPARE(label(dialog, "lblHighTempRange")->text(), QStringLiteral("(-4-158)"));
    QVERIFY(child<QDoubleSpinBox>(dialog, "sbAutoPower")->isEnabled());
}

void TestDlgSettings::clockFollowsPcUntilUnchecked()
{
    DlgSettings dialog;
    QSignalSpy sent(&dialog, &DlgSettings::updateDatetime);
    auto *editor = child<QDateTimeEdit>(dialog, "dateTimeEdit");
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));

    editor->setDateTime(past);
    // Sending the event by hand avoids waiting for a real timer. Its id is 0, so the dialog has to
    // react without matching the id against a timer it started.
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(&dialog, &tick);
    // No step here checks cbPC first, so this also shows that following the PC clock is the
    // default.
    QVERIFY(editor->dateTime().date().year() > 2020);

    child<QCheckBox>(dialog, "cbPC")->setChecked(false);
    editor->setDateTime(past);
    QCoreApplication::sendEvent(&dialog, &tick);
    QCOMPARE(editor->dateTime(), past);

    child<QPushButton>(dialog, "btnUpdateDatetime")->click();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toDateTime(), past);
}

// Supplies main() with the application object that widgets need. The .moc include must stay below
// the class, since a Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestDlgSettings)
#include "tst_dlgsettings.moc"
