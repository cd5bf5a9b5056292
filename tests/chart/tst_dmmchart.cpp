#include "chart/chartline.h"
#include "chart/chartlimits.h"
#include "chart/chartpoint.h"
#include "chart/chartpointsource.h"
#include "chart/dmmchart.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

// The chart widget: its full redraw, the zoom and the indicator under the mouse.
class TestDMMChart : public QObject
{
    Q_OBJECT

private slots:
    void fullRedrawScalesTheView();
    void drags_data();
    void drags();
    void pointsWhileZoomedOrSelecting();
    void clearPointsOnAZoomedChart();
    void pressesThatStartNoSelection();
    void indicatorFollowsAndTimesOut();
    void indicatorTextStaysInsideThePlot();
    void savePicture();
    void widgetSmallerThanItsMargins();
    void readingsWithoutALine_data();
    void readingsWithoutALine();
    void loneReadingIsAMarker_data();
    void loneReadingIsAMarker();
    void timeLabelsKeepApartInAWideFont();
    void redrawAfterAChangeLikeAFreshChart_data();
    void redrawAfterAChangeLikeAFreshChart();
};

namespace {

const QRgb indicatorColour = qRgb(0, 100, 250);
const QRgb seriesColour = qRgb(250, 150, 0);
const QPoint plotOrigin(60, 40);

QList<ChartPoint *> makePoints(int count, double from = 20.0, double to = 25.0)
{
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    QList<ChartPoint *> points;
    for (int k = 0; k < count; ++k) {
        const double value = count > 1 ? from + (to - from) * k / (count - 1) : from;
        const QString text = QString::number(value, 'f', 1);
        points.append(new ChartPoint(value, text, start.addSecs(k), -1, -1, text + " C"));
    }
    return points;
}

// A shown chart whose plot area is 600 x 300 pixels, holding 120 points, painted once.
struct ShownChart
{
    explicit ShownChart(int points = 120)
    {
        chart.resize(680, 380);
        chart.addPoints(makePoints(points), 0);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.repaint();
    }
    DMMChart chart;
};

// Mouse positions are given relative to the plot area. Moves are sent
// directly: QTest::mouseMove goes through the cursor, which the offscreen
// platform does not turn into events reliably.
void move(DMMChart &chart, const QPoint &plotPos)
{
    const QPoint pos = plotPos + plotOrigin;
    QMouseEvent event(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton,
                      QGuiApplication::mouseButtons(), Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

void drag(DMMChart &chart, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(&chart, Qt::LeftButton, {}, from + plotOrigin);
    if (to != from)
        move(chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to + plotOrigin);
    chart.repaint();
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

// Columns holding text drawn in the indicator colour (antialiased, so any
// clearly bluish pixel) in the rows above the plot.
QPair<int, int> indicatorTextColumns(const QImage &image)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < plotOrigin.y(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qBlue(pixel) > qRed(pixel) + 60) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

QImage savedPicture(DMMChart &chart, const QString &fileName)
{
    if (!chart.savePicture(fileName))
        return QImage();
    return QImage(fileName).convertToFormat(QImage::Format_RGB32);
}

// `values` on `chart` at `size`, one a second from 08:00, shown and painted;
// the picture it saves to `fileName` (null when the window never showed).
QImage pictureOfReadings(DMMChart &chart, const QVector<double> &values, const QSize &size, const QString &fileName)
{
    chart.resize(size);
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    QList<ChartPoint *> points;
    for (int k = 0; k < values.size(); ++k)
        points.append(new ChartPoint(values.at(k), QString(), start.addSecs(k), -1, -1, QString()));
    chart.addPoints(points, 0);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart))
        return QImage();
    chart.repaint();
    return savedPicture(chart, fileName);
}

// What a chart shows, to be reached by changes or set up at once.
struct ChartState
{
    QVector<double> values;
    QSize size{680, 380};
    int fontPixelSize = 0; // 0: the application's font as it was
    QVector<ChartLimitSegment> limits;
    bool fit = false;
    int decimals = 1;
    QString title;
};

// A slow swing with noise, so that long series fill tall pixel columns.
QVector<double> noisyValues(int count, double level = 20.0)
{
    QVector<double> values(count);
    for (int k = 0; k < count; ++k) {
        const quint32 noise = quint32(k) * 2654435761u;
        values[k] = level + 5.0 * std::sin(k * 3e-5) + (noise >> 22) / 1024.0;
    }
    return values;
}

class SecondsFromEight : public ChartPointSource
{
public:
    QDateTime time(int index) const override
    {
        return QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(index);
    }
    QString label(int) const override { return QString(); }
};

// Brings `chart` from `from` (its state so far) to `to` the way the window
// does: new readings appended, anything else set anew.
void change(DMMChart &chart, const ChartState &from, const ChartState &to)
{
    if (to.fontPixelSize != from.fontPixelSize) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(to.fontPixelSize);
        QGuiApplication::setFont(font);
    }
    if (to.size != from.size)
        chart.resize(to.size);
    if (!from.values.isEmpty() && to.values.size() > from.values.size()
        && to.values.mid(0, from.values.size()) == from.values) {
        for (int k = from.values.size(); k < to.values.size(); ++k)
            chart.addValue(to.values.at(k), 0);
    } else if (to.values != from.values) {
        chart.setValues(to.values, 0);
    }
    chart.setLimits(to.limits);
    chart.setFitToReadings(to.fit);
    chart.setDecimals(to.decimals);
    chart.setXAxisTitle(to.title);
}

} // namespace

Q_DECLARE_METATYPE(ChartState)

void TestDMMChart::fullRedrawScalesTheView()
{
    ShownChart shown;
    const DMMChart &chart = shown.chart;
    QCOMPARE(chart.plotArea(), QRect(60, 40, 600, 300));
    QCOMPARE(chart.viewStart(), 0);
    QCOMPARE(chart.viewEnd(), 119);
    QCOMPARE(chart.scale().yMinimum, -1.1);
    QCOMPARE(chart.scale().yMaximum, 27.5);
    QCOMPARE(chart.scale().yStep, 3.0);
    QCOMPARE(chart.scale().ticksAboveZero, 9);
    QCOMPARE(chart.scale().xPixelsPerPoint, 5.0);
    // Every 20th point (100 pixels) unless a date and a blank are wider, as
    // in common fonts: then every 30th (150 pixels).
    const QFontMetrics metrics{QFont()};
    const int labelRoom = metrics.horizontalAdvance(QStringLiteral("2026-03-01 "));
    QCOMPARE(chart.scale().xLabelCount, labelRoom <= 100 ? 6 : 4);
    const ChartLine *series = chart.series(0);
    QCOMPARE(series->pixelOffsets.size(), 120);
    QCOMPARE(series->pixelOffsets.at(119), 595);
    QCOMPARE(series->xScale, 5.0);
    QCOMPARE(series->max, 25.0);
    QCOMPARE(series->min, 0.0);
    QVERIFY(!chart.isFullRedrawPending());
}

void TestDMMChart::drags_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("viewEnd");

    // Each row starts from a view zoomed to points 11 .. 40 (20 pixels apart)
    // by a drag that ended at (203, 100).
    QTest::newRow("right-down drag narrows the zoom") << QPoint(30, 10) << QPoint(130, 100) << true << 13 << 17;
    QTest::newRow("fewer than two points") << QPoint(21, 10) << QPoint(39, 100) << true << 11 << 40;
    QTest::newRow("left-down drag resets") << QPoint(130, 10) << QPoint(30, 100) << false << 0 << 119;
    QTest::newRow("right-up drag resets") << QPoint(30, 100) << QPoint(130, 10) << false << 0 << 119;
    QTest::newRow("horizontal drag resets") << QPoint(30, 50) << QPoint(130, 50) << false << 0 << 119;
    QTest::newRow("vertical drag resets") << QPoint(30, 10) << QPoint(30, 100) << false << 0 << 119;
    QTest::newRow("click resets") << QPoint(300, 150) << QPoint(300, 150) << false << 0 << 119;
    QTest::newRow("click up-left of the last corner zooms to it")
        << QPoint(100, 20) << QPoint(100, 20) << true << 16 << 21;
}

void TestDMMChart::drags()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    ShownChart shown;
    DMMChart &chart = shown.chart;
    drag(chart, QPoint(52, 10), QPoint(203, 100));
    QVERIFY(chart.isZoomed());
    QCOMPARE(chart.viewStart(), 11);
    QCOMPARE(chart.viewEnd(), 40);

    drag(chart, from, to);
    QTEST(chart.isZoomed(), "zoomed");
    QTEST(chart.viewStart(), "viewStart");
    QTEST(chart.viewEnd(), "viewEnd");
}

void TestDMMChart::pointsWhileZoomedOrSelecting()
{
    ShownChart shown;
    DMMChart &chart = shown.chart;
    drag(chart, QPoint(52, 10), QPoint(203, 100));
    chart.addPoint(makePoints(1).first(), 0);
    chart.addPoints(makePoints(4), 0);
    QVERIFY(!chart.isFullRedrawPending());
    QCOMPARE(chart.series(0)->count(), 125);
    chart.repaint();
    QCOMPARE(chart.viewEnd(), 40);

    drag(chart, QPoint(300, 150), QPoint(300, 150)); // the click resets the zoom
    QCOMPARE(chart.viewEnd(), 124);

    // Pressed down-right of the last corner, so the release resets.
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(500, 300));
    chart.addPoint(makePoints(1).first(), 0);
    QVERIFY(!chart.isFullRedrawPending());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(500, 300));
    QVERIFY(chart.isFullRedrawPending());
    chart.repaint();
    QCOMPARE(chart.viewEnd(), 125);
}

void TestDMMChart::clearPointsOnAZoomedChart()
{
    ShownChart shown;
    DMMChart &chart = shown.chart;
    drag(chart, QPoint(52, 10), QPoint(203, 100));

    chart.clearPoints();
    QVERIFY(chart.isFullRedrawPending());
    QVERIFY(chart.isZoomed());
    QCOMPARE(chart.series(0)->count(), 0);
    chart.addPoints(makePoints(100), 0);
    chart.repaint();
    QVERIFY(chart.isZoomed());
    QCOMPARE(chart.viewStart(), 11);
    QCOMPARE(chart.viewEnd(), 40);
    QCOMPARE(chart.series(0)->max, chart.series(0)->point(40).value);

    // A zoomed range beyond the new points is left for the full view.
    chart.clearPoints();
    chart.addPoints(makePoints(20, -5.0, -2.0), 0);
    chart.repaint();
    QVERIFY(!chart.isZoomed());
    QCOMPARE(chart.viewStart(), 0);
    QCOMPARE(chart.viewEnd(), 19);
    QCOMPARE(chart.series(0)->min, -5.0); // nothing of the cleared points remains
    QCOMPARE(chart.series(0)->max, 0.0);

    chart.clearPoints();
    chart.repaint();
    QCOMPARE(chart.viewEnd(), -1);
    QCOMPARE(chart.scale().xLabelCount, 0);
}

void TestDMMChart::pressesThatStartNoSelection()
{
    ShownChart shown;
    DMMChart &chart = shown.chart;
    move(chart, QPoint(100, 100));
    QVERIFY(chart.isIndicatorShown());

    // Points added during a selection wait; a pending full redraw shows that none started.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(&chart, button, {}, QPoint(100, 100));
        chart.addPoint(makePoints(1).first(), 0);
        QVERIFY(chart.isFullRedrawPending());
        QVERIFY(chart.isIndicatorShown());
        QTest::mouseRelease(&chart, button, {}, QPoint(100, 100));
        chart.repaint();
    }

    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!chart.isIndicatorShown());
    QCOMPARE(chart.indicatorIndex(), -1);
    // A release of any button ends the selection.
    QTest::mouseRelease(&chart, Qt::RightButton, {}, QPoint(100, 100));
    chart.repaint();
    chart.addPoint(makePoints(1).first(), 0);
    QVERIFY(chart.isFullRedrawPending());

    DMMChart empty;
    empty.resize(680, 380);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    empty.repaint();
    QTest::mousePress(&empty, Qt::LeftButton, {}, QPoint(100, 100));
    empty.addPoint(makePoints(1).first(), 0);
    QVERIFY(empty.isFullRedrawPending());
    QTest::mouseRelease(&empty, Qt::LeftButton, {}, QPoint(100, 100));
}

void TestDMMChart::indicatorFollowsAndTimesOut()
{
    QTemporaryDir dir;
    ShownChart shown;
    DMMChart &chart = shown.chart;
    QCOMPARE(pixelsOf(savedPicture(chart, dir.filePath("before.png")), indicatorColour), 0);

    move(chart, QPoint(52, 150)); // offsets 50 and 55: nearer point 10
    QVERIFY(chart.isIndicatorShown());
    QCOMPARE(chart.indicatorIndex(), 10);
    QVERIFY(!chart.isFullRedrawPending());
    chart.repaint();
    const QImage shownPicture = savedPicture(chart, dir.filePath("shown.png"));
    QVERIFY(pixelsOf(shownPicture, indicatorColour) >= 300); // the line over the plot height
    QCOMPARE(shownPicture.pixel(110, 200), indicatorColour);

    move(chart, QPoint(51, 150)); // still nearest to point 10
    QVERIFY(!chart.isIndicatorShown());
    QCOMPARE(chart.indicatorIndex(), 10);
    move(chart, QPoint(-20, 150));
    QCOMPARE(chart.indicatorIndex(), 0);
    move(chart, QPoint(640, 150));
    QCOMPARE(chart.indicatorIndex(), 119);
    QVERIFY(chart.isIndicatorShown());

    QTRY_VERIFY_WITH_TIMEOUT(!chart.isIndicatorShown(), 5000);
    chart.repaint();
    QCOMPARE(pixelsOf(savedPicture(chart, dir.filePath("after.png")), indicatorColour), 0);
}

void TestDMMChart::indicatorTextStaysInsideThePlot()
{
    QTemporaryDir dir;
    ShownChart shown;
    DMMChart &chart = shown.chart;

    move(chart, QPoint(0, 150));
    chart.repaint();
    const QPair<int, int> atFirst = indicatorTextColumns(savedPicture(chart, dir.filePath("first.png")));
    QVERIFY(atFirst.first > 60);

    move(chart, QPoint(595, 150));
    chart.repaint();
    const QPair<int, int> atLast = indicatorTextColumns(savedPicture(chart, dir.filePath("last.png")));
    QVERIFY(atLast.first < atLast.second);
    QVERIFY(atLast.second < 655);
}

void TestDMMChart::savePicture()
{
    QTemporaryDir dir;
    DMMChart chart;
    chart.resize(680, 380);
    chart.addPoints(makePoints(10), 0);
    QVERIFY(!chart.savePicture(dir.filePath("early.png")));
    QVERIFY(!QFile::exists(dir.filePath("early.png")));

    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.repaint();
    QVERIFY(chart.savePicture(dir.filePath("chart.png")));
    QCOMPARE(QImage(dir.filePath("chart.png")).size(), QSize(680, 380));
    QVERIFY(chart.savePicture(dir.filePath("chart.JPG")));
    QVERIFY(!QImage(dir.filePath("chart.JPG")).isNull());

    QVERIFY(!chart.savePicture(dir.filePath("chart.unknown")));
    QVERIFY(!QFile::exists(dir.filePath("chart.unknown")));
    QVERIFY(!chart.savePicture(dir.filePath("missing/chart.png")));
}

void TestDMMChart::widgetSmallerThanItsMargins()
{
    DMMChart chart;
    chart.resize(50, 30);
    chart.addPoints(makePoints(1000), 0);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.repaint();
    QCOMPARE(chart.scale().xLabelCount, 0);
    QCOMPARE(chart.scale().ticksAboveZero, 0);
    QCOMPARE(chart.scale().ticksBelowZero, 0);
    move(chart, QPoint(5, 5));
    QVERIFY(chart.indicatorIndex() >= 0);
    chart.repaint();
}

void TestDMMChart::readingsWithoutALine_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("column"); // plot x where the series must show

    const double nan = qQNaN();
    QTest::newRow("one reading") << QVector<double>{22.0} << 0;
    QTest::newRow("NaN in the middle") << QVector<double>{20.0, 21.0, nan, 23.0, 24.0} << 300;
    QTest::newRow("NaN first") << QVector<double>{nan, 21.0, 22.0, 23.0} << 450;
    QTest::newRow("NaN last") << QVector<double>{20.0, 21.0, 22.0, nan} << 150;
    QTest::newRow("one number among NaN") << QVector<double>{nan, 22.0, nan} << 200;
}

// A lone reading has no line to draw and must still be seen; a NaN value has
// no place on the scale and must not pull the line off the plot.
void TestDMMChart::readingsWithoutALine()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, column);
    QTemporaryDir dir;
    DMMChart chart;
    const QImage image = pictureOfReadings(chart, values, QSize(680, 380), dir.filePath("chart.png"));
    QVERIFY(!image.isNull());

    // Nothing of the series outside the plot.
    const QRect plot = chart.plotArea();
    int outside = 0;
    int inColumn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != seriesColour)
                continue;
            if (y < plot.top() || y > plot.bottom())
                ++outside;
            if (qAbs(x - plot.left() - column) <= 1)
                ++inColumn;
        }
    }
    QCOMPARE(outside, 0);
    QVERIFY2(inColumn > 0, "the reading is not shown");
}

void TestDMMChart::loneReadingIsAMarker_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QSize>("size");
    QTest::newRow("22.0") << 22.0 << QSize(680, 380);
    QTest::newRow("below zero") << -5.0 << QSize(680, 380);
    QTest::newRow("zero") << 0.0 << QSize(680, 380);
    QTest::newRow("small chart") << 22.0 << QSize(200, 150);
}

// One reading has no line: it shows as a marker of a few pixels each way,
// all of it inside the plot, not a speck on the axis line.
void TestDMMChart::loneReadingIsAMarker()
{
    QFETCH(double, value);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    DMMChart chart;
    const QImage image = pictureOfReadings(chart, {value}, size, dir.filePath("chart.png"));
    QVERIFY(!image.isNull());

    const QRect plot = chart.plotArea();
    QSet<int> columns;
    QSet<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != seriesColour)
                continue;
            QVERIFY2(plot.contains(x, y), qPrintable(QStringLiteral("marker pixel at %1,%2 outside the plot").arg(x).arg(y)));
            columns.insert(x);
            rows.insert(y);
        }
    }
    QVERIFY2(columns.size() >= 5 && rows.size() >= 5,
             qPrintable(QStringLiteral("marker %1 x %2 pixels").arg(columns.size()).arg(rows.size())));
}

void TestDMMChart::timeLabelsKeepApartInAWideFont()
{
    const QFont original = QGuiApplication::font();
    QFont wide = original;
    wide.setPixelSize(18);
    QGuiApplication::setFont(wide);
    const int dateWidth = QFontMetrics(wide).horizontalAdvance(QStringLiteral("2026-03-01"));
    // Two points a pixel apart put labels 80 pixels apart unless they are wider.
    QVERIFY2(dateWidth > 80, "the font is too narrow to show the fault");
    {
        ShownChart shown(300);
        const ChartScale &scale = shown.chart.scale();
        QCOMPARE(scale.xPixelsPerPoint, 2.0);
        QVERIFY2(scale.xLabelSpacing > dateWidth, qPrintable(QString::number(scale.xLabelSpacing)));
        QVERIFY(scale.xLabelCount >= 2);
    }
    QGuiApplication::setFont(original);
}

void TestDMMChart::redrawAfterAChangeLikeAFreshChart_data()
{
    QTest::addColumn<ChartState>("before");
    QTest::addColumn<ChartState>("after");
    // Through another size and back before the next paint: the new layer
    // has no axes yet.
    QTest::addColumn<bool>("resizedBack");
    // Few points per pixel column, a few hundred, and thousands: each way
    // of working a column out keeps what it found for the next redraw.
    for (const int count : {2000, 300000, 1500000}) {
        ChartState before;
        before.values = noisyValues(count);
        const QByteArray name = QByteArray::number(count) + " readings, ";
        ChartState after = before;
        after.values << noisyValues(count + 40).mid(count);
        QTest::newRow(name + "more readings") << before << after << false;
        after = before;
        after.values << 90.0;
        QTest::newRow(name + "a reading beyond the range") << before << after << false;
        // The same range, so the same scale, with other points in each column.
        after = before;
        std::reverse(after.values.begin(), after.values.end());
        QTest::newRow(name + "readings replaced") << before << after << false;
    }
    ChartState before;
    before.values = noisyValues(5000);
    ChartState after = before;
    after.size = QSize(500, 300);
    QTest::newRow("resized") << before << after << false;
    QTest::newRow("resized and back") << before << before << true;
    after = before;
    after.limits = {ChartLimitSegment{0, 19.0, 24.0}};
    after.fit = true;
    QTest::newRow("limits, fitted") << before << after << false;
    after = before;
    after.decimals = 2;
    after.title = QStringLiteral("Date Time");
    after.values << 21.0;
    QTest::newRow("decimals, title") << before << after << false;
    after = before;
    after.fontPixelSize = 15;
    after.values << 21.0;
    QTest::newRow("application font") << before << after << false;
}

// A chart keeps its axes and its series' columns between redraws while
// they hold: after any change its picture is that of a chart set up afresh.
void TestDMMChart::redrawAfterAChangeLikeAFreshChart()
{
    QFETCH(ChartState, before);
    QFETCH(ChartState, after);
    QFETCH(bool, resizedBack);
    const QFont original = QGuiApplication::font();
    QTemporaryDir dir;
    SecondsFromEight source;
    QImage changed;
    {
        DMMChart chart;
        chart.setPointSource(&source);
        change(chart, ChartState{{}, QSize(), 0, {}, false, 1, QString()}, before);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.repaint();
        change(chart, before, after);
        if (resizedBack) {
            chart.resize(after.size + QSize(20, 20));
            chart.resize(after.size);
        }
        chart.repaint();
        changed = savedPicture(chart, dir.filePath("changed.png"));
    }
    QImage fresh;
    {
        DMMChart chart;
        chart.setPointSource(&source);
        change(chart, ChartState{{}, QSize(), before.fontPixelSize, {}, false, 1, QString()}, after);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.repaint();
        fresh = savedPicture(chart, dir.filePath("fresh.png"));
    }
    QGuiApplication::setFont(original);
    QVERIFY(!fresh.isNull());
    QCOMPARE(changed, fresh);
}

QTEST_MAIN(TestDMMChart)
#include "tst_dmmchart.moc"
