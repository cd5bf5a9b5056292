#pragma once

#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

// Everything the axis layer shows (axis lines, ticks, dotted grid, labels,
// captions), as positions and texts: two equal pictures paint the same
// pixels, so a redraw whose picture did not change keeps the layer it has.
struct ChartAxesPicture
{
    QSize size;
    QFont font;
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

// Qt's dashed cosmetic stroker is slow, and an aliased line moved by whole
// pixels keeps its dots: one grid line of each direction is drawn with the
// dotted pen and stamped at every grid position, until its length changes.
class GridStamps
{
public:
    // A horizontal or vertical line from `from` to `to`, as the dotted pen draws it.
    void draw(QPainter &painter, const QPoint &from, const QPoint &to);

private:
    QImage m_stamps[2]; // horizontal, vertical; clear around the dots
    int m_lengths[2] = {-1, -1};
};

// Paints the picture over what the painter's device holds.
void paint(QPainter &painter, const ChartAxesPicture &picture, GridStamps &grid);

} // namespace ChartAxes
