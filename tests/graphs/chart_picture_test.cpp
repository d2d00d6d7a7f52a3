// The chart as drawn: on a picture, in the image files and on the printer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <set>

#include "graphs/chart_export.h"
#include "graphs/chart_painter.h"
#include "graphs/chart_widget.h"
#include "graphs/wmf_writer.h"
#include "platform/qt_print_surface.h"
#include "support/pdf_text.h"
#include "support/recording_surface.h"

namespace kv {
namespace {

// Unlike a bare model, this one has a title and a footer, so the tests can look for them in files
// and printouts.
ChartModel chartOf(std::initializer_list<std::optional<double>> values) {
    ChartModel m;
    m.ChartTitle = QStringLiteral("AT BATS");
    m.FooterText = QStringLiteral("Team Total = 15     Team Average = 5.000");
    m.setPointCount(static_cast<int>(values.size()));
    int i = 1;
    for (const auto& v : values) {
        m.setCurrentPoint(i);
        m.setPointLabel(QStringLiteral("Player %1").arg(i));
        if (v) m.setPointValue(*v);
        ++i;
    }
    return m;
}

// Counts what a drawing asks for, and where labels went.
struct CountingCanvas : ChartCanvas {
    // Each drawing call only adds to the counter for its kind; nothing is painted.
    int lines = 0, rects = 0, polylines = 0, polylinePoints = 0;
    std::vector<QPointF> labelsAt;
    void line(QPointF, QPointF, ChartColour) override { ++lines; }
    void fillRect(const QRectF&, ChartColour, ChartColour) override { ++rects; }
    void polyline(const std::vector<QPointF>& p, ChartColour) override {
        ++polylines;
        polylinePoints += static_cast<int>(p.size());
    }
    // Only texts starting with "P" count as point labels, so the chart's title and footer are not
    // recorded.
    void text(QPointF at, const QString& t, const ChartFont&, bool) override {
        if (t.startsWith(QStringLiteral("P"))) labelsAt.push_back(at);
    }
    // Text is measured without any real font: each character is 0.6 of the pixel size wide and a
    // line is 1.2 of it high, so the layout numbers in these tests follow from these factors.
    double textWidth(const QString& t, const ChartFont& f) const override { return t.size() * f.pixelSize * 0.6; }
    double lineHeight(const ChartFont& f) const override { return f.pixelSize * 1.2; }
};

// Scans column x from yTop to yBottom inclusive and compares only the RGB part of each pixel with
// kChartBar, ignoring alpha.
bool barColourIn(const QImage& image, int x, int yTop, int yBottom) {
    const QRgb bar = qRgb(kChartBar.r, kChartBar.g, kChartBar.b);
    for (int y = yTop; y <= yBottom; ++y) {
        if ((image.pixel(x, y) & 0xffffff) == (bar & 0xffffff)) return true;
    }
    return false;
}

TEST(ChartPicture, BarsWhereValuesAreAndNothingWhereOneIsMissing) {
    const ChartModel m = chartOf({5, std::nullopt, 10});
    const QImage image = chartImage(m, {640, 480});
    CountingCanvas probe;
    // The counting canvas lays out the same model at the same size, so its plot rectangle is used
    // to find bar positions in the painted image.
    const QRectF plot = renderChart(m, probe, 640, 480).plot;
    // Exactly two filled rectangles, one per value: the missing point draws none.
    ASSERT_EQ(probe.rects, 2);
    // Each of the three points gets a third of the plot width; centre(pos) is the middle of the
    // 0-based slot pos.
    const double slot = plot.width() / 3;
    const int top = static_cast<int>(plot.top()) + 1;
    const int bottom = static_cast<int>(plot.bottom()) - 2;
    auto centre = [&](int pos) { return static_cast<int>(plot.left() + slot * (pos + 0.5)); };
    EXPECT_TRUE(barColourIn(image, centre(0), top, bottom));
    EXPECT_FALSE(barColourIn(image, centre(1), top, bottom));
    EXPECT_TRUE(barColourIn(image, centre(2), top, bottom));
    // The taller bar reaches higher: 10 is twice 5.
    auto topOfBar = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (barColourIn(image, x, y, y)) return y;
        return bottom;
    };
    // A bar's height runs from the plot bottom to its first bar-coloured pixel; 3 pixels of
    // tolerance absorb rounding.
    EXPECT_NEAR(plot.bottom() - topOfBar(centre(2)), 2 * (plot.bottom() - topOfBar(centre(0))), 3);
}

TEST(ChartPicture, LineLeavesAGapForAMissingValue) {
    ChartModel m = chartOf({4, std::nullopt, 4, 4});
    m.ChartKind = ChartKindCode::Line;
    CountingCanvas c;
    renderChart(m, c, 640, 480);
    EXPECT_EQ(c.polylines, 1);  // points 3 and 4; point 1 alone is a dot
    EXPECT_EQ(c.polylinePoints, 2);
}

// 32767 points, with every seventh left without a value.
TEST(ChartPicture, MorePointsThanPixelsCostOneMarkPerColumn) {
    ChartModel m;
    m.setPointCount(32767);
    for (int i = 1; i <= 32767; ++i) {
        m.setCurrentPoint(i);
        if (i % 7) m.setPointValue(double(i % 100));
    }
    CountingCanvas bars;
    const ChartLayout layout = renderChart(m, bars, 640, 480);
    // At most one rectangle per pixel column of the plot, plus one for rounding, yet more than
    // 100, so the bars are thinned but not dropped.
    EXPECT_LE(bars.rects, static_cast<int>(layout.plot.width()) + 1);
    EXPECT_GT(bars.rects, 100);
    m.ChartKind = ChartKindCode::Line;
    CountingCanvas line;
    renderChart(m, line, 640, 480);
    // The line needs at most two segments per pixel column, with a margin of 40.
    EXPECT_LE(line.lines, 2 * static_cast<int>(layout.plot.width()) + 40);
}

TEST(ChartPicture, LabelsTurnUprightAndThinSoNoneOverlaps) {
    ChartModel m;
    m.setPointCount(200);
    // setPointLabels sets the label of point i directly, with no current point selected.
    for (int i = 1; i <= 200; ++i) m.setPointLabels(i, QStringLiteral("Player number %1").arg(i));
    CountingCanvas c;
    const ChartLayout layout = renderChart(m, c, 640, 480);
    EXPECT_TRUE(layout.uprightLabels);
    EXPECT_GT(layout.labelEvery, 1);
    ASSERT_GT(c.labelsAt.size(), 1u);
    // 12 * 0.9 * 1.2 is the counting canvas's line height for a 12 * 0.9 pixel label font;
    // neighbouring upright labels must be at least that far apart.
    for (std::size_t i = 1; i < c.labelsAt.size(); ++i)
        EXPECT_GE(c.labelsAt[i].x() - c.labelsAt[i - 1].x(), 12 * 0.9 * 1.2 - 0.01);
    // The first and the last point keep their labels, whatever the spacing leaves out.
    const double slot = layout.plot.width() / 200, lh = 12 * 0.9 * 1.2;
    // An upright label starts half a line height left of its slot's centre, so the first sits at
    // slot 0.5 and the last at slot 199.5.
    EXPECT_NEAR(c.labelsAt.front().x(), layout.plot.left() + slot * 0.5 - lh / 2, 0.01);
    EXPECT_NEAR(c.labelsAt.back().x(), layout.plot.left() + slot * 199.5 - lh / 2, 0.01);

    // Two short labels fit side by side and stay horizontal.
    ChartModel few = chartOf({1, 2});
    CountingCanvas d;
    EXPECT_FALSE(renderChart(few, d, 640, 480).uprightLabels);
}

// The temporary folder goes away with the fixture, and the model has a missing value in the
// middle.
struct ExportFixture : testing::Test {
    QTemporaryDir dir;
    ChartModel m = chartOf({5, std::nullopt, 10});
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns an empty array when the file cannot be opened, so the checks fail instead of reading
    // anything.
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExportFixture, EachFormatByItsExtensionInUpperCase) {
    struct Case {
        const char* name;
        QByteArray lead;
    };
    // The extensions are written in mixed case; each file must begin with the signature bytes of
    // its format.
    const Case cases[] = {{"a.bmp", "BM"},
                          {"b.Jpg", QByteArray("\xff\xd8\xff")},
                          {"c.GIF", "GIF89a"},
                          {"d.wmf", QByteArray("\xd7\xcd\xc6\x9a")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartResult r = exportChart(m, {640, 480}, path(c.name));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(bytes(c.name).startsWith(c.lead));
    }
    // Only the picture is left: no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(ExportFixture, BitmapAndGifReadBackPixelEqual) {
    const QImage expected = chartImage(m, {640, 480});
    std::set<QRgb> colours;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) colours.insert(expected.pixel(x, y));
    // A picture of at most 256 colours fits a GIF palette, so both files can be required to read
    // back pixel for pixel.
    ASSERT_LE(colours.size(), 256u);
    for (const char* name : {"p.bmp", "p.gif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(exportChart(m, {640, 480}, path(name)).ok);
        const QImage back = QImage(path(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), expected.size());
        EXPECT_TRUE(back == expected.convertToFormat(QImage::Format_RGB32));
    }
}

// 300 by 200 pixels of gradient hold more colours than a GIF palette; the test asks only for a
// readable GIF of the same size.
TEST_F(ExportFixture, GifOfManyColoursIsQuantised) {
    QImage rainbow(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) rainbow.setPixel(x, y, qRgb(x % 256, y, (x + y) % 256));
    const QByteArray gif = gifBytes(rainbow);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    QImage back;
    ASSERT_TRUE(back.loadFromData(gif, "GIF"));
    EXPECT_EQ(back.size(), rainbow.size());
}

TEST_F(ExportFixture, FailedExportLeavesNoFile) {
    // The folder "missing" does not exist, so the bitmap cannot be written.
    EXPECT_FALSE(exportChart(m, {640, 480}, path("missing/x.bmp")).ok);
    const ChartResult unknown = exportChart(m, {640, 480}, path("x.png"));
    EXPECT_FALSE(unknown.ok);
    // An unsupported type fails with a message, not silently.
    EXPECT_FALSE(unknown.error.isEmpty());
    EXPECT_FALSE(exportChart(m, {640, 480}, path("noextension")).ok);
    // The folder stays empty: no file and no folder is left by any of the three failures.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Metafile fields are little-endian, read here at a byte offset.
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Reads the metafile back: a 22-byte header whose word at 20 is the XOR of the ten words before
// it, then an 18-byte header and a run of records, each starting with its size in 16-bit words and
// its function code.
TEST(Metafile, ParsesBack) {
    ChartModel m = chartOf({5, std::nullopt, 10});
    m.ChartKind = ChartKindCode::Line;
    m.setPointCount(9000);  // a line long enough to be split
    for (int i = 1; i <= 9000; ++i) {
        m.setCurrentPoint(i);
        m.setPointValue(double(i % 50));
    }
    const QByteArray wmf = chartMetafile(m, 20000, 480);  // wider than the points: one polyline
    ASSERT_GT(wmf.size(), 22 + 18);
    EXPECT_EQ(u32(wmf, 0), 0x9AC6CDD7u);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= u16(wmf, i);
    EXPECT_EQ(u16(wmf, 20), sum);
    const QByteArray body = wmf.mid(22);
    EXPECT_EQ(u16(body, 0), 1);
    EXPECT_EQ(u16(body, 2), 9);
    // The size at offset 6 counts 16-bit words, so twice it is the byte length of everything after
    // the first header.
    EXPECT_EQ(u32(body, 6) * 2, static_cast<quint32>(body.size()));
    const quint16 objects = u16(body, 10);
    const quint32 maxRecord = u32(body, 12);
    qsizetype at = 18;
    int created = 0, polylines = 0;
    bool ended = false;
    while (at < body.size()) {
        const quint32 words = u32(body, at);
        const quint16 function = u16(body, at + 4);
        // A record holds at least its 6-byte size and function, 3 words; any smaller size would
        // stop the walk from moving on.
        ASSERT_GE(words, 3u);
        ASSERT_LE(words, maxRecord);
        // These three function codes are counted as object creations, and their total must equal
        // the object count in the header.
        if (function == 0x02FA || function == 0x02FB || function == 0x02FC) ++created;
        if (function == 0x0325) {
            ++polylines;
            EXPECT_LE(u16(body, at + 6), WmfCanvas::kMaxPolylinePoints);
        }
        if (function == 0x0521) {  // text: a coordinate pair after the string, within the picture
            const int len = u16(body, at + 6);
            // The string is padded to an even length, so its end is rounded up by one byte when
            // its length is odd.
            const auto y = static_cast<qint16>(u16(body, at + 8 + ((len + 1) & ~1)));
            EXPECT_GE(y, -100);
        }
        at += static_cast<qsizetype>(words) * 2;
        // A 3-word record with function 0 ends the metafile, and it must also be the last bytes.
        if (function == 0 && words == 3) {
            ended = true;
            break;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(at, body.size());
    EXPECT_EQ(created, objects);
    EXPECT_GE(polylines, 3);  // 9000 points in pieces of at most 4000
    EXPECT_TRUE(body.contains("AT BATS"));
}

// The recording surface keeps each painting together with the rectangle it was given.
TEST(ChartPrint, RecordsTheRectangleAndCanFail) {
    ChartWidget w;
    w.chart() = chartOf({5, 10});
    test::RecordingSurface surface;
    EXPECT_TRUE(w.printInto(surface, QRectF(1000, 2000, 6000, 4500)));
    ASSERT_EQ(surface.record().paintings.size(), 1u);
    EXPECT_EQ(surface.record().paintings[0].rect, QRectF(1000, 2000, 6000, 4500));
    EXPECT_GT(surface.record().paintings[0].picture.size(), 100u);

    test::RecordingSurface failing;
    failing.failAfter(0);
    // With failAfter(0), the painting fails, and printInto must report this as false.
    EXPECT_FALSE(w.printInto(failing, QRectF(0, 0, 100, 100)));
    EXPECT_TRUE(failing.failed());
}

TEST(ChartPrint, OnPaperAsText) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ChartWidget w;
    w.chart() = chartOf({5, 10});
    {
        auto surface = openPdfSurface(pdf);
        ASSERT_TRUE(w.printInto(*surface, QRectF(500, 500, 9000, 6750)));
        ASSERT_TRUE(test::endAndSave(*surface));
    }
    const QString text = test::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("AT BATS")));
    EXPECT_TRUE(text.contains(QStringLiteral("Team Total = 15")));
    EXPECT_TRUE(text.contains(QStringLiteral("Player 2")));
}

}  // namespace
// An independent reader of metafiles draws ours: libwmf's converter turns it into SVG holding the
// chart's texts.
TEST(Metafile, AnIndependentReaderDrawsIt) {
    const QString converter = QStringLiteral("/usr/bin/wmf2svg");
    // The test is skipped when the converter is not installed.
    if (!QFile::exists(converter)) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    QTemporaryDir dir;
    const QString wmf = dir.filePath(QStringLiteral("chart.wmf"));
    QFile out(wmf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(chartMetafile(chartOf({5, std::nullopt, 10}), 640, 480));
    out.close();
    QProcess run;
    run.start(converter, {QStringLiteral("-o"), dir.filePath(QStringLiteral("chart.svg")), wmf});
    // Waits up to 30 seconds; if the converter does not finish in time, the test fails.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile svg(dir.filePath(QStringLiteral("chart.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("AT BATS"));
    EXPECT_TRUE(text.contains("Player 3"));
}

}  // namespace kv
