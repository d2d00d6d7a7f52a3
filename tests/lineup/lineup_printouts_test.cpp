// The lineup sheet, the summary and the batting order on the recording surface, and once each
// through the print dialog to a PDF file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "lineup/lineup_printouts.h"
#include "lineup_fixture.h"
#include "support/pdf_text.h"
#include "support/recording_surface.h"
#include "teamdata/dates.h"

namespace kv::test {

namespace {

class LineupPrintTest : public LineupTest {
protected:
    void SetUp() override {
        LineupTest::SetUp();
        // The clock is fixed so the stamp's date and time, and every line compared with stamp(),
        // come out the same on each run.
        f.platform.setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 30)));
    }
    // Builds the expected first page line from the fixed prefix and generalDateTime of the
    // platform's fixed now, so it matches the printout only while SetUp's clock stays in place.
    QString stamp() const { return QStringLiteral("Printed by Korvane 2000    ") + generalDateTime(f.platform.now()); }

    // Slots 1 to n ("P1  L1", ...), every third one empty when gaps.
    static LineupSheet sheetOf(int n, bool gaps = false) {
        // Vectors are sized n + 1 and index 0 is never filled, so slot i sits at index i; with
        // gaps, slots 3, 6, 9 ... stay empty strings.
        LineupSheet sh;
        sh.game = QStringLiteral(" Hawks at Tigers ");
        sh.date = QStringLiteral("May. 02, 2026");
        sh.time = QStringLiteral("7:00 PM");
        sh.inning = QStringLiteral("4");
        // Every position starts with its own caption; only position 0 gets a player name, so the
        // other positions test where empty captions print.
        for (int p = 0; p < kPositionCount; ++p) sh.positions[static_cast<std::size_t>(p)] = positionCaption(p);
        sh.positions[0] = QStringLiteral("Ann  Lee");
        sh.battingSlots.assign(static_cast<std::size_t>(n) + 1, QString());
        sh.jerseys.assign(static_cast<std::size_t>(n) + 1, QString());
        for (int i = 1; i <= n; ++i) {
            if (gaps && i % 3 == 0) continue;
            sh.battingSlots[static_cast<std::size_t>(i)] = QStringLiteral("P%1  L%1").arg(i);
            // Jersey is slot + 10, so slot 1 prints "11", the value the sheet test looks for at x
            // 1700.
            sh.jerseys[static_cast<std::size_t>(i)] = QString::number(i + 10);
        }
        return sh;
    }
    static LineupSummary summaryOf(int n) {
        LineupSummary m;
        m.gameTitle = QStringLiteral("Hawks at Tigers");
        m.dateTime = QStringLiteral("May. 02, 2026 at 7:00 PM");
        // Like sheetOf, the line vectors are 1-based with an unused entry 0; a summary line is
        // padded to 100 characters so the test can find it as one exact printed string.
        m.summaryLines.assign(static_cast<std::size_t>(n) + 1, QString());
        m.battingLines.assign(static_cast<std::size_t>(n) + 1, QString());
        for (int i = 1; i <= n; ++i) {
            m.summaryLines[static_cast<std::size_t>(i)] =
                (SlotNumberField(i) + QStringLiteral("      R%1").arg(i)).leftJustified(100);
            m.battingLines[static_cast<std::size_t>(i)] = SlotNumberField(i) + QStringLiteral(" 7   B%1").arg(i);
        }
        return m;
    }
};

}  // namespace

TEST_F(LineupPrintTest, SheetHeadingFieldDrawingAndBattingOrder) {
    LineupSheet sh = sheetOf(4, true);
    // With useFloat set, the Float position is drawn; its padded caption " Float " is expected to
    // print trimmed as "Float".
    sh.useFloat = true;
    sh.positions[kFloatPosition] = QStringLiteral(" Float ");
    f.platform.expectPrintDialog();
    EXPECT_EQ(PrintLineupSheet(*f.app, nullptr, sh), PrintOutcome::Printed);
    const PrintRecord& r = *f.platform.lastPrintout();
    const QStringList lines = r.pageLines(1);
    ASSERT_GE(lines.size(), 4);
    // No empty lines between the stamp and the title.
    EXPECT_EQ(lines[0], stamp());
    EXPECT_EQ(lines[1], "Lineup for Hawks at Tigers on May. 02, 2026 at 7:00 PM");
    const PrintedText* title = r.find(lines[1]);
    EXPECT_EQ(title->y, 160);
    EXPECT_EQ(title->font, (PrintFont{"arial", 12, true, false}));
    const PrintedText* inning = r.find("INNING  #4");
    ASSERT_NE(inning, nullptr);
    EXPECT_EQ(inning->font, (PrintFont{"arial", 15, true, false}));
    // Centred on 11520 with a width of 1000: (11520 - 1000) / 2 = 5260.
    EXPECT_EQ(inning->x, (11520 - 1000) / 2.0);
    EXPECT_EQ(r.find("Float")->x, 1400);
    EXPECT_EQ(r.find("Float")->y, inning->y);
    // Empty positions print their own captions where they stand.
    const std::pair<const char*, double> places[] = {
        {"Left Field", 1400}, {"Right Field", 8800}, {"Short Stop", 3600}, {"Third", 3000}, {"First", 7600}};
    for (const auto& [text, x] : places) {
        ASSERT_NE(r.find(text), nullptr) << text;
        EXPECT_EQ(r.find(text)->x, x) << text;
    }
    EXPECT_EQ(r.find("Ann  Lee")->y, r.find("Third")->y);
    // The pitcher's name is centred with a width of 800: (11520 - 800) / 2 = 5360, on the same row
    // as Third.
    EXPECT_EQ(r.find("Ann  Lee")->x, (11520 - 800) / 2.0);
    // The batting order: number, jersey, name; an empty slot takes two lines and shows nothing.
    const PrintedText* heading = r.find("BATTING ORDER");
    EXPECT_EQ(heading->x, 1200);
    const PrintedText* one = r.find(" 1 ");
    EXPECT_EQ(one->x, 1200);
    EXPECT_EQ(one->font.size, 10);
    EXPECT_EQ(r.find("11")->x, 1700);
    EXPECT_EQ(r.find("P1  L1")->x, 2200);
    // Font 10 rows step 200 twips, so slot 2 is 200 below slot 1.
    EXPECT_EQ(r.find("P2  L2")->y - one->y, 200);
    // Slot 3 is empty and takes two lines: 200 for slot 2's own row plus 400 for slot 3 puts slot
    // 4 600 below slot 2, while slot 3 prints no number at all.
    EXPECT_EQ(r.find(" 4 ")->y - r.find(" 2 ")->y, 3 * 200);
    EXPECT_EQ(r.find(" 3 "), nullptr);
    // The field drawing: once, in points, line width 3, before the batting order.
    ASSERT_EQ(r.arcs.size(), 1u);
    // The drawing is given in points and printed in twips, 20 to a point: the arc centre 292
    // becomes 5840 and the radius 250 becomes 5000.
    EXPECT_EQ(r.arcs[0].x, 292 * 20);
    EXPECT_EQ(r.arcs[0].radius, 250 * 20);
    ASSERT_EQ(r.lines.size(), 26u);
    EXPECT_EQ(r.lines[0].x1, 35 * 20);
    EXPECT_EQ(r.lines[25].y1, 147 * 20);
    EXPECT_EQ(r.lines[0].width, 3);
    // The seq numbers give drawing order, so the last field line must come before the BATTING
    // ORDER heading.
    EXPECT_LT(r.lines.back().seq, heading->seq);
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(LineupPrintTest, ALongBattingOrderGoesOnWithTheFieldOnPageOne) {
    f.platform.expectPrintDialog();
    // Font 10 batting rows: 200 twips each, more than a page's worth.
    PrintLineupSheet(*f.app, nullptr, sheetOf(28));
    LineupSheet big = sheetOf(28);
    const PrintRecord& r = *f.platform.lastPrintout();
    EXPECT_EQ(r.pageCount(), 1);  // 28 rows still fit
    // Appends 28 more slots, X1 to X28, after the existing 29 entries, so the list runs past one
    // page.
    for (int i = 1; i <= 28; ++i) big.battingSlots.push_back(QStringLiteral("X%1").arg(i));
    // Keeps the jersey list as long as the slot list, the same shape sheetOf builds.
    big.jerseys.resize(big.battingSlots.size());
    f.platform.expectPrintDialog();
    PrintLineupSheet(*f.app, nullptr, big);
    const PrintRecord& r2 = *f.platform.lastPrintout();
    EXPECT_EQ(r2.pageCount(), 2);
    // The field drawing is printed once, on page 1 only, even when the batting order runs onto
    // page 2.
    for (const PrintedLine& l : r2.lines) EXPECT_EQ(l.page, 1);
    EXPECT_EQ(r2.arcs.at(0).page, 1);
    EXPECT_EQ(r2.find("X28")->page, 2);
}

TEST_F(LineupPrintTest, SummaryHeaderRowsAndRules) {
    f.platform.expectPrintDialog();
    EXPECT_EQ(PrintLineupSummary(*f.app, nullptr, summaryOf(7)), PrintOutcome::Printed);
    const PrintRecord& r = *f.platform.lastPrintout();
    const QString header = SummaryPrintHeader();
    // The header is a fixed-width row for the courier font: "Bats #", "Player", then inning
    // columns 1 to 9.
    EXPECT_EQ(header, "Bats #    Player                   1   2   3   4   5   6   7   8   9");
    const QStringList lines = r.pageLines(1);
    // The rules keep the text's margin of 1000 on both sides: 95 hyphens of 100 twips in 11520.
    const QString rule(95, '-');
    // The expected page is stamp, title, caption, header and rule, then the seven rows, a closing
    // rule and the header again; pageLines apparently leaves the blank spacer rows out.
    QStringList expected = {stamp(), "Lineup for Hawks at Tigers on May. 02, 2026 at 7:00 PM", "INNING/POSITION",
                            header, rule};
    for (int i = 1; i <= 7; ++i) expected << summaryOf(7).summaryLines[i];
    expected << rule << header;
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(r.find("INNING/POSITION")->x, 7200);
    EXPECT_EQ(r.find(header)->font, (PrintFont{"courier new", 12, false, false}));
    int rules = 0;
    for (const PrintedText& t : r.texts) {
        if (!t.text.startsWith(QLatin1Char('-'))) continue;
        ++rules;
        // Each rule starts at the left margin 1000; 95 hyphens of 100 twips end at 10500, inside
        // 11520 - 1000 = 10520, so no rule is clipped.
        EXPECT_EQ(t.x, 1000);
        EXPECT_LE(t.x + t.width, 11520 - 1000);
        EXPECT_FALSE(t.clipped);
    }
    EXPECT_EQ(rules, 2);
    const auto y = [&](int row) { return r.find(summaryOf(7).summaryLines[row])->y; };
    EXPECT_EQ(r.find(summaryOf(7).summaryLines[1])->x, 1100);
    // Rows step 240 twips, and one blank row follows rows 3 and 6, so 3 to 4 and 6 to 7 step 480.
    EXPECT_EQ(y(3) - y(2), 240);
    EXPECT_EQ(y(4) - y(3), 480);  // an empty line after every third row
    EXPECT_EQ(y(7) - y(6), 480);
}

TEST_F(LineupPrintTest, BattingOrderRulesGoWithTheirRowsOntoTheNextPage) {
    f.platform.expectPrintDialog();
    const LineupSummary m = summaryOf(30);
    PrintBattingOrder(*f.app, nullptr, m);
    const PrintRecord& r = *f.platform.lastPrintout();
    EXPECT_EQ(r.pageLines(1)[1], "Batting Order for Hawks at Tigers on May. 02, 2026 at 7:00 PM");
    EXPECT_EQ(r.find(kBattingOrderHeader)->x, 1200);
    // With 30 rows there are 30 rules above the rows plus one closing rule, and the rows run past
    // page 1.
    ASSERT_EQ(r.lines.size(), 31u);  // a rule above each row and the closing one
    EXPECT_GE(r.pageCount(), 2);
    for (int i = 1; i <= 30; ++i) {
        const PrintedText* row = r.find(m.battingLines[i]);
        const PrintedLine& rule = r.lines[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(rule.page, row->page) << i;
        // Each rule sits 200 above its own row on the same page, so a row moved to the next page
        // takes its rule with it, and no rule lands above the top of the page.
        EXPECT_EQ(rule.y1, row->y - 200) << i;
        EXPECT_GE(rule.y1, 0) << i;
        EXPECT_EQ(rule.x1, 1100);
        EXPECT_EQ(rule.x2, 11520 - 1000);
        EXPECT_EQ(row->x, 1100);
    }
    // The closing rule with the header again at its line.
    const PrintedText* last = &r.texts.back();
    // The last text printed is the header repeated at the closing rule, 200 below that rule.
    EXPECT_EQ(last->text, kBattingOrderHeader);
    EXPECT_EQ(r.lines.back().y1, last->y - 200);
}

TEST_F(LineupPrintTest, CancelPrintsNothingAndAFailureIsToldOnce) {
    // A cancelled dialog produces no printout record and no message.
    f.platform.expectPrintDialog().cancel();
    EXPECT_EQ(PrintBattingOrder(*f.app, nullptr, summaryOf(3)), PrintOutcome::Cancelled);
    EXPECT_TRUE(f.platform.printouts().empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());

    // The print is made to fail partway through; the test expects exactly one OK-only message, and
    // the printout must still be ended.
    f.platform.expectPrintDialog().failingAfter(5);
    f.platform.expectMessage(MsgResult::OK)
        .withText("Please set printer to High Resolution.")
        .withButtons(MsgButtons::OK);
    EXPECT_EQ(PrintLineupSummary(*f.app, nullptr, summaryOf(3)), PrintOutcome::Failed);
    EXPECT_TRUE(f.platform.lastPrintout()->ended);
}

TEST_F(LineupPrintTest, EachPrintoutToPdf) {
    // The PDF test needs the external pdftotext tool and is skipped when it cannot run.
    if (!runTool("pdftotext", {"-v"})) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    f.platform.expectPrintDialog().toPdf(dir.filePath("sheet.pdf"));
    PrintLineupSheet(*f.app, nullptr, sheetOf(3));
    f.platform.expectPrintDialog().toPdf(dir.filePath("summary.pdf"));
    PrintLineupSummary(*f.app, nullptr, summaryOf(3));
    f.platform.expectPrintDialog().toPdf(dir.filePath("batting.pdf"));
    PrintBattingOrder(*f.app, nullptr, summaryOf(40));

    const QStringList sheet = pdfLines(dir.filePath("sheet.pdf"));
    ASSERT_GE(sheet.size(), 3) << sheet.join('\n').toStdString();
    EXPECT_TRUE(sheet[0].startsWith("Printed by Korvane 2000")) << sheet[0].toStdString();
    EXPECT_EQ(sheet[1], "Lineup for Hawks at Tigers on May. 02, 2026 at 7:00 PM");
    EXPECT_GT(sheet.indexOf("BATTING ORDER"), sheet.indexOf("INNING #4"));
    // The extracted PDF text collapses runs of spaces, so "P3  L3" reads as "P3 L3" and the header
    // reads "Bats # Player ...".
    EXPECT_TRUE(sheet.last().endsWith("P3 L3")) << sheet.last().toStdString();

    const QStringList summary = pdfLines(dir.filePath("summary.pdf"));
    ASSERT_GE(summary.size(), 9) << summary.join('\n').toStdString();
    EXPECT_EQ(summary[1], "Lineup for Hawks at Tigers on May. 02, 2026 at 7:00 PM");
    EXPECT_EQ(summary[2], "INNING/POSITION");
    EXPECT_EQ(summary[3], "Bats # Player 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(summary[5], "1 R1");
    EXPECT_EQ(summary[7], "3 R3");

    const auto pages = pdfPages(dir.filePath("batting.pdf"));
    // Forty batting rows need a second PDF page, and slot 40 is printed there.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_TRUE(pages[1].join('\n').contains("B40"));
    const QStringList batting = pdfLines(dir.filePath("batting.pdf"));
    EXPECT_EQ(batting[1], "Batting Order for Hawks at Tigers on May. 02, 2026 at 7:00 PM");
    EXPECT_EQ(batting[2], "Bats # Player");
    EXPECT_EQ(batting[3], "1 7 B1");
    EXPECT_EQ(batting.last(), "Bats # Player");
}

}  // namespace kv::test
