/*
 * Handlers of the Game Filter dialog with no widget: each changes the dialog's FilterFields f and
 * the filter values held in TeamState, then recounts the passing games through CountFilterGames,
 * or CountFilterGamesOfType when a game type decides. Form_Load rebuilds StatsGames before reading
 * the first and last game dates from it. FilterRecountOnShow, set by dateButton_Click and by a
 * passing prepareApply, makes the next Form_Activate recount once. prepareApply must succeed
 * before the filter is handed over.
 */
#include "stats/game_filter.h"

#include "platform/messages.h"
#include "stats/game_lists.h"
#include "teamdata/dates.h"
#include "teamdata/oledate.h"

namespace kv {

GameFilter::GameFilter(TeamState& state, FilterHooks h) : s(state), hooks(std::move(h)) {}

QString GameFilter::caption(const QDate& d) const { return formatDate(d, DatePattern::MonthDayYear); }

// StatsGames is rebuilt first because the From and To captions are read from its first and last
// entries.
void GameFilter::Form_Load(const QDate& today) {
    BuildStatsGames(s);
    // The size check keeps StatsGames(StatsGameCount) in range; entries are numbered from 1.
    if (s.ScheduleCount > 0 && s.StatsGameCount > 0 && s.StatsGames.size() >= s.StatsGameCount) {
        f.from = caption(fromOleDate(s.StatsGames(1).GameDate));
        f.to = caption(fromOleDate(s.StatsGames(s.StatsGameCount).GameDate));
    }
    // With no schedule there are no game dates, so both captions become today's date.
    if (s.ScheduleCount <= 0) f.from = f.to = caption(today);
    f.opponent = kAllTeams;
    f.year = QString::number(today.year());
    // With a schedule the reset sets the season range again, counts the games and enables the
    // month buttons.
    if (s.ScheduleCount > 0) cmdAllrounds_Click();
}

void GameFilter::Form_Activate() {
    // The flag is cleared before counting, so the recount happens once per request.
    if (s.FilterRecountOnShow != 1) return;
    s.FilterRecountOnShow = 0;
    if (s.FilterTypeActive == 1)
        CountFilterGamesOfType(s, f, s.FilterGameType, true, hooks);
    else
        CountFilterGames(s, f, true, hooks);
}

void GameFilter::cmdAllrounds_Click() {
    // The reset restores every part of the filter: all opponents, the whole season, the All type
    // with no type active, then a fresh count and month buttons.
    f.opponent = kAllTeams;
    if (s.StatsGameCount >= 1 && s.StatsGames.size() >= s.StatsGameCount) {
        f.from = caption(fromOleDate(s.StatsGames(1).GameDate));
        f.to = caption(fromOleDate(s.StatsGames(s.StatsGameCount).GameDate));
    }
    s.FilterGameType = GameTypeFilter::All;
    s.FilterTypeActive = 0;
    MarkGameTypeButton(f, GameTypeFilter::All);
    CountFilterGames(s, f, false, hooks);
    EnableMonthButtons(s, f);
}

void GameFilter::typeButton_Click(qint16 type) {
    // Setting FilterTypeActive to 1 makes a later Form_Activate recount with the chosen type as
    // well.
    s.FilterGameType = type;
    s.FilterTypeActive = 1;
    MarkGameTypeButton(f, s.FilterGameType);
    CountFilterGamesOfType(s, f, s.FilterGameType, false, hooks);
}

void GameFilter::cmdyear_Click() {
    // The type stays marked but no longer decides the recount on activation; the window is asked
    // for the year box's focus only when it has set focusYear.
    s.FilterTypeActive = 0;
    MarkGameTypeButton(f, s.FilterGameType);
    f.yearBoxShown = true;
    if (focusYear) focusYear();
}

void GameFilter::applyYear(bool markAll) {
    // Opponents and month flags are cleared so that EnableMonthButtons and the count rebuild them
    // for the new year's range.
    SetYearRange(f, YearCaption::DateForm);
    f.yearBoxShown = false;
    f.opponents.clear();
    f.monthEnabled.fill(false);
    if (markAll) MarkGameTypeButton(f, GameTypeFilter::All);
    EnableMonthButtons(s, f);
    CountFilterGames(s, f, false, hooks);
}

// Enter marks All Games; a plain focus loss keeps the current mark.
void GameFilter::txtyear_Enter() { applyYear(true); }

void GameFilter::txtyear_LostFocus() { applyYear(false); }

void GameFilter::Command1_Click(int index) {
    // Indices 0 to 11 stand for January to December; any other index is ignored.
    if (index < 0 || index > 11) return;
    const int month = index + 1;
    const auto from = filterDate(f.from);
    // The last day comes from the From caption's year, or year 1 when that caption is no date;
    // e.g. index 1 with From in 2024 asks MonthLastDay for February of 2024.
    const int lastDay = MonthLastDay(month, from ? from->year() : 1);
    SetMonthRange(s, f, month, lastDay, hooks);
    MarkGameTypeButton(f, s.FilterGameType);
}

void GameFilter::countByMarking(bool keep) {
    // The marked button decides here, not FilterTypeActive: with All marked every type is counted.
    if (f.markedType == GameTypeFilter::All)
        CountFilterGames(s, f, keep, hooks);
    else
        CountFilterGamesOfType(s, f, s.FilterGameType, keep, hooks);
}

void GameFilter::Combo1_Click(const QString& item) {
    s.FilterTypeActive = 0;
    MarkGameTypeButton(f, s.FilterGameType);
    // A blank item means every opponent.
    f.opponent = item.trimmed().isEmpty() ? kAllTeams : item;
    if (hooks.focusApply) hooks.focusApply();
    countByMarking(true);
}

void GameFilter::Command3d1_Click() {
    f.opponent = kAllTeams;
    countByMarking(false);
}

void GameFilter::dateButton_Click(qint16 target) {
    // The recount flag makes the window's next activation, after the calendar, count the new date.
    s.FilterRecountOnShow = 1;
    s.FilterTypeActive = 0;
    MarkGameTypeButton(f, s.FilterGameType);
    f.yearBoxShown = false;
    s.DatePickTarget = target;
}

bool GameFilter::prepareApply() {
    // A year still in the box is the user's choice: apply it and count what it lets pass before
    // the count decides.
    if (f.yearBoxShown) {
        SetYearRange(f, YearCaption::TextForm);
        f.yearBoxShown = false;
        f.opponents = ScheduleOpponents(s, f.from, f.to);
        if (f.opponents.isEmpty()) f.opponent = kNoGames;
        countByMarking(true);
    }
    // A count below 1 stops Apply; an empty or non-numeric count reads as 0 and stops it too, and
    // the recount flag is then left as it was.
    if (f.count.trimmed().toDouble() < 1) {
        if (hooks.messages)
            hooks.messages->message(QStringLiteral("There are NO GAMES for the filter conditions you have specified.") +
                                        QChar(10) + QStringLiteral("            You need at least 1 game..."),
                                    QStringLiteral("Filter Parameters"), MsgButtons::OK, MsgIcon::Information);
        return false;
    }
    // A passed filter asks for a recount the next time the dialog is activated.
    s.FilterRecountOnShow = 1;
    return true;
}

}  // namespace kv
