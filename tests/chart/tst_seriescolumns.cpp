#include "chart/chartscale.h"
#include "chart/seriescolumns.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

// The column summary draws the very pixels of the polyline through every point.
class TestSeriesColumns : public QObject
{
    Q_OBJECT

private slots:
    void drawsLikeEveryVertex_data();
    void drawsLikeEveryVertex();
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

QImage render(const QPolygon &vertices)
{
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 150, 0), 1, Qt::SolidLine));
    painter.drawPolyline(vertices);
    return image;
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

    const SeriesRange range = SeriesColumns::range(count, valueAt);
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

    const QImage expected = render(every);
    const QImage actual = render(decimated);
    QCOMPARE(differingPixels(expected, actual), 0);
}

QTEST_APPLESS_MAIN(TestSeriesColumns)
#include "tst_seriescolumns.moc"
