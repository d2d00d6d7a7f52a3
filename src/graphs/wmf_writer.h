#pragma once
// The chart as a Windows metafile: a placeable header with its checksum, the metafile header,
// one record per drawing step and the end record; little-endian, coordinates in 16 bits.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <tuple>

#include "graphs/chart_render.h"

namespace kv {

class WmfCanvas final : public ChartCanvas {
public:
    WmfCanvas(int width, int height);

    void line(QPointF from, QPointF to, ChartColour colour) override;
    void fillRect(const QRectF& rect, ChartColour fill, ChartColour outline) override;
    void polyline(const std::vector<QPointF>& points, ChartColour colour) override;
    void text(QPointF at, const QString& text, const ChartFont& font, bool upright) override;
    // No font files here: widths are estimated from the size, as a reader's own font will differ
    // anyway.
    double textWidth(const QString& text, const ChartFont& font) const override;
    double lineHeight(const ChartFont& font) const override;

    // The whole file: headers, the records so far and the end record.
    QByteArray finish() const;

    // Points per polyline record; a longer line is split into several that meet.
    static constexpr int kMaxPolylinePoints = 4000;

private:
    void record(quint16 function, const QByteArray& params);
    int pen(ChartColour colour);
    int brush(ChartColour colour);
    int font(const ChartFont& font, bool upright);
    void select(int object);
    int create(quint16 function, const QByteArray& params);

    int width_, height_;
    QByteArray records_;
    quint32 largestRecord_ = 0;  // in 16-bit words
    int objects_ = 0;
    int selectedPen_ = -1, selectedBrush_ = -1, selectedFont_ = -1;
    QMap<std::tuple<int, int, int>, int> pens_, brushes_;
    QMap<std::tuple<int, bool, bool>, int> fonts_;
};

QByteArray chartMetafile(const ChartModel& model, int width, int height);

}  // namespace kv
