#pragma once
// The Game Filter dialog's handlers with no widget: each works on the dialog's fields and the
// shared filter values, and the window shows the fields afterwards.
#include <QDate>

#include "stats/filter_count.h"
#include "teamdata/state.h"

namespace kv {

class GameFilter {
public:
    GameFilter(TeamState& state, FilterHooks hooks);

    TeamState& s;
    FilterHooks hooks;
    FilterFields f;
    // Asked of the window: the year box takes the focus.
    std::function<void()> focusYear;

    // Defaults, StatsGames rebuilt, the whole season; today stands in for an empty schedule.
    void Form_Load(const QDate& today);
    void Form_Activate();
    void cmdAllrounds_Click();
    // Regular, Playoff or Tournament Games.
    void typeButton_Click(qint16 type);
    void cmdyear_Click();
    void txtyear_Enter();
    void txtyear_LostFocus();
    void Command1_Click(int index);
    void Combo1_Click(const QString& item);
    void Command3d1_Click();
    // From or To: the calendar is to fill that date (FilterDateField); the window shows it.
    void dateButton_Click(qint16 target);

    // Apply's part on the dialog: a year still in the box is applied and counted first, then the
    // count is checked. False when no game passes (the message is shown): nothing is handed over.
    bool prepareApply();
    // The four texts handed to the Stats Manager.
    QString gameTypeText() const { return QString::number(s.FilterGameType); }
    QString description() const { return FilterDescriptionText(f, s.FilterGameType); }

private:
    void applyYear(bool markAll);
    void countByMarking(bool keep);
    QString caption(const QDate& d) const;
};

}  // namespace kv
