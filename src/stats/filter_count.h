#pragma once
// The Game Filter's working procedures with no widget: counting the games that pass the choice,
// the month buttons, the month and year ranges and the marked type. They work on the dialog's
// fields (FilterFields) and read StatsGames; they change nothing else but the shared values the
// filter owns (DatePickChange, FilterTypeActive, FilterMatchCount).
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "teamdata/state.h"

namespace kv {

class MessageService;

// The opponent field's two words; the leading blank is part of each.
inline const QString kAllTeams = QStringLiteral(" ALL TEAMS");
inline const QString kNoGames = QStringLiteral(" NO GAMES");

// Values of FilterGameType.
namespace GameTypeFilter {
enum : qint16 { All = 0, Regular = 2, Playoff = 3, Tournament = 4 };
}

// The oldest and the newest year the year box takes.
inline constexpr int kFirstFilterYear = 1980;
inline constexpr int kLastFilterYear = 2099;

// What the dialog shows, as texts: the widgets follow these.
struct FilterFields {
    QString from, to;                         // pnlfrom, pnlto
    QString opponent;                         // pnlall
    QStringList opponents;                    // Combo1, each as stored (40 characters)
    QString count;                            // pnltotround
    std::array<bool, 12> monthEnabled{};      // Command1_0 to Command1_11
    qint16 markedType = GameTypeFilter::All;  // the bold type button; 0 is All Games/Reset
    QString year;                             // txtyear
    bool yearBoxShown = false;                // txtyear with pnlyearview and Pnlenter
};

// What the procedures ask of the window around them.
struct FilterHooks {
    MessageService* messages = nullptr;
    std::function<bool()> dialogVisible;
    std::function<void()> focusApply;
};

// A caption read as a date; nothing for a text that is no date.
std::optional<QDate> filterDate(const QString& caption);

// CountFilterGames (any type) and CountFilterGamesOfType (one type): the count of StatsGames
// entries that pass, shown in count; the opponent list rebuilt unless keep; then the order check
// of a calendar pick, which puts the picked date back, says so and counts again.
void CountFilterGames(TeamState& s, FilterFields& f, bool keep, const FilterHooks& hooks);
void CountFilterGamesOfType(TeamState& s, FilterFields& f, qint16 type, bool keep, const FilterHooks& hooks);

// Enables the month buttons of the months with a game in the year of From and To; all off when
// the two lie in different years. Never disables a button otherwise.
void EnableMonthButtons(const TeamState& s, FilterFields& f);

// The last day of a month, February by the Gregorian leap rule.
int MonthLastDay(int month, int year);

// From and To become the first and the given last day of month in the year of From; then the
// count, with the list kept, of the chosen type when a type is marked.
void SetMonthRange(TeamState& s, FilterFields& f, int month, int lastDay, const FilterHooks& hooks);

enum class YearCaption {
    DateForm,  // "Jan. 01,2001": Enter in the year box or leaving it
    TextForm,  // "Jan. 01, 2001": Apply with the year box showing
};
// Holds the year box to kFirstFilterYear..kLastFilterYear (its leading digits; none reads as 0)
// and sets From and To to the first and last day of that year.
void SetYearRange(FilterFields& f, YearCaption form);

// Marks the button of the type in bold (2, 3, 4), All Games/Reset for any other value.
void MarkGameTypeButton(FilterFields& f, qint16 type);

// The opponents of every schedule entry dated from From to To, practices included, each once
// in the order of its first entry, as stored.
QStringList ScheduleOpponents(const TeamState& s, const QString& from, const QString& to);

// The applied filter in words: "12 Regular Games with All Teams - Apr. 01, 2001 to Jun. 30, 2001".
QString FilterDescriptionText(const FilterFields& f, qint16 gameType);

}  // namespace kv
