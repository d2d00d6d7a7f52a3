#pragma once
// What the user waits for in a window: from the step (an open, a click's handler) until the
// window has painted what changed, as the event loop delivers it. The benchmarks of a frame
// goal time this, on the large team and on a team of one game in the same run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kv::bench {

inline constexpr double kFrameSeconds = 0.016;

class PaintWatch : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // What is painted after the step: what it changed, or the whole window (for a step that may
    // change nothing on a small team, so that both teams paint the same).
    enum class Repaint { Changed, Whole };

    // Seconds from the start of step(), which returns the window it showed or changed, until a
    // widget of that window has painted and the events of that paint are done (at most 5 s;
    // then -1).
    template <class Step>
    double secondsToPaint(Step&& step, Repaint repaint = Repaint::Changed) {
        window_ = nullptr;
        painted_ = false;
        const auto start = std::chrono::steady_clock::now();
        QWidget* w = step();
        window_ = w->window();
        if (repaint == Repaint::Whole) window_->update();
        QElapsedTimer limit;
        limit.start();
        while (!painted_ && limit.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        window_ = nullptr;
        return painted_ ? took : -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (window_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            painted_ = true;
        return false;
    }

private:
    QWidget* window_ = nullptr;
    bool painted_ = false;
};

// The median milliseconds of the large case and of the one-game case, each measured in the same
// round, and the frames the large one takes over the other (the goal's figure).
class FramesOver {
public:
    void add(double largeSeconds, double smallSeconds) {
        large_.push_back(largeSeconds);
        small_.push_back(smallSeconds);
        over_.push_back(largeSeconds - smallSeconds);
    }
    // The counters large_ms, one_game_ms and frames_over, the last two named with `reference`
    // after them when the reference is another case.
    template <class State>
    void report(State& state, const std::string& reference = {}) const {
        if (over_.empty()) return;
        state.counters["large_ms"] = 1000 * median(large_);
        state.counters[(reference.empty() ? std::string("one_game_ms") : "ref" + reference + "_ms")] =
            1000 * median(small_);
        state.counters["frames_over" + reference] = median(over_) / kFrameSeconds;
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::vector<double> large_, small_, over_;
};

}  // namespace kv::bench
