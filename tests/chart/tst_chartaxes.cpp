#include "chart/chartaxes.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// The axis layer's dotted grid and labels, stamped from one drawing each,
// against Qt's own dotted lines and text.
class TestChartAxes : public QObject
{
    Q_OBJECT

private slots:
    void gridLikeTheDottedPen_data();
    void gridLikeTheDottedPen();
    void labelsLikeDrawnText_data();
    void labelsLikeDrawnText();

private:
    // Shared by the rows, as a chart keeps it between redraws: a stamp of
    // the row before must not show in the next.
    ChartAxes::Stamps m_stamps;
};

namespace {

QVector<int> spaced(int first, int step, int count)
{
    QVector<int> values;
    for (int k = 0; k < count; ++k)
        values << first + k * step;
    return values;
}

} // namespace

void TestChartAxes::gridLikeTheDottedPen_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QVector<int>>("rowsAbove");
    QTest::addColumn<QVector<int>>("rowsBelow");

    // Lengths one apart in both directions (a stale stamp is a dot too long
    // or short), positions odd and even (the dots' phase), rows both sides of zero.
    QTest::newRow("600x300") << QRect(60, 40, 600, 300) << spaced(60, 75, 8) << spaced(340, -37, 9) << QVector<int>();
    QTest::newRow("601x301") << QRect(60, 40, 601, 301) << spaced(60, 75, 8) << spaced(340, -37, 9) << QVector<int>();
    QTest::newRow("599x299") << QRect(60, 40, 599, 299) << spaced(60, 75, 8) << spaced(338, -37, 9) << QVector<int>();
    QTest::newRow("moved by one") << QRect(61, 41, 599, 299) << spaced(61, 73, 8) << spaced(201, -31, 6)
                                  << spaced(232, 29, 4);
    QTest::newRow("moved by two") << QRect(62, 43, 599, 299) << spaced(63, 71, 8) << spaced(203, -31, 6)
                                  << spaced(234, 29, 4);
    QTest::newRow("one pixel") << QRect(10, 10, 1, 1) << QVector<int>{10} << QVector<int>{10} << QVector<int>();
    QTest::newRow("tall narrow") << QRect(5, 3, 7, 390) << spaced(5, 3, 3) << spaced(392, -5, 70) << QVector<int>();
}

void TestChartAxes::gridLikeTheDottedPen()
{
    QFETCH(QRect, plot);
    QFETCH(QVector<int>, columns);
    QFETCH(QVector<int>, rowsAbove);
    QFETCH(QVector<int>, rowsBelow);

    ChartAxesPicture picture;
    picture.size = QSize(700, 400);
    picture.background = Qt::white;
    picture.plot = plot;
    picture.leftMargin = plot.left();
    picture.topMargin = plot.top();
    picture.bottomMargin = picture.size.height() - plot.bottom() - 1;
    picture.roomForTicks = true;
    picture.columns = columns;
    picture.rowsAbove = rowsAbove;
    picture.rowsBelow = rowsBelow;
    for (int k = 0; k < rowsAbove.size(); ++k)
        picture.textsAbove << QString::number(k);
    for (int k = 0; k < rowsBelow.size(); ++k)
        picture.textsBelow << QString::number(-k);

    QImage stamped(picture.size, QImage::Format_RGB32);
    stamped.fill(Qt::white);
    {
        QPainter painter(&stamped);
        ChartAxes::paint(painter, picture, m_stamps);
    }
    QImage drawn(picture.size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // All black on white: the order of the strokes makes no difference.
        QPainter painter(&drawn);
        painter.drawLine(plot.left() - 1, plot.bottom() + 1, plot.right() + 1, plot.bottom() + 1);
        painter.drawLine(plot.left() - 1, plot.top() - 1, plot.left() - 1, plot.bottom() + 1);
        for (int x : columns)
            painter.drawLine(x, plot.bottom(), x, plot.bottom() + 5);
        for (int y : rowsAbove + rowsBelow)
            painter.drawLine(plot.left(), y, plot.left() - 5, y);
        painter.setPen(ChartAxes::dottedPen());
        for (int x : columns)
            painter.drawLine(x, plot.top(), x, plot.bottom());
        for (int y : rowsAbove + rowsBelow)
            painter.drawLine(plot.left(), y, plot.left() + plot.width(), y);
    }
    // Around the plot, up to the labels: a dot too many shows too.
    const QRect grid = plot.adjusted(-5, -3, 3, 5);
    QCOMPARE(stamped.copy(grid), drawn.copy(grid));
}

void TestChartAxes::labelsLikeDrawnText_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<int>("bottomMargin");
    QTest::addColumn<QString>("title");

    // The rows share the stamps: a label kept from another font or place must not show.
    QTest::newRow("default font") << QString() << 60 << 68 << "Date Time";
    QTest::newRow("large serif") << "DejaVu Serif,14" << 60 << 68 << "Date Time";
    QTest::newRow("small sans") << "DejaVu Sans,8" << 60 << 68 << "Date Time";
    QTest::newRow("title over the labels") << QString() << 60 << 30 << "Date Time";
    QTest::newRow("labels at the left edge") << QString() << 38 << 68 << "Date time";
    QTest::newRow("default font again") << QString() << 60 << 68 << "Date Time";
}

void TestChartAxes::labelsLikeDrawnText()
{
    QFETCH(QString, font);
    QFETCH(int, leftMargin);
    QFETCH(int, bottomMargin);
    QFETCH(QString, title);

    QPixmap stamped(500, 300);
    QFont requested;
    if (!font.isEmpty())
        QVERIFY(requested.fromString(font));
    ChartAxesPicture picture;
    picture.size = stamped.size();
    picture.font = QFont(requested, &stamped);
    picture.background = Qt::white;
    picture.leftMargin = leftMargin;
    picture.topMargin = 30;
    picture.bottomMargin = bottomMargin;
    picture.plot = QRect(leftMargin, 30, 500 - 20 - leftMargin, 300 - bottomMargin - 30);
    picture.roomForTicks = true;
    picture.columns = spaced(leftMargin, 110, 4);
    picture.timeTexts = QStringList{"2026-03-01\n08:00:00", "2026-03-01\n08:01:00", "2026-03-01\n08:02:00"};
    picture.rowsAbove = spaced(picture.plot.bottom(), -40, 4);
    picture.textsAbove = QStringList{"0.0", "10.0", "20.0", "30.0"};
    picture.rowsBelow = QVector<int>{picture.plot.bottom() + 1};
    picture.textsBelow = QStringList{"-5.0"};
    picture.fitCaption = "Fit to readings";
    picture.xAxisTitle = title;

    // Twice: drawn into the stamps, then from them.
    for (int pass = 0; pass < 2; ++pass) {
        QPainter painter(&stamped);
        ChartAxes::paint(painter, picture, m_stamps);
    }
    // A painter that clips takes none of the stamps.
    QPixmap drawn(stamped.size());
    {
        QPainter painter(&drawn);
        painter.setClipRect(QRect(QPoint(), drawn.size()));
        ChartAxes::Stamps none;
        ChartAxes::paint(painter, picture, none);
    }
    QCOMPARE(stamped.toImage(), drawn.toImage());
}

QTEST_MAIN(TestChartAxes)
#include "tst_chartaxes.moc"
