#pragma once

#include <QColor>
#include <QPolygon>

class QPainter;

namespace SeriesStroke {

// Draws a series' vertices as the chart's line: a cosmetic pen of width 1
// through them, or a dot where there is only one. The painter must paint on
// a raster image or pixmap without a transformation.
void draw(QPainter &painter, const QPolygon &vertices, const QColor &colour);

} // namespace SeriesStroke
