#pragma once
// The print surface on a real printer (QPrinter) or a PDF document made in memory for a print to
// file (QPdfWriter), drawn with QPainter.
#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <memory>

#include "platform/print_surface.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace kv {

class QtPrintSurface final : public PrintSurface {
public:
    // The printer is set up (paper) but not yet painted on.
    explicit QtPrintSurface(std::unique_ptr<QPrinter> printer);
    // A PDF document for the file at path, made in memory and given by printedFile().
    QtPrintSurface(const QString& path, const QPageLayout& layout, int resolution);
    ~QtPrintSurface() override;  // ends the document if the printout did not

    // The job's name in the printer queue, or the PDF document's title.
    void setDocumentName(const QString& name);
    std::optional<PrintedFile> printedFile() const override;

protected:
    QSizeF pageSizeTwips(int orientation) const override;
    double pixelsPerInch() const override;
    double measureWidth(const QString& text, const PrintFont& font) const override;
    double lineHeight(const PrintFont& font) const override;
    bool drawText(QPointF topLeft, const QString& text, const PrintFont& font) override;
    bool drawLine(QPointF from, QPointF to, int widthPixels, const QColor& colour) override;
    bool drawArc(QPointF centre, double radius, double startRadians, double spanRadians, int widthPixels,
                 const QColor& colour) override;
    bool drawImageAt(const QRectF& target, const QImage& image) override;
    bool paintArea(const QRectF& target, const std::function<void(QPainter&)>& draw) override;
    bool startNextPage(int orientation) override;
    void setFirstPageOrientation(int orientation) override;
    bool finish() override;

private:
    bool ensurePainter();
    void clipToPage();
    double toDevice(double twips) const;
    QPointF toDevice(QPointF twips) const;
    QFont qtFont(const PrintFont& font) const;

    QPagedPaintDevice& device() const;
    bool deviceFailed() const;

    std::unique_ptr<QPrinter> printer_;  // on a printer
    QString filePath_;                   // printing to this file
    QBuffer document_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    bool painterFailed_ = false;
};

// A surface that prints to a PDF file, with no dialog (High Resolution, so 1200 device dots per
// inch as on a printer). Margins in inches stand in for the printer's unprintable edge. The
// document is written by whoever ends it (printedFile).
std::unique_ptr<QtPrintSurface> openPdfSurface(const QString& path,
                                               const QPageSize& paper = QPageSize(QPageSize::Letter),
                                               const QMarginsF& marginsInches = QMarginsF(0.25, 0.25, 0.25, 0.25));

}  // namespace kv
