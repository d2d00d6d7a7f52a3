#pragma once
// The chart on a QPainter: the screen, the image files and the printer.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSize>
#include <vector>

#include "graphs/chart_render.h"

namespace kv {

class PainterCanvas final : public ChartCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
    void line(QPointF from, QPointF to, ChartColour colour) override;
    void fillRect(const QRectF& rect, ChartColour fill, ChartColour outline) override;
    void polyline(const std::vector<QPointF>& points, ChartColour colour) override;
    void text(QPointF at, const QString& text, const ChartFont& font, bool upright) override;
    double textWidth(const QString& text, const ChartFont& font) const override;
    double lineHeight(const ChartFont& font) const override;

private:
    // The font of a size and weight with its metrics, made once a painting: a chart measures and
    // draws its labels in the same few fonts, and making a font is most of what a label costs.
    struct Face {
        ChartFont of;
        QFont font;
        QFontMetricsF metrics;
    };
    const Face& face(const ChartFont& font) const;

    QPainter& painter_;
    mutable std::vector<Face> faces_;
};

// The chart on white, filling a picture of the given size.
void paintChart(const ChartModel& model, QPainter& painter, QSizeF size);
QImage chartImage(const ChartModel& model, QSize size);

}  // namespace kv
