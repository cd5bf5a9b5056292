/*
 * Checks the arithmetic behind a chart's axes: which points a redraw shows, the value range with
 * its margins, tick and label steps, rounded pixel offsets and the texts on the y axis. Most
 * checks are table driven, with a _data slot filling rows for the slot of the same name. The scale
 * cases go through SeriesColumns::rangeWithZero before ChartScaling::compute, so they cover both
 * together, while the step searches are also called directly to reach their limits.
 */
#include "chart/chartscale.h"
#include "chart/seriescolumns.h"

#include <QtTest>

#include <vector>

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which has to know
// ChartView before the first table uses it.
Q_DECLARE_METATYPE(ChartView)

// Scaling, tick steps and label texts, without a widget.
class TestChartScale : public QObject
{
    Q_OBJECT

private slots:
    void viewForRedraw_data();
    void viewForRedraw();
    void scaleCases_data();
    void scaleCases();
    void stepSearches_data();
    void stepSearches();
    void pixelOffsets();
    void yLabels_data();
    void yLabels();
};

void TestChartScale::viewForRedraw_data()
{
    QTest::addColumn<ChartView>("current");
    QTest::addColumn<int>("points");
    QTest::addColumn<ChartView>("shown");

    QTest::newRow("full view follows the points") << ChartView{0, 9, false} << 25 << ChartView{0, 24, false};
    // An empty view is written as end = start - 1, here 0 and -1, so end - start + 1 still gives
    // the number of points.
    QTest::newRow("no points") << ChartView{0, 9, false} << 0 << ChartView{0, -1, false};
    QTest::newRow("zoom stays") << ChartView{11, 40, true} << 125 << ChartView{11, 40, true};
    // Indices are inclusive: 41 points end at index 40, so the zoom just fits. With 40 points the
    // last index is 39 and the full view replaces it.
    QTest::newRow("zoom ending on the last point") << ChartView{11, 40, true} << 41 << ChartView{11, 40, true};
    QTest::newRow("zoom beyond the points is left") << ChartView{11, 40, true} << 40 << ChartView{0, 39, false};
    QTest::newRow("zoom after clearing") << ChartView{11, 40, true} << 0 << ChartView{0, -1, false};
}

void TestChartScale::viewForRedraw()
{
    QFETCH(ChartView, current);
    QFETCH(int, points);
    QFETCH(ChartView, shown);
    const ChartView view = ChartScaling::viewForRedraw(current, points);
    QCOMPARE(view.start, shown.start);
    QCOMPARE(view.end, shown.end);
    QCOMPARE(view.zoomed, shown.zoomed);
}

void TestChartScale::scaleCases_data()
{
    QTest::addColumn<QSize>("plot");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("yMinimum");
    QTest::addColumn<double>("yMaximum");
    QTest::addColumn<double>("yStep");
    QTest::addColumn<int>("ticksAbove");
    QTest::addColumn<int>("ticksBelow");
    QTest::addColumn<double>("xPixelsPerPoint");
    QTest::addColumn<int>("xLabelStep");
    QTest::addColumn<int>("xLabelCount");

    // The range 0 to 25 grows to -1.1 and 27.5, so 300 pixels give 300 / 28.6 = 10.49 per unit.
    // Ticks need 30 pixels, or 2.86 units, and the next step is 3, which fits 9 times into 27.5.
    // Across, 600 / 120 = 5 pixels per point; labels need 80 pixels, or 16 points, and the next
    // step is 20, giving 6 labels.
    QTest::newRow("worked example, 20 to 25") << QSize(600, 300) << 20.0 << 25.0 << 120
                                              << -1.1 << 27.5 << 3.0 << 9 << 0 << 5.0 << 20 << 6;
    QTest::newRow("no points") << QSize(600, 300) << 0.0 << 0.0 << 0
                               << -1.1 << 1.1 << 0.0 << 0 << 0 << 0.0 << 0 << 0;
    // Zero stays in the range, so the upper end is 1.1 although all values are negative. The lower
    // end is -30 * 1.1 = -33, which holds 6 ticks of 5.
    QTest::newRow("only negative, -30 to -5") << QSize(600, 300) << -30.0 << -5.0 << 120
                                              << -33.0 << 1.1 << 5.0 << 0 << 6 << 5.0 << 20 << 6;
    QTest::newRow("humidity 40 to 60") << QSize(600, 300) << 40.0 << 60.0 << 120
                                       << -1.1 << 66.0 << 10.0 << 6 << 0 << 5.0 << 20 << 6;
    QTest::newRow("single point") << QSize(600, 300) << 22.0 << 22.0 << 1
                                  << -1.1 << 24.2 << 3.0 << 8 << 0 << 600.0 << 1 << 1;
    QTest::newRow("single point, plot 80 wide") << QSize(80, 300) << 22.0 << 22.0 << 1
                                                << -1.1 << 24.2 << 3.0 << 8 << 0 << 80.0 << 1 << 1;
    QTest::newRow("a million points on 600 pixels")
        << QSize(600, 300) << 20.0 << 25.0 << 1000000
        << -1.1 << 27.5 << 3.0 << 9 << 0 << 0.0006 << 133350 << 7;
    // Smaller than the margins: no ticks, and the step searches do not run away.
    QTest::newRow("plot without width") << QSize(-10, 300) << 20.0 << 25.0 << 120
                                        << -1.1 << 27.5 << 0.0 << 0 << 0 << 0.0 << 0 << 0;
    // The horizontal scale is still 600 / 120 = 5, but the label step and count are 0 as well: a
    // plot lacking either dimension gets no labels on either axis.
    QTest::newRow("plot without height") << QSize(600, -4) << 20.0 << 25.0 << 120
                                         << -1.1 << 27.5 << 0.0 << 0 << 0 << 5.0 << 0 << 0;
}

void TestChartScale::scaleCases()
{
    QFETCH(QSize, plot);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, points);

    std::vector<double> values(points);
    // Spreads the values evenly with both ends included. A single point takes `from`, since
    // dividing by points - 1 would give 0.0 / 0, which is NaN.
    for (int k = 0; k < points; ++k)
        values[k] = points > 1 ? from + (to - from) * k / (points - 1) : from;
    ValueSpan span;
    for (double v : values)
        span.add(v);
    const SeriesRange range = SeriesColumns::rangeWithZero(span);
    const ChartScale scale = ChartScaling::compute(plot, points, {range}, points > 0);

    // QTEST compares doubles with a relative tolerance, so products such as 25 * 1.1 need not
    // match the table to the last bit.
    QTEST(scale.yMinimum, "yMinimum");
    QTEST(scale.yMaximum, "yMaximum");
    QTEST(scale.yStep, "yStep");
    QTEST(scale.ticksAboveZero, "ticksAbove");
    QTEST(scale.ticksBelowZero, "ticksBelow");
    QTEST(scale.xPixelsPerPoint, "xPixelsPerPoint");
    QTEST(scale.xLabelStep, "xLabelStep");
    QTEST(scale.xLabelCount, "xLabelCount");
}

void TestChartScale::stepSearches_data()
{
    QTest::addColumn<double>("pixelsPerUnit");
    QTest::addColumn<int>("xLabelStep");
    QTest::addColumn<double>("yStep");

    // The searches accept a spacing equal to the target (80 and 30 pixels).
    QTest::newRow("80 pixels exactly; 0.8 follows 0.5") << 40.0 << 2 << 0.8;
    QTest::newRow("30 pixels exactly") << 30.0 << 3 << 1.0;
    QTest::newRow("between candidates") << 10.4895 << 10 << 3.0;
    // At 0.5 pixels per unit, 80 pixels take 160 units and 30 pixels take 60; the next multiples
    // of 50 that are listed or reached are 200 and 100.
    QTest::newRow("past the lists: multiples of 50") << 0.5 << 200 << 100.0;
    QTest::newRow("a step of 500") << 0.0625 << 1300 << 500.0;
    // The scale is a power of two and therefore exact: 80 * 2^20 = 83886080 goes up to 83886100,
    // and 30 * 2^20 = 31457280 to 31457300.
    QTest::newRow("tiny scale") << 1.0 / (1 << 20) << 83886100 << 31457300.0;
    // A scale of zero or less can never reach the target spacing, so both searches must return 0
    // instead of looking for a step.
    QTest::newRow("no scale") << 0.0 << 0 << 0.0;
    QTest::newRow("negative scale") << -3.0 << 0 << 0.0;
}

void TestChartScale::stepSearches()
{
    QFETCH(double, pixelsPerUnit);
    QTEST(ChartScaling::xLabelStep(pixelsPerUnit), "xLabelStep");
    QTEST(ChartScaling::yStep(pixelsPerUnit), "yStep");
}

void TestChartScale::pixelOffsets()
{
    // Halves round up: 2.5 becomes 3 and 7.5 becomes 8, so neighbouring gaps differ (3, 2, 3)
    // without the error adding up.
    const PixelOffsets offsets(4, 2.5);
    QCOMPARE(offsets.size(), 4);
    QVector<int> all;
    for (int k = 0; k < offsets.size(); ++k)
        all.append(offsets.at(k));
    QCOMPARE(all, (QVector<int>{0, 3, 5, 8})); // trunc(k * 2.5 + 0.5)
    QVERIFY(PixelOffsets(0, 0).isEmpty());
}

void TestChartScale::yLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("belowZero");
    QTest::addColumn<QString>("text");

    QTest::newRow("step 500, j = 0") << 0.0 << false << "0.0";
    QTest::newRow("step 500, j = 1") << 500.0 << false << "500.0";
    QTest::newRow("step 500, j = 2") << 1000.0 << false << "1.0k";
    QTest::newRow("step 500, j = 3") << 1500.0 << false << "1.5k";
    // The value is passed as a magnitude and the sign as a flag, so the suffix is chosen from 1500
    // and the minus is added to the text.
    QTest::newRow("below zero") << 1500.0 << true << "-1.5k";
    QTest::newRow("millions") << 2500000.0 << false << "2.5M";
    QTest::newRow("just below a thousand") << 999.9 << false << "999.9";
    // The expected text comes from Qt itself, so the row holds whether or not Qt prints a sign for
    // negative zero.
    QTest::newRow("negative zero") << 0.0 << true << QString::number(-0.0, 'f', 1);
}

void TestChartScale::yLabels()
{
    QFETCH(double, value);
    QFETCH(bool, belowZero);
    QTEST(ChartScaling::yLabelText(value, 1, belowZero), "text");
}

QTEST_APPLESS_MAIN(TestChartScale)
#include "tst_chartscale.moc"
