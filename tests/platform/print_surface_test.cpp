// The printer rules every printout relies on, checked on the recording surface's fixed metrics
// (100 twips a character, font size x 20 twips a line, 11520 x 15120 twips of printable area).
#include <gtest/gtest.h>

#include <numbers>

#include "support/recording_surface.h"

namespace kv::test {
namespace {

// Starts each test at a 12 point font on the recording surface, so a line is 12 x 20 = 240 twips.
class PrintSurfaceRules : public ::testing::Test {
protected:
    PrintSurfaceRules() { surface.setFontSize(12); }  // lines of 240 twips
    const PrintRecord& record() const { return surface.record(); }

    RecordingSurface surface;
};

// Items printed with printStay stay on the line. print ends the line and moves down one line
// height.
TEST_F(PrintSurfaceRules, ItemsFollowEachOtherAndTheLineEndReturnsToTheLeft) {
    surface.printStay("AB");
    surface.printStay("CDE");
    surface.print("F");
    EXPECT_EQ(surface.currentX(), 0);
    EXPECT_EQ(surface.currentY(), 240);

    surface.print();  // an empty line moves down without printing
    surface.setCurrentX(1100);
    surface.printStay("G");
    surface.setCurrentX(4000);
    surface.print("H");

    ASSERT_EQ(record().texts.size(), 5u);
    // Each x is the previous x plus 100 twips a character: "AB" ends at 200 and "CDE" ends at 500.
    // The empty line pushes "G" and "H" down to y = 480.
    const double expected[][2] = {{0, 0}, {200, 0}, {500, 0}, {1100, 480}, {4000, 480}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(record().texts[i].x, expected[i][0]) << i;
        EXPECT_EQ(record().texts[i].y, expected[i][1]) << i;
    }
    // Items that touch join into one text. The gap between "G" and "H" shows as a tab.
    EXPECT_EQ(record().pageLines(1), QStringList({"ABCDEF", "G\tH"}));
    // Three lines of 240 twips each.
    EXPECT_EQ(surface.currentY(), 720);
}

TEST_F(PrintSurfaceRules, TheLineHeightIsThatOfTheFontInForce) {
    surface.setFontSize(8);
    surface.print("small");
    surface.setFontSize(15);
    surface.print();
    surface.setBold(true);
    surface.print("big");
    // Each line takes the size in force when it is printed: 8 x 20 = 160, then 300 for the empty
    // line at size 15, then 300 for "big".
    EXPECT_EQ(surface.currentY(), 160 + 300 + 300);
    // texts[1] is "big", because the empty line recorded no text.
    EXPECT_TRUE(record().texts[1].font.bold);
    EXPECT_FALSE(record().texts[0].font.bold);
    EXPECT_EQ(record().texts[1].font.size, 15);
}

TEST_F(PrintSurfaceRules, ALineThatWouldPassTheBottomGoesToANewPageAtTheSameX) {
    // 15120 - 240 = 14880, so this line ends exactly at the bottom and stays on page 1.
    surface.setCurrentY(RecordingSurface::PortraitHeight - 240);  // fits exactly
    surface.print("last of page 1");
    surface.setCurrentX(3000);
    // From y = 15120 the next line would pass the bottom, so it goes to the top of page 2 and
    // keeps x = 3000.
    surface.printStay("first of page 2");
    surface.print(" and more");

    ASSERT_EQ(record().pageCount(), 2);
    EXPECT_EQ(record().texts[0].page, 1);
    const auto& moved = record().texts[1];
    EXPECT_EQ(moved.page, 2);
    EXPECT_EQ(moved.x, 3000);
    EXPECT_EQ(moved.y, 0);
    EXPECT_EQ(record().pageLines(2), QStringList({"first of page 2 and more"}));
    EXPECT_EQ(surface.currentY(), 240);
    EXPECT_EQ(surface.page(), 2);
}

// With automatic new pages off, the line at 15020 is drawn on page 1 even though it runs past the
// bottom.
TEST_F(PrintSurfaceRules, WithoutAutomaticNewPagesTextStaysOnItsPage) {
    surface.setAutoNewPage(false);
    surface.setCurrentY(RecordingSurface::PortraitHeight - 100);
    surface.print("below the bottom");
    surface.setAutoNewPage(true);
    // With automatic new pages on again, the y left below the bottom sends this line to a new
    // page.
    surface.print("next page");
    ASSERT_EQ(record().pageCount(), 2);
    EXPECT_EQ(record().texts[0].page, 1);
    EXPECT_EQ(record().texts[0].y, RecordingSurface::PortraitHeight - 100);
    EXPECT_EQ(record().texts[1].page, 2);
}

// Empty lines move y past the bottom, but they draw nothing and so start no page.
TEST_F(PrintSurfaceRules, EmptyLinesAloneStartNoPageAndAnOversizedFontStillPrints) {
    surface.setCurrentY(RecordingSurface::PortraitHeight - 100);
    surface.print();
    surface.print();
    EXPECT_EQ(record().pageCount(), 0);  // nothing drawn yet

    // This new page ends page 1 even though it is blank, which puts the next text on page 2.
    surface.newPage();
    // At size 1000 a line is 20000 twips, more than the 15120 twips of the page.
    surface.setFontSize(1000);  // taller than the page: printed at the top, no endless new pages
    surface.print("huge");
    EXPECT_EQ(record().pageCount(), 2);
    EXPECT_EQ(record().texts.back().page, 2);
}

// 1440 twips is one inch, which is 72 points. The 11520 twip width is 576 points, and "AB" is 200
// twips, which is 10 points.
TEST_F(PrintSurfaceRules, UnitsConvertPositionsSizesAndDrawing) {
    surface.setCurrentX(1440);
    surface.setScaleMode(ScaleMode::Points);
    EXPECT_EQ(surface.currentX(), 72);
    EXPECT_EQ(surface.scaleWidth(), 576);
    EXPECT_EQ(surface.textWidth("AB"), 10);
    surface.setLineWidth(3);
    // Point coordinates times 20 give the recorded twips, for example 35 becomes 700 and 350
    // becomes 7000. The line width is recorded as given, without scaling.
    surface.line(35, 110, 265, 350);

    surface.setScaleMode(ScaleMode::Pixels);  // 1200 per inch
    // At 1200 a inch, the 8 inch width is 9600 and the one inch x is 1200.
    EXPECT_DOUBLE_EQ(surface.scaleWidth(), 9600);
    EXPECT_DOUBLE_EQ(surface.currentX(), 1200);
    surface.setScaleMode(ScaleMode::Inches);
    // 15120 / 1440 = 10.5 inches.
    EXPECT_EQ(surface.scaleHeight(), 10.5);

    ASSERT_EQ(record().lines.size(), 1u);
    const auto& l = record().lines[0];
    EXPECT_EQ(l.x1, 700);
    EXPECT_EQ(l.y1, 2200);
    EXPECT_EQ(l.x2, 5300);
    EXPECT_EQ(l.y2, 7000);
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.colour, QColor(Qt::black));
}

TEST_F(PrintSurfaceRules, OrientationAppliesToThePagesToCome) {
    surface.setOrientation(7);  // not an orientation: ignored
    // Before anything is drawn, the orientation changes the current page at once.
    surface.setOrientation(PrintSurface::Landscape);
    EXPECT_EQ(surface.scaleWidth(), RecordingSurface::PortraitHeight);
    surface.print("wide");
    surface.setOrientation(PrintSurface::Portrait);
    // Once the page has been drawn on, a new orientation waits for the next page.
    EXPECT_EQ(surface.scaleWidth(), RecordingSurface::PortraitHeight);  // this page stays landscape
    surface.newPage();
    EXPECT_EQ(surface.scaleWidth(), RecordingSurface::PortraitWidth);
    surface.print("tall");
    EXPECT_EQ(record().pageOrientations, std::vector<int>({2, 1}));
}

// An arc's span runs counter-clockwise from its start. An end below the start wraps past 2π, and
// equal angles give a full circle.
TEST_F(PrintSurfaceRules, ArcsRunCounterClockwiseFromStartToEnd) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double start, end, expectedStart, expectedSpan;
    };
    const Case cases[] = {
        {0.75, 2.38, 0.75, 2.38 - 0.75},      // the outfield fence
        {5.0, 1.0, 5.0, 1.0 + 2 * pi - 5.0},  // through 0
        {-0.5, -1.5, 0.5, 1.0},               // negative angles count by their size
        {1.0, 1.0, 1.0, 2 * pi},              // equal angles: the whole circle
    };
    surface.setScaleMode(ScaleMode::Points);
    // In points, the centre x of 292 becomes 5840 twips and the radius of 250 becomes 5000 twips.
    for (const auto& c : cases) surface.arc(292, 350, 250, c.start, c.end);
    surface.circle(10, 10, 5);
    ASSERT_EQ(record().arcs.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(record().arcs[i].start, cases[i].expectedStart, 1e-9) << i;
        EXPECT_NEAR(record().arcs[i].span, cases[i].expectedSpan, 1e-9) << i;
    }
    EXPECT_EQ(record().arcs[0].x, 5840);
    EXPECT_EQ(record().arcs[0].radius, 5000);
    EXPECT_NEAR(record().arcs[4].span, 2 * pi, 1e-9);
}

TEST_F(PrintSurfaceRules, APrinterFailureStopsTheDrawingAndEndDocReportsIt) {
    // The first two drawing calls succeed. The third fails, and every call after it is dropped.
    surface.failAfter(2);
    surface.print("one");
    surface.print("two");
    EXPECT_FALSE(surface.failed());
    surface.print("three");
    EXPECT_TRUE(surface.failed());
    surface.newPage();
    surface.line(0, 0, 100, 100);
    // endDoc returns false after the failure. The two texts and their one page are still recorded,
    // and the later line is dropped.
    EXPECT_FALSE(surface.endDoc());
    EXPECT_TRUE(record().ended);  // what was drawn still goes out
    EXPECT_EQ(record().texts.size(), 2u);
    EXPECT_EQ(record().pageCount(), 1);
    EXPECT_TRUE(record().lines.empty());
}

// Ending with nothing drawn succeeds with zero pages, and any drawing after the end is ignored.
TEST_F(PrintSurfaceRules, NothingDrawnMeansNoPages) {
    EXPECT_TRUE(surface.endDoc());
    EXPECT_TRUE(record().ended);
    EXPECT_EQ(record().pageCount(), 0);
    surface.print("after the end");  // ignored
    EXPECT_TRUE(record().texts.empty());
}

TEST_F(PrintSurfaceRules, MeasuresAndFontSettings) {
    EXPECT_EQ(surface.textWidth("abc"), 300);
    // Width of text with several lines is the width of its widest line: "longer" is 6 x 100 = 600.
    EXPECT_EQ(surface.textWidth("ab\nlonger"), 600);  // the widest line
    EXPECT_EQ(surface.textHeight(), 240);
    EXPECT_EQ(surface.textHeight("a\nb\nc"), 720);
    surface.setFontSize(0);
    surface.setFontSize(-3);
    surface.setFontName("  ");
    // Sizes of zero or less and blank names are ignored, so the size stays 12 and the name stays
    // "Arial".
    EXPECT_EQ(surface.fontSize(), 12);
    EXPECT_EQ(surface.fontName(), "Arial");
}

}  // namespace
}  // namespace kv::test
