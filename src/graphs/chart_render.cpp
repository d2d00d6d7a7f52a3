/*
 * Lays out a chart from a ChartModel and draws it only through the abstract ChartCanvas, so every
 * output shares one layout. renderChart works inward. It places the title and footer first, then
 * takes the value scale from chartAxis. Tick label widths fix the left edge, and label measurement
 * chooses across or upright labels and how many to skip. The plot area is fixed last. Points are
 * drawn at their drawingOrder positions: one bar or line vertex per slot or, when points outnumber
 * pixel columns, one summarised column per pixel. The returned ChartLayout records the plot
 * rectangle and the label choices.
 */
#include "graphs/chart_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "teamdata/numbers.h"

namespace kv {

namespace {

// 1, 2 or 5 times a power of ten, at least x.
double roundStep(double x) {
    // Zero, negative, NaN or infinite input gives a step of 1.
    if (!(x > 0) || !std::isfinite(x)) return 1;
    // power is x's decade; for example, x = 4.6 gives power 1, and 1 and 2 are too small, so 5 is
    // returned.
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // The tolerance lets an x that is a hair above a round value, from rounding error, still
        // take that value.
        if (m * power >= x * (1 - 1e-12)) return m * power;
    }
    return 10 * power;
}

double largestValue(const ChartModel& model) {
    double largest = 0;
    for (int i = 1; i <= model.pointCount(); ++i) {
        // largest starts at 0, so negative values never raise it, and non-finite values are
        // skipped.
        if (auto v = model.number(i); v && std::isfinite(*v)) largest = std::max(largest, *v);
    }
    return largest;
}

QString tickText(const ChartModel& model, double value) {
    return model.ValueFormat.isEmpty() ? shortestNumberText(value) : formatPattern(value, model.ValueFormat);
}

}  // namespace

ChartAxis chartAxis(const ChartModel& model) {
    const double largest = largestValue(model);
    ChartAxis axis;
    // A fixed top. Given steps, the top is divided evenly (100 with 4 steps gives 25); otherwise a
    // round step near a fifth of it is used (100 gives 20).
    if (model.AxisMaximum > 0) {
        axis.top = model.AxisMaximum;
        axis.step = model.AxisSteps > 0 ? axis.top / model.AxisSteps : roundStep(axis.top / 5);
    } else {
        const double wanted = std::max(largest, 1.0);
        // Nothing above 1: one step from 0 to 1 rather than fractions of it.
        axis.step = wanted <= 1 ? 1 : roundStep(wanted / (model.AxisSteps > 0 ? model.AxisSteps : 5));
        // The small epsilon keeps an exact multiple, such as 25 over 5, from gaining an extra step
        // through rounding error.
        axis.top = std::ceil(wanted / axis.step - 1e-9) * axis.step;
        // Asked-for steps are all shown, even above the values.
        if (model.AxisSteps > 0) axis.top = std::max(axis.top, axis.step * model.AxisSteps);
    }
    // A value above the top raises the axis to the next step.
    if (largest > axis.top) axis.top = std::ceil(largest / axis.step - 1e-9) * axis.step;
    return axis;
}

ChartLayout renderChart(const ChartModel& model, ChartCanvas& canvas, double width, double height) {
    ChartLayout layout;
    // The base unit is a fortieth of the shorter side, clamped to 8 to 24; 640 x 480 gives 12, a
    // title font of 16.8 and a label font of 10.8.
    const double base = std::clamp(std::min(width, height) / 40.0, 8.0, 24.0);
    const ChartFont titleFont{base * 1.4, true};
    const ChartFont labelFont{base * 0.9, false};
    const ChartFont footerFont{base, false};
    const double margin = base;

    double top = margin;
    if (!model.ChartTitle.isEmpty()) {
        const double w = canvas.textWidth(model.ChartTitle, titleFont);
        canvas.text({(width - w) / 2, top}, model.ChartTitle, titleFont, false);
        top += canvas.lineHeight(titleFont) + margin / 2;
    }
    double bottom = height - margin;
    if (!model.FooterText.isEmpty()) {
        const double fh = canvas.lineHeight(footerFont);
        const double w = canvas.textWidth(model.FooterText, footerFont);
        canvas.text({(width - w) / 2, bottom - fh}, model.FooterText, footerFont, false);
        bottom -= fh + margin / 2;
    }

    const ChartAxis axis = chartAxis(model);
    // The cap keeps an axis of tiny steps to at most 1001 ticks to measure and draw.
    const int ticks = static_cast<int>(std::min(std::round(axis.top / axis.step), 1000.0));
    double tickWidth = 0;
    for (int k = 0; k <= ticks; ++k)
        tickWidth = std::max(tickWidth, canvas.textWidth(tickText(model, k * axis.step), labelFont));
    // The plot starts past the widest tick label plus half a unit of gap.
    const double left = margin + tickWidth + base / 2;
    const double right = width - margin;
    const double plotWidth = std::max(right - left, 1.0);
    const int n = model.pointCount();
    // The width per point; with no points there is one slot.
    const double slot = n > 0 ? plotWidth / n : plotWidth;

    // Labels: across when each fits its slot, else upright; thinned when even an upright line
    // is wider than a slot.
    const double lh = canvas.lineHeight(labelFont);
    const std::vector<int> order = model.drawingOrder();
    // Slots narrower than half a unit stand every label upright and draw only every few of them:
    // only those are measured, so thousands of points do not measure thousands of labels.
    const int every = slot <= base / 2 ? std::max(1, static_cast<int>(std::ceil(lh * 1.2 / slot))) : 1;
    double widest = 0;
    for (int pos = 0; pos < n; pos += every)
        widest = std::max(widest, canvas.textWidth(model.pointLabel(order[static_cast<std::size_t>(pos)]), labelFont));
    // The last label is shown whatever the spacing, so it is measured too.
    if (n > 0) widest = std::max(widest, canvas.textWidth(model.pointLabel(order.back()), labelFont));
    const double labelRoomMax = (bottom - top) * 0.4;
    double labelHeight = 0;
    if (widest > 0) {
        // Labels stand upright once the widest one, plus half a unit of gap, no longer fits its
        // slot.
        layout.uprightLabels = widest + base / 2 > slot;
        if (layout.uprightLabels) {
            // Upright labels reserve at most 40% of the height between title and footer.
            labelHeight = std::min(widest, labelRoomMax);
            // Shown upright labels sit at least 1.2 lines apart; for example, a slot of 5 with a
            // line of 12 shows every ceil(14.4 / 5) = 3rd label.
            layout.labelEvery = std::max(1, static_cast<int>(std::ceil(lh * 1.2 / slot)));
        } else {
            labelHeight = lh;
        }
    }
    const double plotBottom = bottom - labelHeight - base / 2;
    layout.plot = QRectF(left, top, plotWidth, std::max(plotBottom - top, 1.0));
    const QRectF& plot = layout.plot;
    // Values are clamped to 0 to top, so negatives sit on the axis and nothing rises above the
    // plot.
    auto yOf = [&](double v) { return plot.bottom() - std::clamp(v, 0.0, axis.top) / axis.top * plot.height(); };

    // Axis, grid and ticks.
    for (int k = 0; k <= ticks; ++k) {
        const double y = yOf(k * axis.step);
        // There is no grid line at 0, because the axis line drawn below covers it.
        if (k > 0) canvas.line({plot.left(), y}, {plot.right(), y}, kChartGrid);
        canvas.line({plot.left() - base / 4, y}, {plot.left(), y}, kChartInk);
        const QString t = tickText(model, k * axis.step);
        // Each tick label is right-aligned half a unit left of the axis and centred on its tick.
        canvas.text({plot.left() - base / 2 - canvas.textWidth(t, labelFont), y - lh / 2}, t, labelFont, false);
    }
    canvas.line(plot.topLeft(), plot.bottomLeft(), kChartInk);
    canvas.line(plot.bottomLeft(), plot.bottomRight(), kChartInk);

    // One column per whole pixel of plot width.
    const int columns = std::max(1, static_cast<int>(plotWidth));
    if (n > columns) {
        // More points than pixel columns: one column shows the largest value of its points as a
        // bar, or the span of its values on a line.
        struct Column {
            double low = std::numeric_limits<double>::infinity(), high = -low, first = 0, last = 0;
            bool any = false;
        };
        std::vector<Column> cols(static_cast<std::size_t>(columns));
        for (int pos = 0; pos < n; ++pos) {
            const auto v = model.number(order[static_cast<std::size_t>(pos)]);
            if (!v) continue;
            // Position pos goes to column pos * columns / n, computed in long long so the product
            // cannot overflow int; for example, 1000 points on 400 columns put positions 0 to 2 in
            // column 0.
            Column& c = cols[static_cast<std::size_t>(static_cast<long long>(pos) * columns / n)];
            if (!c.any) c.first = *v;
            c.any = true;
            c.last = *v;
            c.low = std::min(c.low, *v);
            c.high = std::max(c.high, *v);
        }
        const Column* previous = nullptr;
        double previousX = 0;
        for (int x = 0; x < columns; ++x) {
            const Column& c = cols[static_cast<std::size_t>(x)];
            const double px = plot.left() + x + 0.5;
            // An empty column breaks the line, like a missing value.
            if (!c.any) {
                previous = nullptr;
                continue;
            }
            if (model.bars()) {
                // A bar column shows the highest value of its points as a one-pixel bar with no
                // outline, and nothing when that value is not above 0.
                if (c.high > 0)
                    canvas.fillRect(QRectF(plot.left() + x, yOf(c.high), 1, plot.bottom() - yOf(c.high)), kChartBar,
                                    kChartBar);
            } else {
                // This joins the previous column's last value to this column's first, then draws
                // this column's span from low to high.
                if (previous) canvas.line({previousX, yOf(previous->last)}, {px, yOf(c.first)}, kChartBar);
                canvas.line({px, yOf(c.low)}, {px, yOf(c.high)}, kChartBar);
                previous = &c;
                previousX = px;
            }
        }
    } else if (model.bars()) {
        for (int pos = 0; pos < n; ++pos) {
            const auto v = model.number(order[static_cast<std::size_t>(pos)]);
            // Zero, negative and NaN values draw no bar.
            if (!v || !(*v > 0)) continue;
            // Each bar is 70% of its slot, centred in it.
            const double x = plot.left() + slot * pos + slot * 0.15;
            canvas.fillRect(QRectF(x, yOf(*v), slot * 0.7, plot.bottom() - yOf(*v)), kChartBar, kChartInk);
        }
    } else {
        std::vector<QPointF> run;
        // A run of two or more points is drawn as a polyline; a lone point becomes a short
        // horizontal stroke so that it stays visible.
        auto flush = [&] {
            if (run.size() > 1)
                canvas.polyline(run, kChartBar);
            else if (run.size() == 1)
                canvas.line(run[0] - QPointF(1, 0), run[0] + QPointF(1, 0), kChartBar);
            run.clear();
        };
        for (int pos = 0; pos < n; ++pos) {
            const auto v = model.number(order[static_cast<std::size_t>(pos)]);
            if (!v) {
                flush();  // a point without a value leaves a gap
                continue;
            }
            run.emplace_back(plot.left() + slot * (pos + 0.5), yOf(*v));
        }
        flush();
    }

    // Point labels.
    if (widest > 0) {
        // Evenly spaced, the first and the last kept: the last takes the place of a regular one
        // too close to it.
        std::vector<int> shown;
        for (int pos = 0; pos < n; pos += layout.labelEvery) shown.push_back(pos);
        // For example, 11 points shown every 3rd give 0, 3, 6, 9; position 9 is too close to the
        // last, so the result is 0, 3, 6, 10. With a single position shown and the last too close,
        // only the first is kept.
        if (!shown.empty() && shown.back() != n - 1) {
            if (shown.size() > 1 && n - 1 - shown.back() < layout.labelEvery) shown.pop_back();
            if (n - 1 - shown.back() >= layout.labelEvery) shown.push_back(n - 1);
        }
        for (const int pos : shown) {
            const QString label = model.pointLabel(order[static_cast<std::size_t>(pos)]);
            // A point with an empty label is skipped, and the others are not re-spaced.
            if (label.isEmpty()) continue;
            const double cx = plot.left() + slot * (pos + 0.5);
            const double w = canvas.textWidth(label, labelFont);
            if (layout.uprightLabels) {
                // The line is centred on the slot; the text starts lower down and runs up, so its
                // end sits half a unit below the axis.
                canvas.text({cx - lh / 2, plot.bottom() + base / 2 + std::min(w, labelHeight)}, label, labelFont, true);
            } else {
                // An across label is centred under its slot, a quarter unit below the axis.
                canvas.text({cx - w / 2, plot.bottom() + base / 4}, label, labelFont, false);
            }
        }
    }
    return layout;
}

}  // namespace kv
