/*
 * Draws a printout onto either a QPrinter or a QPdfWriter that fills an in-memory buffer, through
 * one QPainter that begins on the first drawing call. Callers give positions and sizes in twips:
 * toDevice scales them up by the device's dots per inch, and the measuring calls divide back, so
 * layout code never sees device pixels. device() returns the printer when one was given and the
 * PDF writer otherwise. A drawing call fails once the painter could not begin or the printer
 * reports an error. printedFile gives the PDF bytes only after the painter has ended.
 */
#include "platform/qt_print_surface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <cmath>
#include <numbers>

namespace kv {

namespace {

// Any value other than Landscape, including one out of range, gives Portrait.
QPageLayout::Orientation qtOrientation(int orientation) {
    return orientation == PrintSurface::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// QPainter takes arc angles in sixteenths of a degree, rounded to the nearest: pi/2 radians is 90
// degrees, times 16 gives 1440.
int sixteenthsOfDegree(double radians) {
    return static_cast<int>(std::lround(radians * 180.0 / std::numbers::pi * 16.0));
}

}  // namespace

// Margins are kept (setFullPage(false)), so the painter's origin is the corner of the printable
// area; clipToPage and pageSizeTwips rely on that.
QtPrintSurface::QtPrintSurface(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    printer_->setFullPage(false);
    printer_->setPageOrientation(QPageLayout::Portrait);
}

// The buffer is opened before the writer is made on it. The resolution given here is what
// pixelsPerInch reports, for example 1200 from openPdfSurface.
QtPrintSurface::QtPrintSurface(const QString& path, const QPageLayout& layout, int resolution) : filePath_(path) {
    // In memory only: the file is written by the caller's checked write (printedFile).
    document_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&document_);
    pdf_->setResolution(resolution);
    pdf_->setPageLayout(layout);
    pdf_->setPageOrientation(QPageLayout::Portrait);
}

// A surface dropped mid-printout still ends its document through endDoc.
QtPrintSurface::~QtPrintSurface() {
    if (!ended()) endDoc();
}

// printer_ is set only by the first constructor and pdf_ only by the second, so exactly one of
// them is non-null.
QPagedPaintDevice& QtPrintSurface::device() const {
    if (printer_) return *printer_;
    return *pdf_;
}

// A document in memory has nothing to fail on; the printer tells its state.
bool QtPrintSurface::deviceFailed() const { return printer_ && printer_->printerState() == QPrinter::Error; }

void QtPrintSurface::setDocumentName(const QString& name) {
    if (printer_)
        printer_->setDocName(name);
    else
        pdf_->setTitle(name);
}

std::optional<PrintedFile> QtPrintSurface::printedFile() const {
    // Nothing drawn, nothing comes out: the painter never began a document.
    if (!pdf_ || !ended() || document_.data().isEmpty()) return std::nullopt;
    // The path and bytes go back together; the surface itself writes no file.
    return PrintedFile{filePath_, document_.data()};
}

// Converting twips to device dots and back both go through this value, so measurements and drawing
// agree on one scale.
double QtPrintSurface::pixelsPerInch() const { return printer_ ? printer_->resolution() : pdf_->resolution(); }

// One inch's worth of twips becomes pixelsPerInch dots: at 1200 dots per inch, half an inch of
// twips gives 600.
double QtPrintSurface::toDevice(double twips) const { return twips * pixelsPerInch() / TwipsPerInch; }

QPointF QtPrintSurface::toDevice(QPointF twips) const { return {toDevice(twips.x()), toDevice(twips.y())}; }

// A copy of the layout is turned, so the device's own orientation is untouched. paintRect leaves
// out the margins, so this is the printable area, in inches scaled to twips.
QSizeF QtPrintSurface::pageSizeTwips(int orientation) const {
    QPageLayout layout = device().pageLayout();
    layout.setOrientation(qtOrientation(orientation));
    return layout.paintRect(QPageLayout::Inch).size() * TwipsPerInch;
}

QFont QtPrintSurface::qtFont(const PrintFont& font) const {
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Metrics of the printer, not of the screen.
    return QFont(f, &device());
}

// horizontalAdvance is in device dots; multiplying by TwipsPerInch and dividing by pixelsPerInch
// undoes toDevice.
double QtPrintSurface::measureWidth(const QString& text, const PrintFont& font) const {
    const QFontMetricsF metrics(qtFont(font), &device());
    return metrics.horizontalAdvance(text) * TwipsPerInch / pixelsPerInch();
}

double QtPrintSurface::lineHeight(const PrintFont& font) const {
    const QFontMetricsF metrics(qtFont(font), &device());
    return metrics.height() * TwipsPerInch / pixelsPerInch();
}

// The painter begins lazily. painterFailed_ latches: a device that refused once is not tried
// again, every later draw returns false and finish reports the failure.
bool QtPrintSurface::ensurePainter() {
    if (painter_.isActive()) return true;
    if (painterFailed_) return false;
    if (!painter_.begin(&device())) {
        painterFailed_ = true;
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing);
    clipToPage();
    return true;
}

// Called whenever a painter begins and after each new page, since a turned page has a different
// printable rectangle.
void QtPrintSurface::clipToPage() {
    // Text past the right edge is cut off at the printable area, never wrapped: a printout's
    // lines keep their places.
    const QRectF area(QPointF(0, 0), device().pageLayout().paintRectPixels(static_cast<int>(pixelsPerInch())).size());
    painter_.setClipRect(area);
}

bool QtPrintSurface::drawText(QPointF topLeft, const QString& text, const PrintFont& font) {
    if (!ensurePainter()) return false;
    const QFont f = qtFont(font);
    const QFontMetricsF metrics(f, &device());
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    const QPointF origin = toDevice(topLeft);
    // topLeft is the top of the line while QPainter draws at the baseline, so the ascent, in
    // device dots since the metrics are the device's, is added.
    painter_.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text);
    return !deviceFailed();
}

bool QtPrintSurface::drawLine(QPointF from, QPointF to, int widthPixels, const QColor& colour) {
    if (!ensurePainter()) return false;
    QPen pen(colour);
    // Pen widths are already device dots and are not converted from twips.
    pen.setWidthF(widthPixels);
    pen.setCapStyle(Qt::RoundCap);
    painter_.setPen(pen);
    painter_.drawLine(toDevice(from), toDevice(to));
    return !deviceFailed();
}

bool QtPrintSurface::drawArc(QPointF centre, double radius, double startRadians, double spanRadians, int widthPixels,
                             const QColor& colour) {
    if (!ensurePainter()) return false;
    QPen pen(colour);
    pen.setWidthF(widthPixels);
    pen.setCapStyle(Qt::RoundCap);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    const QPointF c = toDevice(centre);
    const double r = toDevice(radius);
    // The arc's box is the square around the centre with sides of twice the radius; Qt's positive
    // angles run counterclockwise from three o'clock.
    painter_.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), sixteenthsOfDegree(startRadians),
                     sixteenthsOfDegree(spanRadians));
    return !deviceFailed();
}

bool QtPrintSurface::drawImageAt(const QRectF& target, const QImage& image) {
    if (!ensurePainter()) return false;
    painter_.drawImage(QRectF(toDevice(target.topLeft()), toDevice(target.bottomRight())), image);
    return !deviceFailed();
}

bool QtPrintSurface::paintArea(const QRectF& target, const std::function<void(QPainter&)>& draw) {
    if (!ensurePainter()) return false;
    // save and restore keep the twips scale and the narrower clip from reaching later draws; the
    // callback draws in twips, cut to target within the page.
    painter_.save();
    const double scale = toDevice(1.0);
    painter_.scale(scale, scale);
    painter_.setClipRect(target, Qt::IntersectClip);
    draw(painter_);
    painter_.restore();
    return !deviceFailed();
}

bool QtPrintSurface::startNextPage(int orientation) {
    if (!ensurePainter()) return false;
    // The orientation is set before newPage so the new page takes it.
    if (device().pageLayout().orientation() != qtOrientation(orientation))
        device().setPageOrientation(qtOrientation(orientation));
    const bool ok = device().newPage();
    clipToPage();
    return ok && !deviceFailed();
}

void QtPrintSurface::setFirstPageOrientation(int orientation) {
    // Sets the device directly; only startNextPage changes the orientation afterwards.
    device().setPageOrientation(qtOrientation(orientation));
}

bool QtPrintSurface::finish() {
    // A printout that never drew counts as finished unless its painter failed to begin; ending the
    // painter completes the document, for a PDF into the buffer.
    if (!painter_.isActive()) return !painterFailed_;
    const bool ok = painter_.end();
    return ok && !deviceFailed();
}

std::unique_ptr<QtPrintSurface> openPdfSurface(const QString& path, const QPageSize& paper,
                                               const QMarginsF& marginsInches) {
    // 1200 dots per inch matches a printer in High Resolution.
    return std::make_unique<QtPrintSurface>(
        path, QPageLayout(paper, QPageLayout::Portrait, marginsInches, QPageLayout::Inch), 1200);
}

}  // namespace kv
