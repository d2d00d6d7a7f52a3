/*
 * Compares StatsPage's bytes with pages built line by line from helpers, for a one-game offensive
 * page and a defensive page of filtered totals. Further tests cover the single-byte encoding of an
 * accented game name, win-percent rounding and the cleaning of page names. onePlayerGame gives the
 * base input that each test alters. pageLines splits the output on CRLF, pageTop, lineScore,
 * headRow and row build the expected blocks in page order, and expectLines reports the first line
 * that differs.
 */
#include "reports/stats_page.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kv {
namespace {

// The offensive definitions exactly as the page writes them, one entry per output line, wrapped
// lines included.
const char* const kOffensiveDefinitions[] = {
    R"(<p><b><font size=-1>Batting Average(Bavg)</font></b>)",
    R"(<br><font size=-1>Number of Hits / Number of At Bats</font>)",
    R"(<br><font size=-1>Batting Averages are automatically calculated by Korvane)",
    R"(2000.</font>)",
    R"(<p><b><font size=-1>At bat(ab)</font></b>)",
    R"(<br><font size=-1>An At bat is counted when a player gets a hit, strikes)",
    R"(out, bats out, gets to first base by an error or fielder s choice.</font>)",
    R"(<br><font size=-1>It does not include sacrifices, walks or Hit By Pitch.</font>)",
    R"(<br><font size=-1>At Bats are automatically calculated by Korvane 2000.</font>)",
    R"(<p><b><font size=-1>Hits (hit)</font></b>)",
    R"(<br><font size=-1>When the batter reaches a base safely after hitting the)",
    R"(ball.</font>)",
    R"(<br><font size=-1>Hits are automatically calculated by Korvane 2000.</font>)",
    R"(<p><b><font size=-1>Strike Outs (so)</font></b>)",
    R"(<br><font size=-1>Player does not make contact with the ball on his third)",
    R"(strike.</font>)",
    R"(<p><b><font size=-1>Other Outs (oo)</font></b>)",
    R"(<br><font size=-1>Player does not get to first base because he popped out)",
    R"(or grounded out and did not advance a base runner.</font>)",
    R"(<p><b><font size=-1>Sacrifice (sac)</font></b>)",
    R"(<br><font size=-1>Player bunts or pops out but advances a base runner.</font>)",
    R"(<p><b><font size=-1>Walk(bb) Hit-by-Pitch(hp) Hit by Pitch (hp)</font></b>)",
    R"(<p><b><font size=-1>Base Other(bo)</font></b>)",
    R"(<br><font size=-1>Player gets to first base on error or fielder s choice.</font>)",
    R"(<p><b><font size=-1>Single(1b) Double(2b) Triple(3b) Home Run(hr) Stolen)",
    R"(base(sb) Double (2b) Triple (3b) Home Run(hr) Stolen base(sb)</font></b>)",
    R"(<br><b><font size=-1>Triple (3b) Home Run(hr) Stolen base(sb)</font></b>)",
    R"(<p><b><font size=-1>Runs (Runs)</font></b>)",
    R"(<br><font size=-1>Player crosses home plate safely and scores a run</font>)",
    R"(<p><b><font size=-1>Runs Batted in (rbi)</font></b>)",
    R"(<br><font size=-1>Player hits the ball and scores a base runner</font>)",
    R"(<p><b><font size=-1>Slugging Average / Percent (slg)</font></b>)",
    R"(<br><font size=-1>Number of (Singles + [2 x Doubles] +[ 3 x Triples] +)",
    R"([4 x Home Runs]) / At Bats</font>)",
    R"(<br><font size=-1>Slugging Averages are automatically calculated by Korvane)",
    R"(2000.</font>)",
    R"(<p><b><font size=-1>On Base Average/Percentage (oba)</font></b>)",
    R"(<br><font size=-1>(Hits + Walks + Hit-By-Pitch )/(At Bats + Walks + Hit-By-Pitch)",
    R"(+ Sac)</font>)",
    R"(<br><font size=-1>On Base Averages are automatically calculated by Korvane)",
    R"(2000.</font>)",
};
const char* const kDefensiveDefinitions[] = {
    R"(<p><b><font size=-1>PutOut(po) Assist(asi) Error(Err)</font></b>)",
    R"(<p><b><font size=-1>Chances (chs)</font></b>)",
    R"(<br><font size=-1>putouts + assists + errors</font>)",
    R"(<br><font size=-1>Chances are automatically calculated by Korvane 2000.</font>)",
    R"(<p><b><font size=-1>Fielding Average / Percent (flda)</font></b>)",
    R"(<br><font size=-1>(putouts + assists) / chances</font>)",
    R"(<br><font size=-1>Fielding Averages are automatically calculated by Korvane)",
    R"(2000.</font>)",
    R"(<p><b><font size=-1>Innings Pitched(ip)   Hits(hits)   Walk(bb)   Strike Out(so)</font></b>)",
    R"(<p><b><font size=-1>Earned Run (er)</font></b>)",
    R"(<br><font size=-1>The number of runners that score without an error.</font>)",
    R"(<p><b><font size=-1>Earned Run Average (era)</font></b>)",
    R"(<br><font size=-1>(earned runs x innings in a game ) / innings pitched)",
    R"(= earned run average</font>)",
    R"(<br><font size=-1>Earned Run Averages are automatically calculated by Korvane)",
    R"(2000.</font>)",
    R"(<p><b><font size=-1>Win(W) Loss(L) Save(S)</font></b>)",
};

// Turns a range of these arrays into lines, reading each as Latin-1.
QStringList definitions(const char* const* begin, const char* const* end) {
    QStringList out;
    for (auto p = begin; p != end; ++p) out << QString::fromLatin1(*p);
    return out;
}

// One player and the totals row; the cells hold what a grid shows, blanks and all.
StatsPageInput onePlayerGame() {
    StatsPageInput in;
    // The padding shows what is trimmed: the team and home names come out as "Saints" and the away
    // name as "Hawks", while the game text keeps its trailing blank in the heading and title.
    in.teamName = "  Saints  ";
    in.gameText = "Saints at Hawks ";
    in.gameDate = "Jun. 05, 2001";
    in.gameTime = " 7:00 PM";
    in.homeName = " Saints";
    in.awayName = "Hawks ";
    // Only the first inning holds a run, padded; every blank score cell becomes "-" in the line
    // score.
    for (std::size_t k = 0; k < 13; ++k) in.homeCells[k] = k == 0 ? " 2 " : "";
    // The eleventh away cell, under R, holds 4.
    in.awayCells[10] = "4";
    StatsPageInput::Row player;
    player.name = "Al  Bo";
    player.cells[0] = "333";  // t13
    player.cells[1] = "3";
    // The leading blank is dropped on the page, so the hits cell shows "1".
    player.cells[2] = " 1";
    player.cells[18] = "1";
    player.cells[16] = "1.333";
    StatsPageInput::Row totals;
    totals.name = "TOTALS";  // every cell blank
    in.rows = {player, totals};
    in.homePageUrl = "https://example.org/";
    in.homePageHost = "example.org";
    // Written verbatim after the "Created by" link.
    in.written = "6/5/2001 9:15:00 PM";
    return in;
}

QStringList pageLines(const QByteArray& page) {
    // Every line, the last included, must end in CRLF; removeLast drops the empty piece after the
    // final one.
    EXPECT_TRUE(page.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(page).split("\r\n");
    lines.removeLast();
    // No bare CR or LF may hide inside a line.
    for (const QString& l : lines) EXPECT_FALSE(l.contains(u'\n') || l.contains(u'\r'));
    return lines;
}

// The title arrives wrapped in quotes, and the team name is trimmed in the centred header.
QStringList pageTop(const QString& title, const QString& titleCell) {
    return {
        R"(<!doctype htm public"-//w3c//dtd htm 4.0 transitional//en">)",
        "<htm>",
        "<head>",
        R"(<body text="#000000"bgcolor="#CCCCCC"link="#0000EE" vlink="#551A8B" alink="#FF0000">)",
        "<center><b><font size=+2>Saints</font></b></center>",
        "<title>\"" + title + "\"</title>",
        "</head>",
        "<body>",
        R"(<center><table BORDER=0 COLS=1 WIDTH="100%">)",
        titleCell,
        "</tr>",
        "</table></center>",
        "<br>",
        R"(<center><table BORDER=0 COLS=1 WIDTH="100%">)",
        R"(<td ALIGN=CENTER><b>Created by <a href="https://example.org/"target="_blank">Korvane for Baseball (example.org) </a>6/5/2001 9:15:00 PM</b></td>)",
        "</table></center>",
    };
}

QStringList lineScore(const QString& theirName) {
    QStringList l{"<br>", R"(<center><table BORDER=1 CELLSPACING=0 CELLPADDING=0  WIDTH="90%" >)", "<tr>",
                  "<td ALIGN=CENTER></td>"};
    // Nine innings, then X, R, H and E: thirteen columns after the empty corner cell.
    for (const char* h : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "X", "R", "H", "E"})
        l << QStringLiteral("<td ALIGN=CENTER><b>%1<b></td>").arg(h);
    // The home row's first inning shows " 2 " trimmed to "2".
    l << "</tr>"
      << "<td><b>Saints<b></td>"
      << "<td ALIGN=CENTER>2</td>";
    for (int k = 2; k <= 13; ++k) l << "<td ALIGN=CENTER>-</td>";
    l << "</tr>"
      << "</tr>"
      << "<td><b>" + theirName + "<b></td>";
    // k is 11 for the R column, where the away side's 4 sits.
    for (int k = 1; k <= 13; ++k) l << (k == 11 ? "<td ALIGN=CENTER>4</td>" : "<td ALIGN=CENTER>-</td>");
    // An empty 60% table follows, then the opening of the stats table.
    l << "</table></center>"
      << "<br>"
      << R"(<center><table BORDER=1  WIDTH="60%" >)"
      << "<tr>"
      << "</tr>"
      << "</table></center>"
      << "<br>"
      << R"(<center><table BORDER =1 CELLSPACING=0 CELLPADDING=0  WIDTH="100%">)";
    return l;
}

QStringList headRow(const QStringList& heads) {
    QStringList l{"<tr>"};
    for (const QString& h : heads) l << "<td ALIGN=CENTER><b>" + h + "<b></td>";
    l << "</tr>";
    return l;
}

QStringList row(const QString& name, const QStringList& cells) {
    QStringList l{"<tr>", "<td>" + name + "</td>"};
    for (const QString& c : cells) l << "<td ALIGN=CENTER>" + c + "</td>";
    l << "</tr>";
    return l;
}

void expectLines(const QStringList& actual, const QStringList& expected) {
    // The ASSERT stops at the first differing line and reports it counting from 1; the size check
    // then catches a page that matches but is longer or shorter.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(StatsPage, OneGameOffensivePageLineByLine) {
    const StatsPageInput in = onePlayerGame();
    const QStringList heads{"Player", "Bavg", "ab", "hits", "so", "oo",   "sac", "bb",  "hp", "bo",
                            "1b",     "2b",   "3b", "hr",   "sb", "runs", "rbi", "slg", "oba"};
    // The title holds the cleaned name, with three blanks after the game text counting its own
    // trailing one; the heading keeps the game text, date and time as given.
    QStringList expected = pageTop("Saints at Hawks   Jun 05 2001 700 PM",
                                   "<td ALIGN=CENTER><b><font size=+1>Offensive stats for Saints at Hawks   Jun. 05, "
                                   "2001, 7:00 PM</font></b></td>");
    // The head row comes both before and after the rows. A totals row with every cell blank shows
    // "." under Bavg and "-" elsewhere.
    expected << lineScore("Hawks") << headRow(heads)
             << row("Al  Bo",
                    {"333", "3", "1", "-", "-", "-", "-", "1", "-", "-", "-", "-", "-", "-", "-", "-", "1.333", "-"})
             << row("TOTALS", QStringList{"."} + QStringList(17, "-")) << headRow(heads) << "</table></center>"
             << "<p><b><font size=+1>Definitions:</font></b>"
             << definitions(std::begin(kOffensiveDefinitions), std::end(kOffensiveDefinitions)) << "</body>"
             << "</htm>";
    expectLines(pageLines(StatsPage(in)), expected);
}

TEST(StatsPage, FilteredTotalsDefensivePageLineByLine) {
    StatsPageInput in = onePlayerGame();
    in.offensive = false;
    in.filteredTotals = true;
    // Trimmed in the heading; the title also drops ':' and '.'.
    in.filterDescription = " All games: 2001. ";
    in.wins = 2;
    in.losses = 1;
    in.rows[0].cells[2] = "4";   // put outs
    in.rows[0].cells[12] = "";   // era blank
    in.rows[0].cells[14] = "1";  // wins
    const QStringList heads{"Player", "Fielding", "po", "asi", "err", "chs", "flda", "Pitching", "ip",
                            "hits",   "bb",       "so", "er",  "era", "W",   "L",    "S"};
    QStringList expected = pageTop(
        "All games 2001", "<td ALIGN=CENTER><b><font size=+1>Defensive stats for All games: 2001.</font></b></td>");
    // 2 wins out of 3 games gives 667. Filtered totals put this record before the line score and
    // name the other side "Other Teams".
    expected << "<br>"
             << R"(<center><table BORDER=0  WIDTH="60%" >)"
             << "<tr>"
             << "<td ALIGN=CENTER><font size=+1>Wins 2</font></td>"
             << "<td ALIGN=CENTER><font size=+1>Losses 1</font></td>"
             << "<td ALIGN=CENTER><font size=+1>Ties 0</font></td>"
             << "<td ALIGN=CENTER><font size=+1>Win%  667</font></td>"
             << "</table></center>";
    // The empty cells under "Fielding" and "Pitching" are never "-".
    expected << lineScore("Other Teams") << headRow(heads)
             << row("Al  Bo", {"", "4", "-", "-", "-", "-", "", "-", "-", "-", "-", "-", "-", "1", "-", "1.333"})
             << row("TOTALS", {"", "-", "-", "-", "-", "-", "", "-", "-", "-", "-", "-", "-", "-", "-", "-"})
             << headRow(heads) << "</table></center>"
             << "<p><b><font size=+1>Definitions:</font></b>"
             << definitions(std::begin(kDefensiveDefinitions), std::end(kDefensiveDefinitions)) << "</body>"
             << "</htm>";
    expectLines(pageLines(StatsPage(in)), expected);
}

TEST(StatsPage, WindowsCodePageAndUntrimmedGameText) {
    StatsPageInput in = onePlayerGame();
    // é is written as the single byte 0xE9 in the heading and dropped from the title, where the
    // blank before it survives beside the two joining blanks.
    in.gameText = QString::fromUtf8("Saints at Hawks é");
    const QByteArray page = StatsPage(in);
    EXPECT_TRUE(page.contains("Offensive stats for Saints at Hawks \xE9  Jun. 05, 2001, 7:00 PM"));
    EXPECT_TRUE(page.contains("<title>\"Saints at Hawks   Jun 05 2001 700 PM\"</title>"));
}

TEST(StatsPage, WinPercentRoundsLikeTheGridAverages) {
    struct Case {
        qint16 w, l, t;
        const char* expected;
    };
    // Win% is wins over all games, ties included, in thousandths without the point. 1-15 gives
    // 0.0625, rounded up to 063; 1-0-7 gives 1/8, so 125; 3-0 gives 1000; no games gives an empty
    // string.
    const Case cases[] = {{2, 1, 0, "667"}, {1, 1, 0, "500"}, {1, 15, 0, "063"}, {3, 0, 0, "1000"},
                          {0, 4, 1, "000"}, {0, 0, 0, ""},    {1, 2, 0, "333"},  {1, 0, 7, "125"}};
    for (const Case& c : cases)
        EXPECT_EQ(StatsWinPercent(c.w, c.l, c.t), QLatin1String(c.expected)) << c.w << "-" << c.l << "-" << c.t;

    StatsPageInput in = onePlayerGame();
    in.filteredTotals = true;
    // onePlayerGame sets no record, so the Win% cell is blank, as for 0-0-0.
    EXPECT_TRUE(StatsPage(in).contains("<td ALIGN=CENTER><font size=+1>Win%  </font></td>\r\n"));
}

TEST(StatsPage, PageNameKeepsLettersDigitsBlanksAndHyphens) {
    // Dots, commas and colons go; the double blank stays.
    EXPECT_EQ(StatsPageName("Hawks at Owls  Jun. 05, 2001 7:00 PM"), "Hawks at Owls  Jun 05 2001 700 PM");
    // Hyphens stay, including the spaced one, while ':' and '/' go.
    EXPECT_EQ(StatsPageName("Regular-games: 5/1/01 - 6/1/01"), "Regular-games 5101 - 6101");
    // é is dropped along with the punctuation, leaving an empty name.
    EXPECT_EQ(StatsPageName(QString::fromUtf8("./:,é'")), "");
    StatsPageInput in = onePlayerGame();
    in.gameText = "..";
    in.gameDate = ",";
    in.gameTime = ":";
    // '..', ',' and ':' all vanish, leaving the two blanks after the game text and the one before
    // the time.
    EXPECT_EQ(StatsPageName(StatsPageSource(in)), "   ");
    in.filteredTotals = true;
    in.filterDescription = "  ?!  ";
    // For filtered totals the source is the trimmed filter description, with its punctuation kept.
    EXPECT_EQ(StatsPageSource(in), "?!");
    // Cleaning "?!" leaves nothing, so the title is an empty pair of quotes.
    EXPECT_TRUE(StatsPage(in).contains("<title>\"\"</title>\r\n"));
}

}  // namespace
}  // namespace kv
