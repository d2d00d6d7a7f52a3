/*
 * Implements ChartCanvas over a QPainter, and offers two ways to paint a chart: paintChart onto
 * any painter after filling it white, and chartImage onto a new RGB32 image. Colours map straight
 * to QColor, and fonts map to pixel-sized Arial. Each canvas caches its faces, so measuring a
 * label and drawing it reuse one QFont and its metrics.
 */
#include "graphs/chart_painter.h"

#include <QFontMetricsF>
#include <QImage>

namespace kv {

namespace {

QColor qt(ChartColour c) { return QColor(c.r, c.g, c.b); }

QFont qtFont(const ChartFont& f) {
    QFont font(QStringLiteral("Arial"));
    // The size is rounded to the nearest pixel and kept at least 1, because a pixel size must be
    // positive.
    font.setPixelSize(std::max(1, static_cast<int>(f.pixelSize + 0.5)));
    font.setBold(f.bold);
    return font;
}

}  // namespace

void PainterCanvas::line(QPointF from, QPointF to, ChartColour colour) {
    // A pen width of 0 is Qt's cosmetic one-pixel pen, whatever the transform.
    painter_.setPen(QPen(qt(colour), 0));
    painter_.drawLine(from, to);
}

void PainterCanvas::fillRect(const QRectF& rect, ChartColour fill, ChartColour outline) {
    painter_.setPen(QPen(qt(outline), 0));
    painter_.setBrush(qt(fill));
    painter_.drawRect(rect);
    // The brush is reset so that later lines and polylines are not filled.
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::polyline(const std::vector<QPointF>& points, ChartColour colour) {
    painter_.setPen(QPen(qt(colour), 2));
    painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
}

const PainterCanvas::Face& PainterCanvas::face(const ChartFont& font) const {
    // A linear search is enough, because a chart uses only a few sizes; faces match on size and
    // weight.
    for (const Face& f : faces_)
        if (f.of.pixelSize == font.pixelSize && f.of.bold == font.bold) return f;
    const QFont made = qtFont(font);
    return faces_.emplace_back(Face{font, made, QFontMetricsF(made)});
}

void PainterCanvas::text(QPointF at, const QString& text, const ChartFont& font, bool upright) {
    const Face& f = face(font);
    painter_.setFont(f.font);
    painter_.setPen(Qt::black);
    // Font and pen are set before save, so restore undoes only the translate and rotate, and the
    // next text starts unshifted.
    painter_.save();
    painter_.translate(at);
    if (upright) painter_.rotate(-90);
    // drawText places the baseline, so moving down by the ascent puts the top of the text box at
    // `at`.
    painter_.drawText(QPointF(0, f.metrics.ascent()), text);
    painter_.restore();
}

double PainterCanvas::textWidth(const QString& text, const ChartFont& font) const {
    return face(font).metrics.horizontalAdvance(text);
}

double PainterCanvas::lineHeight(const ChartFont& font) const { return face(font).metrics.height(); }

void paintChart(const ChartModel& model, QPainter& painter, QSizeF size) {
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    PainterCanvas canvas(painter);
    renderChart(model, canvas, size.width(), size.height());
}

QImage chartImage(const ChartModel& model, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(model, painter, size);
    // Painting is ended before the image is returned.
    painter.end();
    return image;
}

}  // namespace kv
