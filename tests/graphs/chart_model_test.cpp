/*
 * Checks how ChartModel stores its points, shows value text, orders bars, defaults its chart kind,
 * and how chartAxis picks the axis top and step. Every test builds a model through the same calls:
 * set the point count, select a 1-based current point, then set that point's label or value, and
 * read the result back through the model's accessors.
 */
#include <gtest/gtest.h>

#include "graphs/chart_model.h"
#include "graphs/chart_render.h"

namespace kv {
namespace {

// Gives one point per entry, starting at point 1 and labelled P1, P2 and so on; a nullopt entry
// still gets its label but is left without a value.
ChartModel withValues(std::initializer_list<std::optional<double>> values) {
    ChartModel m;
    m.setPointCount(static_cast<int>(values.size()));
    int i = 1;
    for (const auto& v : values) {
        // The label and value calls that follow act on the point selected here.
        m.setCurrentPoint(i);
        m.setPointLabel(QStringLiteral("P%1").arg(i));
        if (v) m.setPointValue(*v);
        ++i;
    }
    return m;
}

TEST(ChartModel, PointCountEmptiesValuesAndLabels) {
    ChartModel m = withValues({1, 2});
    // Resizing after two points were set clears every point, not only the new third one.
    m.setPointCount(3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(m.pointValue(i).has_value());
        EXPECT_TRUE(m.pointLabel(i).isEmpty());
    }
    m.setCurrentPoint(4);  // out of range: ignored
    m.setPointValue(5.0);
    // Point 0 is below the 1-based range, so this label must also leave the model at three points.
    m.setPointLabels(0, QStringLiteral("x"));
    EXPECT_EQ(m.pointCount(), 3);
    // A negative count gives an empty model rather than being rejected.
    m.setPointCount(-2);
    EXPECT_EQ(m.pointCount(), 0);
}

TEST(ChartModel, TextValuesKeepTheirTextAndDrawAtTheirLeadingNumber) {
    ChartModel m;
    m.setPointCount(2);
    // The format applies to numeric values only: 3.0 shows as "3.00", while the text "4.50" is
    // kept exactly as given and charted at 4.5.
    m.ValueFormat = QStringLiteral("#.00");
    m.setCurrentPoint(1);
    m.setPointValue(QStringLiteral("4.50"));
    m.setCurrentPoint(2);
    m.setPointValue(3.0);
    EXPECT_EQ(m.valueText(1), QStringLiteral("4.50"));
    EXPECT_EQ(*m.number(1), 4.5);
    EXPECT_EQ(m.valueText(2), QStringLiteral("3.00"));
}

TEST(ChartModel, LargestFirstIsStableWithValuelessPointsLast) {
    // Values 2, -, 5, 2, 7, -: largest first gives 7 (point 5), then 5 (point 3), then the tied 2s
    // in point order (1, 4), and last the valueless points 2 and 6, also in point order.
    ChartModel m = withValues({2, std::nullopt, 5, 2, 7, std::nullopt});
    EXPECT_EQ(m.drawingOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    m.BarOrderStyle = BarOrder::LargestFirst;
    EXPECT_EQ(m.drawingOrder(), (std::vector<int>{5, 3, 1, 4, 2, 6}));
}

TEST(ChartModel, UnsetKindDrawsBars) {
    ChartModel m;
    // A default model, with no ChartKind set, counts as a bar chart.
    EXPECT_TRUE(m.bars());
    m.ChartKind = ChartKindCode::Line;
    EXPECT_FALSE(m.bars());
}

// AxisMaximum and AxisSteps of 0 mean "choose automatically". Case {23}, maximum 10, steps 5: the
// step is 10 / 5 = 2, and 23 lifts the top to the next multiple of 2 above it, 24.
TEST(ChartAxis, TopAndStep) {
    struct Case {
        std::initializer_list<std::optional<double>> values;
        qint16 maximum, steps;
        double top, step;
    };
    const Case cases[] = {
        {{3, 7}, 0, 0, 8, 2},          // automatic: round divisions, top a step above the largest
        {{0, 0}, 0, 0, 1, 1},          // at least 1
        {{-4}, 0, 0, 1, 1},            // below 0 sits on the axis
        {{283, 350}, 0, 0, 400, 100},  //
        {{4.5}, 0, 0, 5, 1},           //
        {{3}, 10, 0, 10, 2},           // given top, round steps
        {{3}, 10, 10, 10, 1},          // given both
        {{23}, 10, 10, 23, 1},         // a value above the top raises it to the next step
        {{23}, 10, 5, 24, 2},          //
        {{9}, 0, 10, 10, 1},           // given steps only
        {{std::nullopt}, 0, 0, 1, 1},  // no value at all
    };
    for (const Case& c : cases) {
        ChartModel m = withValues(c.values);
        m.AxisMaximum = c.maximum;
        m.AxisSteps = c.steps;
        const ChartAxis a = chartAxis(m);
        EXPECT_DOUBLE_EQ(a.top, c.top) << c.maximum << "/" << c.steps;
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.maximum << "/" << c.steps;
    }
}

}  // namespace
}  // namespace kv
