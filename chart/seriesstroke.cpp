#include "chart/seriesstroke.h"

#include <QPainter>

void SeriesStroke::draw(QPainter &painter, const QPolygon &vertices, const QColor &colour)
{
    if (vertices.size() == 1) {
        // A line through one vertex draws nothing: a lone reading shows as a dot.
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(vertices.first());
        return;
    }
    // Qt's raster engine strokes a thin line pixel by pixel through span
    // buffers, unless a clip rectangle is set: then it writes the pixels
    // directly, about twice as fast for the tall columns of a long series.
    // The whole device as the clip keeps every pixel as it was.
    painter.save();
    const QPaintDevice *device = painter.device();
    painter.setClipRect(QRect(0, 0, device->width(), device->height()), Qt::IntersectClip);
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    painter.drawPolyline(vertices);
    painter.restore();
}
