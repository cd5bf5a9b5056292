#include "chart/chartlimits.h"
#include "chart/chartpoint.h"
#include "chart/dmmchart.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(QVector<ChartLimitSegment>)

// Limit lines, excursion marks and "Fit to readings" on a drawn chart.
class TestChartLimits : public QObject
{
    Q_OBJECT

private slots:
    void seriesUnchangedOutsideLimitMarks_data();
    void seriesUnchangedOutsideLimitMarks();
    void verticalRange_data();
    void verticalRange();
    void doubleClickTogglesFit();
};

namespace {

const QRgb seriesColour = qRgb(250, 150, 0);
const QRgb excursionColour = ChartLimits::excursionColour.rgb();

QList<ChartPoint *> points(const QVector<double> &values)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    QList<ChartPoint *> list;
    for (int k = 0; k < values.size(); ++k) {
        const QString text = QString::number(values.at(k), 'f', 1);
        list.append(new ChartPoint(values.at(k), text, start.addSecs(60 * k), -1, -1, text));
    }
    return list;
}

// A slow wave between 0.5 and 9.5 that crosses 2 and 8 several times.
QVector<double> wave()
{
    QVector<double> values;
    for (int k = 0; k < 150; ++k)
        values.append(5.0 + 4.5 * std::sin(k / 9.0));
    return values;
}

// A shown 680 x 380 chart (plot 600 x 300) of `values`, painted once.
QImage drawn(DMMChart &chart, const QVector<double> &values, const QVector<ChartLimitSegment> &limits)
{
    chart.resize(680, 380);
    chart.addPoints(points(values), 0);
    chart.setLimits(limits);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart))
        return QImage();
    chart.repaint();
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.png");
    if (!chart.savePicture(file))
        return QImage();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void TestChartLimits::seriesUnchangedOutsideLimitMarks_data()
{
    QTest::addColumn<QVector<ChartLimitSegment>>("limits");
    QTest::newRow("one pair of limits") << QVector<ChartLimitSegment>{{0, 2.0, 8.0}};
    QTest::newRow("limits changed at point 70") << QVector<ChartLimitSegment>{{0, 2.0, 8.0}, {70, 3.0, 6.5}};
    QTest::newRow("limits from point 40 on") << QVector<ChartLimitSegment>{{40, 2.5, 7.0}};
}

void TestChartLimits::seriesUnchangedOutsideLimitMarks()
{
    QFETCH(QVector<ChartLimitSegment>, limits);

    DMMChart plain;
    DMMChart marked;
    const QImage before = drawn(plain, wave(), {});
    const QImage after = drawn(marked, wave(), limits);
    QVERIFY(!before.isNull() && !after.isNull());
    // Limits inside the series' range leave the scale as it was.
    QCOMPARE(marked.scale().yMinimum, plain.scale().yMinimum);
    QCOMPARE(marked.scale().yMaximum, plain.scale().yMaximum);

    const ChartScale &scale = marked.scale();
    const QRect plot = marked.plotArea();
    const int zeroRow = int(plot.top() + scale.yPixelsPerUnit * scale.yMaximum);
    const auto rowOf = [&](double v) { return int(zeroRow - scale.yPixelsPerUnit * v); };
    // The segments whose stretch holds column x, with their limit rows.
    const auto segmentsAt = [&](int x) {
        QVector<QPair<int, int>> rows;
        for (int i = 0; i < limits.size(); ++i) {
            const int left = limits.at(i).firstPoint == 0
                ? plot.left() : int(limits.at(i).firstPoint * scale.xPixelsPerPoint + plot.left());
            const int right = i + 1 < limits.size()
                ? int(limits.at(i + 1).firstPoint * scale.xPixelsPerPoint + plot.left()) : plot.right();
            if (x >= left && x <= right)
                rows.append({rowOf(limits.at(i).high), rowOf(limits.at(i).low)});
        }
        return rows;
    };

    int marks = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb is = after.pixel(x, y);
            bool onLine = false;
            bool beyond = false;
            for (const auto &rows : segmentsAt(x)) {
                onLine = onLine || y == rows.first || y == rows.second;
                beyond = beyond || y < rows.first || y > rows.second;
            }
            if (is == excursionColour)
                ++marks;
            // Every series pixel beyond a limit is marked, and only those.
            if (was == seriesColour && beyond && !onLine)
                QVERIFY2(is == excursionColour, qPrintable(QStringLiteral("unmarked at %1,%2").arg(x).arg(y)));
            if (was != is && !onLine)
                QVERIFY2(was == seriesColour && is == excursionColour && beyond,
                         qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(marks > 0);
}

void TestChartLimits::verticalRange_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<ChartLimitSegment>>("limits");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<double>("yMinimum");
    QTest::addColumn<double>("yMaximum");

    const QVector<double> rising{20.0, 21.0, 22.0, 23.0, 24.0, 25.0};
    QTest::newRow("no limits: as always, from below zero")
        << rising << QVector<ChartLimitSegment>() << false << -1.1 << 27.5;
    QTest::newRow("limits widen the range") << rising << QVector<ChartLimitSegment>{{0, -5.0, 40.0}} << false
                                            << -5.5 << 44.0;
    QTest::newRow("limits only in force after the view still count")
        << rising << QVector<ChartLimitSegment>{{3, 0.0, 30.0}} << false << -1.1 << 33.0;
    QTest::newRow("fit to readings") << rising << QVector<ChartLimitSegment>() << true << 19.5 << 25.5;
    QTest::newRow("fit to readings and limits") << rising << QVector<ChartLimitSegment>{{0, 10.0, 30.0}} << true
                                                << 8.0 << 32.0;
    QTest::newRow("fit of a room drifting by a degree")
        << QVector<double>{21.8, 22.7, 22.1} << QVector<ChartLimitSegment>() << true << 21.71 << 22.79;
    QTest::newRow("fit of a flat series") << QVector<double>{-3.0, -3.0} << QVector<ChartLimitSegment>() << true
                                          << -3.5 << -2.5;
}

void TestChartLimits::verticalRange()
{
    QFETCH(QVector<double>, values);
    QFETCH(QVector<ChartLimitSegment>, limits);
    QFETCH(bool, fit);
    QFETCH(double, yMinimum);
    QFETCH(double, yMaximum);

    DMMChart chart;
    chart.setFitToReadings(fit);
    QVERIFY(!drawn(chart, values, limits).isNull());
    QVERIFY(std::abs(chart.scale().yMinimum - yMinimum) < 1e-9);
    QVERIFY(std::abs(chart.scale().yMaximum - yMaximum) < 1e-9);
    // The same tick rules: a grid line at least 30 pixels from the next.
    QVERIFY(chart.scale().yGridSpacing >= 30);
    // Ticks are counted from zero; on a fitted range the first ones lie off the plot.
    QVERIFY(chart.scale().ticksAboveZero * chart.scale().yStep <= std::max(0.0, yMaximum));
}

void TestChartLimits::doubleClickTogglesFit()
{
    DMMChart chart;
    QVERIFY(!drawn(chart, {20.0, 22.0}, {}).isNull());
    QVERIFY(!chart.fitToReadings());
    const QPoint inside = chart.plotArea().center();
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, inside);
    QVERIFY(chart.fitToReadings());
    QVERIFY(chart.isFullRedrawPending());
    chart.repaint();
    QCOMPARE(chart.scale().yMinimum, 19.8);
    QTest::mouseDClick(&chart, Qt::RightButton, {}, inside);
    QVERIFY(chart.fitToReadings());
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, inside);
    QVERIFY(!chart.fitToReadings());
}

QTEST_MAIN(TestChartLimits)
#include "tst_chartlimits.moc"
