/*
 * Paints the axis layer of a chart from the positions and texts in a ChartAxesPicture. The entry
 * point clears the device, has the Stamps object start a new picture, then draws axis lines,
 * scales and captions through it. Stamps outlives a single paint: it keeps dotted lines, label
 * pixmaps and text widths for the next one. It also lists the rectangles drawn so far, so a label
 * can tell whether its background is still plain.
 */
#include "chart/chartaxes.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int tickLength = 5;

// Labels come after ticks and grid, so they are checked against that ink. The label loop runs over
// the texts, as there may be fewer of them than columns, but never more.
void paintTimeScale(QPainter &painter, const ChartAxesPicture &picture, ChartAxes::Stamps &stamps)
{
    const QRect &plot = picture.plot;
    painter.setPen(QPen());
    for (int x : picture.columns)
        stamps.line(painter, QPoint(x, plot.bottom()), QPoint(x, plot.bottom() + tickLength));
    for (int x : picture.columns)
        stamps.dotted(painter, QPoint(x, plot.top()), QPoint(x, plot.bottom()));
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < picture.timeTexts.size(); ++i) {
        const QString &text = picture.timeTexts.at(i);
        const int column = picture.columns.at(i);
        const int w = stamps.width(metrics, text);
        // A label that names its zone is wider: the first one stays inside
        // the picture, from its left edge.
        const bool past = column - w / 2 < 0;
        // With column 30 and a width of 80, centring would start at 30 - 40 = -10, so the label
        // starts at 2 instead. The height of two lines leaves room for a text with a line break.
        stamps.text(painter, QRect(past ? 2 : column - w / 2, plot.bottom() + 7, w, 2 * metrics.height()),
                    past ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text);
    }
}

// Needs a text for each row, since both are read by the same index.
void paintValueScale(QPainter &painter, const QRect &plot, const QVector<int> &rows, const QStringList &texts,
                     ChartAxes::Stamps &stamps)
{
    painter.setPen(QPen());
    for (int y : rows)
        stamps.line(painter, QPoint(plot.left(), y), QPoint(plot.left() - tickLength, y));
    for (int y : rows)
        stamps.dotted(painter, QPoint(plot.left(), y), QPoint(plot.left() + plot.width(), y));
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    for (int i = 0; i < rows.size(); ++i) {
        const QString &text = texts.at(i);
        const int w = stamps.width(metrics, text);
        // With the plot's left edge at 60 and a width of 20, the label covers 33 to 52 and the
        // tick ends at 55, which leaves two pixels between them.
        stamps.text(painter, QRect(plot.left() - tickLength - w - 2, rows.at(i) - h / 2, w, h), Qt::AlignCenter, text);
    }
}

void paintFitCaption(QPainter &painter, const ChartAxesPicture &picture, ChartAxes::Stamps &stamps)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = stamps.width(metrics, picture.fitCaption);
    // Keeps the grey pen from reaching the axis title, which is painted later.
    painter.save();
    painter.setPen(Qt::darkGray);
    stamps.text(painter,
                QRect(picture.plot.right() - w, picture.plot.top() - metrics.height() - 2, w, metrics.height()),
                Qt::AlignCenter, picture.fitCaption);
    painter.restore();
}

} // namespace

QPen ChartAxes::dottedPen()
{
    return QPen(Qt::black, 1, Qt::DotLine);
}

// Has to compare each field that affects the pixels; one left out would let a redraw keep an
// outdated layer.
bool ChartAxesPicture::operator==(const ChartAxesPicture &other) const
{
    return size == other.size && font == other.font && background == other.background && plot == other.plot
        && leftMargin == other.leftMargin && topMargin == other.topMargin && bottomMargin == other.bottomMargin
        && roomForTicks == other.roomForTicks && columns == other.columns && timeTexts == other.timeTexts
        && rowsAbove == other.rowsAbove && textsAbove == other.textsAbove && rowsBelow == other.rowsBelow
        && textsBelow == other.textsBelow && fitCaption == other.fitCaption && xAxisTitle == other.xAxisTitle;
}

// Stamps are made in device pixels, so a scaled or even just shifted painter rules them out, as
// does a rectangle that leaves the device.
bool ChartAxes::Stamps::stampable(const QPainter &painter, const QRect &rect) const
{
    const QPaintDevice *device = painter.device();
    return m_unclipped && QRect(0, 0, device->width(), device->height()).contains(rect)
        && device->devicePixelRatioF() == 1 && painter.transform().type() == QTransform::TxNone
        && !painter.testRenderHint(QPainter::Antialiasing)
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void ChartAxes::Stamps::begin(const QPainter &painter, const ChartAxesPicture &picture)
{
    m_inked.clear();
    // Has to be read before paint() sets its own clip, which would otherwise count as a foreign
    // one and turn off all stamping.
    m_unclipped = !painter.hasClipping();
    const int dpi = painter.device()->logicalDpiY();
    // Widths depend on font and resolution, and label stamps have the background painted in. The
    // dotted line stamps are transparent with a fixed pen, so they stay.
    if (painter.font() != m_font || dpi != m_dpi || picture.background != m_background) {
        m_font = painter.font();
        m_dpi = dpi;
        m_widths.clear();
        m_margin = qMax(4, QFontMetrics(m_font).height() / 2);
        m_background = picture.background;
        m_labels.clear();
    }
    // The last picture's entries become the fallback and the older ones go. After a font change
    // the tables swapped in are already empty, so nothing outdated survives.
    m_labelsBefore.swap(m_labels);
    m_labels.clear();
    m_widthsBefore.swap(m_widths);
    m_widths.clear();
}

// The key is the text alone, so `metrics` must belong to the font that begin() saw.
int ChartAxes::Stamps::width(const QFontMetrics &metrics, const QString &text)
{
    auto found = m_widths.constFind(text);
    if (found == m_widths.constEnd()) {
        int w = m_widthsBefore.value(text, -1);
        if (w < 0) {
            for (const QString &line : text.split(QLatin1Char('\n')))
                w = qMax(w, metrics.horizontalAdvance(line));
            // A stored width must not be negative, as -1 stands for a missing entry above.
            w = qMax(w, 0);
        }
        found = m_widths.insert(text, w);
    }
    return found.value();
}

void ChartAxes::Stamps::line(QPainter &painter, const QPoint &from, const QPoint &to)
{
    m_inked.append(QRect(from, to).normalized());
    painter.drawLine(from, to);
}

void ChartAxes::Stamps::dotted(QPainter &painter, const QPoint &from, const QPoint &to)
{
    const QPoint span = to - from;
    const QRect bounds = QRect(from, to).normalized();
    m_inked.append(bounds);
    // Slanted or backward lines, and painters that do not allow stamps, get the line drawn
    // directly, with the caller's pen put back afterwards.
    if ((span.x() != 0 && span.y() != 0) || span.x() < 0 || span.y() < 0 || !stampable(painter, bounds)) {
        const QPen pen = painter.pen();
        painter.setPen(dottedPen());
        painter.drawLine(from, to);
        painter.setPen(pen);
        return;
    }
    const int direction = span.y() == 0 ? 0 : 1;
    const int length = span.manhattanLength();
    QImage &stamp = m_lines[direction];
    // One stamp is kept per direction, so only a change of length redraws it; the initial -1
    // matches no length.
    if (m_lengths[direction] != length) {
        m_lengths[direction] = length;
        // A clear pixel all round, so the stroker never cuts the line short.
        stamp = QImage(QSize(span.x(), span.y()) + QSize(3, 3), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. For a span of 300 by 0 the stamp is 303 by 3, with
        // the line from x = 1 to 301.
        stamp.fill(Qt::transparent);
        QPainter stampPainter(&stamp);
        stampPainter.setPen(dottedPen());
        stampPainter.drawLine(QPoint(1, 1), QPoint(1, 1) + span);
    }
    painter.drawImage(from - QPoint(1, 1), stamp);
}

void ChartAxes::Stamps::text(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    // Only over the plain background is the stamp the same, and only away
    // from the device's edges: a glyph that crosses one is drawn otherwise.
    const QRect around = rect.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    bool plain = !rect.isEmpty() && painter.device()->devType() == QInternal::Pixmap && stampable(painter, around)
        && painter.font() == m_font;
    for (const QRect &inked : qAsConst(m_inked))
        plain = plain && !inked.intersects(rect);
    // Added only after the check, as the label would otherwise collide with itself.
    m_inked.append(rect);
    if (!plain) {
        painter.drawText(rect, flags, text);
        return;
    }
    // Font and background are missing from the key because begin() empties the tables when either
    // changes.
    const Label label{text, rect.size(), flags, painter.pen().color().rgba()};
    auto found = m_labels.find(label);
    if (found == m_labels.end()) {
        const auto before = m_labelsBefore.find(label);
        if (before != m_labelsBefore.end()) {
            // Carries the stamp over, so that it outlasts the next swap.
            found = m_labels.insert(label, before.value());
        } else {
            QPixmap stamp(around.size());
            stamp.fill(m_background);
            QPainter stampPainter(&stamp);
            // Clears the new painter's default hints first, so that exactly the caller's hints
            // apply.
            stampPainter.setRenderHints(stampPainter.renderHints(), false);
            stampPainter.setRenderHints(painter.renderHints());
            stampPainter.setFont(painter.font());
            stampPainter.setPen(painter.pen());
            stampPainter.drawText(QRect(QPoint(m_margin, m_margin), rect.size()), flags, text);
            stampPainter.end();
            found = m_labels.insert(label, stamp);
        }
    }
    // Leaves out the margin: with a margin of 10, a label of 80 by 40 is cut from a stamp of 100
    // by 60.
    painter.drawPixmap(rect.topLeft(), found.value(), QRect(QPoint(m_margin, m_margin), rect.size()));
}

void ChartAxes::paint(QPainter &painter, const ChartAxesPicture &picture, Stamps &stamps)
{
    const QRect &plot = picture.plot;
    const QPaintDevice *device = painter.device();
    const QRect deviceRect(0, 0, device->width(), device->height());
    painter.save();
    painter.fillRect(deviceRect, picture.background);
    painter.setFont(picture.font);
    stamps.begin(painter, picture);
    // Qt's raster engine draws a thin line through span buffers unless a
    // clip rectangle is set: then it writes the pixels directly, many times
    // faster. The whole device as the clip keeps every pixel as it was.
    painter.setClipRect(deviceRect, Qt::IntersectClip);
    const QFontMetrics metrics = painter.fontMetrics();
    const int h = metrics.height();
    // QRect::bottom() is the last row inside the plot, so the axis runs just below it.
    stamps.line(painter, QPoint(plot.left() - 1, plot.bottom() + 1), QPoint(plot.right() + 1, plot.bottom() + 1));
    if (picture.roomForTicks)
        paintTimeScale(painter, picture, stamps);
    stamps.line(painter, QPoint(picture.leftMargin - 1, picture.topMargin - 1),
                QPoint(picture.leftMargin - 1, plot.bottom() + 1));
    if (picture.roomForTicks) {
        paintValueScale(painter, plot, picture.rowsAbove, picture.textsAbove, stamps);
        paintValueScale(painter, plot, picture.rowsBelow, picture.textsBelow, stamps);
    }
    // Says why the value axis does not reach zero.
    if (!picture.fitCaption.isEmpty())
        paintFitCaption(painter, picture, stamps);
    if (!picture.xAxisTitle.isEmpty()) {
        const QString &title = picture.xAxisTitle;
        stamps.text(painter,
                    QRect(plot.left() + plot.width() / 2, plot.bottom() + h + (picture.bottomMargin - h) / 2,
                          stamps.width(metrics, title), h),
                    Qt::AlignCenter, title);
    }
    painter.restore();
}
