#pragma once
// A paint device that keeps each text drawn on it with the painter's transform at that moment:
// where a printed picture or a window is replayed onto it, a test sees how each text was scaled
// across and down.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QTransform>
#include <QWidget>
#include <cmath>
#include <vector>

namespace kv::test {

struct ProbedText {
    QString text;
    double width = 0;   // as the painter was given it
    double height = 0;  // ascent and descent
    QTransform transform;
    // How much one unit across the text and one up it grew on the device.
    double across() const { return std::hypot(transform.m11(), transform.m12()); }
    double down() const { return std::hypot(transform.m21(), transform.m22()); }
};

class TextProbe : public QPaintDevice {
public:
    TextProbe() : engine_(*this) {}
    ~TextProbe() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<ProbedText> texts;

    static std::vector<ProbedText> of(const QPicture& picture) {
        TextProbe probe;
        QPainter painter(&probe);
        const_cast<QPicture&>(picture).play(&painter);
        painter.end();
        return probe.texts;
    }
    static std::vector<ProbedText> of(QWidget& widget) {
        TextProbe probe;
        widget.render(&probe);
        return probe.texts;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight: return 100000;
            case PdmWidthMM:
            case PdmHeightMM: return 100000 * 254 / 960;
            case PdmNumColors: return 0x7fffffff;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextProbe& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            if (changed.state() & QPaintEngine::DirtyTransform) transform_ = changed.transform();
        }
        // Everything but text is passed over (the engine's own fallbacks would call each other).
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            device_.texts.push_back({item.text(), item.width(), item.ascent() + item.descent(), transform_});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextProbe& device_;
        QTransform transform_;
    };
    mutable Engine engine_;
};

}  // namespace kv::test
