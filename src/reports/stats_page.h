#pragma once
// The Stats Manager's current view as a web page: one game or the filtered totals, the batting
// (offensive) or the fielding and pitching (defensive) columns. Windows-1252 text, CR LF after
// every line. The page's odd markup (<htm>, "<b>" closing head cells, the doubled </tr>) is kept
// as it stands, since pages already saved and mailed hold it so.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kv {

// What the page shows, as the Stats Manager displays it. Texts are as shown (untrimmed).
struct StatsPageInput {
    bool offensive = true;        // the batting view
    bool filteredTotals = false;  // the game combo shows "Game Filter"
    QString teamName;
    QString gameText, gameDate, gameTime;          // cboGame, Ldate, Ltime
    QString filterDescription;                     // Label7
    QString homeName, awayName;                    // Lhome, Laway
    std::array<QString, 13> homeCells, awayCells;  // line score 1..9, X, R, H, E
    qint16 wins = 0, losses = 0, ties = 0;
    // One row per player and the totals row last: the name, then the grid columns by name.
    struct Row {
        QString name;
        std::array<QString, 19> cells;  // index 0 is t13, 1 to 18 are T1 to T18 (T13 unused)
    };
    std::vector<Row> rows;
    QString homePageUrl, homePageHost;
    QString written;  // the date and time of writing, general form
};

// The name text the page title and the suggested file name are made of: the filter description
// for the totals, else the game, two blanks, the date, a blank and the time.
QString StatsPageSource(const StatsPageInput& in);
// Only "-", blanks, digits and ASCII letters of the text, in order.
QString StatsPageName(const QString& source);
// The won share of the filtered games in thousandths, at least three digits; empty for no games.
QString StatsWinPercent(qint16 wins, qint16 losses, qint16 ties);

QByteArray StatsPage(const StatsPageInput& in);

}  // namespace kv
