/*
 * Carries out the Stats Manager's report commands: saving and optionally mailing the stats web
 * page, and printing the game stats, a blank worksheet and the stat definitions. ReadStatsPage
 * copies the screen's current view into a StatsPageInput. SaveStatsHtml builds the page only
 * inside the save callback, and StatsPageCommand depends on it having set LastHtmlFile before it
 * opens the mail window. Each printout runs through RunPrintout with a job from statsJob. The game
 * stats squeeze their columns to fit the printable width, while the worksheet draws at fixed
 * places.
 */
#include "reports/stats_reports.h"

#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/print_surface.h"
#include "reports/stats_print_text.h"
#include "shell/app.h"
#include "shell/busy_pointer.h"
#include "shell/main_window.h"
#include "shell/print_frame.h"
#include "shell/report_viewer.h"
#include "stats/stats_screen.h"
#include "teamdata/dates.h"
#include "teamdata/numbers.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const QString kGameFilter = QStringLiteral("Game Filter");
const QString kNoStats = QStringLiteral("No Stats Selected");

// The web page detects totals by this text. The printed titles instead test whether combo index 0
// is chosen.
bool showsFilteredTotals(const StatsScreen& screen) { return trimBlanks(screen.gameText()) == kGameFilter; }

// For example, 0 gives "t13" and 5 gives "T5". This matches the cell numbering of the page's Row.
QString columnName(int c) { return c == 0 ? QStringLiteral("t13") : QStringLiteral("T%1").arg(c); }

bool fieldingView(const App& app) { return app.state.ManagerState == ManagerView::Fielding; }

StatsPrintTitleInput titleInput(const App& app, const StatsScreen& screen) {
    // The values are listed in the field order of StatsPrintTitleInput.
    return {fieldingView(app), screen.gameIndex() == 0, screen.gameText(),
            screen.gameDate(), screen.gameTime(),       screen.filterDescription()};
}

// The game stats printout: a column's head and value places, and its grid cell.
struct PrintColumn {
    double headX;
    double valueX;
    int cell;  // 0 is t13, n is Tn
};

// 18 columns, paired by index with kBattingHeads, in the same cell order as the web page. Only the
// first two columns have different head and value places.
constexpr PrintColumn kBattingColumns[] = {
    {2900, 3000, 0},  {3523, 3473, 1},  {3946, 3946, 2},  {4419, 4419, 3},    {4892, 4892, 4},    {5365, 5365, 5},
    {5838, 5838, 6},  {6311, 6311, 18}, {6784, 6784, 7},  {7257, 7257, 8},    {7730, 7730, 9},    {8203, 8203, 10},
    {8676, 8676, 11}, {9149, 9149, 12}, {9622, 9622, 14}, {10095, 10095, 15}, {10568, 10568, 16}, {11141, 11141, 17},
};
constexpr const char* kBattingHeads[] = {"Bavg", "ab", "hit", "so", "oo", "sac",  "bb",  "hp",  "bo",
                                         "1b",   "2b", "3b",  "hr", "sb", "runs", "rbi", "slg", "oba"};
// 14 columns paired by index with kFieldingHeads. T13 is skipped between era (12) and W (14).
constexpr PrintColumn kFieldingColumns[] = {
    {3946, 3946, 2},  {4419, 4419, 3},    {4892, 4892, 4},    {5365, 5365, 5},    {5838, 5838, 6},
    {6911, 6911, 7},  {7384, 7384, 8},    {7857, 7857, 9},    {8330, 8330, 10},   {8803, 8803, 11},
    {9276, 9276, 12}, {10222, 10222, 14}, {10695, 10695, 15}, {11168, 11168, 16},
};
constexpr const char* kFieldingHeads[] = {"po", "asi", "err", "chs", "flda", "ip", "hits",
                                          "bb", "so",  "er",  "era", "W",    "L",  "S"};

constexpr int kRuleDashes = 157;
constexpr double kNameX = 800;
// The game stats keep this far in from the right edge of the printable area, so the last column
// and the rules never run to the edge of the paper.
constexpr double kRightMargin = 360;

// Where the columns of the game stats go: their design places, drawn closer together about the
// first column as far as the last column's widest text needs to end inside the margin.
struct ColumnPlaces {
    double first = 0;
    double factor = 1;
    // For example, with first 2900 and factor 0.9, design x 11141 maps to 2900 + 8241 × 0.9 =
    // 10316.9, which rounds to 10317. With factor 1 every place is unchanged.
    double operator()(double designX) const { return std::round(first + (designX - first) * factor); }
};

ColumnPlaces columnPlaces(double first, double last, double lastWidth, double right) {
    // room is the span the first-to-last distance may take so that the last column's text still
    // ends at right. If that room is negative, the factor is 0 and every column collapses onto
    // first.
    const double room = right - lastWidth - first;
    if (last <= first || last - first <= room) return {first, 1};
    return {first, std::max(0.0, room) / (last - first)};
}

// Items along one line: each at its x, the line ended after the last. A text wider than its
// column (a season's total of seven digits) is printed whole, and the items after it move on by
// as much, a blank apart, rather than print over it.
template <class Texts>
void printAlong(PrintSurface& s, const Texts& items) {
    // Starts at 0, so the first item always stands at its own x.
    double free = 0;  // where the text printed last ends, a blank after it
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For example, if a value ending at 5000 is followed by a blank 50 wide, the next item is
        // moved from 4950 to 5050.
        s.setCurrentX(std::max(items[i].first, free));
        free = s.currentX() + s.textWidth(items[i].second) + s.textWidth(QStringLiteral(" "));
        // Only the last item ends the line. An empty list prints nothing and leaves the line open.
        if (i + 1 == items.size())
            s.print(items[i].second);
        else
            s.printStay(items[i].second);
    }
}

QString scorecardLabel(int n) {
    static const char* const kLetters[] = {"X", "R", "H", "E"};
    // n runs from 1 to 13: 1 to 9 print as numbers, 10 to 13 as X, R, H and E.
    return n <= 9 ? printedNumberText(n) : QLatin1String(kLetters[n - 10]);
}

// The FIELDING and PITCHING group labels get a line of their own. They go above the heads at the
// top (groupsFirst) and below them at the bottom, so the closing block mirrors the opening one.
// The batting view has no group labels.
void gameStatsHeads(PrintSurface& s, bool fielding, bool groupsFirst, const ColumnPlaces& place) {
    const auto groups = [&] {
        std::vector<std::pair<double, QString>> g{{place(4000), QStringLiteral("FIELDING")},
                                                  {place(7100), QStringLiteral("PITCHING")}};
        printAlong(s, g);
    };
    if (fielding && groupsFirst) groups();
    s.setBold(true);
    std::vector<std::pair<double, QString>> heads;
    if (fielding) {
        for (std::size_t k = 0; k < std::size(kFieldingColumns); ++k)
            heads.emplace_back(place(kFieldingColumns[k].headX), QLatin1String(kFieldingHeads[k]));
    } else {
        for (std::size_t k = 0; k < std::size(kBattingColumns); ++k)
            heads.emplace_back(place(kBattingColumns[k].headX), QLatin1String(kBattingHeads[k]));
    }
    printAlong(s, heads);
    s.setBold(false);
    if (fielding && !groupsFirst) groups();
}

// A dashed rule from the names to the right margin, at most its design length.
void printRule(PrintSurface& s) {
    const double dash = s.textWidth(QStringLiteral("-"));
    const double room = s.scaleWidth() - kRightMargin - kNameX;
    // With a dash width of zero the design count is used. Example: scaleWidth 12000 leaves 12000 −
    // 360 − 800 = 10840; at a dash 60 wide that is 180 dashes, capped at 157.
    const int dashes = dash > 0 ? std::min(kRuleDashes, static_cast<int>(room / dash)) : kRuleDashes;
    s.setCurrentX(kNameX);
    s.print(QString(std::max(0, dashes), QLatin1Char('-')));
}

// The game stats' cells, row by row, as printed: each row's texts in its columns' order.
std::vector<QStringList> gameStatsCells(const StatsScreen& screen, bool fielding, int rows) {
    // Screen rows are numbered from 1, and the last row is the totals. Each list follows its
    // column table's order, so drawGameStats can index the table and the list with the same k.
    std::vector<QStringList> cells(static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i) {
        QStringList& row = cells[static_cast<std::size_t>(i - 1)];
        if (fielding) {
            for (const PrintColumn& c : kFieldingColumns) row << trimBlanks(screen.cellText(columnName(c.cell), i));
        } else {
            for (const PrintColumn& c : kBattingColumns) {
                const QString text = trimBlanks(screen.cellText(columnName(c.cell), i));
                // Only the batting average (t13) goes through formatTextPattern with "000"; every
                // other cell is printed as trimmed.
                row << (c.cell == 0 ? formatTextPattern(text, QStringLiteral("000")) : text);
            }
        }
    }
    return cells;
}

// The places of this page's columns: the last one's head (bold) and every value it holds end
// inside the right margin.
template <std::size_t N>
ColumnPlaces gameStatsPlaces(PrintSurface& s, const PrintColumn (&columns)[N], const char* const (&heads)[N],
                             const std::vector<QStringList>& cells) {
    double first = columns[0].headX;
    // first is the smallest head or value x of any column; for batting that is 2900.
    for (const PrintColumn& c : columns) first = std::min({first, c.headX, c.valueX});
    const PrintColumn& last = columns[N - 1];
    s.setBold(true);
    double end = last.headX + s.textWidth(QLatin1String(heads[N - 1]));
    s.setBold(false);
    // The last column's end is the farther of its bold head and its widest value, so a long totals
    // value also pulls the columns in.
    for (const QStringList& row : cells) end = std::max(end, last.valueX + s.textWidth(row.last()));
    const double lastX = std::min(last.headX, last.valueX);
    return columnPlaces(first, lastX, end - lastX, s.scaleWidth() - kRightMargin);
}

void drawGameStats(App& app, StatsScreen& screen, PrintSurface& s) {
    const bool fielding = fieldingView(app);
    // One row per player plus the totals row.
    const int rows = app.state.PlayerCount + 1;
    s.setFontSize(12);
    s.print();
    s.setFontSize(10);
    s.setBold(false);
    // Cells are read before the places are worked out, because the places depend on the widest
    // value in the last column.
    const std::vector<QStringList> cells = gameStatsCells(screen, fielding, rows);
    const ColumnPlaces place = fielding ? gameStatsPlaces(s, kFieldingColumns, kFieldingHeads, cells)
                                        : gameStatsPlaces(s, kBattingColumns, kBattingHeads, cells);

    if (!fielding) {
        s.print();
        s.setCurrentX(kNameX);
        s.print(QStringLiteral("SCORECARD"));
        s.setFontSize(11);
        std::vector<std::pair<double, QString>> labels;
        for (int n = 1; n <= 13; ++n) labels.emplace_back(4000 + 500 * n, scorecardLabel(n));
        printAlong(s, labels);
        s.print();
        s.setFontSize(10);
        for (bool ours : {true, false}) {
            std::vector<std::pair<double, QString>> line{{kNameX, ours ? screen.homeName() : screen.awayName()}};
            for (int n = 1; n <= 13; ++n) line.emplace_back(4000 + 500 * n, screen.lineScoreCell(ours, n));
            printAlong(s, line);
        }
        printRule(s);
    }
    for (int i = 0; i < 3; ++i) s.print();

    gameStatsHeads(s, fielding, true, place);
    printRule(s);
    s.print();

    for (int i = 1; i <= rows; ++i) {
        // The rule is printed just before the totals row.
        if (i == rows) printRule(s);
        // A blank line goes before every even row, so after row 1 the rows stand in pairs: 2 and
        // 3, 4 and 5, and so on.
        if (i % 2 == 0) s.print();
        s.setBold(true);
        s.setCurrentX(kNameX);
        s.printStay(trimBlanks(screen.rowName(i)));
        s.setBold(false);
        const QStringList& row = cells[static_cast<std::size_t>(i - 1)];
        std::vector<std::pair<double, QString>> values;
        for (qsizetype k = 0; k < row.size(); ++k) {
            const PrintColumn& c = fielding ? kFieldingColumns[k] : kBattingColumns[k];
            values.emplace_back(place(c.valueX), row[k]);
        }
        printAlong(s, values);
    }
    printRule(s);
    gameStatsHeads(s, fielding, false, place);

    s.print();
    // About eleven average characters of the 10 point font, the same for every note line.
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The average width of the 52 letters times 11, rounded, gives the notes indent.
    const double indent = std::round(s.textWidth(alphabet) / alphabet.size() * 11);
    for (const QString& line : NoteLines(screen.notes())) {
        s.setCurrentX(indent);
        printWrapped(s, line);  // a line with no blank to break at goes on below, not past the edge
    }
}

constexpr const char* kWorksheetBattingHeads[] = {"so", "oo", "sac", "bb", "hp",   "bo", "1b",
                                                  "2b", "3b", "hr",  "sb", "runs", "rbi"};
constexpr const char* kWorksheetFieldingHeads[] = {"po", "asi", "err", "",  "ip", "hits",
                                                   "bb", "so",  "er",  "W", "L",  "S"};

// Head k stands at 3000 + (k + 2) × p. With batting's p of 554, "so" is at 4108. The empty
// fielding head leaves one column without a head.
void worksheetHeads(PrintSurface& s, bool fielding, int p) {
    s.setBold(true);
    std::vector<std::pair<double, QString>> heads;
    const auto add = [&](const auto& table) {
        for (std::size_t k = 0; k < std::size(table); ++k)
            heads.emplace_back(3000 + (static_cast<int>(k) + 2) * p, QLatin1String(table[k]));
    };
    if (fielding)
        add(kWorksheetFieldingHeads);
    else
        add(kWorksheetBattingHeads);
    printAlong(s, heads);
    s.setBold(false);
}

void drawWorksheet(App& app, StatsScreen& screen, PrintSurface& s) {
    const bool fielding = fieldingView(app);
    // The column pitch. The heads, the scorecard labels and the rule places below are all
    // multiples of it.
    const int p = fielding ? 600 : 554;
    // One form on one page: the rules stand at fixed places, so the text must not move on.
    s.setAutoNewPage(false);
    s.setFontSize(15);
    s.print();
    s.setFontSize(10);
    s.setBold(false);

    s.setCurrentX(1200);
    s.printStay(QStringLiteral("SCORECARD"));
    s.setFontSize(11);
    std::vector<std::pair<double, QString>> labels;
    for (int k = 1; k <= 13; ++k) labels.emplace_back(3100 + k * p, scorecardLabel(k));
    printAlong(s, labels);
    s.setFontSize(10);
    s.setCurrentX(1200);
    s.print(screen.homeName());
    s.print();
    // The away name is printed 100 units above the current line without ending it, and then the
    // line position is restored.
    const double y = std::round(s.currentY());
    s.setCurrentY(y - 100);
    s.setCurrentX(1200);
    s.printStay(screen.awayName());
    s.setCurrentY(y);
    s.print();
    s.print();

    worksheetHeads(s, fielding, p);
    s.print();
    const TeamState& st = app.state;
    for (int i = 1; i <= st.PlayerCount; ++i) {
        const PlayerRecord& r = st.Roster(i);
        s.setCurrentX(800);
        s.printStay(r.shown(PlayerRecord::JerseyNumber, NulTail::Cut, OuterBlanks::Keep));
        s.setCurrentX(1200);
        s.print(r.shown(PlayerRecord::FirstName) + QStringLiteral("  ") + r.shown(PlayerRecord::LastName));
        s.print();
    }
    worksheetHeads(s, fielding, p);

    const double right = fielding ? 11370 : 10767;
    // Scorecard box: three horizontals and a left edge from 1380 to 1980. The 14 verticals at 3000
    // + p − 50 + j × p fall 50 units left of the label places 3100 + k × p.
    for (double y0 : {1380.0, 1680.0, 1980.0}) s.line(1180, y0, right, y0);
    s.line(1180, 1380, 1180, 1980);
    for (int j = 0; j <= 13; ++j) {
        const double x = 3000 + p - 50 + j * p;
        s.line(x, 1380, x, 1980);
    }
    const double top = 2701;
    // Player grid: one 456-unit band per roster player, starting at 2701. There are PlayerCount +
    // 1 horizontal rules.
    const double bottom = top + 456.0 * st.PlayerCount;
    for (int r = 0; r <= st.PlayerCount; ++r) {
        const double yr = top + 456.0 * r;
        if (fielding) {
            // In the fielding form each horizontal breaks between 6000 and 6600.
            s.line(1180, yr, 6000, yr);
            s.line(6600, yr, 11380, yr);
        } else {
            s.line(1180, yr, 11330, yr);
        }
    }
    s.line(1180, top, 1180, bottom);
    // The fielding form draws 13 verticals. The batting form draws 14, shifted 50 units left.
    const int verticals = fielding ? 13 : 14;
    for (int j = 0; j < verticals; ++j) {
        const double x = 3000 + 2 * p + (fielding ? 0 : -50) + j * p;
        s.line(x, top, x, bottom);
    }
}

// The owner window, title and stats stamp shared by all four printouts. Callers may add more to
// the job, as PrintStatDefinitions does with titleSize.
PrintJob statsJob(QWidget* owner, const QString& title) {
    PrintJob job;
    job.owner = owner;
    job.title = title;
    job.stamp = printing::StampStats;
    return job;
}

}  // namespace

StatsPageInput ReadStatsPage(App& app, const StatsScreen& screen) {
    const TeamState& s = app.state;
    StatsPageInput in;
    // Any view other than Batting gives the defensive page.
    in.offensive = s.ManagerState == ManagerView::Batting;
    in.filteredTotals = showsFilteredTotals(screen);
    in.teamName = s.TeamName;
    in.gameText = screen.gameText();
    in.gameDate = screen.gameDate();
    in.gameTime = screen.gameTime();
    in.filterDescription = screen.filterDescription();
    in.homeName = screen.homeName();
    in.awayName = screen.awayName();
    for (int k = 1; k <= 13; ++k) {
        in.homeCells[static_cast<std::size_t>(k - 1)] = screen.lineScoreCell(true, k);
        in.awayCells[static_cast<std::size_t>(k - 1)] = screen.lineScoreCell(false, k);
    }
    if (in.filteredTotals) {
        in.wins = screen.wins();
        in.losses = screen.losses();
        in.ties = screen.ties();
    }
    // A negative player count is taken as zero, so there is always at least the totals row. Cell
    // 13 is never read and stays empty.
    const int rows = std::max<int>(0, s.PlayerCount) + 1;
    in.rows.resize(static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i) {
        StatsPageInput::Row& row = in.rows[static_cast<std::size_t>(i - 1)];
        row.name = screen.rowName(i);
        for (int c = 0; c <= 18; ++c)
            if (c != 13) row.cells[static_cast<std::size_t>(c)] = screen.cellText(columnName(c), i);
    }
    // The page shows both the full home page address and its host.
    const QUrl home(QString::fromLatin1(kHomePageUrl));
    in.homePageUrl = home.toString();
    in.homePageHost = home.host();
    return in;
}

bool SaveStatsHtml(App& app) {
    StatsScreen& screen = statsScreen(app);
    // While the screen shows its prompt there are no stats to save. The message is shown and the
    // command stops with false.
    if (screen.promptShown()) {
        app.messages().message(kNoStats, QString(), MsgButtons::OK, MsgIcon::None);
        return false;
    }
    BusyPointer busy(dynamic_cast<QWidget*>(&screen));
    StatsPageInput in = ReadStatsPage(app, screen);
    const QString name = StatsPageName(StatsPageSource(in));
    // Only a seed: the command ends with the written path or nothing.
    app.state.LastHtmlFile = app.folders.program + name + QStringLiteral(".htm");
    // The suggested file name gets OFF- or DEF- before the cleaned name.
    const QString prefix = in.offensive ? QStringLiteral("OFF-") : QStringLiteral("DEF-");
    return SaveReportPage(app,
                          {QStringLiteral("Save Stats As"), prefix + name,
                           QStringLiteral("The stats page could not be saved."), PageName::HtmType},
                          [&] {
                              // The write time is taken only when the page is actually written.
                              in.written = generalDateTime(app.platform.clock().now());
                              return StatsPage(in);
                          }) != PageSaved::Failed;
}

void StatsPageCommand(App& app, bool email) {
    // A failed write has been reported; the mail has nothing to go on and says no more.
    if (!SaveStatsHtml(app) || !email) return;
    TeamState& s = app.state;
    // An empty LastHtmlFile here means no page was written, so there is nothing to mail.
    if (s.LastHtmlFile.isEmpty()) {
        app.messages().message(kNoStats, QString(), MsgButtons::OK, MsgIcon::None);
        return;
    }
    s.EmailMode = EmailTarget::Stats;
    // Built anew, so that it serves this page.
    app.windows.unload(win::Email);
    app.windows.show(win::Email);
}

void PrintGameStats(App& app, QWidget* owner) {
    StatsScreen& screen = statsScreen(app);
    RunPrintout(app, statsJob(owner, GameStatsTitle(titleInput(app, screen))),
                [&](PrintSurface& s) { drawGameStats(app, screen, s); });
}

void PrintBlankWorksheet(App& app, QWidget* owner) {
    StatsScreen& screen = statsScreen(app);
    RunPrintout(app, statsJob(owner, WorksheetTitle(titleInput(app, screen))),
                [&](PrintSurface& s) { drawWorksheet(app, screen, s); });
}

void PrintStatDefinitions(App& app, QWidget* owner, DefinitionsOwner who) {
    PrintJob job = statsJob(owner, StatDefinitionsTitle);
    // The two owners differ in the title size and in their body lines.
    job.titleSize = StatDefinitionsTitleSize(who);
    RunPrintout(app, job, [&](PrintSurface& s) {
        for (const DefinitionLine& line : StatDefinitionLines(who)) {
            // Each line sets its own size and boldness. An empty text prints a blank line at that
            // size.
            s.setFontSize(line.size);
            s.setBold(line.bold);
            s.setCurrentX(printing::LeftX);
            s.print(line.text);
        }
    });
}

}  // namespace kv
