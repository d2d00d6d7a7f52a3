#pragma once
// The chart's settings, as the graph windows write them one member at a time and read them back.
// No drawing here: the renderer lays this out, the widget and the exports show it.
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

namespace ChartKindCode {
enum : qint16 { Unset = 0, Bar = 3, Line = 6 };
}
namespace BarOrder {
enum : qint16 { AsGiven = 1, LargestFirst = 11 };
}

// A point's value: a number, or a text kept as written (drawn at the number it begins with).
struct PointValue {
    double number = 0;
    QString text;
    bool isText = false;
};

class ChartModel {
public:
    QString ChartTitle;
    QString FooterText;
    qint16 PrepareSwitch = 0;
    qint16 PrepareClear = 0;
    QString ValueFormat;
    qint16 ChartKind = ChartKindCode::Unset;
    qint16 BarOrderStyle = BarOrder::AsGiven;
    qint16 AxisMaximum = 0;  // 0: from the values
    qint16 AxisSteps = 0;    // 0: round divisions
    QString OutputFile;
    qint16 ExportStyle = 0;
    qint16 ExportClear = 0;

    // Setting the count empties every value and label and forgets the label source; a count
    // below 0 counts as 0.
    void setPointCount(int count);
    int pointCount() const { return static_cast<int>(points_.size()); }

    // The point the next value or label goes to, 1 to pointCount(); others are kept but ignored.
    void setCurrentPoint(int point) { current_ = point; }
    int currentPoint() const { return current_; }

    void setPointValue(double value);
    void setPointValue(const QString& text);
    void setPointLabel(const QString& label);              // of the current point
    void setPointLabels(int point, const QString& label);  // of point i
    void clearPointValue(int point);
    // Labels made when asked: point i's label, where none was set, is source(i). A chart of
    // thousands of points draws only a few of their labels, so only those are made.
    void setPointLabelSource(std::function<QString(int point)> source) { labelSource_ = std::move(source); }

    // Point i (1-based): its label and its value when it has one.
    QString pointLabel(int point) const;
    const std::optional<PointValue>& pointValue(int point) const;
    // The number a point is drawn at, when it has a value.
    std::optional<double> number(int point) const;
    // The value as shown: a text as written, a number in ValueFormat (plain when empty).
    QString valueText(int point) const;

    // The points in drawing order: as given, or largest value first (equal values keep their
    // order; points without a value come last).
    std::vector<int> drawingOrder() const;

    bool bars() const { return ChartKind != ChartKindCode::Line; }

private:
    struct Point {
        QString label;
        std::optional<PointValue> value;
    };
    bool valid(int point) const { return point >= 1 && point <= pointCount(); }
    std::vector<Point> points_;
    std::function<QString(int)> labelSource_;
    int current_ = 1;
};

}  // namespace kv
