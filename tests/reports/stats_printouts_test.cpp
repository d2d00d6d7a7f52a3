// The Print Stats dialog and its printouts, against a fake Stats Manager on the recording surface.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "reports/print_stats_dialog.h"
#include "reports/stats_print_text.h"
#include "reports/stats_reports.h"
#include "shell/main_window.h"
#include "support/fake_stats_screen.h"
#include "support/journey.h"
#include "support/pdf_text.h"
#include "support/recording_surface.h"
#include "teamdata/dates.h"

namespace kv {
namespace {

using test::AppFixture;
using test::FakeStatsScreen;
using test::PrintedText;
using test::PrintExpectation;
using test::PrintRecord;
using test::WindowDriver;

// The exact text the definitions sheet prints first, in 8 point regular type; the comparison is
// exact, so its trailing blanks count.
const QString kStamp = QStringLiteral("Printed by Korvane 2000    ");
// The game stats keep a quarter inch inside the right edge of the printable area.
constexpr double kRightMargin = test::RecordingSurface::PortraitWidth - 360;
// The dashed rules, from the names to that margin.
const QString kRule(static_cast<int>((kRightMargin - 800) / test::RecordingSurface::CharWidth), '-');

// Each test starts on the batting view, with game index 2 and two players, against a freshly
// installed FakeStatsScreen.
class StatsPrintoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake screen is installed on the fixture's app before any printout runs, and its
        // prompt flag is turned off.
        FakeStatsScreen::install(*f.app).prompt = false;
        state().ManagerState = ManagerView::Batting;
        // A nonzero index makes the titles name the game, date and time. Index 0 titles with the
        // filter instead, as GameStatsTitles and the worksheet test show.
        screen().index = 2;
        // The blanks around the game name are kept, and they give the double blanks in the
        // expected titles, such as "for  Saints at Hawks  Jun.".
        screen().game = " Saints at Hawks ";
        screen().date = "Jun. 05, 2001";
        screen().time = "7:00 PM";
        screen().home = "Saints";
        screen().away = "Hawks";
        screen().filter = "All games";
        setPlayers(2);
    }
    // Rebuilds the roster from scratch so that calls inside a loop replace the players. Player i
    // is First<i> Last<i> with jersey i, and screen row i shows that name.
    void setPlayers(int n) {
        state().Roster.clear();
        for (int i = 1; i <= n; ++i) {
            PlayerRecord p;
            p.set(PlayerRecord::FirstName, QStringLiteral("First%1").arg(i));
            p.set(PlayerRecord::LastName, QStringLiteral("Last%1").arg(i));
            p.set(PlayerRecord::JerseyNumber, QStringLiteral("%1").arg(i));
            state().Roster.push_back(p);
            // Rows are numbered from 1, as the lookups from rowNames[1] expect.
            screen().rowNames[i] = QStringLiteral("First%1  Last%1").arg(i);
        }
        state().PlayerCount = static_cast<qint16>(n);
        // The totals row follows the last player row directly; with 2 players it is row 3.
        screen().rowNames[n + 1] = "TOTALS";
    }
    TeamState& state() { return f.app->state; }
    FakeStatsScreen& screen() { return FakeStatsScreen::of(*f.app); }
    // The fake screen serves as the owner widget of every printout, and its cursor is checked
    // after a failed print.
    QWidget* owner() { return dynamic_cast<QWidget*>(&screen()); }
    // Arms exactly one expected print dialog and then runs the printout, so a printout that never
    // asks for the dialog leaves the expectation unmet. Returns the platform's newest record.
    const PrintRecord& print(void (*printout)(App&, QWidget*)) {
        f.platform.expectPrintDialog();
        printout(*f.app, owner());
        return *f.platform.lastPrintout();
    }
    // The texts printed in this font size at this x, top to bottom.
    static QStringList textsAt(const PrintRecord& r, double x) {
        // Matches on x alone, whatever the font, and keeps the order in which the texts were
        // recorded.
        QStringList out;
        for (const PrintedText& t : r.texts)
            if (t.x == x) out << t.text;
        return out;
    }
    // When the text is missing, a non-fatal failure names it, and a default record comes back so
    // the caller's remaining checks still run.
    static const PrintedText& at(const PrintRecord& r, const QString& text) {
        const PrintedText* t = r.find(text);
        EXPECT_NE(t, nullptr) << text.toStdString();
        // A function-local static, so the reference returned stays valid after the call.
        static const PrintedText none;
        return t ? *t : none;
    }

    AppFixture f;
};

// ---- The stat definitions sheet ----

TEST_F(StatsPrintoutTest, DefinitionsFromTheFileMenuAndFromTheDialog) {
    // The main window must be showing before its menu can be driven.
    f.app->windows.show(win::Main);
    f.platform.expectPrintDialog();
    // The file menu's printout is recorded first; PrintStatDefinitions called with the PrintStats
    // owner comes second.
    f.ui().menu("mnupstat");
    ASSERT_EQ(f.platform.printouts().size(), 1u);
    f.platform.expectPrintDialog();
    PrintStatDefinitions(*f.app, owner(), DefinitionsOwner::PrintStats);
    ASSERT_EQ(f.platform.printouts().size(), 2u);

    // The two sources differ only in title size (14 point from the menu, 12 from the dialog) and
    // in one blank between Loss(L) and Save(S) on the last line.
    struct Owner {
        const PrintRecord* record;
        double titleSize;
        const char* lastLine;
    };
    const Owner owners[] = {{f.platform.printouts()[0].get(), 14, "Win(W)    Loss(L)    Save(S)  "},
                            {f.platform.printouts()[1].get(), 12, "Win(W)    Loss(L)     Save(S)  "}};
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.titleSize);
        const PrintRecord& r = *o.record;
        EXPECT_EQ(r.pageCount(), 1);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.texts[0].text, kStamp);
        EXPECT_EQ(r.texts[0].font, (PrintFont{"arial", 8, false, false}));
        const PrintedText& title = at(r, "STAT DEFINITIONS");
        EXPECT_EQ(title.font, (PrintFont{"arial", o.titleSize, true, false}));
        // Centred on the assumption that the 16 characters of the title take 100 twips each: 16 x
        // 100 = 1600 twips, so x = (PortraitWidth - 1600) / 2.
        EXPECT_EQ(title.x, (test::RecordingSurface::PortraitWidth - 1600) / 2);
        // 47 printed lines under the title, all at x 1100, the blank lines between them.
        const QStringList body = textsAt(r, 1100);
        // These are the printed lines only; the blank lines between them are not recorded as texts
        // at this x.
        ASSERT_EQ(body.size(), 47);
        EXPECT_EQ(body.first(), "Batting Statistics");
        EXPECT_EQ(body.last(), o.lastLine);
        const PrintedText& batting = at(r, "Batting Statistics");
        EXPECT_EQ(batting.font, (PrintFont{"arial", 12, true, false}));
        // A line takes its font size times 20 twips, so the heading sits 280 twips below a 14
        // point title and 240 below a 12 point one.
        EXPECT_EQ(batting.y, title.y + o.titleSize * 20);
        const PrintedText& first = at(r, "Batting Average(Bavg)");
        EXPECT_EQ(first.y, batting.y + 240 + 180);  // the heading, then one 9 point blank line
        EXPECT_TRUE(first.font.bold);
        const PrintedText& def = at(r, "Number of Hits / Number of At Bats");
        EXPECT_FALSE(def.font.bold);
        EXPECT_EQ(def.font.size, 9);
        // Each definition sits one 9 point line (180 twips) under its bold name.
        EXPECT_EQ(def.y, first.y + 180);
        EXPECT_EQ(r.texts.back().text, o.lastLine);
        // Nine 9 point lines (9 x 180 = 1620 twips) separate the last definition's name line from
        // the final line.
        EXPECT_EQ(r.texts.back().y, at(r, "Innings Pitched(ip)    Hits(hits)    Walk(bb)    Strike Out(so)  ").y +
                                        180 * 9);  // the last three entries with their blank lines
    }
}

// ---- The game stats printout ----

TEST_F(StatsPrintoutTest, GameStatsTitles) {
    struct Case {
        bool fielding;
        int index;
        const char* time;
        const char* title;
    };
    // The fielding case has a time of only blanks and loses its " at ..." part. Index 0 ignores
    // the game and titles with the trimmed filter.
    const Case cases[] = {
        {false, 2, "7:00 PM", "Batting Stats for  Saints at Hawks  Jun. 05, 2001 at 7:00 PM"},
        {true, 2, "  ", "Fielding Stats for  Saints at Hawks  Jun. 05, 2001"},
        {false, 0, "7:00 PM", "Batting Stats for  All games"},
    };
    for (const Case& c : cases) {
        // The fields are given in order: fielding, filtered totals (true when the index is 0),
        // game, date, time and filter. The filter's blanks are trimmed in the result.
        StatsPrintTitleInput in{c.fielding, c.index == 0, " Saints at Hawks ", "Jun. 05, 2001", c.time, " All games "};
        EXPECT_EQ(GameStatsTitle(in), c.title);
    }
    // With filtered totals, the worksheet title keeps only its prefix and the two blanks after
    // "for", and ignores the filter.
    StatsPrintTitleInput totals{true, true, "Game Filter", "", "", "All games"};
    EXPECT_EQ(WorksheetTitle(totals), "Fielding Stats for  ");
    totals.filteredTotals = false;
    totals.gameTime = "6 PM";
    // Unfiltered, the empty date still leaves its separating blanks, hence three blanks between
    // "Game Filter" and "at".
    EXPECT_EQ(WorksheetTitle(totals), "Fielding Stats for  Game Filter   at 6 PM");
}

TEST_F(StatsPrintoutTest, BattingPageWithScorecardAndRowsInPairs) {
    // Both parities are run because the gap before the totals row depends on whether the last
    // player row closes a pair.
    for (int players : {10, 11}) {
        SCOPED_TRACE(players);
        setPlayers(players);
        // Cells are keyed by column name and row. "83" in t13 prints as "083", and " 4 " in T1
        // prints trimmed as "4".
        screen().cells[{"t13", 1}] = "83";
        screen().cells[{"T1", 1}] = " 4 ";
        screen().cells[{"T17", 1}] = "500";
        // Inning 1 of the home line score; unlike the grid figures, it prints with its blank.
        screen().homeCells[1] = " 2";
        const PrintRecord& r = print(&PrintGameStats);
        EXPECT_EQ(at(r, "Batting Stats for  Saints at Hawks  Jun. 05, 2001 at 7:00 PM").font.size, 12);
        EXPECT_EQ(at(r, "SCORECARD").x, 800);
        EXPECT_EQ(at(r, " 1 ").x, 4500);
        // The innings are 500 twips apart: 4500 + 8 x 500 = 8500 for inning 9.
        EXPECT_EQ(at(r, " 9 ").x, 8500);
        EXPECT_EQ(at(r, "E").x, 10500);
        EXPECT_EQ(at(r, " 2").x, 4500) << "line score texts untrimmed";
        // The columns from Bavg on are drawn as much closer as oba needs to end at the margin
        // (8241 twips from Bavg to oba become 7960).
        EXPECT_EQ(at(r, "Bavg").x, 2900);
        // Squeezed, Bavg at 2900 plus the 7960 twips gives oba at 10860.
        EXPECT_EQ(at(r, "oba").x, 10860);
        EXPECT_EQ(at(r, "oba").x + at(r, "oba").width, kRightMargin);
        EXPECT_EQ(at(r, "083").x, 2997);
        EXPECT_EQ(at(r, "4").x, 3453);
        EXPECT_EQ(at(r, "500").x, 10860);

        // Row 1 alone, then pairs; the totals row after the rule, behind an empty line when even.
        std::vector<double> ys;
        // ys[0] is row 1 and ys[players] is the TOTALS row.
        for (int i = 1; i <= players + 1; ++i) ys.push_back(at(r, screen().rowNames[i]).y);
        // Row 1 is followed by a 400 twip gap, rows 2 and 3 form a pair 200 apart, and the next
        // pair starts 400 lower.
        EXPECT_EQ(ys[1] - ys[0], 400);
        EXPECT_EQ(ys[2] - ys[1], 200);
        EXPECT_EQ(ys[3] - ys[2], 400);
        // With 11 players, rows 2 to 11 make five full pairs, so TOTALS comes 600 below row 11.
        // With 10 players, row 10 stands alone in its pair, and the gap is 400.
        const double totalsGap = ys[static_cast<std::size_t>(players)] - ys[static_cast<std::size_t>(players - 1)];
        EXPECT_EQ(totalsGap, players % 2 == 1 ? 600 : 400);
        // All four dashed rules start at the name column, x 800.
        EXPECT_EQ(textsAt(r, 800).count(kRule), 4);
        EXPECT_EQ(r.find("Bavg")->font.bold, true);
        EXPECT_EQ(r.find("First1  Last1")->font.bold, true);
        EXPECT_EQ(r.find("083")->font.bold, false);
    }
}

// Totals wider than their column print whole: what follows on the line moves on, a blank apart,
// and nothing prints over anything else.
TEST_F(StatsPrintoutTest, TotalsWiderThanTheirColumnPrintWholeAndApart) {
    // With two players, row 3 is the totals row. These figures are 7 and 10 characters, wider than
    // their columns.
    screen().cells[{"T1", 3}] = "2761792";
    screen().cells[{"T2", 3}] = "2147483647";
    screen().cells[{"T3", 3}] = "5";
    screen().homeCells[12] = "706831";
    screen().homeCells[13] = "13";
    const PrintRecord& r = print(&PrintGameStats);
    // Collects every text on the same page and y as the given one, sorted left to right, so
    // neighbours can be compared.
    const auto lineOf = [&](const QString& text) {
        std::vector<const PrintedText*> line;
        for (const PrintedText& t : r.texts)
            if (t.y == at(r, text).y && t.page == at(r, text).page) line.push_back(&t);
        std::sort(line.begin(), line.end(), [](const PrintedText* a, const PrintedText* b) { return a->x < b->x; });
        return line;
    };
    for (const char* figure : {"2761792", "2147483647", "706831"}) {
        SCOPED_TRACE(figure);
        const auto line = lineOf(QString::fromLatin1(figure));
        // Each pair of neighbours is checked: nothing is clipped, and each text starts at or after
        // the end of the one before it.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            EXPECT_FALSE(line[i]->clipped) << line[i]->text.toStdString();
            EXPECT_GE(line[i + 1]->x, line[i]->x + line[i]->width) << line[i + 1]->text.toStdString();
        }
    }
    EXPECT_EQ(at(r, "2761792").x, 3453);  // at its own column
    // 2761792 takes 700 twips, and one 100 twip blank follows it, so T2 starts 800 on. The 10
    // character figure then pushes T3 to 1000 + 100 = 1100 on.
    EXPECT_EQ(at(r, "2147483647").x, 3453 + 800);
    EXPECT_EQ(at(r, "5").x, 3453 + 800 + 1100);
    EXPECT_EQ(at(r, "706831").x, 10000);
    // 706831 is 600 wide, so the next score starts 600 + 100 = 700 on.
    EXPECT_EQ(at(r, "13").x, 10000 + 700);
}

TEST_F(StatsPrintoutTest, FieldingPageGroupsAboveAtTheTopAndBelowAtTheBottom) {
    state().ManagerState = ManagerView::Fielding;
    // These four batting columns are filled with a marker text in row 1, and the test checks that
    // no copy of it appears on the fielding page.
    for (const char* hidden : {"t13", "T1", "T17", "T18"}) screen().cells[{hidden, 1}] = "hidden";
    screen().cells[{"T16", 1}] = "1";
    const PrintRecord& r = print(&PrintGameStats);
    EXPECT_EQ(r.find("SCORECARD"), nullptr);
    EXPECT_EQ(r.find("hidden"), nullptr);
    // The columns from po on, drawn as much closer as S needs to end at the margin.
    EXPECT_EQ(at(r, "S").x + at(r, "S").width, kRightMargin);
    // The figure in T16 prints at the same x as its S head.
    EXPECT_EQ(at(r, "1").x, at(r, "S").x);
    std::vector<double> fieldings, pos;
    // The page is expected to hold two FIELDING group labels and two po heads: the first label
    // sits above its heads at the top, and the second sits below them at the bottom.
    for (const PrintedText& t : r.texts) {
        if (t.text == "FIELDING") {
            fieldings.push_back(t.y);
            EXPECT_EQ(t.x, 3999);  // over po, as its design place 4000 is drawn
        }
        if (t.text == "po") pos.push_back(t.y);
    }
    ASSERT_EQ(fieldings.size(), 2u);
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_LT(fieldings[0], pos[0]);
    EXPECT_GT(fieldings[1], pos[1]);
}

TEST_F(StatsPrintoutTest, NoteLines) {
    // A 90 character word, longer than any line limit, checks that the line still runs on to the
    // word's end.
    const QString word(90, 'w');
    // Eighty positions whose 80th is a blank, so each copy ends a line at the first blank past 75.
    const QString eighty = QString(79, 'a') + ' ';
    struct Case {
        const char* what;
        QString notes;
        QStringList lines;
    };
    // In the 75 case, the blank at position 75 is not past 75, so the line runs on to the blank
    // after "bb" at 78. In the last case, 9 x 80 = 720 positions are cut to 600: seven lines of 80
    // and 40 letters.
    const Case cases[] = {
        {"empty", "", {}},
        {"blanks and breaks only", "  \r\n\t\r\n  ", {}},
        {"a short note", "Good game.", {"Good game."}},
        {"a break reads as two blanks", "One\r\nTwo", {"One  Two"}},
        {"a line ends at the first blank past 75", QString(74, 'a') + " bb cc", {QString(74, 'a') + " bb ", "cc"}},
        {"a long word runs on", word + " x", {word + ' ', "x"}},
        {"at most 600 positions", eighty.repeated(9), QStringList(7, eighty) << QString(40, 'a')},
    };
    for (const Case& c : cases) EXPECT_EQ(NoteLines(c.notes), c.lines) << c.what;

    // Twenty lines at most.
    const QString shortLines = (QString(76, 'x') + ' ').repeated(30);
    EXPECT_EQ(NoteLines(shortLines).size(), 8);  // 600 positions run out first
    QString many;
    // Pieces that begin with 75 blanks; this check only bounds the count at twenty lines.
    for (int i = 0; i < 30; ++i) many += QString(75, ' ') + "y ";
    EXPECT_LE(NoteLines(many).size(), 20);
}

TEST_F(StatsPrintoutTest, NotesAtOneIndentAndAFullPageGoesOn) {
    // Forty rows, so that the notes must run on to a second page.
    setPlayers(40);  // more rows than one page holds
    QString notes;
    // Twenty pieces of 78 characters, each starting with a zero-padded number (Line00 to Line19),
    // so every note line is distinct.
    for (int i = 0; i < 20; ++i) notes += QString("Line%1 ").arg(i, 2, 10, QChar('0')) + QString(70, 'n') + ' ';
    screen().noteText = notes;
    const PrintRecord& r = print(&PrintGameStats);
    const QStringList lines = NoteLines(notes);
    ASSERT_GE(lines.size(), 7);
    for (const QString& l : lines) EXPECT_EQ(at(r, l).x, 1100) << "eleven characters of 100 twips";
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_EQ(at(r, lines.last()).page, 2);
    // A text ends at y plus its font size times 20 twips, and none may pass the page height.
    for (const PrintedText& t : r.texts) EXPECT_LE(t.y + t.font.size * 20, test::RecordingSurface::PortraitHeight);
}

// In either view, with the widest figures the last column holds, every text of the page ends
// inside the right margin, and none prints over the next.
TEST_F(StatsPrintoutTest, TheLastColumnEndsInsideTheRightMargin) {
    struct Case {
        qint16 view;
        const char* lastColumn;
        const char* widest;
    };
    // For each view, the last column and the widest figure it must hold.
    for (const Case& c : {Case{ManagerView::Batting, "T17", "1.000"}, Case{ManagerView::Fielding, "T16", "123"}}) {
        SCOPED_TRACE(c.widest);
        state().ManagerState = c.view;
        // Rows 1 and 3 hold "1", and only row 2 holds the widest figure.
        for (int row = 1; row <= 3; ++row) screen().cells[{c.lastColumn, row}] = row == 2 ? c.widest : "1";
        const PrintRecord& r = print(&PrintGameStats);
        double lastEnd = 0;
        for (const PrintedText& t : r.texts) {
            EXPECT_LE(t.x + t.width, kRightMargin) << t.text.toStdString();
            lastEnd = std::max(lastEnd, t.x + t.width);
            // Compares every pair of texts on the same page and line; the one to the right must
            // start at or after the end of the other.
            for (const PrintedText& u : r.texts) {
                const bool next = u.page == t.page && u.y == t.y && u.x > t.x;
                EXPECT_TRUE(!next || u.x >= t.x + t.width) << t.text.toStdString() << " under " << u.text.toStdString();
            }
        }
        // The maximum end equals the margin, so the columns are squeezed exactly enough and no
        // further.
        EXPECT_EQ(lastEnd, kRightMargin) << "drawn no closer than it needs";
        EXPECT_EQ(at(r, c.widest).x + at(r, c.widest).width, kRightMargin);
    }
}

// A note of 600 letters without a blank prints whole, on as many lines as it takes at the indent.
TEST_F(StatsPrintoutTest, ALongNoteWithoutBlanksGoesOnBelow) {
    QString note;
    // Six hundred letters cycling a to z, with no blank anywhere.
    for (int i = 0; i < 600; ++i) note += QChar('a' + i % 26);
    screen().noteText = note;
    const PrintRecord& r = print(&PrintGameStats);
    QString printed;
    int lines = 0;
    for (const PrintedText& t : r.texts) {
        // Note lines are the regular-weight texts at the 1100 indent; heads and names there are
        // bold.
        if (t.x != 1100 || t.font.bold) continue;
        EXPECT_FALSE(t.clipped) << t.text.toStdString();
        printed += t.text;
        ++lines;
    }
    EXPECT_EQ(printed, note);
    // At 104 letters a line, five lines take 520 letters and the sixth holds the last 80.
    EXPECT_EQ(lines, 6);  // 104 letters of 100 twips a line from the indent to the edge
}

TEST_F(StatsPrintoutTest, CancelPrintsNothingAndAFailureSaysSoOnceAndSendsWhatWasDrawn) {
    // A cancelled print dialog leaves no record and shows no message.
    f.platform.expectPrintDialog().cancel();
    PrintGameStats(*f.app, owner());
    EXPECT_TRUE(f.platform.printouts().empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());

    // The surface is set to fail after 12 texts. A single message with an empty title is expected,
    // and it must appear once.
    f.platform.expectPrintDialog().failingAfter(12);
    f.platform.expectMessage(MsgResult::OK).withText("Please set printer to High Resolution.").withTitle("");
    PrintGameStats(*f.app, owner());
    ASSERT_EQ(f.platform.printouts().size(), 1u);
    EXPECT_TRUE(f.platform.lastPrintout()->ended);
    // Whatever was drawn before the failure is still sent: at least 3 texts and at most 12.
    EXPECT_LE(f.platform.lastPrintout()->texts.size(), 12u);
    EXPECT_GE(f.platform.lastPrintout()->texts.size(), 3u);
    EXPECT_EQ(f.platform.shownMessages().size(), 1u);
    // The owner's cursor is back to the arrow after the failure.
    EXPECT_EQ(owner()->cursor().shape(), Qt::ArrowCursor);
}

// ---- The blank worksheet ----

TEST_F(StatsPrintoutTest, WorksheetRulesAndPlayers) {
    struct Case {
        bool fielding;
        int players;
        std::size_t lines;
    };
    // 3 + 1 + 14 scorecard rules; the grid's horizontals (two pieces each on the fielding sheet),
    // its left edge and its verticals.
    const Case cases[] = {{false, 0, 18 + 1 + 1 + 14},
                          {false, 25, 18 + 26 + 1 + 14},
                          {true, 0, 18 + 2 + 1 + 13},
                          {true, 25, 18 + 52 + 1 + 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fielding) + " " + std::to_string(c.players));
        state().ManagerState = c.fielding ? ManagerView::Fielding : ManagerView::Batting;
        setPlayers(c.players);
        const PrintRecord& r = print(&PrintBlankWorksheet);
        ASSERT_EQ(r.lines.size(), c.lines);
        EXPECT_EQ(r.pageCount(), 1);
        // seq orders every recorded text and line, so each rule must come after the last text.
        const int lastText = r.texts.back().seq;
        for (const auto& l : r.lines) EXPECT_GT(l.seq, lastText) << "rules come after all text";
        // The column pitch: 600 twips on the fielding sheet and 554 on the batting sheet.
        const double p = c.fielding ? 600 : 554;
        const auto& first = r.lines.front();
        EXPECT_EQ(first.y1, 1380);
        EXPECT_EQ(first.x2, c.fielding ? 11370 : 10767);
        // The fifth line lies 50 twips left of the second column: 3504 for batting and 3550 for
        // fielding.
        EXPECT_EQ(r.lines[4].x1, 3000 + p - 50);
        const auto& last = r.lines.back();
        EXPECT_EQ(last.x1, c.fielding ? 11400 : 11260);
        // The grid is 456 twips per player deep from 2701, so 25 players end at 2701 + 11400 =
        // 14101.
        EXPECT_EQ(last.y2, 2701 + 456 * c.players);
        // The head of the third column: 3000 + 2 x 554 = 4108 for batting, 4200 for fielding. E
        // sits at 3100 + 13p: 10302 or 10900.
        EXPECT_EQ(at(r, c.fielding ? "po" : "so").x, 3000 + 2 * p);
        EXPECT_EQ(at(r, "E").x, 3100 + 13 * p);
        EXPECT_EQ(at(r, "Hawks").y, at(r, "Saints").y + 2 * 200 - 100) << "Laway raised 100 twips";
        if (c.fielding) {
            EXPECT_EQ(r.find("rbi"), nullptr);
        }
        if (c.players > 0) {
            EXPECT_EQ(at(r, "1   ").x, 800) << "the jersey number as stored";
            EXPECT_EQ(at(r, "First1  Last1").x, 1200);
            EXPECT_EQ(at(r, "First2  Last2").y - at(r, "First1  Last1").y, 400);
            // The last name's 10 point line (200 twips) ends inside the grid.
            EXPECT_LE(at(r, QStringLiteral("First%1  Last%1").arg(c.players)).y + 200, 2701 + 456 * c.players);
        }
    }
    // The last record is the fielding sheet with 25 players.
    const PrintRecord& r = *f.platform.lastPrintout();
    EXPECT_EQ(at(r, "Fielding Stats for  Saints at Hawks  Jun. 05, 2001 at 7:00 PM").font.size, 12);
    // With index 0 the worksheet still prints a fielding title, which WorksheetTitle shows to be
    // its prefix alone.
    screen().index = 0;
    EXPECT_NE(print(&PrintBlankWorksheet).find("Fielding Stats for"), nullptr);
}

// ---- The dialog ----

TEST_F(StatsPrintoutTest, TheDialogFollowsTheViewPrintsTheChoiceAndStaysUntilExit) {
    struct View {
        qint16 state;
        const char* first;
        const char* second;
    };
    // The captions of the first two options follow the current view, and the dialog opens on
    // option 0.
    for (const View& v : {View{ManagerView::Fielding, "Print Fielding Stats", "Print Blank Fielding Worksheet"},
                          View{ManagerView::Batting, "Print Batting Stats", "Print Blank Batting Worksheet"}}) {
        state().ManagerState = v.state;
        ShowPrintStats(*f.app);
        WindowDriver d = f.ui(win::StatsPrint);
        EXPECT_EQ(d.window().windowTitle(), "Print Stats");
        EXPECT_EQ(d.find<QRadioButton>("Option1_0")->text().remove(u'&'), v.first);
        EXPECT_EQ(d.find<QRadioButton>("Option1_1")->text().remove(u'&'), v.second);
        EXPECT_EQ(d.find<QRadioButton>("Option1_2")->text().remove(u'&'), "Print Stats Definitions");
        EXPECT_TRUE(d.find<QRadioButton>("Option1_0")->isChecked());
        // Command2 closes the dialog without printing.
        d.click("Command2");
        EXPECT_FALSE(d.isOpen());
    }

    ShowPrintStats(*f.app);
    WindowDriver d = f.ui(win::StatsPrint);
    // The game stats and the worksheet share the same title, and the definitions sheet prints its
    // own.
    const char* titles[] = {"Batting Stats for  Saints at Hawks  Jun. 05, 2001 at 7:00 PM",
                            "Batting Stats for  Saints at Hawks  Jun. 05, 2001 at 7:00 PM", "STAT DEFINITIONS"};
    for (int i = 0; i < 3; ++i) {
        d.click(QStringLiteral("Option1_%1").arg(i));
        f.platform.expectPrintDialog();
        d.click("Command1");
        // The dialog stays open after each print, so the three choices print one after another
        // from the same window.
        ASSERT_TRUE(d.isOpen());
        EXPECT_NE(f.platform.lastPrintout()->find(titles[i]), nullptr);
    }
    EXPECT_EQ(f.platform.lastPrintout()->find("STAT DEFINITIONS")->font.size, 12);
    // Index 1 is the worksheet, because nothing was printed in the first loop; it is the only
    // printout here with rules.
    EXPECT_EQ(f.platform.printouts()[1]->lines.empty(), false) << "the worksheet";
}

TEST_F(StatsPrintoutTest, TheDialogClosesForAnotherWindowOnlyNotForItsOwnBoxes) {
    ShowPrintStats(*f.app);
    // The reference form of dynamic_cast throws if the window is not a PrintStatsDialog.
    auto& d = dynamic_cast<PrintStatsDialog&>(f.app->windows.reach(win::StatsPrint));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    {
        // While this scope is alive a platform box counts as open, and deactivation then leaves
        // the dialog loaded.
        DialogState::Scope box(f.app->platform.dialogs());
        d.Form_Deactivate();
    }
    EXPECT_TRUE(f.app->windows.isLoaded(win::StatsPrint));
    QWidget& main = f.app->windows.reach(win::Main);
    main.show();
    main.activateWindow();
    // Activating the main window is what unloads the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_FALSE(f.app->windows.isLoaded(win::StatsPrint));
}

// After its print dialog, cancelled or printed to a file, the dialog is never left open out of
// sight: where a window manager gave the main window the activation meanwhile, the dialog closes
// as it does for any other window; where the print dialog left no window active, the dialog has
// the keyboard again, and Escape closes it.
TEST_F(StatsPrintoutTest, AfterItsPrintDialogTheDialogClosesForTheWindowTakenOrHasTheKeyboard) {
    // The PDF written in the to-file runs must exist after the loops.
    QTemporaryDir dir;
    QWidget& main = f.app->windows.reach(win::Main);
    main.show();
    for (const bool toFile : {false, true}) {
        for (const bool mainTaken : {true, false}) {
            SCOPED_TRACE(std::string(toFile ? "to a file" : "cancelled") +
                         (mainTaken ? ", the main window active" : ", no window active"));
            ShowPrintStats(*f.app);
            WindowDriver d = f.ui(win::StatsPrint);
            d.window().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d.window()));
            // The callback runs while the print dialog is up. It stands a modal QDialog over the
            // Print Stats dialog and then either hands activation to the main window or hides,
            // leaving no window active.
            PrintExpectation& dialog = f.platform.expectPrintDialog().onShow([&] {
                // The print dialog comes and goes over the Print Stats dialog.
                QDialog print(&d.window());
                print.setModal(true);
                print.show();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&print));
                if (mainTaken) {
                    main.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
                } else {
                    print.hide();
                    // Processing events lets the hide take effect before the print dialog returns.
                    QCoreApplication::processEvents();
                }
            });
            if (toFile)
                dialog.toPdf(dir.filePath(QStringLiteral("stats.pdf")));
            else
                dialog.cancel();
            // Alt+P: the button clicks a moment later, as a click shows itself.
            const int shown = f.platform.printDialogs();
            // Waiting on the dialog count, rather than checking at once, covers the click arriving
            // after the key press.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.platform.printDialogs() > shown; }));
            WindowDriver::flush();
            // Fails if the armed print dialog expectation was not used.
            f.platform.verify();
            if (mainTaken) {
                EXPECT_FALSE(d.isOpen());
                bool listed = false;
                // Looks for any top-level window still titled Print Stats.
                for (QWindow* w : QGuiApplication::topLevelWindows()) listed |= w->title() == "Print Stats";
                EXPECT_FALSE(listed) << "a screen reader would still list it";
                continue;
            }
            ASSERT_TRUE(d.isOpen());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d.window()));
            // Escape goes to whatever has focus, so it closes the dialog only if the dialog really
            // has the keyboard again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(d.isOpen());
        }
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("stats.pdf"))));
}

// ---- On paper ----

TEST_F(StatsPrintoutTest, EachPrintoutAsPdfHoldsItsTitle) {
    // The PDFs are read back with pdftotext; without it the test is skipped rather than failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    setPlayers(25);
    screen().noteText = QString("Long note text ").repeated(40);
    // A pages value of 0 leaves the page count unchecked.
    struct Run {
        const char* file;
        std::function<void()> print;
        const char* title;
        int pages;
    };
    // Read back from the PDF, the titles have single blanks where the printouts have two.
    const Run runs[] = {
        {"stats.pdf", [&] { PrintGameStats(*f.app, owner()); },
         "Batting Stats for Saints at Hawks Jun. 05, 2001 at 7:00 PM", 0},
        {"sheet.pdf", [&] { PrintBlankWorksheet(*f.app, owner()); },
         "Batting Stats for Saints at Hawks Jun. 05, 2001 at 7:00 PM", 1},
        {"defs.pdf", [&] { PrintStatDefinitions(*f.app, owner(), DefinitionsOwner::MainWindow); }, "STAT DEFINITIONS",
         0},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.file);
        f.platform.expectPrintDialog().toPdf(dir.filePath(run.file));
        run.print();
        const QStringList lines = test::pdfLines(dir.filePath(run.file));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1], run.title);
        if (run.pages) {
            EXPECT_EQ(test::pdfPages(dir.filePath(run.file)).size(), std::size_t(run.pages));
            // The worksheet must fit all 25 players on its one page.
            EXPECT_TRUE(lines.join('\n').contains("25 First25 Last25")) << "the whole sheet on its one page";
        }
    }
}

}  // namespace
}  // namespace kv
