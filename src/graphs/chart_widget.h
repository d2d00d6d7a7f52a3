#pragma once
// The chart control `grfDif`: paints its chart, and carries out the draw modes the graph
// windows set: 3 shows the chart as now set, 2 or 3 then 6 writes OutputFile, 5 prints.
#include <QRectF>
#include <QWidget>

#include "graphs/chart_export.h"
#include "graphs/chart_model.h"

namespace kv {

class PrintSurface;

// The largest rectangle of the picture's proportions in the box: at its top, centred across it.
QRectF keptInside(QSizeF picture, const QRectF& box);

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartModel& chart() { return chart_; }
    const ChartModel& chart() const { return chart_; }

    // The draw modes: 3 repaints; 6 exports to OutputFile (in the format its extension names);
    // 2 is accepted before 6. Others do nothing. The result says why an export failed.
    ChartResult setDrawMode(int mode);
    // Draws the chart as vectors into a box of the page, in twips: the picture as the screen
    // shows it, scaled alike both ways (keptInside) so that its letters keep their shape.
    bool printInto(PrintSurface& surface, const QRectF& twips) const;

    // The picture's size: the widget's own, 640 x 480 while it is not shown.
    QSize pictureSize() const;
    int repaints() const { return repaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartModel chart_;
    int repaints_ = 0;
};

}  // namespace kv
