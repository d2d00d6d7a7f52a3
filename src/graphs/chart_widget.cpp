/*
 * Holds a ChartModel in a widget and paints it with paintChart on every paint event. setDrawMode
 * acts on numbered draw modes. Mode 3 counts a repaint and schedules an update, mode 6 exports to
 * OutputFile at pictureSize(), and any other mode returns success having done nothing. printInto
 * paints the same picture, kept in proportion, into a page box through PrintSurface.
 */
#include "graphs/chart_widget.h"

#include <QPainter>

#include "graphs/chart_painter.h"
#include "platform/print_surface.h"

namespace kv {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grfDif"));
    setAccessibleName(QStringLiteral("Graph"));
    setMinimumSize(320, 240);
    // paintChart fills the whole widget with white first, so Qt need not clear the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ChartResult ChartWidget::setDrawMode(int mode) {
    switch (mode) {
        case 3:
            ++repaints_;
            update();
            return {};
        // A shown widget exports at its own size, so the file matches the screen.
        case 6: return exportChart(chart_, pictureSize(), chart_.OutputFile);
        default: return {};
    }
}

bool ChartWidget::printInto(PrintSurface& surface, const QRectF& twips) const {
    const QSize size = pictureSize();
    return surface.paintInto(keptInside(size, twips), size,
                             [&](QPainter& painter) { paintChart(chart_, painter, size); });
}

QRectF keptInside(QSizeF picture, const QRectF& box) {
    // An empty picture or box returns the box unchanged, which also avoids scaling by zero.
    if (picture.isEmpty() || box.isEmpty()) return box;
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    // For example, 640 x 480 in a 2000 x 750 box gives 1000 x 750, offset 500 from the left and
    // kept at the top.
    return {box.left() + (box.width() - fitted.width()) / 2, box.top(), fitted.width(), fitted.height()};
}

QSize ChartWidget::pictureSize() const { return isVisible() ? size() : QSize(640, 480); }

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(chart_, painter, size());
}

}  // namespace kv
