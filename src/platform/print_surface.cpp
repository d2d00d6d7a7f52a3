/*
 * Implements the print surface's rules on top of the backend's twips-based calls. Public
 * coordinates are converted to twips through twipsPerUnit. Each drawing call first checks usable()
 * and then reports its result to note(), which marks the document started and keeps any failure.
 * Once endDoc has run, or any call has failed, later drawing does nothing.
 */
#include "platform/print_surface.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

// Pixels depend on the backend: at 96 pixels per inch one unit is 1440 / 96 = 15 twips; a
// millimetre is 1440 / 25.4, about 56.7 twips.
double PrintSurface::twipsPerUnit() const {
    switch (mode_) {
        case ScaleMode::Twips: return 1.0;
        case ScaleMode::Points: return 20.0;
        case ScaleMode::Pixels: return TwipsPerInch / pixelsPerInch();
        case ScaleMode::Inches: return TwipsPerInch;
        case ScaleMode::Millimeters: return TwipsPerInch / 25.4;
        case ScaleMode::Centimeters: return TwipsPerInch / 2.54;
    }
    return 1.0;
}

void PrintSurface::setOrientation(int orientation) {
    if (orientation != Portrait && orientation != Landscape) return;
    orientation_ = orientation;
    // Before the first drawing the change reaches the first page; afterwards it waits in
    // orientation_ until newPage.
    if (!started_) {
        pageOrientation_ = orientation;
        setFirstPageOrientation(orientation);
    }
}

// Measured on the page being drawn, so an orientation set mid-document changes these only from the
// next page.
double PrintSurface::scaleWidth() const { return fromTwips(pageSizeTwips(pageOrientation_).width()); }
double PrintSurface::scaleHeight() const { return fromTwips(pageSizeTwips(pageOrientation_).height()); }

void PrintSurface::setFontName(const QString& name) {
    if (!name.trimmed().isEmpty()) font_.name = name;
}

void PrintSurface::setFontSize(double points) {
    if (points > 0.0 && std::isfinite(points)) font_.size = points;
}

void PrintSurface::setFont(const PrintFont& font) {
    setFontName(font.name);
    setFontSize(font.size);
    font_.bold = font.bold;
    font_.italic = font.italic;
}

// Any drawing call, even a failed one, counts as the start; failed_ is never cleared, so one
// refusal stops all later drawing.
void PrintSurface::note(bool ok) {
    started_ = true;
    if (!ok) failed_ = true;
}

void PrintSurface::placeText(const QString& text) {
    if (text.isEmpty() || !usable()) return;
    const double height = lineHeight(font_);
    // y above 0 only: a font taller than the page must still print somewhere.
    if (autoNewPage_ && y_ > 0.0 && y_ + height > pageSizeTwips(pageOrientation_).height()) {
        // newPage resets x to 0, so the line's x is saved and restored around it.
        const double x = x_;
        newPage();
        x_ = x;
        if (!usable()) return;
    }
    note(drawText(QPointF(x_, y_), text, font_));
    x_ += measureWidth(text, font_);
}

void PrintSurface::print(const QString& text) {
    placeText(text);
    x_ = 0.0;
    y_ += lineHeight(font_);
}

void PrintSurface::printStay(const QString& text) { placeText(text); }

double PrintSurface::textWidth(const QString& text) const {
    double widest = 0.0;
    for (const QString& part : text.split(QLatin1Char('\n'))) widest = std::max(widest, measureWidth(part, font_));
    return fromTwips(widest);
}

double PrintSurface::textHeight(const QString& text) const {
    const auto lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return fromTwips(lineHeight(font_) * static_cast<double>(lines));
}

void PrintSurface::line(double x1, double y1, double x2, double y2, const QColor& colour) {
    if (!usable()) return;
    note(drawLine(QPointF(toTwips(x1), toTwips(y1)), QPointF(toTwips(x2), toTwips(y2)), lineWidth_, colour));
}

void PrintSurface::arc(double x, double y, double radius, double start, double end, const QColor& colour) {
    if (!usable() || !std::isfinite(start) || !std::isfinite(end)) return;
    constexpr double full = 2.0 * std::numbers::pi;
    // Negative angles count by their size, and whole turns drop away: -π/2 and 5π/2 both become
    // π/2.
    start = std::fmod(std::fabs(start), full);
    end = std::fmod(std::fabs(end), full);
    double span = end - start;
    // From 3π/2 to π/2 the span is -π, which becomes π by running through 0; equal angles give a
    // full circle.
    if (span <= 0.0) span += full;  // counter-clockwise through 0, or the whole circle
    note(drawArc(QPointF(toTwips(x), toTwips(y)), toTwips(radius), start, span, lineWidth_, colour));
}

void PrintSurface::circle(double x, double y, double radius, const QColor& colour) {
    if (!usable()) return;
    note(drawArc(QPointF(toTwips(x), toTwips(y)), toTwips(radius), 0.0, 2.0 * std::numbers::pi, lineWidth_, colour));
}

void PrintSurface::drawImage(double x, double y, double width, double height, const QImage& image) {
    if (!usable() || image.isNull()) return;
    note(drawImageAt(QRectF(toTwips(x), toTwips(y), toTwips(width), toTwips(height)), image));
}

bool PrintSurface::paintInto(const QRectF& twips, QSizeF logical, const std::function<void(QPainter&)>& draw) {
    if (!usable()) return false;
    // An empty rectangle or logical size draws nothing and counts as success, without starting the
    // document.
    if (twips.isEmpty() || logical.isEmpty()) return true;
    note(paintArea(twips, [&](QPainter& painter) {
        painter.save();
        painter.translate(twips.topLeft());
        // For example, a 1440 × 720 twip rectangle with a logical size of 100 × 50 scales both
        // axes by 14.4.
        painter.scale(twips.width() / logical.width(), twips.height() / logical.height());
        draw(painter);
        painter.restore();
    }));
    return !failed_;
}

void PrintSurface::newPage() {
    if (!usable()) return;
    note(startNextPage(orientation_));
    pageOrientation_ = orientation_;
    // The page count and position advance even when the backend refused the new page; failed_ then
    // stops further drawing.
    ++page_;
    x_ = 0.0;
    y_ = 0.0;
}

bool PrintSurface::endDoc() {
    // finish runs only once; later calls return the same result.
    if (ended_) return !failed_;
    ended_ = true;
    if (!finish()) failed_ = true;
    return !failed_;
}

}  // namespace kv
