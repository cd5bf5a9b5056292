#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QFontMetrics;
class QPainter;

// Everything the axis layer shows (axis lines, ticks, dotted grid, labels,
// captions), as positions and texts: two equal pictures paint the same
// pixels, so a redraw whose picture did not change keeps the layer it has.
struct ChartAxesPicture
{
    QSize size;
    QFont font;
    QColor background;
    QRect plot;
    int leftMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    // Without room for them the plot gets no ticks, grid or labels.
    bool roomForTicks = false;
    QVector<int> columns;   // of the time ticks
    QStringList timeTexts;  // under the first columns; fewer without data
    QVector<int> rowsAbove; // of the value ticks from zero up ...
    QStringList textsAbove;
    QVector<int> rowsBelow; // ... and down
    QStringList textsBelow;
    QString fitCaption; // empty when the range is not fitted
    QString xAxisTitle;

    bool operator==(const ChartAxesPicture &other) const;
    bool operator!=(const ChartAxesPicture &other) const { return !(*this == other); }
};

namespace ChartAxes {

// The grid's pen; the zoom band is drawn with it too.
QPen dottedPen();

// What the axes paint again and again, drawn once and stamped: Qt's dashed
// cosmetic stroker is slow, and so is laying out a label (its width too is
// kept). An aliased line
// moved by whole pixels keeps its dots, and a label over the plain
// background keeps its pixels; anything else is drawn as it comes.
class Stamps
{
public:
    // Before a picture is painted, with the painter's font set: forgets
    // what the last one inked, and all when the font changed.
    void begin(const QPainter &painter, const ChartAxesPicture &picture);
    // The width of the widest line of `text`.
    int width(const QFontMetrics &metrics, const QString &text);
    // A horizontal or vertical line from `from` to `to`, as the dotted pen draws it.
    void dotted(QPainter &painter, const QPoint &from, const QPoint &to);
    // A solid line of the painter's pen.
    void line(QPainter &painter, const QPoint &from, const QPoint &to);
    // As QPainter::drawText(rect, flags, text), which draws inside `rect` only.
    void text(QPainter &painter, const QRect &rect, int flags, const QString &text);

private:
    // Whether a stamp drawn on its own and put at `rect` gives what the painter would.
    bool stampable(const QPainter &painter, const QRect &rect) const;

    struct Label
    {
        QString text;
        QSize size;
        int flags;
        QRgb colour;
        bool operator==(const Label &other) const
        {
            return text == other.text && size == other.size && flags == other.flags && colour == other.colour;
        }
        friend uint qHash(const Label &label, uint seed = 0) { return qHash(label.text, seed) ^ uint(label.flags); }
    };

    QImage m_lines[2]; // horizontal, vertical; clear around the dots
    int m_lengths[2] = {-1, -1};
    QFont m_font;
    QColor m_background;
    int m_margin = 0; // room a glyph may take outside its label
    // Those of the last two pictures: an alternating one keeps its labels.
    QHash<Label, QPixmap> m_labels;
    QHash<Label, QPixmap> m_labelsBefore;
    QHash<QString, int> m_widths;
    QHash<QString, int> m_widthsBefore;
    int m_dpi = 0;
    bool m_unclipped = false; // the painter had no clip of its own
    QVector<QRect> m_inked; // of the picture being painted
};

// Paints the picture over the whole of the painter's device.
void paint(QPainter &painter, const ChartAxesPicture &picture, Stamps &stamps);

} // namespace ChartAxes
