#include "chart/chartscale.h"
#include "chart/seriescolumns.h"
#include "chart/seriespyramid.h"
#include "chart/seriesstroke.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The column summary draws the very pixels of the polyline through every point.
class TestSeriesColumns : public QObject
{
    Q_OBJECT

private slots:
    void drawsLikeEveryVertex_data();
    void drawsLikeEveryVertex();
    void pyramidAnswersLikeAScan_data();
    void pyramidAnswersLikeAScan();
    void pyramidKeepsTheScannedVertices_data();
    void pyramidKeepsTheScannedVertices();
    void drawsTenMillionPointsLikeEveryVertex();
};

namespace {

enum class Shape { RandomWalk, Noise, Steps };

std::vector<double> makeSeries(quint32 seed, int size, Shape shape)
{
    QRandomGenerator random(seed);
    std::vector<double> values(size);
    double level = 20;
    for (double &value : values) {
        switch (shape) {
        case Shape::RandomWalk:
            level += random.bounded(2.0) - 1.0;
            value = level;
            break;
        case Shape::Noise:
            value = random.bounded(80.0) - 30.0;
            break;
        case Shape::Steps: // long runs of equal values: ties everywhere
            if (random.bounded(20) == 0)
                level = std::round(random.bounded(10.0)) - 3;
            value = level;
            break;
        }
    }
    return values;
}

const QColor lineColour(250, 150, 0);

// The line through every vertex, as a plain painter strokes it.
QImage render(const QPolygon &vertices)
{
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(lineColour, 1, Qt::SolidLine));
    painter.drawPolyline(vertices);
    return image;
}

// The chosen vertices as the chart strokes them, on the kind of layer it paints.
QImage renderAsChart(const QPolygon &vertices)
{
    QPixmap layer(1000, 600);
    layer.fill(Qt::white);
    QPainter painter(&layer);
    SeriesStroke::draw(painter, vertices, lineColour);
    painter.end();
    return layer.toImage().convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += rowA[x] != rowB[x];
    }
    return count;
}

// Values on few distinct levels (rows repeat, plateaus), with single NaNs
// and long runs of them.
std::vector<double> makeGappySeries(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    std::vector<double> values(size);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int levels = 1 + random.bounded(12);
    double level = 0;
    for (int k = 0; k < size; ++k) {
        const int pick = random.bounded(1000);
        if (pick < 20) {
            const int run = qMin(size - k, 1 + random.bounded(400));
            std::fill_n(values.begin() + k, run, nan);
            k += run - 1;
            continue;
        }
        if (pick < 60)
            values[k] = nan;
        else if (pick < 300)
            values[k] = level;
        else
            values[k] = level = random.bounded(levels) * 0.7 - 2.0;
    }
    return values;
}

QPolygon polylineOf(const std::vector<double> &values, int viewStart, int count, int plotWidth,
                    double yPixelsPerUnit, const SeriesColumns::SeriesSummary *summary,
                    int zeroRow = 300, SeriesColumns::ColumnMemo *memo = nullptr)
{
    const double xPixelsPerPoint = ChartScaling::xPixelsPerPoint(plotWidth, count);
    QPolygon vertices;
    SeriesColumns::polyline(
        count, xPixelsPerPoint, 70, zeroRow, yPixelsPerUnit,
        [&](int k) { return values[viewStart + k]; }, vertices, summary, memo, viewStart);
    return vertices;
}

} // namespace

void TestSeriesColumns::drawsLikeEveryVertex_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("viewEnd");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("shape");

    const int walk = int(Shape::RandomWalk);
    const int noise = int(Shape::Noise);
    const int steps = int(Shape::Steps);
    QTest::newRow("many points per column") << 1u << 5000 << 0 << 4999 << 600 << walk;
    QTest::newRow("many points per column, zoomed") << 2u << 5000 << 1000 << 3999 << 600 << walk;
    QTest::newRow("noise, many per column") << 3u << 4000 << 0 << 3999 << 930 << noise;
    QTest::newRow("noise, zoomed") << 4u << 4000 << 1234 << 2801 << 930 << noise;
    QTest::newRow("steps with ties") << 5u << 6000 << 0 << 5999 << 600 << steps;
    QTest::newRow("about one point per column") << 6u << 3000 << 0 << 610 << 600 << noise;
    QTest::newRow("fewer points than columns") << 7u << 2000 << 0 << 299 << 600 << walk;
    QTest::newRow("zoomed to fewer points than columns") << 8u << 3000 << 100 << 399 << 917 << noise;
    QTest::newRow("two points") << 9u << 2000 << 500 << 501 << 600 << noise;
    QTest::newRow("one point") << 10u << 10 << 3 << 3 << 600 << noise;

    // Random views; seeds 174, 614 and 5826 once showed the stroker's memory
    // of the previous segment: a bottom turn inside a column, a line starting
    // on a repeated row, a turn just before the line's last segment.
    QList<quint32> seeds{174, 614, 5826};
    for (quint32 seed = 30000; seed < 30050; ++seed)
        seeds.append(seed);
    for (quint32 seed : qAsConst(seeds)) {
        QRandomGenerator random(seed);
        const int size = 50 + random.bounded(8000);
        const int start = random.bounded(size / 2);
        const int end = start + 1 + random.bounded(size - start - 1);
        const int plotWidth = seed % 4 == 0 ? 5 + random.bounded(120) : 200 + random.bounded(800);
        QTest::addRow("random view, seed %u", seed)
            << seed << size << start << end << plotWidth << int(seed % 3);
    }
}

void TestSeriesColumns::drawsLikeEveryVertex()
{
    QFETCH(quint32, seed);
    QFETCH(int, size);
    QFETCH(int, viewStart);
    QFETCH(int, viewEnd);
    QFETCH(int, plotWidth);
    QFETCH(int, shape);

    const std::vector<double> values = makeSeries(seed, size, Shape(shape));
    const auto valueAt = [&](int k) { return values[viewStart + k]; };
    const int count = viewEnd - viewStart + 1;
    const int plotLeft = 70;
    const int plotTop = 40;
    const double xPixelsPerPoint = ChartScaling::xPixelsPerPoint(plotWidth, count);

    SeriesPyramid pyramid;
    pyramid.extend(values.data(), size);
    const SeriesRange range =
        SeriesColumns::rangeWithZero(pyramid.span(values.data(), viewStart, viewEnd + 1));
    const auto view = std::minmax_element(values.begin() + viewStart, values.begin() + viewEnd + 1);
    QCOMPARE(range.minimum, std::min(0.0, *view.first));
    QCOMPARE(range.maximum, std::max(0.0, *view.second));

    const ChartScale scale = ChartScaling::compute(QSize(plotWidth, 500), count, {range}, true);
    const int y0 = ChartScaling::zeroRow(plotTop, scale);
    QPolygon every;
    for (int k = 0; k < count; ++k) {
        every << QPoint(ChartScaling::vertexX(k, xPixelsPerPoint, plotLeft),
                        ChartScaling::vertexY(valueAt(k), y0, scale.yPixelsPerUnit));
    }
    QPolygon decimated;
    SeriesColumns::polyline(count, xPixelsPerPoint, plotLeft, y0, scale.yPixelsPerUnit, valueAt,
                            decimated);
    QVERIFY(decimated.size() <= 9 * (plotWidth + 1));
    QCOMPARE(decimated.first(), every.first());
    QCOMPARE(decimated.last(), every.last());
    if (every.size() == 1)
        return; // a lone reading is drawn as a dot, not as a line

    const QImage expected = render(every);
    const QImage actual = renderAsChart(decimated);
    QCOMPARE(differingPixels(expected, actual), 0);
}

void TestSeriesColumns::pyramidAnswersLikeAScan_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("size");
    QTest::newRow("shorter than a block") << 1u << 11;
    QTest::newRow("one block level") << 2u << 300;
    QTest::newRow("three levels, partial tail") << 3u << 16 * 16 * 16 + 16 * 5 + 7;
    QTest::newRow("long") << 4u << 70000;
}

// The span and the searches over random ranges against a pass over the values.
void TestSeriesColumns::pyramidAnswersLikeAScan()
{
    QFETCH(quint32, seed);
    QFETCH(int, size);
    const std::vector<double> values = makeGappySeries(seed, size);
    SeriesPyramid pyramid;
    // Grown in uneven steps, as readings arrive.
    QRandomGenerator random(seed);
    for (int grown = 0; grown < size;)
        pyramid.extend(values.data(), grown = qMin(size, grown + 1 + random.bounded(40)));
    QCOMPARE(pyramid.count(), size);

    const double threshold = 0.1;
    const auto above = [&](double v) { return v > threshold; };
    const auto spanAbove = [&](const ValueSpan &span) { return span.maximum > threshold; };
    for (int trial = 0; trial < 300; ++trial) {
        const int a = random.bounded(size);
        const int b = a + random.bounded(size - a + 1);
        ValueSpan expected;
        int firstAbove = -1;
        int lastAbove = -1;
        for (int k = a; k < b; ++k) {
            expected.add(values[k]);
            if (above(values[k])) {
                lastAbove = k;
                if (firstAbove < 0)
                    firstAbove = k;
            }
        }
        const ValueSpan actual = pyramid.span(values.data(), a, b);
        QCOMPARE(actual.hasNumber(), expected.hasNumber());
        if (expected.hasNumber()) {
            QCOMPARE(actual.minimum, expected.minimum);
            QCOMPARE(actual.maximum, expected.maximum);
        }
        QCOMPARE(pyramid.findFirst(values.data(), a, b, spanAbove, above), firstAbove);
        QCOMPARE(pyramid.findLast(values.data(), a, b, spanAbove, above), lastAbove);

        // The pieces tile [a, b) in order, each block whole and aligned, each
        // with the span of its own values.
        int next = a;
        pyramid.forEachPiece(values.data(), a, b, [&](int begin, int level, const ValueSpan &piece) {
            const int length = level < 0 ? 1 : SeriesPyramid::blockLength(level);
            QCOMPARE(begin, next);
            QVERIFY(begin % length == 0 && begin + length <= b);
            ValueSpan own;
            for (int k = begin; k < begin + length; ++k)
                own.add(values[k]);
            QCOMPARE(piece.hasNumber(), own.hasNumber());
            if (own.hasNumber())
                QVERIFY(piece.minimum == own.minimum && piece.maximum == own.maximum);
            next = begin + length;
        });
        QCOMPARE(next, b);
    }
}

void TestSeriesColumns::pyramidKeepsTheScannedVertices_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 400; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// The vertex lists from the pyramid's queries or the columns' rows and from
// the point-by-point scan, over the same views: exactly equal.
void TestSeriesColumns::pyramidKeepsTheScannedVertices()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed ^ 0x5eed);
    const int size = 2 + random.bounded(seed % 10 == 0 ? 200000 : 20000);
    const std::vector<double> values =
        seed % 2 ? makeGappySeries(seed, size) : makeSeries(seed, size, Shape(seed % 3));
    SeriesPyramid pyramid;
    pyramid.extend(values.data(), size);

    const int viewStart = random.bounded(size / 2);
    const int count = 1 + random.bounded(size - viewStart);
    const int plotWidth = 1 + random.bounded(seed % 3 == 0 ? 40 : 1000);
    // From rows far apart to everything on a handful of rows.
    const double yPixelsPerUnit = std::pow(10.0, random.bounded(4.0) - 2.0);
    const int scanLimit = seed % 4 == 0 ? 0 : random.bounded(100);
    // Columns past it are asked of the pyramid; up to it they are worked
    // out from their rows.
    const int rowsLimit = seed / 2 % 2 ? 0 : random.bounded(3000);
    const SeriesColumns::SeriesSummary summary{&pyramid, values.data(), viewStart, scanLimit, rowsLimit};

    const QPolygon scanned = polylineOf(values, viewStart, count, plotWidth, yPixelsPerUnit, nullptr);
    const QPolygon queried = polylineOf(values, viewStart, count, plotWidth, yPixelsPerUnit, &summary);
    QCOMPARE(queried, scanned);

    // Again with the columns kept from the redraw before each of the last
    // few readings.
    SeriesColumns::ColumnMemo memo;
    for (int shorter = qMax(1, count - 8); shorter < count; ++shorter)
        polylineOf(values, viewStart, shorter, plotWidth, yPixelsPerUnit, &summary, 300, &memo);
    QCOMPARE(polylineOf(values, viewStart, count, plotWidth, yPixelsPerUnit, &summary, 300, &memo), scanned);
}

// Ten million points: the queried vertices against the scan, and the pixels
// of a sampled stretch (every point of it drawn) against the line through
// all its points.
void TestSeriesColumns::drawsTenMillionPointsLikeEveryVertex()
{
    const int size = 10000000;
    std::vector<double> values = makeSeries(7, size, Shape::RandomWalk);
    for (int k = 3000000; k < 3000500; ++k)
        values[k] = std::numeric_limits<double>::quiet_NaN();
    SeriesPyramid pyramid;
    pyramid.extend(values.data(), size);
    const SeriesColumns::SeriesSummary all{&pyramid, values.data(), 0, 64};
    QCOMPARE(polylineOf(values, 0, size, 900, 0.5, &all), polylineOf(values, 0, size, 900, 0.5, nullptr));

    // A zoom to 20,000 of them, drawn from the pyramid and through every point.
    const int viewStart = 2990000;
    const int count = 20000;
    const SeriesColumns::SeriesSummary zoomed{&pyramid, values.data(), viewStart, 0};
    const double xPixelsPerPoint = ChartScaling::xPixelsPerPoint(900, count);
    const ValueSpan span = pyramid.span(values.data(), viewStart, viewStart + count);
    const ChartScale scale = ChartScaling::compute(QSize(900, 500), count,
                                                   {{qMin(0.0, span.minimum), qMax(0.0, span.maximum)}}, true);
    const int y0 = ChartScaling::zeroRow(40, scale);
    QPolygon every;
    for (int k = 0; k < count; ++k) {
        const double v = values[viewStart + k];
        if (!std::isnan(v))
            every << QPoint(ChartScaling::vertexX(k, xPixelsPerPoint, 70), ChartScaling::vertexY(v, y0, scale.yPixelsPerUnit));
    }
    const QPolygon queried = polylineOf(values, viewStart, count, 900, scale.yPixelsPerUnit, &zoomed, y0);
    QVERIFY(queried.size() < every.size() / 4);
    QCOMPARE(differingPixels(render(every), renderAsChart(queried)), 0);
}

QTEST_MAIN(TestSeriesColumns)
#include "tst_seriescolumns.moc"
