#pragma once
// The season record: what one schedule entry counts as, the totals, and the win percentage.
#include <QString>

#include "teamdata/records.h"

namespace kv {

enum class GameResult { None, Win, Loss, Tie };

struct SeasonRecord {
    int wins = 0;
    int losses = 0;
    int ties = 0;
    void add(GameResult r);
    void remove(GameResult r);  // a game that no longer counts as it did
};

// A default decides whatever the scores; otherwise a game with our score counts by the
// difference; a practice or a game with no score (1000) counts nothing. A practice with a
// default still counts (it only shows no result).
GameResult EntryResult(const ScheduleEntry& e);
// "WIN", "LOSS", "TIE" or empty.
QString ResultWord(GameResult r);

// The win percentage as the Win% label shows it, from the three count captions (a blank or
// non-numeric caption counts 0): wins over all counted games (ties included) by the program's
// thousandths rounding, at least three digits ("313", "000", "1000"); empty when nothing is
// counted.
QString WinPercentText(const QString& wins, const QString& losses, const QString& ties);

}  // namespace kv
