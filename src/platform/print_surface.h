#pragma once
// The printer as the printouts draw on it: one surface with a current font, a current position
// measured from the top left of the printable area, a unit of measure and an orientation.
// This class holds the rules every printout relies on (items along a line, the line end, the
// automatic new page, units); a backend only measures and draws, always in twips.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace kv {

// Units, numbered as the scale-mode codes the printouts pass.
enum class ScaleMode { Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimeters = 6, Centimeters = 7 };

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const PrintFont&) const = default;
};

// A printout printed to a file: the file chosen and the whole document.
struct PrintedFile {
    QString path;
    QByteArray document;
};

class PrintSurface {
public:
    static constexpr int Portrait = 1;
    static constexpr int Landscape = 2;
    static constexpr double TwipsPerInch = 1440.0;

    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;
    virtual ~PrintSurface() = default;

    // Orientation of the pages to come: before anything is drawn it applies to the first page,
    // afterwards from the next new page on. Values other than 1 and 2 are ignored.
    void setOrientation(int orientation);
    int orientation() const { return orientation_; }

    void setScaleMode(ScaleMode mode) { mode_ = mode; }
    ScaleMode scaleMode() const { return mode_; }
    // The printable area of the current page, in the current unit.
    double scaleLeft() const { return 0.0; }
    double scaleTop() const { return 0.0; }
    double scaleWidth() const;
    double scaleHeight() const;

    // Sizes of 0 or less, and empty names, are ignored.
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setBold(bool bold) { font_.bold = bold; }
    void setItalic(bool italic) { font_.italic = italic; }
    void setFont(const PrintFont& font);
    const PrintFont& font() const { return font_; }
    QString fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool bold() const { return font_.bold; }
    bool italic() const { return font_.italic; }

    double currentX() const { return fromTwips(x_); }
    double currentY() const { return fromTwips(y_); }
    void setCurrentX(double x) { x_ = toTwips(x); }
    void setCurrentY(double y) { y_ = toTwips(y); }

    // Prints text at the current position, then ends the line: x back to 0, y one line of the
    // current font further down. print() alone is an empty line.
    // A text that would pass the bottom of the page goes to the top of a new page at the same x
    // (unless automatic new pages are off); text past the right edge is cut off there.
    void print(const QString& text = QString());
    // Prints text at the current position and stays on the line, x moved past the text.
    void printStay(const QString& text);

    double textWidth(const QString& text) const;                          // the widest line of text
    double textHeight(const QString& text = QStringLiteral("Ag")) const;  // line height times lines

    // Line width in device pixels, 1 and up.
    void setLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
    int lineWidth() const { return lineWidth_; }
    void line(double x1, double y1, double x2, double y2, const QColor& colour = Qt::black);
    // Arc of the circle around (x, y) from start to end, radians counter-clockwise from the
    // rightward direction as seen on the page; a negative angle counts as its size.
    void arc(double x, double y, double radius, double start, double end, const QColor& colour = Qt::black);
    void circle(double x, double y, double radius, const QColor& colour = Qt::black);
    void drawImage(double x, double y, double width, double height, const QImage& image);
    // Lends a painter for vector drawing into a rectangle of the page given in twips: its
    // coordinates run from (0, 0) to `logical` across the rectangle, and it is clipped to it.
    // False when the printer failed.
    bool paintInto(const QRectF& twips, QSizeF logical, const std::function<void(QPainter&)>& draw);

    void newPage();
    // On by default. A drawing placed on one page (a calendar grid) turns it off: its text then
    // stays on its page and is cut off at the bottom edge.
    void setAutoNewPage(bool on) { autoNewPage_ = on; }
    bool autoNewPage() const { return autoNewPage_; }
    // Hands the pages to the printer. Nothing drawn: nothing comes out. False when it failed.
    bool endDoc();

    int page() const { return page_; }  // 1-based page being drawn
    bool ended() const { return ended_; }
    // Set once the printer refused something; the printouts then show their failure message.
    bool failed() const { return failed_; }

    // A print to file, after endDoc: the file and the document to write there; nullopt for a
    // printer and when nothing was drawn. The surface never writes the file itself (a PDF engine
    // says it succeeded on a full disk): the caller writes it with a checked write.
    virtual std::optional<PrintedFile> printedFile() const { return std::nullopt; }

    double toTwips(double value) const { return value * twipsPerUnit(); }
    double fromTwips(double twips) const { return twips / twipsPerUnit(); }

protected:
    PrintSurface() = default;

    // The printable area of a page of the given orientation, in twips.
    virtual QSizeF pageSizeTwips(int orientation) const = 0;
    virtual double pixelsPerInch() const = 0;
    virtual double measureWidth(const QString& text, const PrintFont& font) const = 0;  // twips
    virtual double lineHeight(const PrintFont& font) const = 0;                         // twips
    // Drawing, in twips from the top left of the printable area; false when the printer failed.
    // The first drawing call starts the document.
    virtual bool drawText(QPointF topLeft, const QString& text, const PrintFont& font) = 0;
    virtual bool drawLine(QPointF from, QPointF to, int widthPixels, const QColor& colour) = 0;
    virtual bool drawArc(QPointF centre, double radius, double startRadians, double spanRadians, int widthPixels,
                         const QColor& colour) = 0;
    virtual bool drawImageAt(const QRectF& target, const QImage& image) = 0;
    // A painter whose coordinates are twips from the top left of the printable area, clipped to
    // the target rectangle.
    virtual bool paintArea(const QRectF& target, const std::function<void(QPainter&)>& draw) = 0;
    // Ends the current page and starts the next one in the given orientation.
    virtual bool startNextPage(int orientation) = 0;
    // Before anything is drawn: the first page takes this orientation.
    virtual void setFirstPageOrientation(int orientation) = 0;
    virtual bool finish() = 0;

    // The orientation of the page being drawn (the requested one may differ until the next page).
    int pageOrientation() const { return pageOrientation_; }

private:
    double twipsPerUnit() const;
    bool usable() const { return !failed_ && !ended_; }
    void note(bool ok);
    void placeText(const QString& text);

    PrintFont font_;
    ScaleMode mode_ = ScaleMode::Twips;
    int orientation_ = Portrait;
    int pageOrientation_ = Portrait;
    int lineWidth_ = 1;
    double x_ = 0.0;  // twips
    double y_ = 0.0;
    int page_ = 1;
    bool started_ = false;
    bool ended_ = false;
    bool failed_ = false;
    bool autoNewPage_ = true;
};

}  // namespace kv
