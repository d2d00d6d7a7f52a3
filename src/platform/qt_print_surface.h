#pragma once
// The print surface on a real printer or a PDF file, through QPrinter and QPainter.
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <memory>

#include "platform/print_surface.h"

class QPrinter;

namespace kv {

class QtPrintSurface final : public PrintSurface {
public:
    // The printer is set up (format, output, paper) but not yet painted on.
    explicit QtPrintSurface(std::unique_ptr<QPrinter> printer);
    ~QtPrintSurface() override;  // ends the document if the printout did not

    QPrinter& printer() { return *printer_; }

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

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool painterFailed_ = false;
};

// A surface that writes a PDF file, with no dialog (High Resolution, so 1200 device dots per
// inch as on a printer). Margins in inches stand in for the printer's unprintable edge.
std::unique_ptr<QtPrintSurface> openPdfSurface(const QString& path,
                                               const QPageSize& paper = QPageSize(QPageSize::Letter),
                                               const QMarginsF& marginsInches = QMarginsF(0.25, 0.25, 0.25, 0.25));

}  // namespace kv
