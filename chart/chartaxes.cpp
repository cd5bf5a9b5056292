#include "chart/chartaxes.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int tickLength = 5;

void paintTimeScale(QPainter &painter, const ChartAxesPicture &picture, ChartAxes::GridStamps &grid)
{
    const QRect &plot = picture.plot;
    painter.setPen(QPen());
    for (int x : picture.columns)
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + tickLength);
    for (int x : picture.columns)
        grid.draw(painter, QPoint(x, plot.top()), QPoint(x, plot.bottom()));
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < picture.timeTexts.size(); ++i) {
        const QString &text = picture.timeTexts.at(i);
        const int column = picture.columns.at(i);
        int w = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            w = qMax(w, metrics.horizontalAdvance(line));
        // A label that names its zone is wider: the first one stays inside
        // the picture, from its left edge.
        const bool past = column - w / 2 < 0;
        painter.drawText(QRect(past ? 2 : column - w / 2, plot.bottom() + 7, w, 2 * metrics.height()),
                         past ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text);
    }
}

void paintValueScale(QPainter &painter, const QRect &plot, const QVector<int> &rows, const QStringList &texts,
                     ChartAxes::GridStamps &grid)
{
    painter.setPen(QPen());
    for (int y : rows)
        painter.drawLine(plot.left(), y, plot.left() - tickLength, y);
    for (int y : rows)
        grid.draw(painter, QPoint(plot.left(), y), QPoint(plot.left() + plot.width(), y));
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    for (int i = 0; i < rows.size(); ++i) {
        const QString &text = texts.at(i);
        const int w = metrics.horizontalAdvance(text);
        painter.drawText(QRect(plot.left() - tickLength - w - 2, rows.at(i) - h / 2, w, h), Qt::AlignCenter, text);
    }
}

void paintFitCaption(QPainter &painter, const ChartAxesPicture &picture)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = metrics.horizontalAdvance(picture.fitCaption);
    painter.save();
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(picture.plot.right() - w, picture.plot.top() - metrics.height() - 2, w, metrics.height()),
                     Qt::AlignCenter, picture.fitCaption);
    painter.restore();
}

} // namespace

QPen ChartAxes::dottedPen()
{
    return QPen(Qt::black, 1, Qt::DotLine);
}

bool ChartAxesPicture::operator==(const ChartAxesPicture &other) const
{
    return size == other.size && font == other.font && plot == other.plot && leftMargin == other.leftMargin
        && topMargin == other.topMargin && bottomMargin == other.bottomMargin
        && roomForTicks == other.roomForTicks && columns == other.columns && timeTexts == other.timeTexts
        && rowsAbove == other.rowsAbove && textsAbove == other.textsAbove && rowsBelow == other.rowsBelow
        && textsBelow == other.textsBelow && fitCaption == other.fitCaption && xAxisTitle == other.xAxisTitle;
}

void ChartAxes::GridStamps::draw(QPainter &painter, const QPoint &from, const QPoint &to)
{
    const QPaintDevice *device = painter.device();
    const QRect deviceRect(0, 0, device->width(), device->height());
    const QPoint span = to - from;
    // A line the device cuts, or a painter that moves, clips or smooths it,
    // is drawn as it comes.
    if ((span.x() != 0 && span.y() != 0) || span.x() < 0 || span.y() < 0 || !deviceRect.contains(from)
        || !deviceRect.contains(to) || painter.transform().type() != QTransform::TxNone || painter.hasClipping()
        || painter.testRenderHint(QPainter::Antialiasing)
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        const QPen pen = painter.pen();
        painter.setPen(dottedPen());
        painter.drawLine(from, to);
        painter.setPen(pen);
        return;
    }
    const int direction = span.y() == 0 ? 0 : 1;
    const int length = span.manhattanLength();
    QImage &stamp = m_stamps[direction];
    if (m_lengths[direction] != length) {
        m_lengths[direction] = length;
        // A clear pixel all round, so the stroker never cuts the line short.
        stamp = QImage(QSize(span.x(), span.y()) + QSize(3, 3), QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        QPainter stampPainter(&stamp);
        stampPainter.setPen(dottedPen());
        stampPainter.drawLine(QPoint(1, 1), QPoint(1, 1) + span);
    }
    painter.drawImage(from - QPoint(1, 1), stamp);
}

void ChartAxes::paint(QPainter &painter, const ChartAxesPicture &picture, GridStamps &grid)
{
    const QRect &plot = picture.plot;
    painter.save();
    painter.setFont(picture.font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    painter.drawLine(plot.left() - 1, plot.bottom() + 1, plot.right() + 1, plot.bottom() + 1);
    if (picture.roomForTicks)
        paintTimeScale(painter, picture, grid);
    painter.drawLine(picture.leftMargin - 1, picture.topMargin - 1, picture.leftMargin - 1, plot.bottom() + 1);
    if (picture.roomForTicks) {
        paintValueScale(painter, plot, picture.rowsAbove, picture.textsAbove, grid);
        paintValueScale(painter, plot, picture.rowsBelow, picture.textsBelow, grid);
    }
    // Says why the value axis does not reach zero.
    if (!picture.fitCaption.isEmpty())
        paintFitCaption(painter, picture);
    if (!picture.xAxisTitle.isEmpty()) {
        const QString &title = picture.xAxisTitle;
        painter.drawText(QRect(plot.left() + plot.width() / 2, plot.bottom() + h + (picture.bottomMargin - h) / 2,
                               metrics.horizontalAdvance(title), h),
                         Qt::AlignCenter, title);
    }
    painter.restore();
}
