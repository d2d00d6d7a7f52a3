/*
 * Keeps the chart's points in a vector that callers address from 1, and silently ignores any point
 * outside 1 to pointCount(). Values go to the current point; labels go to the current point or to
 * a named one. A label that was never set (a null string) falls back to the label source. Readers
 * get values through pointValue, which gives an invalid point a shared empty optional.
 * drawingOrder gives the sequence the renderer lays points out in.
 */
#include "graphs/chart_model.h"

#include <algorithm>

#include "teamdata/numbers.h"

namespace kv {

namespace {
// Returned by reference for invalid points, so it must be a long-lived constant rather than a
// temporary.
const std::optional<PointValue> kNoValue;
}

void ChartModel::setPointCount(int count) {
    points_.assign(static_cast<std::size_t>(std::max(count, 0)), Point{});
    labelSource_ = nullptr;
}

void ChartModel::setPointValue(double value) {
    if (valid(current_)) points_[static_cast<std::size_t>(current_ - 1)].value = PointValue{value, {}, false};
}

void ChartModel::setPointValue(const QString& text) {
    // A text value keeps its text for display and is drawn at the number valOf reads from it.
    if (valid(current_)) points_[static_cast<std::size_t>(current_ - 1)].value = PointValue{valOf(text), text, true};
}

void ChartModel::setPointLabel(const QString& label) { setPointLabels(current_, label); }

void ChartModel::setPointLabels(int point, const QString& label) {
    if (valid(point)) points_[static_cast<std::size_t>(point - 1)].label = label;
}

void ChartModel::clearPointValue(int point) {
    if (valid(point)) points_[static_cast<std::size_t>(point - 1)].value.reset();
}

QString ChartModel::pointLabel(int point) const {
    if (!valid(point)) return {};
    const QString& label = points_[static_cast<std::size_t>(point - 1)].label;
    // Only a null label falls back to the source; a label set to an empty string stays empty.
    return label.isNull() && labelSource_ ? labelSource_(point) : label;
}

const std::optional<PointValue>& ChartModel::pointValue(int point) const {
    return valid(point) ? points_[static_cast<std::size_t>(point - 1)].value : kNoValue;
}

std::optional<double> ChartModel::number(int point) const {
    const auto& v = pointValue(point);
    if (!v) return std::nullopt;
    return v->number;
}

QString ChartModel::valueText(int point) const {
    const auto& v = pointValue(point);
    if (!v) return {};
    if (v->isText) return v->text;
    return ValueFormat.isEmpty() ? shortestNumberText(v->number) : formatPattern(v->number, ValueFormat);
}

std::vector<int> ChartModel::drawingOrder() const {
    std::vector<int> order(points_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
    if (BarOrderStyle != BarOrder::LargestFirst) return order;
    // stable_sort keeps the given order among equal values and among points without a value; for
    // example, values 3, none, 5, 3 give the order 3, 1, 4, 2.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const auto va = number(a);
        const auto vb = number(b);
        // Any value goes before no value; two missing values compare equal, so they keep their
        // order.
        if (!vb) return va.has_value();
        if (!va) return false;
        return *va > *vb;
    });
    return order;
}

}  // namespace kv
