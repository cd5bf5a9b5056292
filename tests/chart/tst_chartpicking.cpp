/*
 * Checks ChartPicking::nearestPoint and ChartPicking::zoomRange against tables of pixel offsets,
 * where a point's index is its place in the offsets vector. Qt Test calls a _data slot first, then
 * runs the slot of the same name once per row. QFETCH reads the row's inputs by column name, and
 * QTEST compares a result with the column it names, so column names and types must match in both
 * slots.
 */
#include "chart/chartpicking.h"

#include <QtTest>

// Pointer positions to points, from pixel offsets, without a widget.
class TestChartPicking : public QObject
{
    Q_OBJECT

private slots:
    void nearestPoint_data();
    void nearestPoint();
    void zoomRange_data();
    void zoomRange();
};

using Offsets = QVector<int>;

void TestChartPicking::nearestPoint_data()
{
    QTest::addColumn<Offsets>("offsets");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("nearest");

    const Offsets spaced{0, 10, 20, 30};
    QTest::newRow("on a point") << spaced << 40 << 20 << 2;
    QTest::newRow("nearer the later point") << spaced << 40 << 16 << 2;
    QTest::newRow("nearer the earlier point") << spaced << 40 << 14 << 1;
    QTest::newRow("tie goes to the earlier point") << spaced << 40 << 15 << 1;
    QTest::newRow("right of the last offset") << spaced << 40 << 35 << 3;
    QTest::newRow("left of the plot") << spaced << 40 << -7 << 0;
    QTest::newRow("right of the plot") << spaced << 40 << 41 << 3;
    // Many points per pixel: several share an offset; the first one is taken
    // inside the plot, the last one beyond its right edge.
    const Offsets crowded{0, 0, 1, 1, 1, 2, 2, 2};
    QTest::newRow("shared offset") << crowded << 2 << 1 << 2;
    // A px equal to plotWidth still counts as inside the plot, so the first of the three points at
    // offset 2 is expected, index 5. One pixel further, at 3, the last one is, index 7.
    QTest::newRow("shared offset at the right edge") << crowded << 2 << 2 << 5;
    QTest::newRow("crowded, right of the plot") << crowded << 2 << 3 << 7;
    // Without points the answer is -1 on either side, which must not be used as an index.
    QTest::newRow("no points") << Offsets{} << 40 << 5 << -1;
    QTest::newRow("no points, left of the plot") << Offsets{} << 40 << -5 << -1;
}

void TestChartPicking::nearestPoint()
{
    QFETCH(Offsets, offsets);
    QFETCH(int, plotWidth);
    QFETCH(int, px);
    QTEST(ChartPicking::nearestPoint(offsets, px, plotWidth), "nearest");
}

void TestChartPicking::zoomRange_data()
{
    QTest::addColumn<Offsets>("offsets");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("endX");
    QTest::addColumn<bool>("zooms");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const Offsets spaced{0, 10, 20, 30, 40};
    QTest::newRow("covers points 1 to 3") << spaced << 5 << 35 << true << 1 << 3;
    // The start pixel is included and the end pixel is not: 10 to 20 holds only point 1, too few
    // for a zoom. Ending at 21 takes in offset 20 as well and gives points 1 to 2.
    QTest::newRow("starts on a point, ends on the next") << spaced << 10 << 20 << false << 0 << 0;
    QTest::newRow("two points") << spaced << 10 << 21 << true << 1 << 2;
    QTest::newRow("one point") << spaced << 12 << 25 << false << 0 << 0;
    QTest::newRow("no point") << spaced << 12 << 18 << false << 0 << 0;
    QTest::newRow("only the last point") << spaced << 35 << 49 << false << 0 << 0;
    // The end index never drops below 1.
    QTest::newRow("from the left edge into the first gap") << spaced << 0 << 5 << true << 0 << 1;
    QTest::newRow("right of every point") << spaced << 42 << 49 << false << 0 << 0;
    QTest::newRow("the whole view") << spaced << 0 << 50 << true << 0 << 4;
}

void TestChartPicking::zoomRange()
{
    QFETCH(Offsets, offsets);
    QFETCH(int, startX);
    QFETCH(int, endX);
    QFETCH(bool, zooms);
    // No row expects -1, so an output left unwritten by a successful zoom fails the comparison.
    int first = -1;
    int last = -1;
    QCOMPARE(ChartPicking::zoomRange(offsets, startX, endX, &first, &last), zooms);
    // Rows that do not zoom carry 0 and 0 only to fill the columns; their range is not compared.
    if (zooms) {
        QTEST(first, "first");
        QTEST(last, "last");
    }
}

QTEST_APPLESS_MAIN(TestChartPicking)
#include "tst_chartpicking.moc"
