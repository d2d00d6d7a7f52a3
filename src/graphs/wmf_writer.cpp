/*
 * Writes a chart as a Windows metafile byte stream. renderChart drives the canvas's drawing calls,
 * each of which appends one or more records to records_, and finish() puts the placeable and
 * metafile headers in front and the end record after. Pens, brushes and fonts are created once per
 * distinct key and numbered in creation order. A SelectObject record is written only when the
 * wanted object differs from the one last selected, so the selected* fields mirror the reader's
 * current state. finish() works on a copy of records_, so it can be called more than once.
 */
#include "graphs/wmf_writer.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Two bytes, low byte first: a negative value such as -1 becomes 0xFFFF (bytes FF FF), which a
// reader takes back as signed -1.
void put16(QByteArray& b, int v) {
    // The low 16 bits: callers hold signed values within 16 bits.
    const auto u = static_cast<quint16>(static_cast<unsigned>(v) & 0xffffu);
    b.append(static_cast<char>(u & 0xff));
    b.append(static_cast<char>(u >> 8));
}
// Least significant byte first: 0x00000012 becomes 12 00 00 00.
void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}
// A coordinate: rounded and held within 16 bits.
int coord(double v) { return static_cast<int>(std::clamp(std::lround(v), -32768L, 32767L)); }
// Red in the low byte, green next, blue in the third and zero on top: (255, 0, 0) gives
// 0x000000FF.
quint32 colorRef(ChartColour c) {
    return static_cast<quint32>(c.r) | (static_cast<quint32>(c.g) << 8) | (static_cast<quint32>(c.b) << 16);
}

enum : quint16 {
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePen = 0x02FA,
    CreateFont = 0x02FB,
    CreateBrush = 0x02FC,
    Polyline = 0x0325,
    Rectangle = 0x041B,
    TextOut = 0x0521,
};

}  // namespace

// Width and height are clamped to 1..32767 so they fit the signed 16-bit fields of SetWindowExt
// and the placeable header; a width of 0 becomes 1. These setup records come before any drawing so
// every later record is read in this coordinate space.
WmfCanvas::WmfCanvas(int width, int height)
    : width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767)) {
    QByteArray p;
    put16(p, 8);  // anisotropic: the reader scales the picture to its frame
    record(SetMapMode, p);
    p.clear();
    put16(p, 0);
    put16(p, 0);
    record(SetWindowOrg, p);
    p.clear();
    // Parameters run height first, then width; line, fillRect and text likewise write y before x.
    put16(p, height_);
    put16(p, width_);
    record(SetWindowExt, p);
    p.clear();
    put16(p, 1);  // transparent text background
    record(SetBkMode, p);
    p.clear();
    put16(p, 0);  // top left
    record(SetTextAlign, p);
    p.clear();
    // Colour 0 as colorRef packs it is black.
    put32(p, 0);
    record(SetTextColor, p);
}

// A record is a 32-bit size in 16-bit words that counts its own six-byte head, then the function,
// then the parameters padded to an even length. For 3 parameter bytes: padded to 4, so words = 3 +
// 2 = 5. largestRecord_ keeps the biggest size for the metafile header.
void WmfCanvas::record(quint16 function, const QByteArray& params) {
    QByteArray padded = params;
    if (padded.size() % 2) padded.append('\0');
    const quint32 words = 3 + static_cast<quint32>(padded.size() / 2);
    put32(records_, words);
    put16(records_, function);
    records_.append(padded);
    largestRecord_ = std::max(largestRecord_, words);
}

// The returned index is the number of objects created before this one (the first object is 0, the
// next 1). Nothing is ever deleted, so indexes stay in step with objects_, which finish writes as
// the object count.
int WmfCanvas::create(quint16 function, const QByteArray& params) {
    record(function, params);
    return objects_++;
}

void WmfCanvas::select(int object) {
    QByteArray p;
    put16(p, object);
    record(SelectObject, p);
}

// Keyed by colour alone, so a second line in the same colour reuses the pen and writes no
// SelectObject while that pen is still selected.
int WmfCanvas::pen(ChartColour c) {
    const auto key = std::make_tuple(c.r, c.g, c.b);
    auto it = pens_.find(key);
    if (it == pens_.end()) {
        QByteArray p;
        put16(p, 0);  // solid
        put16(p, 1);  // width
        put16(p, 0);
        put32(p, colorRef(c));
        it = pens_.insert(key, create(CreatePen, p));
    }
    if (selectedPen_ != *it) {
        select(*it);
        selectedPen_ = *it;
    }
    return *it;
}

int WmfCanvas::brush(ChartColour c) {
    const auto key = std::make_tuple(c.r, c.g, c.b);
    auto it = brushes_.find(key);
    if (it == brushes_.end()) {
        QByteArray p;
        put16(p, 0);  // solid
        put32(p, colorRef(c));
        put16(p, 0);
        it = brushes_.insert(key, create(CreateBrush, p));
    }
    if (selectedBrush_ != *it) {
        select(*it);
        selectedBrush_ = *it;
    }
    return *it;
}

// Keyed by the rounded pixel size, weight and orientation, so sizes 11.6 and 12.4 share one font
// of 12; a size below 1 is written as 1. Upright text gets 900 tenths, a quarter turn.
int WmfCanvas::font(const ChartFont& f, bool upright) {
    const auto key = std::make_tuple(coord(f.pixelSize), f.bold, upright);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QByteArray p;
        put16(p, -std::max(1, coord(f.pixelSize)));  // character height
        put16(p, 0);
        put16(p, upright ? 900 : 0);  // escapement, tenths of a degree
        put16(p, upright ? 900 : 0);
        put16(p, f.bold ? 700 : 400);
        p.append(QByteArray(8, '\0'));  // italic, underline, strike out, charset 0 (ANSI), precisions
        QByteArray face("Arial");
        face.resize(32, '\0');
        p.append(face);
        it = fonts_.insert(key, create(CreateFont, p));
    }
    if (selectedFont_ != *it) {
        select(*it);
        selectedFont_ = *it;
    }
    return *it;
}

// pen() runs first, so the pen is created and selected before the MoveTo and LineTo that draw with
// it.
void WmfCanvas::line(QPointF from, QPointF to, ChartColour colour) {
    pen(colour);
    QByteArray p;
    put16(p, coord(from.y()));
    put16(p, coord(from.x()));
    record(MoveTo, p);
    p.clear();
    put16(p, coord(to.y()));
    put16(p, coord(to.x()));
    record(LineTo, p);
}

// The pen draws the outline and the brush fills the inside; the parameters run bottom, right, top,
// left.
void WmfCanvas::fillRect(const QRectF& r, ChartColour fill, ChartColour outline) {
    pen(outline);
    brush(fill);
    QByteArray p;
    put16(p, coord(r.bottom()));
    put16(p, coord(r.right()));
    put16(p, coord(r.top()));
    put16(p, coord(r.left()));
    record(Rectangle, p);
}

void WmfCanvas::polyline(const std::vector<QPointF>& points, ChartColour colour) {
    if (points.size() < 2) return;
    pen(colour);
    // Consecutive pieces share their end point, so the line stays whole.
    for (std::size_t start = 0; start + 1 < points.size(); start += kMaxPolylinePoints - 1) {
        // Each piece starts on the last point of the one before. With 9000 points: points 0 to
        // 3999, then 3999 to 7998, then 7998 to 8999 (1002 points).
        const std::size_t end = std::min(points.size(), start + kMaxPolylinePoints);
        QByteArray p;
        put16(p, static_cast<int>(end - start));
        for (std::size_t i = start; i < end; ++i) {
            put16(p, coord(points[i].x()));
            put16(p, coord(points[i].y()));
        }
        record(Polyline, p);
    }
}

// Empty text writes no record. toLatin1 replaces characters Latin-1 cannot hold, and the bytes are
// cut to 8000. The length field holds the unpadded byte count, and the string is padded so that y
// and x start on a word.
void WmfCanvas::text(QPointF at, const QString& text, const ChartFont& f, bool upright) {
    if (text.isEmpty()) return;
    font(f, upright);
    const QByteArray bytes = text.toLatin1().left(8000);
    QByteArray p;
    put16(p, static_cast<int>(bytes.size()));
    QByteArray s = bytes;
    if (s.size() % 2) s.append('\0');
    p.append(s);
    put16(p, coord(at.y()));
    put16(p, coord(at.x()));
    record(TextOut, p);
}

// Ten characters at 12 px, not bold: 10 × 12 × 0.55 = 66.
double WmfCanvas::textWidth(const QString& text, const ChartFont& font) const {
    return text.size() * font.pixelSize * (font.bold ? 0.6 : 0.55);
}

// 12 px gives 13.8.
double WmfCanvas::lineHeight(const ChartFont& font) const { return font.pixelSize * 1.15; }

// The end record is three words with function 0. totalWords counts the 9-word metafile header and
// the body, but not the 22-byte placeable header in front of them.
QByteArray WmfCanvas::finish() const {
    QByteArray body = records_;
    put32(body, 3);  // the end record
    put16(body, 0);
    const quint32 headerWords = 9;
    const quint32 totalWords = headerWords + static_cast<quint32>(body.size() / 2);

    QByteArray out;
    // Placeable header: key, handle, bounds, units per inch, reserved, checksum of the ten words.
    put32(out, 0x9AC6CDD7u);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, width_);
    put16(out, height_);
    put16(out, 96);
    put32(out, 0);
    quint16 sum = 0;
    // XOR of the words at byte offsets 0, 2, … 18; the 32-bit key counts as two words.
    for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(out.constData() + i);
    put16(out, sum);
    // Metafile header.
    put16(out, 1);  // in memory
    put16(out, static_cast<int>(headerWords));
    put16(out, 0x0300);
    put32(out, totalWords);
    put16(out, objects_);
    // At least 3, the end record's own size, for a picture with nothing drawn.
    put32(out, std::max<quint32>(largestRecord_, 3));
    put16(out, 0);
    out.append(body);
    return out;
}

// A white rectangle over the whole frame goes first, so the picture is opaque under renderChart's
// drawing; its pen and brush become objects 0 and 1.
QByteArray chartMetafile(const ChartModel& model, int width, int height) {
    WmfCanvas canvas(width, height);
    canvas.fillRect(QRectF(0, 0, width, height), {255, 255, 255}, {255, 255, 255});
    renderChart(model, canvas, width, height);
    return canvas.finish();
}

}  // namespace kv
