#pragma once
// The chart on a QPainter: the screen, the image files and the printer.
#include <QPainter>
#include <QSize>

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
    QPainter& painter_;
};

// The chart on white, filling a picture of the given size.
void paintChart(const ChartModel& model, QPainter& painter, QSizeF size);
QImage chartImage(const ChartModel& model, QSize size);

}  // namespace kv
