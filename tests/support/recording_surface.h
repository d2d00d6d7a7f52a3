#pragma once
// A print surface for tests: fixed, simple metrics and a record of everything printed, kept
// after the printout has ended so a test can check what went where.
//   every character is 100 twips wide, whatever the font;
//   a line is font size x 20 twips high (12 pt: 240 twips);
//   the printable area is 11520 x 15120 twips in portrait (8 x 10.5 inches), swapped in landscape;
//   a device pixel is 1/1200 inch, as on the real printer.
#include <QColor>
#include <QPicture>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/print_surface.h"

namespace kv::test {

struct PrintedText {
    int seq = 0;  // order among everything drawn
    int page = 1;
    double x = 0, y = 0;  // twips, top left of the text
    QString text;
    PrintFont font;
    double width = 0;      // twips
    bool clipped = false;  // runs past the right edge of the printable area
};

struct PrintedLine {
    int seq = 0;
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips
    int width = 1;                          // pixels
    QColor colour;
};

struct PrintedArc {
    int seq = 0;
    int page = 1;
    double x = 0, y = 0, radius = 0;  // twips
    double start = 0, span = 0;       // radians, counter-clockwise
    int width = 1;
    QColor colour;
};

struct PrintedImage {
    int seq = 0;
    int page = 1;
    QRectF rect;  // twips
    QSize size;
};

// A rectangle lent as a painter (paintInto): where it went and what was painted, kept as a picture.
struct PrintedPainting {
    int seq = 0;
    int page = 1;
    QRectF rect;       // twips
    QPicture picture;  // in twips, as the painter was lent
};

struct PrintRecord {
    QString documentName;
    int copiesEntered = 1;  // what the print dialog was given
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
    std::vector<PrintedArc> arcs;
    std::vector<PrintedImage> images;
    std::vector<PrintedPainting> paintings;
    std::vector<int> pageOrientations;  // one entry per page started
    bool ended = false;

    int pageCount() const { return static_cast<int>(pageOrientations.size()); }
    std::vector<PrintedText> textsOn(int page) const;
    // The texts of a page as lines of print: items of one y, left to right; an item that starts
    // where the previous one ended joins it, any gap shows as one tab.
    QStringList pageLines(int page) const;
    // The first text item holding this text, or nullptr.
    const PrintedText* find(const QString& text) const;
};

class RecordingSurface final : public PrintSurface {
public:
    static constexpr double CharWidth = 100.0;
    static constexpr double TwipsPerPoint = 20.0;
    static constexpr double PortraitWidth = 11520.0;
    static constexpr double PortraitHeight = 15120.0;

    explicit RecordingSurface(std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>());
    ~RecordingSurface() override;

    const PrintRecord& record() const { return *record_; }
    std::shared_ptr<PrintRecord> sharedRecord() const { return record_; }

    // The printer goes offline after this many more drawing calls succeeded (<0: never).
    void failAfter(int drawingCalls) { failAfter_ = drawingCalls; }

protected:
    QSizeF pageSizeTwips(int orientation) const override;
    double pixelsPerInch() const override { return 1200.0; }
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
    bool drawing();  // starts the document on first use; false once the printer "failed"

    std::shared_ptr<PrintRecord> record_;
    int firstOrientation_ = Portrait;
    int seq_ = 0;
    int failAfter_ = -1;
};

}  // namespace kv::test
