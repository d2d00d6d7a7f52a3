// The real print surface, writing PDF files that poppler's tools read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "platform/qt_print_surface.h"
#include "support/pdf_text.h"

namespace kv {
namespace {

using test::endAndSave;
using test::pdfPages;
using test::runTool;

// Skips every test when pdftotext is missing, because the results are read back through it.
class QtPrintSurfacePdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("out.pdf");
        surface = openPdfSurface(path);  // Letter, quarter-inch margins: 11520 x 15120 twips printable
        surface->setFontName("arial");
        surface->setFontSize(12);
    }

    // The text lines of each PDF page, in page order.
    std::vector<QStringList> pages() const { return pdfPages(path); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<QtPrintSurface> surface;
};

TEST_F(QtPrintSurfacePdf, MeasuresInTwipsWithThePrintersMetrics) {
    EXPECT_NEAR(surface->scaleWidth(), 11520, 1);
    EXPECT_NEAR(surface->scaleHeight(), 15120, 1);
    // Arial (Liberation Sans) 12 pt: "M" is 0.833 em = 200 twips; a line about 1.15 em.
    EXPECT_NEAR(surface->textWidth("M"), 200, 6);
    EXPECT_NEAR(surface->textWidth("MMMMMMMMMM"), 2000, 20);
    // A 12 point font is 240 twips, and the line height is expected to be somewhat more than that.
    EXPECT_GT(surface->textHeight(), 250);
    EXPECT_LT(surface->textHeight(), 300);
    surface->setFontSize(24);
    EXPECT_NEAR(surface->textWidth("M"), 400, 10);
    surface->setOrientation(PrintSurface::Landscape);
    EXPECT_NEAR(surface->scaleWidth(), 15120, 1);
    EXPECT_TRUE(endAndSave(*surface));
    // A surface that drew nothing writes no file.
    EXPECT_FALSE(QFile::exists(path)) << "nothing drawn must print nothing";
}

TEST_F(QtPrintSurfacePdf, LinesAndItemsLandInOrderAndPlace) {
    surface->print("Printed by Korvane");
    surface->print();
    surface->print("SECOND LINE");
    surface->setCurrentY(surface->currentY() + 5 * surface->textHeight());
    surface->print("LATER LINE");
    surface->setCurrentX(1100);
    surface->printStay("PLAYER");
    surface->setCurrentX(4000);
    surface->printStay("CONTACT NAME");
    surface->setCurrentX(7500);
    surface->print("PHONE");
    surface->printStay("one");
    surface->printStay("two");
    surface->print();
    ASSERT_TRUE(endAndSave(*surface));

    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const QStringList& lines = p[0];
    // Empty prints and the moved y leave no text lines, so five lines remain.
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].trimmed(), "Printed by Korvane");
    EXPECT_EQ(lines[1].trimmed(), "SECOND LINE");
    EXPECT_EQ(lines[2].trimmed(), "LATER LINE");
    // The columns share a line, left to right with gaps between, the first indented.
    const qsizetype player = lines[3].indexOf("PLAYER");
    const qsizetype contact = lines[3].indexOf("CONTACT NAME");
    const qsizetype phone = lines[3].indexOf("PHONE");
    EXPECT_GT(player, 0) << lines[3].toStdString();
    // The offsets are in characters, so each column must start after the end of the one before it.
    EXPECT_GT(contact, player + 6) << lines[3].toStdString();
    EXPECT_GT(phone, contact + 12) << lines[3].toStdString();
    // Items printed one after the other join up.
    EXPECT_EQ(lines[4].trimmed(), "onetwo");

    // The gap of five lines shows as empty lines between SECOND and LATER.
    const QString raw = runTool("pdftotext", {"-layout", path, "-"}).value_or(QString());
    const QStringList all = raw.split('\n');
    const qsizetype second = all.indexOf(QRegularExpression("^\\s*SECOND LINE\\s*$"));
    const qsizetype later = all.indexOf(QRegularExpression("^\\s*LATER LINE\\s*$"));
    // With -layout, blank rows show the moved y. At least 4 rows are required, which allows for
    // rounding of the 5 line gap.
    EXPECT_GE(later - second, 4);
}

TEST_F(QtPrintSurfacePdf, NewPagesAndTheBottomOfThePage) {
    surface->print("PAGE ONE");
    surface->newPage();
    surface->print("PAGE TWO TOP");
    // The line starts 1.5 lines above the bottom and ends half a line above it, so it fits. The
    // next line would pass the bottom and goes to page 3.
    surface->setCurrentY(surface->scaleHeight() - 1.5 * surface->textHeight());
    surface->print("PAGE TWO BOTTOM");
    surface->print("CONTINUED ON THREE");
    EXPECT_EQ(surface->page(), 3);
    ASSERT_TRUE(endAndSave(*surface));

    const auto p = pages();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], QStringList({"PAGE ONE"}));
    ASSERT_EQ(p[1].size(), 2);
    EXPECT_EQ(p[1][0].trimmed(), "PAGE TWO TOP");
    EXPECT_EQ(p[1][1].trimmed(), "PAGE TWO BOTTOM");
    EXPECT_EQ(p[2], QStringList({"CONTINUED ON THREE"}));
}

TEST_F(QtPrintSurfacePdf, LandscapeSetBeforeDrawingTurnsThePage) {
    // pdfinfo reports page sizes in points: 792 x 612 is a Letter page turned sideways.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    surface->setOrientation(PrintSurface::Landscape);
    surface->print("calendar");
    surface->newPage();
    // The page is already begun by newPage, so this Portrait applies only from page 3.
    surface->setOrientation(PrintSurface::Portrait);
    surface->print("still landscape");
    surface->newPage();
    surface->print("portrait");
    ASSERT_TRUE(endAndSave(*surface));
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "3", path}).value_or(QString());
    EXPECT_TRUE(info.contains(QRegularExpression("Page +1 size: +792 x 612"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +2 size: +792 x 612"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +3 size: +612 x 792"))) << info.toStdString();
}

TEST_F(QtPrintSurfacePdf, TextIsCutAtTheRightEdgeAndLinesAreDrawn) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
    // A run of text from 1000 twips before the right edge onwards, and a rule one inch down.
    surface->setFontSize(20);
    // Forty size 20 "M"s starting 1000 twips before the right edge are far wider than the space
    // left.
    surface->setCurrentX(surface->scaleWidth() - 1000);
    surface->print(QString(40, QLatin1Char('M')));
    surface->setLineWidth(24);  // 1/50 inch
    surface->line(0, 1440, 5760, 1440);
    ASSERT_TRUE(endAndSave(*surface));

    // At 100 dots per inch the page is 850 x 1100; the printable area starts 25 dots in.
    ASSERT_TRUE(runTool("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", path, dir.filePath("page")}));
    const QImage page(dir.filePath("page.png"));
    ASSERT_EQ(page.width(), 850);
    // True when any pixel in the rectangle is darker than middle grey.
    auto dark = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(page.pixel(x, y)) < 128) return true;
        return false;
    };
    // The first line at size 20 falls inside the 30 dot band below the top margin of 25 dots.
    const int textTop = 25, textBottom = 25 + 30;
    EXPECT_TRUE(dark(825 - 60, 825 - 2, textTop, textBottom)) << "the text reaches the edge";
    // The printable area ends at 850 - 25 = 825 dots, and nothing may be drawn to its right.
    EXPECT_FALSE(dark(825 + 2, 850, textTop, textBottom)) << "nothing past the printable area";
    // 1440 twips is one inch, which is 100 dots below 25, so the rule sits at row 125.
    EXPECT_TRUE(dark(30, 400, 124, 127)) << "the rule one inch below the top of the area";
    // Rows 110 to 120 lie between the text and the rule, so they must stay clear.
    EXPECT_FALSE(dark(30, 400, 110, 120));
}

}  // namespace
}  // namespace kv
