#include "stats/stat_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "teamdata/numbers.h"

namespace kv {

namespace {

// Whole numbers below this magnitude convert to 64 bits and leave room for the next addition's
// overflow test.
constexpr double kWideLimit = 4.0e18;

}  // namespace

void WholeSum::add(double figure) {
    if (!std::isfinite(figure)) return;             // no cell text reads as one
    const double rounded = std::nearbyint(figure);  // the default rounding mode: halves to even
    if (!wide_ && std::fabs(rounded) < kWideLimit) {
        qint64 next = 0;
        if (!__builtin_add_overflow(whole_, static_cast<qint64>(rounded), &next)) {
            whole_ = next;
            return;
        }
    }
    if (!wide_) {
        wide_ = true;
        wideTotal_ = static_cast<double>(whole_);
    }
    wideTotal_ += rounded;
}

QString WholeSum::text() const {
    return wide_ ? formatPattern(wideTotal_, QStringLiteral("0")) : QString::number(whole_);
}

float singleOf(double figure) {
    if (std::isnan(figure)) return 0;
    constexpr double top = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(figure, -top, top));
}

}  // namespace kv
