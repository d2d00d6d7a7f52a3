/*
 * Tallies game results. EntryResult classifies one schedule entry, SeasonRecord's add and remove
 * move the totals as entries come and go, ResultWord gives the word shown for a result, and
 * WinPercentText formats the win percentage from the three count captions.
 */
#include "schedule/season_record.h"

#include "teamdata/numbers.h"

namespace kv {

void SeasonRecord::add(GameResult r) {
    switch (r) {
        case GameResult::Win: ++wins; break;
        case GameResult::Loss: ++losses; break;
        case GameResult::Tie: ++ties; break;
        case GameResult::None: break;
    }
}

void SeasonRecord::remove(GameResult r) {
    switch (r) {
        case GameResult::Win: --wins; break;
        case GameResult::Loss: --losses; break;
        case GameResult::Tie: --ties; break;
        case GameResult::None: break;
    }
}

GameResult EntryResult(const ScheduleEntry& e) {
    // Default win is tested first, so an entry with both default flags counts as a win.
    if (e.get(ScheduleEntry::DefaultWin) == 1) return GameResult::Win;
    if (e.get(ScheduleEntry::DefaultLoss) == 1) return GameResult::Loss;
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return GameResult::None;
    const int ours = e.get(ScheduleEntry::TeamScore);
    if (ours == ScheduleEntry::NoScore) return GameResult::None;
    // Example: 5 to 3 gives d = 2, a win; 3 to 3 gives 0, a tie; 2 to 4 gives -2, a loss.
    const int d = ours - e.get(ScheduleEntry::OpponentScore);
    if (d >= 1) return GameResult::Win;
    if (d == 0) return GameResult::Tie;
    return GameResult::Loss;
}

QString ResultWord(GameResult r) {
    switch (r) {
        case GameResult::Win: return QStringLiteral("WIN");
        case GameResult::Loss: return QStringLiteral("LOSS");
        case GameResult::Tie: return QStringLiteral("TIE");
        case GameResult::None: break;
    }
    return QString();
}

QString WinPercentText(const QString& wins, const QString& losses, const QString& ties) {
    const double w = valOf(wins);
    const double n = w + valOf(losses) + valOf(ties);
    // Written as !(n > 0) so that a NaN total returns empty as well as zero does.
    if (!(n > 0)) return QString();
    return formatPattern(thousandthsValue(w, n), QStringLiteral("000"));
}

}  // namespace kv
