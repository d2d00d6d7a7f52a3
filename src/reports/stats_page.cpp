/*
 * Builds the Stats Manager's web page from a StatsPageInput as one Windows-1252 byte block. The
 * page has a title block, a creation line, a wins/losses/ties row for filtered totals only, the
 * line score table, the stat grid with its head row above and below the rows, and the fixed
 * definition paragraphs of the chosen view. Lines collects each piece with CR LF and encodes the
 * whole text once at the end. StatsPageSource and StatsPageName give the text the page title is
 * made from, and StatsWinPercent formats the record cell.
 */
#include "reports/stats_page.h"

#include "teamdata/numbers.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// A double quote character spliced around attribute values such as "100%" and the colours.
const QString kQ = QStringLiteral("\"");

// 19 heads: "Player" over the name cell, then one per entry of kOffensiveCells (18), in the same
// order. Column 18 ("bb") sits between 6 and 7, and 13 is never shown.
constexpr const char* kOffensiveHeads[] = {"Player", "Bavg", "ab", "hits", "so", "oo",   "sac", "bb",  "hp", "bo",
                                           "1b",     "2b",   "3b", "hr",   "sb", "runs", "rbi", "slg", "oba"};
// Grid columns after the name cell: 0 is t13, n is Tn.
constexpr int kOffensiveCells[] = {0, 1, 2, 3, 4, 5, 6, 18, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
// 17 heads against 16 cell entries plus the name cell. "Fielding" and "Pitching" head the -1
// entries, and t13, T1, T17 and T18 have no column in this view.
constexpr const char* kDefensiveHeads[] = {"Player", "Fielding", "po", "asi", "err", "chs", "flda", "Pitching", "ip",
                                           "hits",   "bb",       "so", "er",  "era", "W",   "L",    "S"};
// -1: the always empty cell under "Fielding" and "Pitching".
constexpr int kDefensiveCells[] = {-1, 2, 3, 4, 5, 6, -1, 7, 8, 9, 10, 11, 12, 14, 15, 16};

// Each entry is written as its own output line. A sentence split over two entries still reads as
// one, because the CR LF between them is only whitespace inside HTML text.
constexpr const char* kOffensiveDefinitions[] = {
    "<p><b><font size=-1>Batting Average(Bavg)</font></b>",
    "<br><font size=-1>Number of Hits / Number of At Bats</font>",
    "<br><font size=-1>Batting Averages are automatically calculated by Korvane",
    "2000.</font>",
    "<p><b><font size=-1>At bat(ab)</font></b>",
    "<br><font size=-1>An At bat is counted when a player gets a hit, strikes",
    "out, bats out, gets to first base by an error or fielder s choice.</font>",
    "<br><font size=-1>It does not include sacrifices, walks or Hit By Pitch.</font>",
    "<br><font size=-1>At Bats are automatically calculated by Korvane 2000.</font>",
    "<p><b><font size=-1>Hits (hit)</font></b>",
    "<br><font size=-1>When the batter reaches a base safely after hitting the",
    "ball.</font>",
    "<br><font size=-1>Hits are automatically calculated by Korvane 2000.</font>",
    "<p><b><font size=-1>Strike Outs (so)</font></b>",
    "<br><font size=-1>Player does not make contact with the ball on his third",
    "strike.</font>",
    "<p><b><font size=-1>Other Outs (oo)</font></b>",
    "<br><font size=-1>Player does not get to first base because he popped out",
    "or grounded out and did not advance a base runner.</font>",
    "<p><b><font size=-1>Sacrifice (sac)</font></b>",
    "<br><font size=-1>Player bunts or pops out but advances a base runner.</font>",
    "<p><b><font size=-1>Walk(bb) Hit-by-Pitch(hp) Hit by Pitch (hp)</font></b>",
    "<p><b><font size=-1>Base Other(bo)</font></b>",
    "<br><font size=-1>Player gets to first base on error or fielder s choice.</font>",
    "<p><b><font size=-1>Single(1b) Double(2b) Triple(3b) Home Run(hr) Stolen",
    "base(sb) Double (2b) Triple (3b) Home Run(hr) Stolen base(sb)</font></b>",
    "<br><b><font size=-1>Triple (3b) Home Run(hr) Stolen base(sb)</font></b>",
    "<p><b><font size=-1>Runs (Runs)</font></b>",
    "<br><font size=-1>Player crosses home plate safely and scores a run</font>",
    "<p><b><font size=-1>Runs Batted in (rbi)</font></b>",
    "<br><font size=-1>Player hits the ball and scores a base runner</font>",
    "<p><b><font size=-1>Slugging Average / Percent (slg)</font></b>",
    "<br><font size=-1>Number of (Singles + [2 x Doubles] +[ 3 x Triples] +",
    "[4 x Home Runs]) / At Bats</font>",
    "<br><font size=-1>Slugging Averages are automatically calculated by Korvane",
    "2000.</font>",
    "<p><b><font size=-1>On Base Average/Percentage (oba)</font></b>",
    "<br><font size=-1>(Hits + Walks + Hit-By-Pitch )/(At Bats + Walks + Hit-By-Pitch",
    "+ Sac)</font>",
    "<br><font size=-1>On Base Averages are automatically calculated by Korvane",
    "2000.</font>",
};

// The defensive view's paragraphs, written one entry per line in the same way.
constexpr const char* kDefensiveDefinitions[] = {
    "<p><b><font size=-1>PutOut(po) Assist(asi) Error(Err)</font></b>",
    "<p><b><font size=-1>Chances (chs)</font></b>",
    "<br><font size=-1>putouts + assists + errors</font>",
    "<br><font size=-1>Chances are automatically calculated by Korvane 2000.</font>",
    "<p><b><font size=-1>Fielding Average / Percent (flda)</font></b>",
    "<br><font size=-1>(putouts + assists) / chances</font>",
    "<br><font size=-1>Fielding Averages are automatically calculated by Korvane",
    "2000.</font>",
    "<p><b><font size=-1>Innings Pitched(ip)   Hits(hits)   Walk(bb)   Strike Out(so)</font></b>",
    "<p><b><font size=-1>Earned Run (er)</font></b>",
    "<br><font size=-1>The number of runners that score without an error.</font>",
    "<p><b><font size=-1>Earned Run Average (era)</font></b>",
    "<br><font size=-1>(earned runs x innings in a game ) / innings pitched",
    "= earned run average</font>",
    "<br><font size=-1>Earned Run Averages are automatically calculated by Korvane",
    "2000.</font>",
    "<p><b><font size=-1>Win(W) Loss(L) Save(S)</font></b>",
};

// Accumulates the page as one QString. Each call appends the text and CR LF, and bytes() converts
// everything in one pass.
class Lines {
public:
    void operator()(const QString& text) {
        out_ += text;
        out_ += QLatin1String("\r\n");
    }
    // Constant markup is read as Latin-1. Expressions such as "<tr>" + kQ already become QString
    // and take the overload above.
    void operator()(const char* text) { (*this)(QLatin1String(text)); }
    void reserve(qsizetype n) { out_.reserve(n); }
    QByteArray bytes() const { return toCp1252(out_); }

private:
    QString out_;
};

// An empty cell becomes "-" so the printed table never shows a blank value cell.
QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

QString centred(const QString& cell) { return QStringLiteral("<td ALIGN=CENTER>") + cell + QStringLiteral("</td>"); }
// A centred bold head cell, used for the line score heads and both stat grid head rows.
QString head(const QString& h) { return QStringLiteral("<td ALIGN=CENTER><b>") + h + QStringLiteral("<b></td>"); }

// Writes one table row holding the heads in array order. StatsPage calls it through its heads
// lambda before and after the data rows.
template <std::size_t N>
void headRow(Lines& line, const char* const (&heads)[N]) {
    line("<tr>");
    for (const char* h : heads) line(head(QLatin1String(h)));
    line("</tr>");
}

}  // namespace

// gameText is used untrimmed, while date and time are trimmed. For example, gameText "G1", date "
// D " and time "T" give "G1  D T".
QString StatsPageSource(const StatsPageInput& in) {
    if (in.filteredTotals) return trimBlanks(in.filterDescription);
    return in.gameText + QStringLiteral("  ") + trimBlanks(in.gameDate) + u' ' + trimBlanks(in.gameTime);
}

// Anything else, including punctuation and non-ASCII letters, is dropped. For example, "Home vs.
// Away #2" gives "Home vs Away 2". A source with none of these characters gives an empty name.
QString StatsPageName(const QString& source) {
    QString kept;
    kept.reserve(source.size());
    for (QChar c : source) {
        const char16_t u = c.unicode();
        if (u == u'-' || u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            kept += c;
    }
    return kept;
}

// The sum is taken in int, so three large qint16 counts cannot overflow it. Ties count as games
// but not as wins. With no games the cell is empty rather than a division by zero.
QString StatsWinPercent(qint16 wins, qint16 losses, qint16 ties) {
    const int games = int(wins) + losses + ties;
    if (games == 0) return {};
    // Field width 3 with '0' fill pads a value below 100 with leading zeros, so 50 is written as
    // "050".
    return QStringLiteral("%1").arg(thousandthsValue(double(wins) / games), 3, 10, QLatin1Char('0'));
}

QByteArray StatsPage(const StatsPageInput& in) {
    Lines line;
    // The 8192 characters cover the fixed parts and each row is estimated at 700. This is only a
    // reserve; the string still grows if a page needs more.
    line.reserve(8192 + static_cast<qsizetype>(in.rows.size()) * 700);
    // Opening of the full-width, borderless one-cell table used by both the heading banner and the
    // creation banner.
    const QString tableTop = QStringLiteral("<center><table BORDER=0 COLS=1 WIDTH=") + kQ + QStringLiteral("100%") +
                             kQ + QStringLiteral(">");
    line("<!doctype htm public" + kQ + "-//w3c//dtd htm 4.0 transitional//en" + kQ + ">");
    line("<htm>");
    line("<head>");
    line("<body text=" + kQ + "#000000" + kQ + "bgcolor=" + kQ + "#CCCCCC" + kQ + "link=" + kQ + "#0000EE" + kQ +
         " vlink=" + kQ + "#551A8B" + kQ + " alink=" + kQ + "#FF0000" + kQ + ">");
    line("<center><b><font size=+2>" + trimBlanks(in.teamName) + "</font></b></center>");
    line("<title>" + kQ + StatsPageName(StatsPageSource(in)) + kQ + "</title>");
    line("</head>");
    line("<body>");
    line(tableTop);
    // The totals heading uses the trimmed filter description. A game heading puts ", " between
    // date and time, where StatsPageSource uses a single blank.
    const QString opening = in.offensive ? QStringLiteral("<td ALIGN=CENTER><b><font size=+1>Offensive stats for ")
                                         : QStringLiteral("<td ALIGN=CENTER><b><font size=+1>Defensive stats for ");
    if (in.filteredTotals)
        line(opening + trimBlanks(in.filterDescription) + "</font></b></td>");
    else
        line(opening + in.gameText + "  " + trimBlanks(in.gameDate) + ", " + trimBlanks(in.gameTime) +
             "</font></b></td>");
    line("</tr>");
    line("</table></center>");
    line("<br>");
    line(tableTop);
    // in.written is empty until SaveStatsHtml fills it just before the page is built.
    line("<td ALIGN=CENTER><b>Created by <a href=" + kQ + in.homePageUrl + kQ + "target=" + kQ + "_blank" + kQ +
         ">Korvane for Baseball (" + in.homePageHost + ") </a>" + in.written + "</b></td>");
    line("</table></center>");
    // ReadStatsPage reads wins, losses and ties only for filtered totals, so this row appears only
    // then.
    if (in.filteredTotals) {
        line("<br>");
        line("<center><table BORDER=0  WIDTH=" + kQ + "60%" + kQ + " >");
        line("<tr>");
        const auto cell = [&](const char* label, const QString& value) {
            line(QStringLiteral("<td ALIGN=CENTER><font size=+1>") + QLatin1String(label) + value +
                 QStringLiteral("</font></td>"));
        };
        cell("Wins ", QString::number(in.wins));
        cell("Losses ", QString::number(in.losses));
        cell("Ties ", QString::number(in.ties));
        cell("Win%  ", StatsWinPercent(in.wins, in.losses, in.ties));
        line("</table></center>");
    }
    line("<br>");
    // Line score table: a blank corner cell, 13 heads (innings 1 to 9, then X, R, H, E), and a
    // home row and an away row of 13 cells each. Blank cells become "-".
    line("<center><table BORDER=1 CELLSPACING=0 CELLPADDING=0  WIDTH=" + kQ + "90%" + kQ + " >");
    line("<tr>");
    line("<td ALIGN=CENTER></td>");
    for (const char* h : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "X", "R", "H", "E"})
        line(head(QLatin1String(h)));
    line("</tr>");
    line("<td><b>" + trimBlanks(in.homeName) + "<b></td>");
    for (const QString& c : in.homeCells) line(centred(orDash(trimBlanks(c))));
    line("</tr>");
    line("</tr>");
    // For filtered totals the second row is labelled "Other Teams" instead of the away name.
    line("<td><b>" + (in.filteredTotals ? QStringLiteral("Other Teams") : trimBlanks(in.awayName)) + "<b></td>");
    for (const QString& c : in.awayCells) line(centred(orDash(trimBlanks(c))));
    line("</table></center>");
    line("<br>");
    line("<center><table BORDER=1  WIDTH=" + kQ + "60%" + kQ + " >");
    line("<tr>");
    line("</tr>");
    line("</table></center>");
    line("<br>");
    line("<center><table BORDER =1 CELLSPACING=0 CELLPADDING=0  WIDTH=" + kQ + "100%" + kQ + ">");
    // Picks the head row for the view. It is called once above the rows and once below them.
    const auto heads = [&] {
        if (in.offensive)
            headRow(line, kOffensiveHeads);
        else
            headRow(line, kDefensiveHeads);
    };
    heads();
    // Player rows in order, with the totals row last, as ReadStatsPage builds them.
    for (const StatsPageInput::Row& row : in.rows) {
        line("<tr>");
        line("<td>" + trimBlanks(row.name) + "</td>");
        if (in.offensive) {
            for (int c : kOffensiveCells) {
                const QString text = trimBlanks(row.cells[static_cast<std::size_t>(c)]);
                // An empty t13 cell (the batting average) shows ".", while any other empty
                // offensive cell shows "-".
                line(centred(text.isEmpty() ? QString(c == 0 ? "." : "-") : text));
            }
        } else {
            for (int c : kDefensiveCells)
                line(centred(c < 0 ? QString() : orDash(trimBlanks(row.cells[static_cast<std::size_t>(c)]))));
        }
        line("</tr>");
    }
    heads();
    line("</table></center>");
    line("<p><b><font size=+1>Definitions:</font></b>");
    if (in.offensive)
        for (const char* d : kOffensiveDefinitions) line(d);
    else
        for (const char* d : kDefensiveDefinitions) line(d);
    line("</body>");
    line("</htm>");
    // The whole accumulated text is encoded to Windows-1252 only here.
    return line.bytes();
}

}  // namespace kv
