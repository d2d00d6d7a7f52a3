#pragma once
// The state every window shares: the current team folder, the in-memory copies of the team
// files with their counts, and the codes by which windows tell each other what is going on.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "teamdata/records.h"
#include "teamdata/table.h"

namespace kv {

// A player as every list and page names them: first name, two blanks, last name.
inline QString playerDisplayName(const PlayerRecord& p) {
    return p.shown(PlayerRecord::FirstName) + QStringLiteral("  ") + p.shown(PlayerRecord::LastName);
}

inline qint16 EffectiveInnings(qint16 stored) { return stored < 1 ? qint16(9) : stored; }

// Values of ManagerState.
namespace ManagerView {
enum : qint16 {
    Team = 1,
    Schedule = 3,
    GamePicked = 12,
    ScheduleCalendar = 99,
    Batting = 490,
    Fielding = 496,
    PrintSchedule = 999
};
}
// Values of GraphSortMostToLeast.
namespace TeamGraphOrder {
enum : qint16 { Roster = 0, MostToLeast = 1 };
}
// Values of GraphPrintFromPlayer.
namespace GraphPrintSource {
enum : qint16 { TeamGraph = 0, PlayerGraph = 1 };
}
// Values of EmailMode.
namespace EmailTarget {
enum : qint16 { None = 0, Team = 1, Schedule = 2, Lineup = 3, Stats = 4 };
}
// Values of HelpContextId: the help contexts of the screens.
namespace HelpTopic {
enum : qint16 {
    MainScreen = 405,
    TeamManager = 410,
    ScheduleManager = 415,
    LineupManager = 420,
    StatsManager = 422,
    BackupRestore = 515
};
}
// Values of TeamsDialogMode.
namespace TeamsDialogAction {
enum : qint16 { Select = 1, Add = 2, Delete = 3 };
}
// Values of DatePickTarget.
namespace FilterDateField {
enum : qint16 { None = 0, From = 1, To = 2 };
}
// Values of DatePickChange.
namespace DatePickNotice {
enum : qint16 { None = 0, FromPicked = 5, ToPicked = 10 };
}

// One game that has statistics, as the game filter and the filtered totals list them.
struct StatsGameEntry {
    qint16 GameId = 0;
    QString Opponent;  // the schedule's whole 40-character field, not trimmed
    qint16 GameType = 0;
    double GameDate = 0;  // days since 30 Dec 1899
};

struct TeamState {
    // Team folder and identity. TeamFolder ends with "/"; empty means no team is loaded.
    QString TeamFolder;
    qint16 TeamSelectRequired = 0;
    qint16 TeamsDialogMode = 0;
    QString TeamPickedName;
    QString TeamName;
    QString MigrationTeamName;

    // Shared tables (indexed from 1 unless said) and their counts.
    Table<ScheduleEntry> ScheduleEntries;
    qint16 ScheduleCount = 0;
    qint16 LastGameId = 0;
    Table<GameStatsRecord> GameStats;
    qint16 GameStatsCount = 0;
    Table<PlayerRecord> Roster;
    qint16 PlayerCount = 0;
    qint16 LastPlayerId = 0;
    Table<PlayerIdCounterRecord> PlayerIdCounter;  // 2 slots, slot 1 used
    Table<TeamInfoRecord> TeamInfo;                // 2 slots, slot 1 used
    qint16 TeamInfoIndex = 0;
    qint16 InningsPerGame = 0;
    // The innings per game every reader uses: a value below 1 (an emptied innings box saved) reads
    // as 9, as the team load takes a stored 0.
    qint16 effectiveInnings() const { return EffectiveInnings(InningsPerGame); }
    qint16 UseFloat = 0;
    Table<FieldNameRecord, 0> FieldNames;
    qint16 FieldNameCount = 0;
    // Data files of the team (names, as TeamFile) that were there but could not be read at the
    // load. Their tables are empty, not their files: they are never written, so nothing is lost.
    QStringList UnreadableFiles;

    // Window coordination.
    qint16 DataChanged = 0;
    qint16 ManagerState = 0;
    qint16 SavedManagerState = 0;
    QDateTime CalendarDate;
    qint16 CurrentGame = 0;
    // The lineup of game CurrentGame: its inning records in file order (entries 1 to
    // LineupRecCount), the jersey beside each batting slot (1 to 28; index 0 unused) as the last
    // match left it, and the inning asked for while the inning left is saved.
    Table<LineupInningRecord> LineupRecs;
    qint16 LineupRecCount = 0;
    std::array<QString, 29> BatterJerseys{};
    qint16 PendingInning = 0;
    // Handed from the Lineup Manager to the Lineup Summary: the game's list text, date and time
    // captions and the inning shown before the summary opened; the summary's Close sets the
    // reload flag the Lineup Manager clears when it reloads the game.
    QString SummaryGameTitle;
    QString SummaryGameDate;
    QString SummaryGameTime;
    qint16 SummaryReturnInning = 0;
    qint16 LineupReloadPending = 0;
    qint16 HelpContextId = 0;
    qint16 EmailMode = 0;
    qint16 EmailSkipView = 0;
    QString LastHtmlFile;
    QString EmailRecipients;
    QString EmailSubject;  // nothing assigns it
    qint16 DatePickTarget = 0;
    qint16 DatePickChange = 0;

    // The games that have statistics, in date order (rebuilt when a stats window loads). The
    // texts of the Stats Manager's game list (GameListNames) are made an element at a time by
    // GameListName (src/stats/game_lists.h) for the rows a list draws.
    Table<StatsGameEntry> StatsGames;
    qint16 StatsGameCount = 0;
    // Handed between the Stats Manager, the Game Filter and the two graph windows: the stat shown
    // (a stat button index), a pending hand-over, the player handed over and the game combo index
    // saved when a graph opens.
    qint16 GraphStatIndex = 0;
    qint16 GraphSwitchPending = 0;
    qint16 GraphPlayerIndex = 0;
    qint16 SavedGameListIndex = 0;
    // The team graph: its point order (TeamGraphOrder), kept across openings; whether it is open
    // and waiting for the game filter; whether the Print Graph dialog has been opened from it.
    qint16 GraphSortMostToLeast = 0;
    qint16 TeamGraphKeepOpen = 0;
    qint16 TeamGraphLoaded = 0;
    qint16 GraphPrintOpen = 0;
    qint16 GraphPrintFromPlayer = 0;
    // The player graph's chart type (ChartKind: 0 as designed, 3 bars, 6 a line), kept across
    // openings.
    qint16 PlayerGraphType = 0;
    // While a bulk fill of the stats grid runs, its cells' changes recompute nothing.
    qint16 GridLoading = 0;
    qint16 TotalsLoading = 0;

    // The Game Filter: the chosen type (GameTypeFilter: 0 all, 2 regular, 3 playoff, 4
    // tournament), whether the recount on activation and a month range keep to it, a recount due
    // when the dialog is next activated, the games the last counting let pass, and the applied
    // filter's description. A cancelled filter leaves the Stats Manager on what it shows.
    qint16 FilterGameType = 0;
    qint16 FilterTypeActive = 0;
    qint16 FilterRecountOnShow = 0;
    qint16 FilterMatchCount = 0;
    QString FilterDescription;

    TeamState() {
        TeamInfo.resize(2);
        PlayerIdCounter.resize(2);
    }

    // TeamInfo(1)'s name as the windows hold it in TeamName. A name never written keeps its NULs:
    // they tell a team never named from one named blank, and entries store the name as held.
    QString storedTeamName() const {
        return TeamInfo.size() >= 1 ? TeamInfo(1).shown(TeamInfoRecord::TeamName, NulTail::Keep) : QString();
    }

    // Roster(row) as the stats grid and the lineup bench name a player: first name, two blanks,
    // last name, each without the blanks around it.
    QString rosterDisplayName(int row) const { return playerDisplayName(Roster(row)); }

    // Path of a data file of the current team.
    QString teamFile(const QString& name) const { return TeamFolder + name; }

    // The valid entries of a table: 1 to its count.
    std::span<const ScheduleEntry> scheduleRecords() const { return valid(ScheduleEntries, ScheduleCount); }
    std::span<const GameStatsRecord> gameStatsRecords() const { return valid(GameStats, GameStatsCount); }
    std::span<const PlayerRecord> rosterRecords() const { return valid(Roster, PlayerCount); }

private:
    template <class T>
    static std::span<const T> valid(const Table<T>& t, qint16 count) {
        const auto n = static_cast<std::size_t>(std::clamp<int>(count, 0, t.size()));
        return std::span(t.items()).first(n);
    }
};

}  // namespace kv
