/*
 * Draws the lineup printouts onto a PrintSurface that keeps a current x and y, measured in twips
 * except where the field drawing switches to points and back. The sheet prints the position
 * holders as text lines spaced to stand around the field drawing, which follows them, and then the
 * batting order. The summary and batting-order bodies print lines already built in a
 * LineupSummary. Each Print function builds a PrintJob with the stats stamp and hands its Draw
 * function to RunPrintout, which runs it below the frame's title.
 */
#include "lineup/lineup_printouts.h"

#include <algorithm>

#include "teamdata/text.h"

namespace kv {

const std::array<FieldSegment, 26> kFieldSegments{{
    {35, 110, 265, 350},  {40, 110, 270, 350},  {315, 350, 545, 110}, {320, 350, 550, 110}, {265, 350, 265, 380},
    {270, 350, 270, 380}, {315, 350, 315, 380}, {320, 350, 320, 380}, {280, 350, 292, 337}, {292, 337, 306, 350},
    {280, 370, 306, 370}, {306, 370, 306, 350}, {280, 350, 280, 370}, {280, 240, 306, 240}, {190, 255, 207, 238},
    {207, 238, 190, 221}, {190, 221, 173, 238}, {173, 238, 190, 255}, {395, 255, 412, 238}, {412, 238, 395, 221},
    {395, 221, 378, 238}, {378, 238, 395, 255}, {295, 130, 278, 147}, {278, 147, 295, 164}, {295, 164, 312, 147},
    {312, 147, 295, 130},
}};

namespace {

// A number printed as a number: a blank where a sign would go, the digits, a trailing blank.
QString numberItem(int n) { return QLatin1Char(' ') + QString::number(n) + QLatin1Char(' '); }

// x is (page width − text width) / 2, floored at 0, so a text wider than the page starts at the
// left edge. printStay leaves the line open, so the next text goes on the same row.
void stayCentred(PrintSurface& s, const QString& text) {
    s.setCurrentX(std::max(0.0, (s.scaleWidth() - s.textWidth(text)) / 2));
    s.printStay(text);
}

void emptyLines(PrintSurface& s, int n) {
    for (int i = 0; i < n; ++i) s.print();
}

// kFieldSegments are in points, so the scale switches to points for the drawing. It goes back to
// twips afterwards so the batting order's x positions keep their meaning.
void drawField(PrintSurface& s) {
    s.setScaleMode(ScaleMode::Points);
    s.setLineWidth(3);
    s.arc(292, 350, 250, 0.75, 2.38);
    for (const FieldSegment& g : kFieldSegments) s.line(g.x1, g.y1, g.x2, g.y2);
    s.setScaleMode(ScaleMode::Twips);
}

PrintJob lineupJob(QWidget* owner, const QString& title) {
    PrintJob job;
    job.owner = owner;
    job.title = title;
    job.stamp = printing::StampStats;
    return job;
}

// The rule above a batting-order row sits 200 twips over the text; a row that does not fit goes
// to the next page with its rule, kept below the top edge.
constexpr double kRuleRise = 200;

// A new page starts only when the page already holds something (y > 0) and the row's text would
// pass the bottom edge. The max keeps the rule, drawn 200 above the row, on the page; for example,
// a row at y 0 moves to 200 with its rule at 0.
double ruledRowTop(PrintSurface& s) {
    if (s.currentY() > 0 && s.currentY() + s.textHeight() > s.scaleHeight()) s.newPage();
    return std::max(s.currentY(), kRuleRise);
}

// The summary's rule of hyphens at x: as many as fit before the same margin on the right.
void printDashedRule(PrintSurface& s, double x) {
    const double dash = s.textWidth(QStringLiteral("-"));
    // For example, width 12000, x 1000 and a 120-wide hyphen give (12000 − 2000) / 120 = 83
    // hyphens. A zero-width hyphen gives none.
    const int count = dash > 0 ? static_cast<int>((s.scaleWidth() - 2 * x) / dash) : 0;
    s.setCurrentX(x);
    s.print(QString(std::max(count, 0), QLatin1Char('-')));
}

// The rule runs from the left margin to 1000 twips short of the right edge, kRuleRise above the
// row's y.
void rule(PrintSurface& s, double y) { s.line(printing::LeftX, y - kRuleRise, s.scaleWidth() - 1000, y - kRuleRise); }

}  // namespace

void DrawLineupSheetBody(PrintSurface& s, const LineupSheet& sheet) {
    // Entries hold a holder's name or the position's own caption, with the blanks trimmed here.
    // Entry kFloatPosition prints top left only with useFloat.
    const auto holder = [&](int p) { return trimBlanks(sheet.positions[static_cast<std::size_t>(p)]); };
    s.print();

    s.setFont({printing::Arial, 12, false, false});
    s.setCurrentX(1400);
    if (sheet.useFloat) s.printStay(holder(kFloatPosition));
    s.setBold(true);
    s.setFontSize(15);
    printCentred(s, QStringLiteral("INNING  #") + trimBlanks(sheet.inning));
    s.setBold(false);
    s.setFontSize(12);
    s.print();

    // The holders where they stand on the field: outfield, second, short stop, third, pitcher
    // and first, catcher.
    s.setCurrentX(1400);
    s.printStay(holder(8));
    stayCentred(s, holder(7));
    s.setCurrentX(8800);
    s.print(holder(6));
    emptyLines(s, 2);
    printCentred(s, holder(2));
    emptyLines(s, 3);
    s.setCurrentX(3600);
    s.print(holder(4));
    emptyLines(s, 2);
    s.setCurrentX(3000);
    s.printStay(holder(3));
    stayCentred(s, holder(0));
    s.setCurrentX(7600);
    s.print(holder(1));
    emptyLines(s, 6);
    printCentred(s, holder(5));
    emptyLines(s, 3);

    drawField(s);

    s.setCurrentX(1200);
    s.print(QStringLiteral("BATTING ORDER"));
    s.print();
    s.setFontSize(10);
    // An empty battingSlots vector gives −1, and no row prints.
    const int slotCount = static_cast<int>(sheet.battingSlots.size()) - 1;
    for (int i = 1; i <= slotCount; ++i) {
        const QString& name = sheet.battingSlots[static_cast<std::size_t>(i)];
        // An empty slot ends its row at once and then prints its blank name on the next line, so
        // it takes two lines where a filled slot takes one.
        const bool filled = !trimBlanks(name).isEmpty();
        s.setCurrentX(1200);
        if (filled)
            s.printStay(numberItem(i));
        else
            s.print();
        s.setCurrentX(1700);
        if (filled)
            s.printStay(sheet.jerseys.size() > static_cast<std::size_t>(i) ? sheet.jerseys[static_cast<std::size_t>(i)]
                                                                           : QString());
        s.setCurrentX(2200);
        s.print(name);
    }
}

PrintOutcome PrintLineupSheet(App& app, QWidget* owner, const LineupSheet& sheet) {
    PrintJob job = lineupJob(owner, LineupSheetTitle(sheet.game, sheet.date, sheet.time));
    // Only the sheet sets linesAfterStamp to 0; the summary and batting order keep the job's
    // default.
    job.linesAfterStamp = 0;
    return RunPrintout(app, job, [&](PrintSurface& s) { DrawLineupSheetBody(s, sheet); });
}

void DrawLineupSummaryBody(PrintSurface& s, const LineupSummary& summary) {
    s.print();
    s.setBold(false);
    s.print();
    s.setCurrentX(7200);
    s.print(QStringLiteral("INNING/POSITION"));
    s.print();
    s.setFont({printing::CourierNew, 12, false, false});
    s.setCurrentX(1000);
    s.print(SummaryPrintHeader());
    printDashedRule(s, 1000);
    s.print();
    const int rows = static_cast<int>(summary.summaryLines.size()) - 1;
    for (int r = 1; r <= rows; ++r) {
        s.setCurrentX(1100);
        s.print(summary.summaryLines[static_cast<std::size_t>(r)]);
        // A blank line follows every third row: after rows 3, 6, 9 and so on.
        if (r % 3 == 0) s.print();
    }
    printDashedRule(s, 1000);
    s.setCurrentX(1000);
    s.print(SummaryPrintHeader());
}

void DrawBattingOrderBody(PrintSurface& s, const LineupSummary& summary) {
    s.setFont({printing::Arial, 12, false, false});
    emptyLines(s, 2);
    s.setCurrentX(1200);
    s.print(kBattingOrderHeader);
    s.setFont({printing::CourierNew, 12, false, false});
    s.print();
    const int rows = static_cast<int>(summary.battingLines.size()) - 1;
    for (int r = 1; r <= rows; ++r) {
        // Y is set back to the row's top after the rule is drawn, so the text sits at y. The extra
        // print leaves a blank line between rows.
        const double y = ruledRowTop(s);
        rule(s, y);
        s.setCurrentY(y);
        s.setCurrentX(printing::LeftX);
        s.print(summary.battingLines[static_cast<std::size_t>(r)]);
        s.print();
    }
    s.setFont({printing::Arial, 12, false, false});
    // The closing rule and the repeated header take the same page check as a row.
    const double y = ruledRowTop(s);
    rule(s, y);
    s.setCurrentY(y);
    s.setCurrentX(1200);
    s.print(kBattingOrderHeader);
}

PrintOutcome PrintLineupSummary(App& app, QWidget* owner, const LineupSummary& summary) {
    return RunPrintout(app, lineupJob(owner, LineupSummaryTitle(summary.gameTitle, summary.dateTime)),
                       [&](PrintSurface& s) { DrawLineupSummaryBody(s, summary); });
}

PrintOutcome PrintBattingOrder(App& app, QWidget* owner, const LineupSummary& summary) {
    return RunPrintout(app, lineupJob(owner, BattingOrderTitle(summary.gameTitle, summary.dateTime)),
                       [&](PrintSurface& s) { DrawBattingOrderBody(s, summary); });
}

}  // namespace kv
