/*
 * Implements the test print surface and the queries on what it printed. Each drawing call first
 * goes through drawing(), which opens the first page and applies the scripted failure count. It
 * then appends an item to the shared PrintRecord, stamped with a running sequence number and the
 * current page count. The record is shared, so it outlives the surface, and its helpers read the
 * texts back per page or as printed lines.
 */
#include "support/recording_surface.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv::test {

std::vector<PrintedText> PrintRecord::textsOn(int page) const {
    std::vector<PrintedText> out;
    for (const auto& t : texts)
        if (t.page == page) out.push_back(t);
    return out;
}

// Items sort by y and then x, and the stable sort keeps drawing order for equal positions. An item
// within half a twip of the y of its line's first item joins that line. Example: "Wins" at x 0
// (width 400) then "3" at x 400 gives "Wins3"; the same "3" at x 1000 gives "Wins\t3".
QStringList PrintRecord::pageLines(int page) const {
    std::vector<PrintedText> items = textsOn(page);
    std::stable_sort(items.begin(), items.end(),
                     [](const PrintedText& a, const PrintedText& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    QStringList out;
    double lineY = 0;
    double end = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& t = items[i];
        if (i == 0 || std::fabs(t.y - lineY) > 0.5) {
            out << t.text;
            lineY = t.y;
        } else {
            out.last() += (std::fabs(t.x - end) < 0.5 ? QString() : QStringLiteral("\t")) + t.text;
        }
        end = t.x + t.width;
    }
    return out;
}

// Returns a pointer into texts, which is valid only while the vector is not grown.
const PrintedText* PrintRecord::find(const QString& text) const {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

RecordingSurface::RecordingSurface(std::shared_ptr<PrintRecord> record) : record_(std::move(record)) {}

RecordingSurface::~RecordingSurface() {
    if (!ended()) endDoc();
}

QSizeF RecordingSurface::pageSizeTwips(int orientation) const {
    // Landscape swaps the portrait sides, giving 15120 x 11520 twips.
    return orientation == Landscape ? QSizeF(PortraitHeight, PortraitWidth) : QSizeF(PortraitWidth, PortraitHeight);
}

// The font is ignored, so "Hello" is 500 twips wide in any font.
double RecordingSurface::measureWidth(const QString& text, const PrintFont&) const {
    return CharWidth * static_cast<double>(text.size());
}

// A 12 pt font gives 240 twips.
double RecordingSurface::lineHeight(const PrintFont& font) const { return font.size * TwipsPerPoint; }

// The first page's orientation is recorded even when this call then fails, so a printer that fails
// at once still shows one page. failAfter(2) lets two calls through (2, then 1, then 0), and the
// third returns false; a negative count is never decremented.
bool RecordingSurface::drawing() {
    if (record_->pageOrientations.empty()) record_->pageOrientations.push_back(firstOrientation_);
    if (failAfter_ == 0) return false;
    if (failAfter_ > 0) --failAfter_;
    return true;
}

bool RecordingSurface::drawText(QPointF topLeft, const QString& text, const PrintFont& font) {
    if (!drawing()) return false;
    PrintedText t;
    t.seq = ++seq_;
    // Pages are counted from 1, because drawing() has already recorded the first page.
    t.page = record_->pageCount();
    t.x = topLeft.x();
    t.y = topLeft.y();
    t.text = text;
    t.font = font;
    t.width = measureWidth(text, font);
    // Example: 100 characters at x 1600 end at 11600, which is past 11520 in portrait, so the text
    // is marked clipped.
    t.clipped = t.x + t.width > pageSizeTwips(pageOrientation()).width();
    record_->texts.push_back(t);
    return true;
}

bool RecordingSurface::drawLine(QPointF from, QPointF to, int widthPixels, const QColor& colour) {
    if (!drawing()) return false;
    record_->lines.push_back({++seq_, record_->pageCount(), from.x(), from.y(), to.x(), to.y(), widthPixels, colour});
    return true;
}

bool RecordingSurface::drawArc(QPointF centre, double radius, double startRadians, double spanRadians, int widthPixels,
                               const QColor& colour) {
    if (!drawing()) return false;
    record_->arcs.push_back(
        {++seq_, record_->pageCount(), centre.x(), centre.y(), radius, startRadians, spanRadians, widthPixels, colour});
    return true;
}

bool RecordingSurface::drawImageAt(const QRectF& target, const QImage& image) {
    if (!drawing()) return false;
    record_->images.push_back({++seq_, record_->pageCount(), target, image.size()});
    return true;
}

bool RecordingSurface::paintArea(const QRectF& target, const std::function<void(QPainter&)>& draw) {
    if (!drawing()) return false;
    PrintedPainting painting;
    painting.seq = ++seq_;
    painting.page = record_->pageCount();
    painting.rect = target;
    // The painter records into the painting's own picture, clipped to the target. end() finishes
    // that picture before it is moved into the record.
    QPainter painter(&painting.picture);
    painter.setClipRect(target);
    draw(painter);
    painter.end();
    record_->paintings.push_back(std::move(painting));
    return true;
}

// Counts against failAfter like any drawing. Called before anything was drawn, it first records
// page 1, so the new page is page 2.
bool RecordingSurface::startNextPage(int orientation) {
    if (!drawing()) return false;
    record_->pageOrientations.push_back(orientation);
    return true;
}

void RecordingSurface::setFirstPageOrientation(int orientation) { firstOrientation_ = orientation; }

bool RecordingSurface::finish() {
    record_->ended = true;
    return true;
}

}  // namespace kv::test
