#pragma once
// Lays out and draws a chart on any canvas: the title on top, the footer below, the value axis
// on the left from 0 with its ticks, the points as bars or a line, their labels under the axis,
// turned upright or thinned so that none overlaps. The screen, the image files, the metafile and
// the printer each give a canvas.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "graphs/chart_model.h"

namespace kv {

struct ChartColour {
    int r = 0, g = 0, b = 0;
    bool operator==(const ChartColour&) const = default;
};

struct ChartFont {
    double pixelSize = 12;
    bool bold = false;
};

// The drawing operations a chart needs, in the canvas's own units (y down).
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    virtual void line(QPointF from, QPointF to, ChartColour colour) = 0;
    virtual void fillRect(const QRectF& rect, ChartColour fill, ChartColour outline) = 0;
    virtual void polyline(const std::vector<QPointF>& points, ChartColour colour) = 0;
    // Text whose box has its top left at `at`; upright text turns a quarter to the left about
    // `at`, so its box runs up from `at` and right by one line.
    virtual void text(QPointF at, const QString& text, const ChartFont& font, bool upright) = 0;
    virtual double textWidth(const QString& text, const ChartFont& font) const = 0;
    virtual double lineHeight(const ChartFont& font) const = 0;
};

// The value axis: from 0 to top, a tick every step.
struct ChartAxis {
    double top = 1;
    double step = 1;
};
ChartAxis chartAxis(const ChartModel& model);

// Where things went, for the callers and tests that need to know.
struct ChartLayout {
    QRectF plot;         // the area between the axes
    int labelEvery = 1;  // every n-th label is shown
    bool uprightLabels = false;
};

ChartLayout renderChart(const ChartModel& model, ChartCanvas& canvas, double width, double height);

inline constexpr ChartColour kChartBar{49, 99, 189};
inline constexpr ChartColour kChartInk{0, 0, 0};
inline constexpr ChartColour kChartGrid{208, 208, 208};

}  // namespace kv
